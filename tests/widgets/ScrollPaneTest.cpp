// The scroll pane's keys and focus: the focused child is kept in view, keys
// scroll by line steps where no focus moves, the three key modes, wrapping,
// the visible range, repaints, and the children drawn shifted and clipped.
#include <gtest/gtest.h>

#include "ScrollFixture.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TRgb565.h"

using scrolltest::PaneFixture;
using scrolltest::PaneLook;
using uitest::Events;

namespace {

class ScrollPaneTest : public PaneFixture {};

struct KeyStep {
  ZimKeyValue key;
  bool handled;
  int focus;
  int offset;
};

}  // namespace

TEST_F(ScrollPaneTest, ArrowsMoveTheFocusAndScrollTheFocusedRowIntoView) {
  rows10();  // content 500, visible 200, limit 300
  ASSERT_EQ(pane->getFocusIndex(), 0);
  const std::vector<KeyStep> steps = {
      {ZIM_KEY_DOWN, true, 1, 0},   {ZIM_KEY_DOWN, true, 2, 0},  {ZIM_KEY_DOWN, true, 3, 0},
      {ZIM_KEY_DOWN, true, 4, 50},  // row 4 (200..250) ends at the end of the visible area
      {ZIM_KEY_DOWN, true, 5, 100}, {ZIM_KEY_DOWN, true, 6, 150}, {ZIM_KEY_DOWN, true, 7, 200},
      {ZIM_KEY_DOWN, true, 8, 250}, {ZIM_KEY_DOWN, true, 9, 300},
      {ZIM_KEY_DOWN, false, 9, 300},  // mode 0: nothing takes it, nothing scrolls
      {ZIM_KEY_UP, true, 8, 300},   {ZIM_KEY_UP, true, 7, 300},  {ZIM_KEY_UP, true, 6, 300},
      {ZIM_KEY_UP, true, 5, 250},   // row 5 (250..300) starts the visible area
      {ZIM_KEY_UP, true, 4, 200},
  };
  int n = 0;
  for (const KeyStep& s : steps) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(key(s.key), s.handled);
    EXPECT_EQ(pane->getFocusIndex(), s.focus);
    EXPECT_EQ(offset(), s.offset);
    EXPECT_EQ(pane->getScrollBar()->getValue(), s.offset);
  }
  // Every focus move was announced with its index.
  const Events moved = events(ZIM_EVENT_CHILD_FOCUS_MOVED);
  ASSERT_GE(moved.size(), 13u);
  EXPECT_EQ(moved.back(), std::make_pair(1u, intptr_t{4}));
  int first = -1, last = -1;
  ASSERT_TRUE(pane->getVisibleRange(first, last));
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 7);
}

TEST_F(ScrollPaneTest, WrappingFocusJumpsToTheOtherEndOfTheContent) {
  pane->setWrapFocus(true);
  rows10();
  ASSERT_TRUE(key(ZIM_KEY_UP));
  EXPECT_EQ(pane->getFocusIndex(), 9);
  EXPECT_EQ(offset(), 300);
  ASSERT_TRUE(key(ZIM_KEY_DOWN));
  EXPECT_EQ(pane->getFocusIndex(), 0);
  EXPECT_EQ(offset(), 0);
}

TEST_F(ScrollPaneTest, WithoutAFocusableChildKeysScrollByLineStepsUpToTheLimit) {
  build(std::vector<bool>(10, false));
  setOffset(290);
  EXPECT_TRUE(key(ZIM_KEY_DOWN));
  EXPECT_EQ(offset(), 300);
  EXPECT_FALSE(key(ZIM_KEY_DOWN));
  EXPECT_EQ(offset(), 300);
  setOffset(10);
  EXPECT_TRUE(key(ZIM_KEY_UP));
  EXPECT_EQ(offset(), 0);
  EXPECT_FALSE(key(ZIM_KEY_UP));
  // Page keys count only with option 4.
  EXPECT_FALSE(key(ZIM_KEY_DEVICE13));
  pane->setOption4(true);
  EXPECT_TRUE(key(ZIM_KEY_DEVICE13));
  EXPECT_EQ(offset(), 20);
}

