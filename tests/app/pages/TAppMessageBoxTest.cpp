// The application's message box through a page's message helper, and the
// progress dialog: place, images, results back to the page's map, the fill
// width by percent.
#include "PagesFixture.h"

#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/spine/TProgressDialog.h"
#include "base/TRectangle.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "host/CodePage.h"
#include "widgets/TLabel.h"
#include "widgets/TTextLayout.h"

namespace pagestest {
namespace {

using Events = std::vector<std::pair<uint32_t, intptr_t>>;

class TAppMessageBoxTest : public PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    manager_->showPage(9, 1, 1);
    nine_ = page(9);
    nine_->events.clear();
  }
  RecordingPage* nine_ = nullptr;
};

TEST_F(TAppMessageBoxTest, ANoticeStandsInPlaceAndClosesItselfAfterTwoSeconds) {
  nine_->showMessage(1, 777, "실패했습니다.", 1, 2000);
  TAppMessageBox* box = nine_->getMessageBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(stack_->getTopWindow(), box);
  TRectangle bounds;
  box->getBounds(bounds);
  // The page gives the box its place; the message-box look may move it
  // down within the screen as it lays the box out.
  EXPECT_EQ(bounds.getX(), 26);
  EXPECT_EQ(bounds.getWidth(), 428);
  EXPECT_GE(bounds.getY(), 56);
  EXPECT_LE(bounds.getY() + bounds.getHeight(), 800);
  EXPECT_NE(box->getImage(), nullptr);
  EXPECT_EQ(box->getType(), 1);
  EXPECT_EQ(box->getId(), 777u);
  TBackground* panel = box->getBackgroundForState(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->getImage(), nullptr);
  TRectangle margins;
  panel->getMargins(margins);
  EXPECT_EQ(margins, TRectangle(40, 100, 40, 10));

  settle(1900);
  EXPECT_TRUE(nine_->of(160).empty());
  settle(200);
  EXPECT_EQ(stack_->getTopWindow(), nine_->getForm());
  EXPECT_EQ(nine_->of(66), (Events{{777u, 0}}));
  EXPECT_EQ(nine_->of(160), (Events{{777u, 6}}));
  // The box closed first, then told its result.
  std::vector<int> order;
  for (const auto& e : nine_->events)
    if (e.code == 66 || e.code == 160) order.push_back(e.code);
  EXPECT_EQ(order, (std::vector<int>{66, 160}));
}

// The notices whose words the box broke in the middle: each line of the
// message ends with a whole word.
TEST_F(TAppMessageBoxTest, LongNoticesBreakBetweenWords) {
  for (const char* utf8 : {"유효하지 못한 주민등록번호 입니다.", "총 인원수는 8명을 넘을 수 없습니다.",
                           "해당 지역에 선택 영화를 상영하는 영화관이 없습니다. 다른 지역을 선택해 주세요."}) {
    SCOPED_TRACE(utf8);
    const std::string text = host::utf8ToCp949(utf8);
    nine_->showMessage(1, 778, text.c_str(), 1, 0);
    TAppMessageBox* box = nine_->getMessageBox();
    ASSERT_NE(box, nullptr);
    settle(1000);
    auto* message = dynamic_cast<TLabel*>(box->getPart(1));
    ASSERT_NE(message, nullptr);
    TTextLayout* layout = message->getTextLayout();
    ASSERT_NE(layout, nullptr);
    std::string joined;
    for (int i = 0; i < layout->getLineCount(); ++i) {
      const std::string line = layout->getLineText(i).c_str();
      joined += line;
      if (i + 1 < layout->getLineCount()) {
        EXPECT_TRUE(!line.empty() && line.back() == ' ') << "line " << i << " ends inside a word";
      }
    }
    EXPECT_EQ(joined, text);
    stack_->removeWindow(nullptr, true);
    settle(100);
  }
}

