// Reference screenshots of the message-box and picker looks with the real
// skin at 480 x 800 and turned at 800 x 480: the common message boxes (OK,
// yes/no, progress, check box) in one picture (one column upright, two
// turned), and the symbol picker placed by its look.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SkinFixture.h"
#include "host/CodePage.h"
#include "ui/TSoftkeyPane.h"
#include "widgets/TFrame.h"
#include "widgets/TLabel.h"
#include "widgets/TMessageBox.h"
#include "widgets/TProgressBar.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TTextField.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

class DialogGalleryBase : public skintest::SkinFixture {
 protected:
  void TearDown() override {
    stack_.removeAllWindows();
    skintest::SkinFixture::TearDown();
  }
  void backdrop() {
    auto* frame = new TFrame();
    holds_.push_back(TRef(frame));
    frame->setTitle(cp("예매 내역"));
    frame->setUsesSoftkeyPane(true);
    auto* text = new TLabel(cp("오늘 예매한 영화가 여기에 보입니다."));
    text->setBounds(TRectangle(16, 16, 448, 40));
    frame->add(text);
    stack_.pushWindow(frame, nullptr);
    stack_.getSoftkeyPane()->setTexts(cp("메뉴"), cp("선택"), cp("닫기"));
  }
  TMessageBox* box(int type, int titleImage, const char* title, const char* message, const TRectangle& at) {
    auto* b = new TMessageBox();
    holds_.push_back(TRef(b));
    b->setType(type);
    b->setValue(titleImage);
    b->setTitle(cp(title));
    b->setMessage(cp(message));
    b->setFlag2(false);
    b->setDimBackground(false);
    b->setBounds(at);
    return b;
  }
  TWindowStack stack_;
  std::vector<TRef> holds_;
};

using DialogGalleryTest = skintest::InBothOrientations<DialogGalleryBase>;

QEV_BOTH_SCREENS(DialogGalleryTest);

TEST_P(DialogGalleryTest, CommonMessageBoxes) {
  // A plain window under the boxes, which have no dimming of their own.
  auto* plain = new TWindow();
  holds_.push_back(TRef(plain));
  stack_.pushWindow(plain, nullptr);
  // One column upright; two columns turned, where the check box's message
  // takes two lines. Each box is as tall as its content, so none grows over
  // its neighbour.
  struct Places {
    TRectangle ok, ask, progress, check;
  };
  const Places at = landscape_ ? Places{{16, 16, 376, 164}, {408, 16, 376, 164}, {408, 188, 376, 218},
                                        {16, 188, 376, 258}}
                               : Places{{16, 6, 448, 164}, {16, 176, 448, 164}, {16, 346, 448, 218},
                                        {16, 570, 448, 224}};
  TMessageBox* ok = box(1, 2, "알림", "예매가 완료되었습니다.", at.ok);
  TMessageBox* ask = box(3, 1, "확인", "선택한 좌석 2개를 취소할까요?", at.ask);
  TMessageBox* progress = box(5, 0, "전송 중", "좌석 정보를 받고 있습니다.", at.progress);
  if (auto* bar = dynamic_cast<TProgressBar*>(progress->getPart(5))) {
    bar->setMaximum(100);
    bar->setValue(40);
  }
  TMessageBox* check = box(7, 0, "안내", "상영 10분 전부터 입장할 수 있습니다.", at.check);
  check->setCheckText(cp("다시 보지 않기"));
  for (TMessageBox* b : {ok, ask, progress, check}) stack_.pushWindow(b, nullptr);
  EXPECT_TRUE(skintest::screenMatches(stack_, picture("skin_message_boxes_480x800", "skin_message_boxes_800x480")));
  const std::pair<TMessageBox*, TRectangle> kept[] = {{ok, at.ok}, {ask, at.ask}, {progress, at.progress},
                                                      {check, at.check}};
  for (const auto& [b, place] : kept) {
    TRectangle bounds;
    b->getBounds(bounds);
    EXPECT_EQ(bounds, place);
  }
}

TEST_P(DialogGalleryTest, SymbolPicker) {
  backdrop();
  auto* picker = new TStandardDialog(cp("기호 입력"), 2);
  holds_.push_back(TRef(picker));
  stack_.pushWindow(picker, nullptr);
  picker->getEditField()->setText(cp("좌석 A-12"));
  EXPECT_TRUE(skintest::screenMatches(stack_, picture("skin_symbol_picker_480x800", "skin_symbol_picker_800x480")));
}

}  // namespace
