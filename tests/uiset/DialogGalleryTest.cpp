// Reference screenshots of the message-box and picker looks with the real
// skin at 480 x 800: the common message boxes (OK, yes/no, progress, check
// box) in one picture, and the symbol picker.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "graphics/CZimGraphics.h"
#include "host/CodePage.h"
#include "support/Golden.h"
#include "ui/TSoftkeyPane.h"
#include "widgets/TFrame.h"
#include "widgets/TLabel.h"
#include "widgets/TMessageBox.h"
#include "widgets/TProgressBar.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TTextField.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

class DialogGalleryTest : public skintest::SkinFixture {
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
  void paint() {
    TRectangle screen;
    stack_.getScreenRect(screen);
    stack_.paint(screen, false, false);
    stack_.paint(screen, false, false);
  }
  ::testing::AssertionResult matches(const char* name) {
    TRectangle screen;
    stack_.getScreenRect(screen);
    return qevtest::matchesGolden(name, stack_.getGraphics()->lockBuffer(), screen.getWidth(), screen.getHeight(),
                                  screen.getWidth());
  }
  TWindowStack stack_;
  std::vector<TRef> holds_;
};

TEST_F(DialogGalleryTest, CommonMessageBoxes) {
  // A plain window under the boxes: the panels are translucent.
  auto* plain = new TWindow();
  holds_.push_back(TRef(plain));
  stack_.pushWindow(plain, nullptr);
  TMessageBox* ok = box(1, 2, "알림", "예매가 완료되었습니다.", TRectangle(16, 8, 448, 164));
  TMessageBox* ask = box(3, 1, "확인", "선택한 좌석 2개를 취소할까요?", TRectangle(16, 184, 448, 164));
  TMessageBox* progress = box(5, 0, "전송 중", "좌석 정보를 받고 있습니다.", TRectangle(16, 360, 448, 192));
  if (auto* bar = dynamic_cast<TProgressBar*>(progress->getPart(5))) {
    bar->setMaximum(100);
    bar->setValue(40);
  }
  TMessageBox* check = box(7, 0, "안내", "상영 10분 전부터 입장할 수 있습니다.", TRectangle(16, 564, 448, 224));
  check->setCheckText(cp("다시 보지 않기"));
  for (TMessageBox* b : {ok, ask, progress, check}) stack_.pushWindow(b, nullptr);
  paint();
  EXPECT_TRUE(matches("skin_message_boxes_480x800"));
}

TEST_F(DialogGalleryTest, SymbolPicker) {
  backdrop();
  auto* picker = new TStandardDialog(cp("기호 입력"), 2);
  holds_.push_back(TRef(picker));
  stack_.pushWindow(picker, nullptr);
  picker->getEditField()->setText(cp("좌석 A-12"));
  paint();
  EXPECT_TRUE(matches("skin_symbol_picker_480x800"));
}

}  // namespace