TEST_F(TAppMessageBoxTest, AQuestionWaitsAndTellsYesOrNoUnderItsOwnId) {
  struct Case {
    int focusPart;
    intptr_t result;
  };
  TAppMessageBox* first = nullptr;
  int id = 500;
  for (const Case& c : {Case{4, 4}, Case{3, 3}}) {
    nine_->events.clear();
    nine_->showMessage(3, ++id, "예매를 취소하시겠습니까?", c.focusPart, 0);
    TAppMessageBox* box = nine_->getMessageBox();
    if (!first) first = box;
    EXPECT_EQ(box, first);  // one box serves every message of the page
    EXPECT_EQ(box->getButtonCount(), 2);
    settle(1000);
    ASSERT_EQ(stack_->getTopWindow(), box);
    TEvent select;
    select.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
    app_->processEvent(select);
    select.setKeyEvent(TEvent::KEY_UP, ZIM_KEY_SELECT);
    app_->processEvent(select);
    run(100);
    EXPECT_EQ(nine_->of(160), (Events{{static_cast<uint32_t>(id), c.result}})) << c.focusPart;
    EXPECT_EQ(stack_->getTopWindow(), nine_->getForm());
  }
}

// A box as wide as the screen draws its panel 24 pixels inside its sides,
// with the title image and the content moved in with it; the same box
// given the whole panel again fills its bounds.
TEST_F(TAppMessageBoxTest, AnInsetPanelKeepsOffTheBoxSides) {
  nine_->showMessage(1, 778, "실패했습니다.", 1, 0);
  TAppMessageBox* box = nine_->getMessageBox();
  ASSERT_NE(box, nullptr);
  auto margins = [&] {
    TRectangle m;
    box->getBackgroundForState(1)->getMargins(m);
    return m;
  };
  auto clientX = [&] {
    box->getUi()->layout(box);
    TRectangle c;
    box->getClientContainer()->getBounds(c);
    return c.getX();
  };
  const int plainX = clientX();
  box->insetPanel(true);
  EXPECT_EQ(margins(), TRectangle(64, 100, 64, 10));
  ASSERT_NE(box->getBackgroundForState(1)->getImage(), nullptr);
  EXPECT_EQ(box->getBackgroundForState(1)->getImage()->getWidth(), 96 + 2 * TAppMessageBox::kPanelInset);
  EXPECT_EQ(clientX(), plainX + TAppMessageBox::kPanelInset);
  TRectangle bar;
  box->getTitleBar()->getBounds(bar);
  EXPECT_EQ(bar.getX(), TAppMessageBox::kPanelInset) << "the title image moves in with the panel";
  box->insetPanel(false);
  EXPECT_EQ(margins(), TRectangle(40, 100, 40, 10));
  EXPECT_EQ(clientX(), plainX);
  box->close();
}

TEST_F(TAppMessageBoxTest, EveryTypeKeepsTheTitleImage) {
  for (int type : {1, 3, 7}) {
    TRef box(new TAppMessageBox());
    box.as<TAppMessageBox>()->setType(type);
    EXPECT_NE(box.as<TAppMessageBox>()->getImage(), nullptr) << type;
  }
}

TEST_F(TAppMessageBoxTest, TheProgressFillFollowsThePercent) {
  TRef held(new TProgressDialog("영화정보 불러오는 중..."));
  auto* dialog = held.as<TProgressDialog>();
  TRectangle r;
  dialog->getBounds(r);
  EXPECT_EQ(r, TRectangle(0, 0, 388, 328));
  EXPECT_NE(dialog->getImage(), nullptr);
  dialog->getTitleLabel()->getBounds(r);
  EXPECT_EQ(r, TRectangle(40, 58, 288, 50));
  EXPECT_TRUE(dialog->getTitleLabel()->isMultiLine());
  // Before the first percent the fill covers the track and the text says 0 %.
  dialog->getFill()->getBounds(r);
  EXPECT_EQ(r, TRectangle(50, 188, 288, 24));
  EXPECT_EQ(std::string(dialog->getPercentLabel()->getText().c_str()), "0%");

  struct Case {
    int percent, width;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, "0%"}, Case{40, 115, "40%"}, Case{50, 144, "50%"}, Case{75, 215, "75%"},
                        Case{100, 288, "100%"}}) {
    dialog->setPercent(c.percent);
    dialog->getFill()->getBounds(r);
    EXPECT_EQ(r, TRectangle(50, 188, c.width, 24)) << c.percent;
    EXPECT_EQ(std::string(dialog->getPercentLabel()->getText().c_str()), c.text);
  }
}

}  // namespace
}  // namespace pagestest