// All four arrows scroll, the first and last of them included: up and left
// back, down and right forward; select, the next key value, scrolls nothing.
TEST_F(ScrollPaneTest, EveryArrowScrollsAndNoOtherKey) {
  build(std::vector<bool>(10, false));
  struct Case {
    ZimKeyValue key;
    int offset;  // from 100
  } cases[] = {{ZIM_KEY_UP, 80}, {ZIM_KEY_LEFT, 80}, {ZIM_KEY_DOWN, 120}, {ZIM_KEY_RIGHT, 120},
               {ZIM_KEY_SELECT, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    setOffset(100);
    const bool handled = key(c.key);
    if (c.offset != 100) {
      EXPECT_TRUE(handled);
    }
    EXPECT_EQ(offset(), c.offset);
  }
}

TEST_F(ScrollPaneTest, ModeOneArrowsOnlyScrollAndSelectStillReachesTheFocusedRow) {
  pane->setOptionField2(1);
  rows10();
  for (int expected : {20, 40, 60}) {
    EXPECT_TRUE(key(ZIM_KEY_DOWN));
    EXPECT_EQ(offset(), expected);
    EXPECT_EQ(pane->getFocusIndex(), 0);
  }
  EXPECT_TRUE(key(ZIM_KEY_SELECT));
  EXPECT_EQ(events(ZIM_EVENT_SELECT), (Events{{100u, 0}}));
  // The pane reports it first; its own containers follow.
  const Events selected = events(ZIM_EVENT_CHILD_SELECTED);
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.front(), std::make_pair(1u, intptr_t{0}));
}

TEST_F(ScrollPaneTest, ModeTwoScrollsStepwiseUntilTheNextFocusableRowIsNear) {
  // Row 0 focusable at 0..50, spacers up to 230, a focusable row at 230..280.
  pane->setOptionField2(2);
  rows.clear();
  build({true, false, false, false, false});  // rows at 0, 50, 100, 150, 200 (50 high)
  auto* far = uitest::WindowFixture::plainComponent(TRectangle(0, 230, 200, 50), true);
  far->setId(200);
  pane->add(far);
  pane->layoutByUi();
  const std::vector<KeyStep> steps = {
      {ZIM_KEY_DOWN, true, 0, 20},  // 230 is not before 200 + 20 + one step: only a step
      {ZIM_KEY_DOWN, true, 5, 40},  // now it is near: the focus moves, the pane goes on by one step
      {ZIM_KEY_DOWN, true, 5, 60},
      {ZIM_KEY_DOWN, true, 5, 80},  // the limit (content 280, page 200)
      {ZIM_KEY_DOWN, false, 5, 80},
  };
  int n = 0;
  for (const KeyStep& s : steps) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(key(s.key), s.handled);
    EXPECT_EQ(pane->getFocusIndex(), s.focus);
    EXPECT_EQ(offset(), s.offset);
  }
}

TEST_F(ScrollPaneTest, FocusingAHiddenRowScrollsItInAndAVisibleOneRepaintsOnlyTheTwoRows) {
  rows10();
  pane->setFocusIndex(7);  // 350..400 lies after the offset: its end meets the end of the area
  EXPECT_EQ(offset(), 200);
  EXPECT_EQ(pane->getFocusIndex(), 7);
  int first = -1, last = -1;
  ASSERT_TRUE(pane->getVisibleRange(first, last));
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 7);
  pane->setFocusIndex(1);  // before the offset: its start meets the start
  EXPECT_EQ(offset(), 50);

  stack.clearDirtyRect();
  pane->setFocusIndex(2);  // rows 1 and 2, at content 50..150, on screen 100..200
  TRectangle dirty;
  stack.getDirtyRect(dirty);
  EXPECT_EQ(dirty, TRectangle(0, 100, 200, 100));
  EXPECT_EQ(offset(), 50);
  // Out-of-range indexes are ignored.
  pane->setFocusIndex(10);
  pane->setFocusIndex(-1);
  EXPECT_EQ(pane->getFocusIndex(), 2);
}

