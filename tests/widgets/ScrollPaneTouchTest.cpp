// The scroll pane under the stylus, on the headless virtual clock: taps
// select, drags beyond 20 pixels scroll with the stylus, flings coast and
// slow down by 1000 pixels per second per second, and content dragged or
// flung past an end springs back.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScrollFixture.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/Headless.h"

using scrolltest::PaneFixture;
using uitest::Events;

namespace {

// The pane lies at screen (0, 100, 200, 200); its rows are 50 high, the
// content 500, so offsets run from 0 to 300. The screen is 480 x 800: a
// fling's speed is halved and limited to three visible lengths (600) per
// second.
class ScrollPaneTouchTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    rows10();
  }
  // Positions after each 20 ms step until the scroll has ended.
  std::vector<int> coast(int maxSteps = 100) {
    std::vector<int> seen;
    for (int i = 0; i < maxSteps && pane->isKineticScrolling(); ++i) {
      run(20);
      seen.push_back(offset());
    }
    return seen;
  }
  // Pane events of one code.
  size_t paneEvents(int code) {
    size_t n = 0;
    for (auto& e : events(code)) n += e.first == 1u;
    return n;
  }
  // Press at y, then moves 20 ms apart through ys (x stays 100).
  void drag(int pressY, std::initializer_list<int> ys) {
    ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, pressY));
    for (int y : ys) {
      run(20);
      ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, y));
    }
  }
};

TEST_F(ScrollPaneTouchTest, MovesWithinTwentyPixelsStayATapThatSelectsTheRow) {
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 175));  // content 75: row 1
  EXPECT_EQ(pane->getFocusIndex(), 1);
  EXPECT_TRUE(pane->isTapPending());
  EXPECT_TRUE(pane->isTouchActive());
  EXPECT_FALSE(key(ZIM_KEY_DOWN));  // keys wait for the gesture to end
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 195));  // exactly 20: still a tap
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 190, 180));  // across the axis counts for nothing
  EXPECT_TRUE(pane->isTapPending());
  EXPECT_EQ(offset(), 0);
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 180));
  EXPECT_EQ(offset(), 0);
  EXPECT_FALSE(pane->isTouchActive());
  EXPECT_EQ(events(ZIM_EVENT_SELECT), (Events{{101u, 0}}));
  ASSERT_FALSE(events(ZIM_EVENT_CHILD_SELECTED).empty());
  EXPECT_EQ(events(ZIM_EVENT_CHILD_SELECTED).front(), std::make_pair(1u, intptr_t{1}));
  EXPECT_TRUE(key(ZIM_KEY_DOWN));
  EXPECT_EQ(pane->getFocusIndex(), 2);
}

// Content longer than the 16 bits an event's coordinate holds: a tap far
// down (row 1000 of rows 50 high lies 50000 pixels down) selects the row
// under the stylus, not one a wrapped place names.
class LongPaneTouchTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    build(std::vector<bool>(1400, true));
  }
};

TEST_F(LongPaneTouchTest, ATapFarDownALongPaneSelectsTheRowUnderTheStylus) {
  for (int row : {500, 700, 1000, 1310, 1396}) {
    SCOPED_TRACE(row);
    setOffset(row * 50 - 50);  // the row second in the view
    handler->seen.clear();
    ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 175));
    ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 175));
    EXPECT_EQ(pane->getFocusIndex(), row);
    EXPECT_EQ(events(ZIM_EVENT_SELECT), (Events{{100u + static_cast<uint32_t>(row), 0}}));
    EXPECT_EQ(offset(), row * 50 - 50);
  }
}

