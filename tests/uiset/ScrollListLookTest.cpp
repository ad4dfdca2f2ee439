// The scroll-bar, scroll-pane and list looks with the real skin: the thumb
// and the parts of a bar by tables, the rows of a list by mode and style
// (sheet cells, choice marks, separators, alternating rows, focus bar), the
// pane's and list's scroll arithmetic, and a reference screenshot of a list
// of film rows.
#include <gtest/gtest.h>

#include "FilmRows.h"
#include "SkinFixture.h"
#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ids/yuxs30.h"
#include "support/Golden.h"
#include "ui/TResourceReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiList.h"
#include "uiset/YuxsUiScrollBar.h"
#include "uiset/YuxsUiScrollPane.h"
#include "widgets/LookProperties.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"
#include "widgets/TSearchField.h"
#include "widgets/TTextField.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

TResourceReader* skinReader() {
  return static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
}
TImage* skinImage(int id) { return skinReader()->readImage(id, true, -1, -1); }

TEST(ScrollBarGeometry, ThumbRectangleByTable) {
  struct Case {
    const char* what;
    TRectangle bar;
    bool vertical;
    int inset, p, t, v;
    TRectangle thumb;
  } cases[] = {
      {"top half", {0, 0, 12, 200}, true, 0, 0, 400, 200, {0, 0, 12, 100}},
      {"bottom half", {0, 0, 12, 200}, true, 0, 200, 400, 200, {0, 100, 12, 100}},
      {"bar below the top", {0, 50, 12, 200}, true, 0, 0, 400, 200, {0, 50, 12, 100}},
      {"no total: whole track", {0, 0, 12, 200}, true, 0, 7, 0, 30, {0, 0, 12, 200}},
      {"visible equals total", {0, 0, 12, 200}, true, 0, 0, 500, 500, {0, 0, 12, 200}},
      {"tiny visible: one pixel", {0, 0, 12, 200}, true, 0, 0, 100000, 1, {0, 0, 12, 1}},
      {"reaches the end: stretched", {0, 0, 12, 200}, true, 0, 2, 3, 1, {0, 133, 12, 67}},
      {"rounds to the top and reaches the end: stretched", {0, 0, 12, 200}, true, 0, 1, 1000, 999, {0, 0, 12, 200}},
      {"past the end: cut", {0, 0, 12, 200}, true, 0, 350, 400, 100, {0, 175, 12, 25}},
      {"inset moves across", {0, 0, 12, 200}, true, 3, 0, 400, 200, {3, 0, 12, 100}},
      {"horizontal", {10, 5, 300, 12}, false, 2, 150, 600, 300, {85, 7, 150, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(YuxsUiScrollBar::thumbRect(c.bar, c.vertical, c.inset, c.p, c.t, c.v), c.thumb);
  }
}

class ScrollListLookTest : public skintest::SkinWindowFixture {
 protected:
  // A list of n text rows in the window with a look of its own.
  TList* textList(int n, const TRectangle& bounds) {
    auto* list = new TList();
    for (int i = 0; i < n; ++i) list->addTextItem(cp("상영 시간표"), nullptr, i, true);
    list->setBounds(bounds);
    window_->add(list);
    look_ = list->getUi()->getInstance(true);
    list->setUi(look(), true);
    return list;
  }
  YuxsUiList* look() { return look_.as<YuxsUiList>(); }
  template <class V>
  void set(int id, V value) {
    ASSERT_TRUE(look()->setProperty(id, &value)) << id;
  }
  static TImageLabel* imagePart(TList* list, int i) {
    return static_cast<TImageLabel*>(static_cast<TContainer*>(list->getChildAt(i))->getChildAt(0));
  }
  static TRectangle bounds(TComponent* c) {
    TRectangle b;
    c->getBounds(b);
    return b;
  }
  TRef look_;
};

TEST_F(ScrollListLookTest, EveryScrollAndListLookComesFromTheSkin) {
  auto* pane = new TScrollPane();
  auto* list = new TList();
  TRef a(pane), b(list);
  auto* paneLook = dynamic_cast<YuxsUiScrollPane*>(pane->getUi());
  auto* listLook = dynamic_cast<YuxsUiList*>(list->getUi());
  ASSERT_NE(paneLook, nullptr);
  ASSERT_NE(listLook, nullptr);
  EXPECT_EQ(paneLook->getBarWidth(), 12);
  EXPECT_EQ(listLook->getRowHeight(), 84);
  EXPECT_NE(listLook->getProperty(lookprop::kListFocusBar), nullptr) << "the focus bar";
  auto* bar = static_cast<TComponentUi*>(listLook->getProperty(lookprop::kScrollPaneScrollBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->getProperty(lookprop::kScrollBarTouchThumb), nullptr) << "the touch-mode thumb";
  EXPECT_NE(bar->getProperty(lookprop::kScrollBarKeyThumb), nullptr) << "the key-mode thumb";
}

TEST_F(ScrollListLookTest, ScrollBarPartsWithTheTrackMargins) {
  auto* barWidget = new TScrollBar();
  TRef held(barWidget);
  barWidget->setBounds(TRectangle(0, 0, 12, 200));
  barWidget->setMaximum(400);
  barWidget->setPageSize(100);
  barWidget->setValue(100);
  TRef barLook(new YuxsUiScrollBar());
  TRef track(new TBackground());
  track.as<TBackground>()->setType(2);
  track.as<TBackground>()->setImage(skinImage(yuxs30::ScrollTrack), TRectangle(0, 20, 0, 20));
  ASSERT_TRUE(barLook.as<YuxsUiScrollBar>()->setProperty(lookprop::kScrollBarKeyTrack, track.get()));
  // Track 20..180 (160 pixels); thumb at 20 + 160 * 100 / 400 = 60, 40 long.
  struct Case {
    int x, y, part;
  } cases[] = {{0, 0, 1},    {5, 19, 1},   {5, 20, 2},  {5, 59, 2},  {5, 60, 5},  {11, 99, 5}, {5, 100, 3},
               {5, 179, 3},  {5, 180, 4},  {5, 199, 4}, {12, 60, 0}, {-1, 60, 0}, {5, 200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(barLook.as<YuxsUiScrollBar>()->contains(barWidget, CZimPoint(c.x, c.y)), c.part);
  }
  // Without a total the thumb covers the track between the end areas.
  barWidget->setMaximum(0);
  EXPECT_EQ(barLook.as<YuxsUiScrollBar>()->contains(barWidget, CZimPoint(5, 100)), 5);
  EXPECT_EQ(barLook.as<YuxsUiScrollBar>()->contains(barWidget, CZimPoint(5, 10)), 1);
}

TEST_F(ScrollListLookTest, PaneShiftsChildrenOnceAndKeepsTheOffsetInRange) {
  auto* pane = new TScrollPane();
  pane->setBounds(TRectangle(0, 0, 300, 200));
  window_->add(pane);
  TRef own(pane->getUi()->getInstance(true));
  const TRectangle insets(4, 6, 4, 6);
  ASSERT_TRUE(own.as<TComponentUi>()->setProperty(lookprop::kScrollPaneOutlineInsets, &insets));
  pane->setUi(own.as<TComponentUi>(), true);
  auto* child = new TLabel(cp("예매"));
  child->setBounds(TRectangle(0, 0, 280, 189));
  pane->add(child);
  pane->setScrollingEnabled(true);
  auto* look = own.as<YuxsUiScrollPane>();
  // View 200 - 12 = 188 high; content 189: one pixel too tall.
  look->layout(pane);
  EXPECT_EQ(bounds(child), TRectangle(4, 6, 280, 189));
  look->layout(pane);
  EXPECT_EQ(bounds(child), TRectangle(4, 6, 280, 189)) << "shifted once";
  // The union was taken before the shift: total 189, view 188.
  TScrollBar* bar = pane->getScrollBar();
  EXPECT_TRUE(pane->isScrollBarEnabled());
  EXPECT_EQ(bar->getPageSize(), 188);
  pane->setScrollPosition(CZimPoint(0, 50));
  look->layout(pane);
  CZimPoint at;
  pane->getScrollPosition(at);
  EXPECT_EQ(bar->getMaximum(), 195);
  EXPECT_EQ(at.getY(), 195 - 188) << "pulled back to total - view";
  // Content that fits: bar off, offset back to the start.
  child->setBounds(TRectangle(4, 6, 280, 100));
  look->layout(pane);
  pane->getScrollPosition(at);
  EXPECT_FALSE(pane->isScrollBarEnabled());
  EXPECT_EQ(at, CZimPoint(0, 0));
  // Content exactly as long as the view (total 6 + 182 = 188) still fits.
  child->setBounds(TRectangle(4, 6, 280, 182));
  look->layout(pane);
  EXPECT_FALSE(pane->isScrollBarEnabled());
  child->setBounds(TRectangle(4, 6, 280, 183));
  look->layout(pane);
  EXPECT_TRUE(pane->isScrollBarEnabled());
  // A pane of a single child paints it.
  paint();
  const uint16_t* px = stack_.getGraphics()->lockBuffer();
  const std::vector<uint16_t> with(px, px + 480 * 800);
  pane->removeAllChildren();
  paint();
  EXPECT_NE(std::vector<uint16_t>(px, px + 480 * 800), with);
}

TEST_F(ScrollListLookTest, SheetCellsByRowIndexAndNoneWithoutColumns) {
  TList* list = textList(5, TRectangle(0, 0, 480, 600));
  list->setItemStyle(0);
  ASSERT_TRUE(look()->setProperty(lookprop::kListIconSheet, skinImage(yuxs30::CheckNormal)));  // 64 x 32: 2 x 2 cells of 32 x 16
  set(lookprop::kListSheetColumns, 2);
  set(lookprop::kListSheetRows, 2);
  set(lookprop::kListCellCount, 4);
  look()->layout(list);
  const TRectangle cells[] = {{0, 0, 32, 16}, {32, 0, 32, 16}, {0, 16, 32, 16}, {32, 16, 32, 16}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(imagePart(list, i)->getImageRect(), cells[i]);
    EXPECT_EQ(bounds(imagePart(list, i)), TRectangle(16, (84 - 16) / 2, 32, 16));
    EXPECT_NE(imagePart(list, i)->getImage(false), nullptr);
  }
  EXPECT_EQ(imagePart(list, 4)->getImage(false), nullptr) << "beyond the cell count";
  // Zero columns: no cells, nothing divided by zero.
  set(lookprop::kListSheetColumns, 0);
  look()->layout(list);
  EXPECT_EQ(bounds(imagePart(list, 0)).getWidth(), 0);
  set(lookprop::kListSheetColumns, 2);
  set(lookprop::kListSheetRows, 0);
  look()->layout(list);
  EXPECT_EQ(bounds(imagePart(list, 0)).getWidth(), 0) << "zero rows";
  paint();
}

TEST_F(ScrollListLookTest, ChoiceMarksShowTheirCellByState) {
  TList* list = textList(3, TRectangle(0, 0, 480, 300));
  list->setSelectionMode(TList::MODE_MULTIPLE);
  list->setSelected(1, true);
  static_cast<TContainer*>(list->getChildAt(2))->setEnabled(false);
  look()->layout(list);
  // The skin's check strip is 64 x 32: cells of 32.
  EXPECT_EQ(imagePart(list, 0)->getImageRect(), TRectangle(0, 0, 32, 32));
  EXPECT_EQ(imagePart(list, 1)->getImageRect(), TRectangle(32, 0, 32, 32)) << "chosen: right half";
  EXPECT_EQ(imagePart(list, 2)->getImageRect(), TRectangle(0, 0, 32, 32));
  EXPECT_EQ(imagePart(list, 2)->getImage(false), skinImage(yuxs30::CheckDisabled));
  // The text follows the mark and the text gap.
  auto* text = static_cast<TContainer*>(list->getChildAt(0))->getChildAt(1);
  EXPECT_EQ(bounds(text).getX(), 16 + 32 + 16);
}

TEST_F(ScrollListLookTest, SeparatorsAreTheLastPixelRowsOfEachRow) {
  TList* list = textList(4, TRectangle(0, 0, 480, 400));
  list->setItemStyle(3);
  set(lookprop::kListSeparatorColor, 0xD62828);
  struct Case {
    int thickness;
    bool on;
  } cases[] = {{3, true}, {1, true}, {0, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.thickness << (c.on ? " on" : " off"));
    set(lookprop::kListSeparatorThickness, c.thickness);
    set<uint8_t>(13033, c.on);
    list->setUiLayoutDirty(true);
    paint();
    const int drawn = c.on ? c.thickness : 0;
    for (int row = 0; row < 4; ++row) {
      const int bottom = row * 84 + 83;
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(pixelIs(200, bottom - k, 0xD62828), k < drawn) << "row " << row << " line " << k;
    }
  }
}

TEST_F(ScrollListLookTest, AlternatingRowsAndTheFocusBar) {
  TList* list = textList(4, TRectangle(0, 0, 480, 400));
  list->setItemStyle(3);
  set<uint8_t>(13032, 1);
  set(lookprop::kListEvenColor, 0x00FF00);
  set(lookprop::kListOddColor, 0x0000FF);
  list->setFocusable(true);
  list->requestFocus(0);
  list->setFocusIndex(2);
  list->setFocusBarVisible(true);
  ASSERT_TRUE(list->isOption13());
  paint();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TBackground* normal = list->getChildAt(i)->getBackgroundForState(TComponent::BG_NORMAL);
    ASSERT_NE(normal, nullptr);
    TColor colour;
    normal->getColor(colour);
    EXPECT_EQ(colour, TColor(i % 2 == 0 ? 0x00FF00u : 0x0000FFu));
    TBackground* focused = list->getChildAt(i)->getBackgroundForState(TComponent::BG_FOCUSED);
    if (i == 2)
      EXPECT_EQ(focused, look()->getProperty(lookprop::kListFocusBar));
    else
      EXPECT_EQ(focused, nullptr);
  }
  EXPECT_TRUE(list->isFocused());
  // The page clears the focus bar: no row is highlighted.
  list->setOption13(false);
  paint();
  EXPECT_EQ(list->getChildAt(2)->getBackgroundForState(TComponent::BG_FOCUSED), nullptr);
}

TEST_F(ScrollListLookTest, ListRowsAndScrollBarFollowTheRowHeight) {
  TList* list = textList(12, TRectangle(0, 0, 480, 400));
  list->setItemStyle(3);
  list->setScrollingEnabled(true);
  list->setScrollPosition(CZimPoint(0, 2000));
  look()->layout(list);
  for (int i : {0, 5, 11}) EXPECT_EQ(bounds(list->getChildAt(i)), TRectangle(0, i * 84, 480, 84));
  TScrollBar* bar = list->getScrollBar();
  EXPECT_TRUE(list->isScrollBarEnabled());
  EXPECT_EQ(bar->getMaximum(), 12 * 84);
  EXPECT_EQ(bar->getPageSize(), 400);
  EXPECT_EQ(bounds(bar), TRectangle(480 - 12 - 2, 0, 12, 400));
  CZimPoint at;
  list->getScrollPosition(at);
  EXPECT_EQ(at.getY(), 12 * 84 - 400);
  EXPECT_EQ(bar->getValue(), 12 * 84 - 400);
  // Fitting rows: the bar is off and the list keeps its offset.
  TList* small = textList(2, TRectangle(0, 0, 480, 400));
  small->setScrollingEnabled(true);
  small->setScrollPosition(CZimPoint(0, 30));
  look()->layout(small);
  small->getScrollPosition(at);
  EXPECT_FALSE(small->isScrollBarEnabled());
  EXPECT_EQ(at.getY(), 30);
}

// A list of a single row is laid out like any other; images on the right
// that have no width take no room from the text.
TEST_F(ScrollListLookTest, ASingleRowAndRightImagesOfNoWidth) {
  TList* list = textList(1, TRectangle(0, 0, 480, 400));
  list->setItemStyle(3);
  list->setOption5(true);
  set(lookprop::kListImageMargin, 7);
  const int gap = *static_cast<int*>(look()->getProperty(lookprop::kListTextGap));
  look()->layout(list);
  auto* row = static_cast<TContainer*>(list->getChildAt(0));
  EXPECT_EQ(bounds(row), TRectangle(0, 0, 480, 84));
  ASSERT_EQ(bounds(imagePart(list, 0)).getWidth(), 0);
  const TRectangle text = bounds(row->getChildAt(1));
  EXPECT_EQ(text.getX(), gap);
  EXPECT_EQ(text.getWidth(), 480 - gap - gap) << "no image margin reserved";
}

// A copy of the list look holds every reference of the original, the first
// (focus bar) and the last (frame of a disabled list) included; a list of a
// single row paints it.
TEST_F(ScrollListLookTest, ACopyKeepsTheFirstAndLastReferencesAndOneRowPaints) {
  TList* one = textList(1, TRectangle(0, 0, 480, 200));
  one->setItemStyle(3);
  TRef frame(new TBackground());
  frame.as<TBackground>()->setColor(TColor(0x123456));
  ASSERT_TRUE(look()->setProperty(lookprop::kListFrameDisabled, frame.get()));
  TRef copy(look()->getInstance(true));
  auto* other = copy.as<YuxsUiList>();
  ASSERT_NE(other, look());
  for (int id : {lookprop::kListFocusBar, lookprop::kListFrameDisabled}) {
    SCOPED_TRACE(id);
    EXPECT_NE(look()->getProperty(id), nullptr);
    EXPECT_EQ(other->getProperty(id), look()->getProperty(id));
  }
  // The row's text is painted: the row differs from the same list emptied.
  paint();
  const std::vector<uint16_t> withRow(stack_.getGraphics()->lockBuffer(), stack_.getGraphics()->lockBuffer() + 480 * 800);
  one->removeAllChildren();
  paint();
  const std::vector<uint16_t> without(stack_.getGraphics()->lockBuffer(), stack_.getGraphics()->lockBuffer() + 480 * 800);
  EXPECT_NE(withRow, without);
}

TEST_F(ScrollListLookTest, EmptyListPaintsItsBackgroundOnly) {
  auto* list = new TList();
  list->setBounds(TRectangle(0, 0, 480, 400));
  window_->add(list);
  EXPECT_EQ(list->getUi()->layout(list), 1);
  paint();
  EXPECT_FALSE(list->isScrollBarEnabled());
}

}  // namespace


namespace {

class FilmListScreenshot : public skintest::SkinFixture {
 protected:
  void TearDown() override {
    stack_.removeAllWindows();
    skintest::SkinFixture::TearDown();
  }
  TWindowStack stack_;
};

TEST_F(FilmListScreenshot, FilmRowsAndTextFieldsWithTheRealSkin) {
  auto* frame = new TFrame();
  TRef hold(frame);
  frame->setTitle(filmlist::cp("현재 상영작"));
  frame->setUsesSoftkeyPane(true);
  auto* search = new TSearchField();
  search->setButtonShown(1);
  search->setFocusable(true);
  search->setHintText(filmlist::cp("영화 제목 검색"));
  search->setBounds(TRectangle(16, 8, 448, 56));
  frame->add(search);
  auto* place = new TTextField();
  place->setFocusable(true);
  place->setText(filmlist::cp("강남역 영화관"));
  place->setBounds(TRectangle(16, 72, 216, 56));
  frame->add(place);
  auto* disabled = new TTextField();
  disabled->setText(filmlist::cp("좌석 2매"));
  disabled->setBounds(TRectangle(248, 72, 216, 56));
  disabled->setEnabled(false);
  frame->add(disabled);
  TList* list = filmlist::filmList(12, TRectangle(0, 136, 480, 528));
  frame->add(list);
  stack_.pushWindow(frame, nullptr);
  stack_.getSoftkeyPane()->setTexts(filmlist::cp("메뉴"), filmlist::cp("선택"), filmlist::cp("닫기"));
  place->requestFocus(0);
  place->setFocusVisible(true, false);
  TRectangle screen;
  stack_.getScreenRect(screen);
  stack_.paint(screen, false, false);
  ASSERT_TRUE(stack_.paint(screen, false, false));
  EXPECT_TRUE(list->isScrollBarEnabled()) << "12 rows of 84 are taller than the view";
  EXPECT_TRUE(qevtest::matchesGolden("skin_film_list_480x800", stack_.getGraphics()->lockBuffer(), 480, 800, 480));
}

// A step of a long list prepares and paints only the rows that meet the
// view, and they look as the same rows do in a list of their own: at the
// top, with rows cut at either edge, in the middle and at the end.
TEST_F(FilmListScreenshot, ALongListPaintsTheRowsInViewAsAShortListOfThemDoes) {
  constexpr int kRows = 3000, kRowHeight = 84, kView = 528;
  auto* frame = new TFrame();
  TRef hold(frame);
  frame->setUsesSoftkeyPane(true);
  TList* list = filmlist::filmList(kRows, TRectangle(0, 136, 480, kView));
  TRef keep(list);  // taken out of the frame and put back
  frame->add(list);
  stack_.pushWindow(frame, nullptr);
  TRectangle screen;
  stack_.getScreenRect(screen);
  stack_.paint(screen, false, false);
  const int last = kRows * kRowHeight - kView;
  TRef marked(new TBackground());
  // (7 rows less the view: a row begins right at the view's bottom, or one
  // pixel above it.)
  for (int y : {0, 1, 7 * kRowHeight - kView, 7 * kRowHeight - kView + 1, kRowHeight - 1, kRowHeight, kRowHeight + 1,
                1500 * kRowHeight + 40, last - 1, last}) {
    SCOPED_TRACE(testing::Message() << "scrolled to " << y);
    for (int i = 0; i < kRows; ++i)
      list->getChildAt(i)->setBackgroundForState(marked.as<TBackground>(), TComponent::BG_FOCUSED);
    list->setScrollPosition(CZimPoint(0, y));
    stack_.paint(screen, false, false);
    // Exactly the rows that meet the view lost the mark.
    for (int i = 0; i < kRows; ++i) {
      const bool inView = (i + 1) * kRowHeight > y && i * kRowHeight < y + kView;
      const bool touched = list->getChildAt(i)->getBackgroundForState(TComponent::BG_FOCUSED) == nullptr;
      ASSERT_EQ(touched, inView) << "row " << i;
    }
    std::vector<uint16_t> longList(stack_.getGraphics()->lockBuffer(), stack_.getGraphics()->lockBuffer() + 480 * 800);
    // The same rows alone.
    const int first = y / kRowHeight;
    TList* alone = filmlist::filmList(8, TRectangle(0, 136, 480, kView), first);
    frame->removeChild(list);
    frame->add(alone);
    alone->setScrollPosition(CZimPoint(0, y - first * kRowHeight));
    stack_.paint(screen, false, false);
    const uint16_t* shortList = stack_.getGraphics()->lockBuffer();
    // The rows' part of the view (the scroll bars differ).
    for (int py = 136; py < 136 + kView; ++py)
      for (int px = 0; px < 440; ++px)
        ASSERT_EQ(longList[static_cast<size_t>(py * 480 + px)], shortList[py * 480 + px]) << px << "," << py;
    frame->removeChild(alone);
    frame->add(list);
  }
}

}  // namespace