TEST_F(ScrollPaneTest, ScrollToChildAlignsTheStartOrTheEnd) {
  rows10();
  pane->scrollToChild(6, true);
  EXPECT_EQ(offset(), 300);
  pane->scrollToChild(5, false);  // 250..300 ends the visible area
  EXPECT_EQ(offset(), 100);
  EXPECT_EQ(pane->getScrollBar()->getValue(), 100);
  pane->scrollToChild(9, false);
  EXPECT_EQ(offset(), 300);
  EXPECT_EQ(pane->getScrollBar()->getValue(), 300);
  pane->getScrollBar()->setMaximum(0);
  pane->scrollToChild(0, false);  // without a maximum nothing happens
  EXPECT_EQ(offset(), 300);
  pane->setScrollingEnabled(false);
  pane->scrollToChild(0, true);
  EXPECT_EQ(offset(), 300);
}

TEST_F(ScrollPaneTest, KeysAreIgnoredDuringATouchAndWithScrollingOffTheContainerHandlesThem) {
  rows10();
  pane->setTouchActive(true);
  EXPECT_FALSE(key(ZIM_KEY_DOWN));
  EXPECT_EQ(pane->getFocusIndex(), 0);
  pane->setTouchActive(false);
  pane->setScrollingEnabled(false);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(key(ZIM_KEY_DOWN));
  EXPECT_EQ(pane->getFocusIndex(), 5);
  EXPECT_EQ(offset(), 0);
}

TEST_F(ScrollPaneTest, ChildrenAreDrawnShiftedByTheOffsetAndClippedToTheVisibleArea) {
  build(std::vector<bool>(10, true), 50, new PaneLook(20, TRectangle(0, 10, 0, 20)));
  setOffset(60);
  CZimGraphics* g = CZimGraphics::getGraphics(480, 800);
  ASSERT_NE(g, nullptr);
  TRef hold(g);
  g->setClip(TRectangle(0, 0, 480, 800));
  g->setColor(TColor(0xFFFFFF));
  g->fillRect(TRectangle(0, 0, 480, 800));
  pane->paint(g);
  const uint16_t* pixels = g->lockBuffer();
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) { return pixels[y * 480 + x]; };
  auto row = [](int i) { return TRgb565::fromColor(scrolltest::rowColor(i).getValue()); };
  const uint16_t white = 0xFFFF;
  // The visible area runs from screen y 110 (top margin) to 280 (bottom margin).
  struct Probe {
    int y;
    uint16_t expected;
  } probes[] = {
      {105, white},   // the top margin shows nothing of row 1
      {110, row(1)},  // content 70: row 1 (50..100)
      {139, row(1)},
      {140, row(2)},  // content 100
      {279, row(4)},  // content 239: row 4 (200..250)
      {280, white},   // the bottom margin
      {299, white},
      {320, white},   // below the pane
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.y);
    EXPECT_EQ(at(10, p.y), p.expected);
  }
}

TEST_F(ScrollPaneTest, ClassTestsAndTheExactClassSetters) {
  EXPECT_EQ(pane->getClass(), &TScrollPane::s_class);
  EXPECT_TRUE(pane->isKindOf(&TContainer::s_class));
  EXPECT_TRUE(pane->isKindOf(&TRootClass));
  EXPECT_FALSE(pane->isKindOf(&TScrollPane::s_class));
  EXPECT_FALSE(pane->isOptionFlag());
  EXPECT_TRUE(pane->isOptionFlag64());
  pane->setScrollDirection(1);
  EXPECT_EQ(pane->getScrollDirection(), 1);
  EXPECT_EQ(pane->getScrollBar()->getOrientation(), 1);
  pane->setOptionField2(2);
  EXPECT_EQ(pane->getOptionField2(), 2);

  // A subclass (a list) takes neither.
  class Sub : public TScrollPane {
   public:
    const TClass* getClass() const override { return &record; }
    TClass record = {"TList", nullptr};
  };
  TRef sub(new Sub());
  auto* s = sub.as<Sub>();
  s->setScrollDirection(1);
  s->setOptionField2(2);
  EXPECT_EQ(s->getScrollDirection(), 0);
  EXPECT_EQ(s->getOptionField2(), 0);
  EXPECT_EQ(s->getScrollBar()->getOrientation(), 0);
}