TEST_F(ScrollPaneTouchTest, TwentyOnePixelsStartScrollingByTheWholeDistance) {
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 250));
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 229));
  EXPECT_FALSE(pane->isTapPending());
  EXPECT_TRUE(pane->isTouchScrolling());
  EXPECT_EQ(offset(), 21);
  EXPECT_EQ(pane->getScrollBar()->getValue(), 21);
  EXPECT_TRUE(pane->getScrollBar()->isVisible());
  // The row under the stylus loses its pressed look: the pane reports it.
  ASSERT_FALSE(events(ZIM_EVENT_CHILD_FOCUS_HIDDEN).empty());
  EXPECT_EQ(events(ZIM_EVENT_CHILD_FOCUS_HIDDEN).front(), std::make_pair(1u, intptr_t{3}));
  // The whole pane repaints after a move, in screen coordinates.
  stack.clearDirtyRect();
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 219));
  EXPECT_EQ(offset(), 31);
  TRectangle dirty;
  stack.getDirtyRect(dirty);
  EXPECT_EQ(dirty, TRectangle(0, 100, 200, 200));
  // The rows in view follow the content.
  int first = -1, last = -1;
  ASSERT_TRUE(pane->getVisibleRange(first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 4);
}

struct Fling {
  const char* name;
  int startOffset;
  int pressY;
  int move1, move2;
  std::vector<int> positions;  // after each 20 ms step
};

TEST_F(ScrollPaneTouchTest, FlingsCoastWithFrictionAndSpringBackFromEitherEnd) {
  const Fling flings[] = {
      // 2000 px/s upwards, halved to 1000 and limited to 600: 180 pixels in 0.6 s.
      {"within the content", 0, 250, 210, 170,
       {92, 103, 114, 125, 136, 146, 155, 164, 173, 182, 190, 197, 204, 211, 218,
        224, 229, 234, 239, 244, 248, 251, 254, 257, 260, 262, 263, 264, 265, 266}},
      // Past the end: stops once more than a fifth of the visible length (40)
      // overruns, then springs back at 5 times the overrun per second, at least 3.
      {"past the end", 200, 250, 210, 170,
       {292, 303, 314, 325, 336, 342, 338, 335, 332, 329, 326, 323, 320, 317, 314, 311, 308, 305, 302, 300}},
      // Dragged 80 pixels before the start and flung on downwards.
      {"before the start", 0, 120, 160, 200,
       {-83, -75, -68, -62, -56, -51, -46, -42, -38, -35, -32, -29, -26, -23, -20,
        -17, -14, -11, -8, -5, -2, 0}},
  };
  for (const Fling& f : flings) {
    SCOPED_TRACE(f.name);
    setOffset(f.startOffset);
    const size_t endedBefore = paneEvents(TScrollPane::EVENT_SCROLL_ENDED);
    drag(f.pressY, {f.move1, f.move2});
    EXPECT_EQ(offset(), f.startOffset + 2 * (f.pressY - f.move1));
    ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, f.move2));
    EXPECT_TRUE(pane->isKineticScrolling());
    EXPECT_EQ(coast(), f.positions);
    EXPECT_FALSE(pane->isKineticScrolling());
    EXPECT_FALSE(pane->isTouchScrolling());
    EXPECT_FALSE(pane->isTouchActive());
    EXPECT_EQ(paneEvents(TScrollPane::EVENT_SCROLL_ENDED), endedBefore + 1);
    run(100);
    EXPECT_EQ(offset(), f.positions.back());
  }
}

TEST_F(ScrollPaneTouchTest, LeavingThePaneWhileStillATapLetsGoAndSelectsNothing) {
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 290));
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 305));  // 15 pixels, below the pane
  EXPECT_NE(stack.getTouchGrab(), pane);
  EXPECT_TRUE(pane->isKineticScrolling());  // coasting backwards at 375 px/s
  EXPECT_FALSE(events(ZIM_EVENT_CHILD_FOCUS_HIDDEN).empty());
  touch(ZIM_TOUCH_RELEASE, 100, 305);
  const std::vector<int> seen = coast();
  ASSERT_FALSE(seen.empty());
  EXPECT_LE(*std::min_element(seen.begin(), seen.end()), -40);  // past the start, then back
  EXPECT_EQ(seen.back(), 0);
  EXPECT_TRUE(events(ZIM_EVENT_SELECT).empty());
  EXPECT_EQ(paneEvents(TScrollPane::EVENT_SCROLL_ENDED), 1u);
  EXPECT_FALSE(pane->isTouchActive());
}

