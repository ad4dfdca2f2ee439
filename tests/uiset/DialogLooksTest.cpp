// The message-box, standard-dialog and menu-bar looks with the real skin, by
// tables: button placement for one and two buttons (gap, centring, the
// narrowed first and second button), the box's growth for long text capped
// at the screen upright and turned, a skin's box placed on the turned
// screen, the short message filling the space, the animation frames
// and the check-box row; the picker's pages, columns, sheet cells, default
// items and a grid smaller than its style; menu-bar cells and hit tests.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ids/yuxs30.h"
#include "ui/TContainer.h"
#include "ui/TResourceReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiDialog.h"
#include "uiset/YuxsUiMenubar.h"
#include "uiset/YuxsUiMessageBox.h"
#include "uiset/YuxsUiStandardDialog.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TMenubar.h"
#include "widgets/TMessageBox.h"
#include "widgets/TStandardDialog.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

TRectangle boundsOf(TComponent* c) {
  TRectangle r;
  if (c) c->getBounds(r);
  return r;
}

class DialogLooksTest : public skintest::SkinFixture {
 protected:
  void TearDown() override {
    stack_.removeAllWindows();
    skintest::SkinFixture::TearDown();
  }
  TImage* skinImage(int id) {
    auto* reader = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
    return reader->readImage(id, true, -1, -1);
  }
  // A message box of the type on the stack, with its own copy of the skin's
  // look: no title bar, no client margins, content = the box rectangle.
  TMessageBox* box(int type, const TRectangle& rect) {
    auto* b = new TMessageBox();
    hold_ = b;
    b->setType(type);
    b->setTitle(TString());
    stack_.pushWindow(b, nullptr);
    TRef copy(b->getUi()->getInstance(true));
    look_ = copy;
    auto* look = copy.as<YuxsUiMessageBox>();
    EXPECT_NE(look, nullptr);
    const int zero = 0;
    const TRectangle none;
    look->setProperty(lookprop::kFrameTitleBarHeight, &zero);
    look->setProperty(lookprop::kDialogClientMargins, &none);
    look->setProperty(lookprop::kDialogBox, &rect);
    b->setUi(look, true);
    return b;
  }
  YuxsUiMessageBox* look() { return look_.as<YuxsUiMessageBox>(); }
  void set(int id, int value) { look()->setProperty(id, &value); }

  TWindowStack stack_;
  TRef hold_;
  TRef look_;
};