TEST_F(ScrollPaneTouchTest, WithoutACaptureTheSnapshotIsDisabledAndScrollingGoesOn) {
  CZimGraphics::setSnapshotHooks(nullptr, nullptr);
  pane->setSnapshotOptions(true, TColor(0x00FF00), false);
  drag(250, {210});
  EXPECT_EQ(pane->getSnapshot(), nullptr);
  EXPECT_FALSE(pane->isSnapshotEnabled());
  EXPECT_EQ(offset(), 40);
}

// A capture that sizes the component by its bounds and paints it at (0, 0).
struct CaptureHooks {
  CaptureHooks() {
    CZimGraphics::setSnapshotHooks(
        [](TComponent* c, int* w, int* h) {
          TRectangle b;
          c->getBounds(b);
          *w = b.getWidth();
          *h = b.getHeight();
          return true;
        },
        [](TComponent* c, CZimGraphics* g) {
          TRectangle b;
          c->getBounds(b);
          g->translate(CZimPoint(-b.getX(), -b.getY()));
          c->paint(g);
          g->translate(b.getOrigin());
        });
  }
  ~CaptureHooks() { CZimGraphics::setSnapshotHooks(nullptr, nullptr); }
};

TEST_F(ScrollPaneTouchTest, ASnapshotOfTheContentIsMadeOnTheFirstDragStepAndDroppedAfterwards) {
  CaptureHooks hooks;
  if (stack.getGraphics() == nullptr) GTEST_SKIP() << "no screen graphics";
  pane->setSnapshotOptions(true, TColor(0x00FF00), false);
  drag(250, {210});
  ASSERT_NE(pane->getSnapshot(), nullptr);
  EXPECT_EQ(pane->getSnapshot()->getWidth(), 200);
  EXPECT_EQ(pane->getSnapshot()->getHeight(), 200);
  TImage* first = pane->getSnapshot();
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 190));
  EXPECT_EQ(pane->getSnapshot(), first);  // made once per gesture
  run(300);
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 190));
  coast();
  EXPECT_EQ(pane->getSnapshot(), nullptr);  // not kept
  EXPECT_TRUE(pane->isSnapshotEnabled());

  // Kept when asked; a layout change drops it.
  pane->setSnapshotOptions(true, TColor(0x00FF00), true);
  pane->createSnapshot();
  ASSERT_NE(pane->getSnapshot(), nullptr);
  pane->setUiLayoutDirty(true);
  EXPECT_EQ(pane->getSnapshot(), nullptr);
}

TEST_F(ScrollPaneTouchTest, RestingBeforeLiftingLeavesNoSpeed) {
  drag(250, {210, 170});
  run(300);
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 170));
  const std::vector<int> after = coast();
  EXPECT_EQ(after, (std::vector<int>{80}));
  EXPECT_EQ(paneEvents(TScrollPane::EVENT_SCROLL_ENDED), 1u);
}

TEST_F(ScrollPaneTouchTest, APressStopsAFlingAndItsReleaseSelectsNothing) {
  drag(250, {210, 170});
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 170));
  run(20);
  run(20);
  ASSERT_EQ(offset(), 103);
  const size_t selectsBefore = events(ZIM_EVENT_SELECT).size();
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 150));
  EXPECT_FALSE(pane->isKineticScrolling());
  EXPECT_EQ(paneEvents(TScrollPane::EVENT_SCROLL_ENDED), 1u);
  EXPECT_FALSE(pane->isTapPending());
  run(40);
  EXPECT_EQ(offset(), 103);
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 150));
  coast();
  EXPECT_EQ(offset(), 103);
  EXPECT_EQ(events(ZIM_EVENT_SELECT).size(), selectsBefore);
  EXPECT_FALSE(pane->isTouchActive());
}

TEST_F(ScrollPaneTouchTest, TheBarShowsWhileTheContentMovesAndHidesAfterwards) {
  pane->setScrollBarAlwaysVisible(false);
  run(700);
  EXPECT_FALSE(pane->getScrollBar()->isVisible());
  drag(250, {210});
  EXPECT_TRUE(pane->getScrollBar()->isVisible());
  run(300);
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 100, 210));
  coast();
  EXPECT_FALSE(pane->getScrollBar()->isVisible());
  // Always visible again: shown at once, and a pending hide is called off.
  pane->setScrollBarAlwaysVisible(true);
  EXPECT_TRUE(pane->getScrollBar()->isVisible());
  pane->setScrollBarAlwaysVisible(false);
  run(300);
  pane->setScrollBarAlwaysVisible(true);
  run(700);
  EXPECT_TRUE(pane->getScrollBar()->isVisible());
}

TEST_F(ScrollPaneTouchTest, MovesWithoutTheGrabAndTouchesWithScrollingOffAreLeftAlone) {
  TEvent stray = uitest::touchEvent(ZIM_TOUCH_MOVE, 10, 10);
  EXPECT_FALSE(pane->processTouchEvent(stray));
  EXPECT_FALSE(pane->isTouchActive());
  pane->setScrollingEnabled(false);
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 250));
  EXPECT_EQ(pane->getFocusIndex(), 3);
  touch(ZIM_TOUCH_MOVE, 100, 150);  // the row has the capture; nothing scrolls
  EXPECT_EQ(offset(), 0);
  touch(ZIM_TOUCH_RELEASE, 100, 150);
  EXPECT_FALSE(pane->isTouchActive());
}

}  // namespace

namespace {

// A list as the pane sees one: the class named "TList", with a focus bar.
class FocusBarList : public TScrollPane {
 public:
  const TClass* getClass() const override { return &kRecord; }
  std::vector<bool> bar;
  static inline const TClass kRecord = {"TList", nullptr};

 protected:
  void setListFocusBarVisible(bool shown) override { bar.push_back(shown); }
};

class ScrollListTouchTest : public PaneFixture {
 protected:
  TScrollPane* makePane() override { return new FocusBarList(); }
  FocusBarList* list() { return static_cast<FocusBarList*>(pane); }
};

TEST_F(ScrollListTouchTest, TheFocusBarShowsWhileTheStylusRestsAndHidesOnceADragBegins) {
  pane->put(TString("list.showsFocusBar"), new TObjTString(TString("true")));
  rows10();
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 150));
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 155));
  EXPECT_EQ(list()->bar, (std::vector<bool>{true}));
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 120));
  ASSERT_FALSE(list()->bar.empty());
  EXPECT_FALSE(list()->bar.back());
  EXPECT_EQ(offset(), 30);
}

TEST_F(ScrollListTouchTest, WithoutThePropertyTheBarStaysOff) {
  rows10();
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 100, 150));
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 100, 155));
  EXPECT_TRUE(list()->bar.empty());
}

class HorizontalPaneTest : public PaneFixture {};

TEST_F(HorizontalPaneTest, DragsFollowXAndContentDraggedPastTheEndSpringsBack) {
  pane->setScrollDirection(1);
  rows10();  // the rows stack downwards: nothing lies beyond the pane's width
  ASSERT_TRUE(touch(ZIM_TOUCH_PRESS, 150, 150));
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 150, 250));  // along y: ignored, still a tap
  EXPECT_TRUE(pane->isTapPending());
  run(20);
  ASSERT_TRUE(touch(ZIM_TOUCH_MOVE, 120, 250));
  CZimPoint p;
  pane->getScrollPosition(p);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 0);
  run(300);
  ASSERT_TRUE(touch(ZIM_TOUCH_RELEASE, 120, 250));
  for (int i = 0; i < 50 && pane->isKineticScrolling(); ++i) run(20);
  pane->getScrollPosition(p);
  EXPECT_EQ(p.x, 0);
  EXPECT_FALSE(pane->isKineticScrolling());
}

}  // namespace