// A box rectangle of zero width or height leaves the box where it is; one
// pixel each way is a box of its own.
TEST_F(DialogLooksTest, AMessageBoxRectangleOfZeroSizeLeavesTheBoxWhereItIs) {
  const TRectangle own(0, 100, 480, 600);
  struct Case {
    TRectangle rect, placed;
  } cases[] = {
      {{0, 0, 0, 0}, own}, {{10, 20, 0, 300}, own}, {{10, 20, 300, 0}, own},
      {{10, 20, 1, 1}, {10, 20, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.getWidth() << "x" << c.rect.getHeight());
    TMessageBox* b = box(1, c.rect);
    b->setFlag2(false);
    b->setFlag3(false);
    b->setMessage(cp("확인"));
    b->setBounds(own);
    look()->layout(b);
    EXPECT_EQ(boundsOf(b).getX(), c.placed.getX());
    EXPECT_EQ(boundsOf(b).getWidth(), c.placed.getWidth());
    stack_.removeAllWindows();
  }
}

TEST_F(DialogLooksTest, MessageBoxButtonsAreCentredAndKeptInsideTheGap) {
  struct Case {
    int type, one, two, gap;
    TRectangle first, second;
  } cases[] = {
      // An OK box: one button centred.
      {1, 80, 0, 0, {60, 250, 80, 50}, {}},
      // Two buttons around the middle; the first would start left of gap / 2.
      {2, 0, 90, 20, {10, 250, 80, 50}, {110, 250, 90, 50}},
      // Both fit: symmetric about the middle with the gap between them.
      {3, 0, 70, 20, {20, 250, 70, 50}, {110, 250, 70, 50}},
      // Both too wide: each narrowed to end gap / 2 from its side.
      {4, 0, 100, 10, {5, 250, 90, 50}, {105, 250, 90, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TMessageBox* b = box(c.type, TRectangle(0, 0, 200, 300));
    b->setFlag2(false);
    b->setMessage(cp("확인"));
    set(lookprop::kMessageBoxButtonHeight, 50);
    set(lookprop::kMessageBoxTwoButtonWidth, c.two);
    set(lookprop::kMessageBoxOneButtonWidth, c.one);
    set(lookprop::kMessageBoxButtonGap, c.gap);
    EXPECT_EQ(look()->layout(b), 1);
    EXPECT_EQ(boundsOf(b->getPart(3)), c.first);
    if (b->getButtonCount() == 2) {
      EXPECT_EQ(boundsOf(b->getPart(4)), c.second);
    }
    stack_.removeAllWindows();
  }
}

TEST_F(DialogLooksTest, MessageBoxGrowsForLongTextButNeverPastTheScreen) {
  // A short message: the label grows to fill the space above the buttons.
  TMessageBox* b = box(1, TRectangle(40, 300, 400, 200));
  b->setFlag2(false);
  set(lookprop::kMessageBoxButtonHeight, 56);
  b->setMessage(cp("저장했습니다."));
  look()->layout(b);
  EXPECT_EQ(boundsOf(b).getHeight(), 200);
  EXPECT_EQ(boundsOf(b->getPart(1)).getHeight(), 200 - 56);
  stack_.removeAllWindows();

  // A message that needs X more: the box grows by X and moves up by X / 2.
  b = box(1, TRectangle(40, 300, 400, 100));
  b->setFlag2(false);
  set(lookprop::kMessageBoxButtonHeight, 56);
  b->setMessage(cp("선택한 좌석 세 개를 예매할까요? 결제는 다음 화면에서 합니다. 취소는 상영 전까지 할 수 있습니다."));
  look()->layout(b);
  const int text = boundsOf(b->getPart(1)).getHeight();
  ASSERT_GT(text + 56, 100);
  const int X = text + 56 - 100;
  EXPECT_EQ(boundsOf(b), TRectangle(40, 300 - X / 2, 400, 100 + X));
  EXPECT_EQ(boundsOf(b->getPart(3)).getY(), 100 + X - 56) << "the button stays at the grown box's bottom";
}

// Up to three lines of message or sub-message stay centred; a longer text is
// set from a straight left edge, keeping its vertical alignment.
TEST_F(DialogLooksTest, TextOverThreeLinesIsLeftAligned) {
  const TString longText = cp("데이터 통화료가 발생할 수 있습니다. 데이터존 프리 가입 후 이용해 주세요. 원하지 않으시면 "
                              "종료 버튼을 눌러 어플리케이션을 종료해 주세요.");
  struct Case {
    const char* what;
    const char* message;
    const char* sub;
    int messageAlignment, subAlignment;
  } cases[] = {
      {"short", "저장했습니다.", "다시 보지 않기", 18, 18},
      {"long message", nullptr, "다시 보지 않기", 17, 18},
      {"long sub-message", "알려드립니다.", nullptr, 18, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMessageBox* b = box(1, TRectangle(40, 60, 300, 700));
    b->setFlag2(false);
    set(50000, 56);
    b->setMessage(c.message ? cp(c.message) : longText);
    b->setSubMessage(c.sub ? cp(c.sub) : longText);
    look()->layout(b);
    EXPECT_EQ(static_cast<TLabel*>(b->getPart(1))->getAlignment(), c.messageAlignment);
    EXPECT_EQ(static_cast<TLabel*>(b->getPart(2))->getAlignment(), c.subAlignment);
    // The same box with short texts again: both centred.
    b->setMessage(cp("저장했습니다."));
    b->setSubMessage(cp("다시 보지 않기"));
    look()->layout(b);
    EXPECT_EQ(static_cast<TLabel*>(b->getPart(1))->getAlignment(), 18);
    EXPECT_EQ(static_cast<TLabel*>(b->getPart(2))->getAlignment(), 18);
    stack_.removeAllWindows();
  }
  // A label set to the left by its caller stays there.
  TMessageBox* b = box(1, TRectangle(40, 60, 300, 700));
  b->setMessage(cp("저장했습니다."));
  b->setMessageAlignment(17);
  look()->layout(b);
  EXPECT_EQ(static_cast<TLabel*>(b->getPart(1))->getAlignment(), 17);
}

// Text far longer than the screen, upright and turned: the box is capped at
// the screen's height and stays on it, whether it is placed low, high or
// centred.
using DialogLooksOnBothScreensTest = skintest::InBothOrientations<DialogLooksTest>;
QEV_BOTH_SCREENS(DialogLooksOnBothScreensTest);

TEST_P(DialogLooksOnBothScreensTest, AMessageBoxTallerThanTheScreenIsCappedAndStaysOnIt) {
  TRectangle screen;
  stack_.getScreenRect(screen);
  const int H = screen.getHeight();
  ASSERT_EQ(H, landscape_ ? 480 : 800);
  TString longText;
  for (int i = 0; i < 60; ++i) longText += cp("아주 긴 안내 문장입니다. ");
  struct Case {
    const char* what;
    int y;
    bool centred;
  } cases[] = {{"low", H - 200, false}, {"high", 10, false}, {"centred", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMessageBox* b = box(1, TRectangle(40, c.y, 400, 150));
    b->setFlag2(c.centred);
    set(lookprop::kMessageBoxButtonHeight, 56);
    b->setMessage(longText);
    look()->layout(b);
    EXPECT_EQ(boundsOf(b), TRectangle(c.centred ? (screen.getWidth() - 400) / 2 : 40, 0, 400, H));
    EXPECT_EQ(boundsOf(b->getPart(3)).getY(), H - 56) << "the button is on screen";
    stack_.removeAllWindows();
  }
}

// A skin's box laid out for the upright screen, on a screen it does not fit
// (the turned one): no larger than the screen and centred on it.
TEST(DialogBoxOnScreen, ABoxOffTheScreenIsCentredAndCappedOnIt) {
  const TRectangle upright(0, 0, 480, 800), turned(0, 0, 800, 480);
  struct Case {
    const char* what;
    TRectangle box, screen, placed;
  } cases[] = {
      {"on the screen: as given", {24, 190, 432, 420}, upright, {24, 190, 432, 420}},
      {"filling the screen: as given", {0, 0, 480, 800}, upright, {0, 0, 480, 800}},
      {"touching the left edge: as given", {0, 100, 432, 420}, upright, {0, 100, 432, 420}},
      {"touching the top edge: as given", {10, 0, 432, 420}, upright, {10, 0, 432, 420}},
      {"touching the right edge: as given", {48, 100, 432, 420}, upright, {48, 100, 432, 420}},
      {"one past the right edge: centred", {49, 100, 432, 420}, upright, {24, 190, 432, 420}},
      {"touching the bottom edge: as given", {10, 380, 432, 420}, upright, {10, 380, 432, 420}},
      {"one past the bottom edge: centred", {10, 381, 432, 420}, upright, {24, 190, 432, 420}},
      {"past the bottom: centred", {24, 190, 432, 420}, turned, {184, 30, 432, 420}},
      {"taller than the screen: capped", {24, 130, 432, 540}, turned, {184, 0, 432, 480}},
      {"wider than the screen: capped", {0, 100, 900, 200}, turned, {0, 140, 800, 200}},
      {"left of the screen: centred", {-10, 0, 400, 300}, upright, {40, 250, 400, 300}},
      {"an empty box stays empty", {}, turned, {}},
      {"no screen: as given", {24, 190, 432, 420}, {}, {24, 190, 432, 420}},
  };
  for (const Case& c : cases) EXPECT_EQ(YuxsUiDialog::fitBox(c.box, c.screen), c.placed) << c.what;
}

TEST_F(DialogLooksTest, MessageBoxIndicatorFramesAndCheckRow) {
  // An animated box: the pane gets the skin's frames once.
  TMessageBox* b = box(6, TRectangle(0, 0, 400, 300));
  b->setFlag2(false);
  b->setMessage(cp("불러오는 중"));
  look()->layout(b);
  auto* pane = dynamic_cast<TContainer*>(b->getPart(6));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->getChildCount(), look()->getFrameCount());
  EXPECT_EQ(look()->getFrameCount(), 4);
  look()->layout(b);
  EXPECT_EQ(pane->getChildCount(), 4) << "later layouts add none";
  const TRectangle I = boundsOf(pane);
  EXPECT_EQ(I.getWidth(), 320);
  EXPECT_EQ(I.getX(), (400 - 320) / 2);
  stack_.removeAllWindows();

  // A check-box box: the check box on its row above the buttons.
  b = box(7, TRectangle(0, 0, 400, 300));
  b->setFlag2(false);
  b->setMessage(cp("확인"));
  b->setCheckText(cp("다시 보지 않기"));
  set(lookprop::kMessageBoxButtonHeight, 50);
  set(lookprop::kMessageBoxCheckRowHeight, 44);
  look()->layout(b);
  const TRectangle C = boundsOf(b->getPart(7));
  EXPECT_EQ(C.getY(), 300 - 44);
  EXPECT_EQ(C.getHeight(), 44);
  EXPECT_GT(C.getWidth(), 0);
  EXPECT_EQ(boundsOf(b->getPart(3)).getY(), 300 - 44 - 50);
}

class PickerLookTest : public DialogLooksTest {
 protected:
  TStandardDialog* picker(int style, int items) {
    auto* d = new TStandardDialog(cp("기호"), style);
    hold_ = d;
    if (items > 0) {
      auto* content = new TObjectVector();
      for (int i = 0; i < items; ++i) content->add(new TObjTString(TString::valueOf(i)));
      d->setContent(content);
    }
    stack_.pushWindow(d, nullptr);
    return d;
  }
  void layout(TStandardDialog* d) { d->getUi()->layout(d); }
  TImageLabel* item(TStandardDialog* d, int i) { return dynamic_cast<TImageLabel*>(d->getGrid()->getChildAt(i)); }
  TImageLabel* pageLabel(TStandardDialog* d) {
    return dynamic_cast<TImageLabel*>(d->getTitleBar()->findComponentById(TStandardDialog::ID_TITLE_LABEL));
  }
};

TEST_F(PickerLookTest, PagesColumnsAndSheetCells) {
  TStandardDialog* d = picker(1, 20);
  {
    TEvent down = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_DOWN);
    d->processKeyEvent(down);
  }
  layout(d);
  EXPECT_EQ(d->getPage(), 2);
  EXPECT_EQ(pageLabel(d)->getText(), TString(" (2/3)"));
  // Skin: items 120 x 56 with gaps 8; a 96 x 128 sheet of 3 x 4 cells.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(item(d, i)->getText(), TString::valueOf(8 + i));
    EXPECT_TRUE(item(d, i)->isVisible());
    EXPECT_EQ(boundsOf(item(d, i)), TRectangle(128 * (i % 2), 64 * (i / 2), 120, 56));
  }
  EXPECT_EQ(item(d, 3)->getImageRect(), TRectangle(0, 32, 32, 32)) << "the fourth item: the second sheet row";
  EXPECT_EQ(item(d, 4)->getImageRect(), TRectangle(32, 32, 32, 32));

  // The last page: items past the content are emptied and hidden.
  {
    TEvent down = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_DOWN);
    d->processKeyEvent(down);
  }
  layout(d);
  EXPECT_EQ(item(d, 3)->getText(), TString("19"));
  EXPECT_FALSE(item(d, 4)->isVisible());
  EXPECT_TRUE(item(d, 4)->getText().isEmpty());
  stack_.removeAllWindows();

  // Style 2: twelve items in three columns.
  d = picker(2, 30);
  layout(d);
  ASSERT_EQ(d->getGrid()->getChildCount(), 12);
  EXPECT_EQ(boundsOf(item(d, 11)), TRectangle(128 * 2, 64 * 3, 120, 56));
  EXPECT_EQ(pageLabel(d)->getText(), TString(" (1/3)"));
}

TEST_F(PickerLookTest, DefaultItemsSmallGridsAndMissingParts) {
  // No content: the skin's default items (string array 0x400122).
  TStandardDialog* d = picker(2, 0);
  layout(d);
  EXPECT_EQ(item(d, 0)->getText(), TString("."));
  EXPECT_EQ(item(d, 2)->getText(), TString("?"));
  EXPECT_EQ(d->getPageCount(), 2);

  // A grid with fewer children than its style and no page label: laid out
  // without touching what is missing.
  while (d->getGrid()->getChildCount() > 5) d->getGrid()->removeChild(d->getGrid()->getChildAt(5));
  d->getTitleBar()->removeChild(pageLabel(d));
  layout(d);
  EXPECT_EQ(boundsOf(item(d, 4)), TRectangle(128, 64, 120, 56));

  // A sheet with no columns in the skin: no images, no division.
  TRef copy(d->getUi()->getInstance(true));
  const int zero = 0;
  copy.as<TComponentUi>()->setProperty(lookprop::kStandardDialogSheetColumns, &zero);
  d->setUi(copy.as<TComponentUi>(), true);
  item(d, 0)->setImage(nullptr, true, false);
  layout(d);
  EXPECT_EQ(item(d, 0)->getImage(true), nullptr);
}

TEST_F(PickerLookTest, TheSkinBoxPlacesTheDialogAndAnEmptyBoxLeavesItWhereItIs) {
  TStandardDialog* d = picker(1, 3);
  layout(d);
  EXPECT_EQ(boundsOf(d), TRectangle(24, 190, 432, 420)) << "the skin's box";
  TRef copy(d->getUi()->getInstance(true));
  const TRectangle none;
  copy.as<TComponentUi>()->setProperty(lookprop::kDialogBox, &none);
  d->setUi(copy.as<TComponentUi>(), true);
  d->setFlag2(false);
  d->setBounds(TRectangle(10, 20, 300, 400));
  layout(d);
  EXPECT_EQ(boundsOf(d), TRectangle(10, 20, 300, 400));
}

class MenubarLookTest : public DialogLooksTest {
 protected:
  TMenubar* bar(int items, bool more, int width) {
    window_ = new TWindow();
    hold_ = window_;
    auto* b = new TMenubar();
    for (int i = 0; i < items; ++i) b->addItem(skinImage(yuxs30::DialogInfo), skinImage(yuxs30::DialogOk));
    b->setMoreButton(more);
    b->setBounds(TRectangle(0, 0, width, 56));
    window_->add(b);
    stack_.pushWindow(window_, nullptr);
    return b;
  }
  TWindow* window_ = nullptr;
};

TEST_F(MenubarLookTest, CellsAndHitTests) {
  struct Case {
    int items;
    bool more;
    int cells, cellWidth;
    int x;       // a point's x
    int answer;  // its cell
    int width = 240;
  } cases[] = {
      {4, true, 5, 48, 200, 4},    // the more button's cell
      {4, true, 5, 48, 47, 0},
      {4, false, 4, 60, 130, 2},
      {4, false, 4, 60, 239, 3},
      {4, false, 4, 60, 240, -1, 242},  // right of the last cell, in the bar's odd pixels
      {1, false, 1, 120, 60, -1},  // a single cell is the right half
      {1, false, 1, 120, 180, 0},
      {0, false, 0, 0, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << (c.more ? " + more" : ""));
    TMenubar* b = bar(c.items, c.more, c.width);
    auto* look = dynamic_cast<YuxsUiMenubar*>(b->getUi());
    ASSERT_NE(look, nullptr);
    look->layout(b);
    EXPECT_EQ(look->getCellCount(), c.cells);
    EXPECT_EQ(look->getCellWidth(), c.cellWidth);
    EXPECT_EQ(look->contains(b, CZimPoint(c.x, 20)), c.answer);
    stack_.removeAllWindows();
  }
}

TEST_F(MenubarLookTest, PaintShowsSeparatorsAndThePressedMoreButton) {
  TMenubar* b = bar(4, true, 240);
  b->setBounds(TRectangle(0, 200, 240, 56));
  b->getUi()->layout(b);
  TEvent press = uitest::touchEvent(ZIM_TOUCH_PRESS, 216, 20);
  b->processTouchEvent(press);
  ASSERT_EQ(b->getPressedIndex(), 4);
  TRectangle screen;
  stack_.getScreenRect(screen);
  stack_.paint(screen, false, false);
  stack_.paint(screen, false, false);
  const uint16_t* px = stack_.getGraphics()->lockBuffer();
  auto count = [&](int x0, int x1, uint32_t rgb) {
    const uint16_t want = static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x1F));
    int n = 0;
    for (int y = 200; y < 256; ++y)
      for (int x = x0; x < x1; ++x) n += px[y * 480 + x] == want;
    return n;
  };
  // Skin: pressed cell #3175C6, separators #3A4E70 two pixels wide, bar navy.
  EXPECT_GT(count(192, 240, 0x3175C6), 48 * 56 / 2) << "the fifth cell is held down";
  EXPECT_EQ(count(0, 190, 0x3175C6), 0);
  EXPECT_GT(count(47, 49, 0x3A4E70), 0) << "a separator at each cell boundary";
  EXPECT_GT(count(143, 145, 0x3A4E70), 0);
  // The first cell held down.
  TEvent release = uitest::touchEvent(ZIM_TOUCH_RELEASE, 216, 20);
  b->processTouchEvent(release);
  TEvent first = uitest::touchEvent(ZIM_TOUCH_PRESS, 10, 20);
  b->processTouchEvent(first);
  ASSERT_EQ(b->getPressedIndex(), 0);
  stack_.paint(screen, false, false);
  EXPECT_GT(count(0, 46, 0x3175C6), 46 * 56 / 2) << "the first cell is held down";
  EXPECT_EQ(count(50, 240, 0x3175C6), 0);
}

TEST(MenubarLookBeforeLayout, AHitTestBeforeAnyLayoutFindsNoCell) {
  TRef look(new YuxsUiMenubar());
  TRef bar(new TMenubar());
  bar.as<TMenubar>()->addItem(nullptr, nullptr);
  bar.as<TMenubar>()->setBounds(TRectangle(0, 0, 240, 56));
  EXPECT_EQ(look.as<YuxsUiMenubar>()->contains(bar.as<TMenubar>(), CZimPoint(200, 10)), -1);
}

}  // namespace
