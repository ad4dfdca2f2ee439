// The scroll bar's touch handling: parts by the look's hit test, clamping,
// thumb drags measured over the look's track, and the repeat rules.
#include <gtest/gtest.h>

#include "ScrollFixture.h"
#include "support/WindowFixture.h"

using scrolltest::BarLook;
using uitest::touchEvent;

namespace {

// A bar of 10 x 120: arrows of 10 at both ends, a track of 100.
struct Bar {
  explicit Bar(bool withTrack = true) {
    bar = new TScrollBar();
    ref = bar;
    bar->setBounds(TRectangle(0, 0, 10, 120));
    bar->setUi(new BarLook(withTrack), true);
    bar->setMaximum(100);
    bar->setPageSize(20);
    bar->setLineStep(5);
  }
  int touch(ZimTouchAction action, int y, int x = 5) {
    out = -999;
    return bar->handleTouch(&owner, touchEvent(action, x, y), out);
  }
  TScrollBar* bar;
  TRef ref;
  TComponent owner;
  int out = -999;
};

// Look properties need the framework's value types.
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override { TZIM_Initialize(); }
  void TearDown() override { TZIM_Finalize(); }
};

struct PressCase {
  const char* name;
  int value;
  int x, y;
  int result;
  int expected;
};

TEST_F(ScrollBarTest, PressOnEachPartMovesTheValueAndClamps) {
  const PressCase cases[] = {
      {"line back", 50, 5, 5, 1, 45},
      {"line forward", 50, 5, 115, 4, 55},
      {"page back", 50, 5, 30, 2, 30},
      {"page forward", 50, 5, 100, 3, 70},
      {"page forward clamped to maximum - page", 70, 5, 105, 3, 80},
      {"line back at 0 changes nothing", 0, 5, 5, 8, 0},
      {"line forward at the limit changes nothing", 80, 5, 115, 8, 80},
      {"page back clamped to 0", 10, 5, 15, 2, 0},
      {"thumb only starts a drag", 50, 5, 65, 8, 50},
      {"outside every part", 50, 20, 65, 8, 50},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bar b;
    b.bar->setValue(c.value);
    EXPECT_EQ(b.touch(ZIM_TOUCH_PRESS, c.y, c.x), c.result);
    EXPECT_EQ(b.out, c.expected);
    EXPECT_EQ(b.bar->getValue(), c.expected);
  }
}

TEST_F(ScrollBarTest, ThumbDragFollowsThePointerOverTheTrack) {
  Bar b;
  b.bar->setValue(50);  // thumb at 60..80
  ASSERT_EQ(b.touch(ZIM_TOUCH_PRESS, 65), 8);
  EXPECT_EQ(b.bar->getPressedPart(), TScrollBar::PART_THUMB);
  struct Step {
    int y, result, value;
  } steps[] = {
      {75, 6, 60},   // 10 pixels of a 100-pixel track: a tenth of the maximum
      {75, 8, 60},   // no change
      {60, 6, 45},
      {400, 6, 80},  // clamped to maximum - page
      {500, 8, 80},
      {-300, 6, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    EXPECT_EQ(b.touch(ZIM_TOUCH_MOVE, s.y), s.result);
    EXPECT_EQ(b.bar->getValue(), s.value);
    EXPECT_EQ(b.out, s.value);
  }
  EXPECT_EQ(b.touch(ZIM_TOUCH_RELEASE, 0), 7);
  EXPECT_EQ(b.out, 0);
}

TEST_F(ScrollBarTest, WithoutTheTrackPropertyTheWholeHeightIsTheTrack) {
  Bar b(false);
  ASSERT_EQ(b.touch(ZIM_TOUCH_PRESS, 15), 8);  // thumb at 10..30 for value 0
  EXPECT_EQ(b.touch(ZIM_TOUCH_MOVE, 27), 6);   // 12 of 120
  EXPECT_EQ(b.bar->getValue(), 10);
}

TEST_F(ScrollBarTest, MovesAfterALinePressAndRepeatsAfterAMissLeaveTheValue) {
  Bar b;
  b.bar->setValue(50);
  ASSERT_EQ(b.touch(ZIM_TOUCH_PRESS, 5), 1);
  EXPECT_EQ(b.touch(ZIM_TOUCH_MOVE, 80), 8);
  EXPECT_EQ(b.bar->getValue(), 45);
  // A held arrow keeps stepping with every repeat.
  EXPECT_EQ(b.touch(ZIM_TOUCH_REPEAT, 5), 1);
  EXPECT_EQ(b.bar->getValue(), 40);

  ASSERT_EQ(b.touch(ZIM_TOUCH_PRESS, 65, 30), 8);  // hits nothing
  EXPECT_EQ(b.touch(ZIM_TOUCH_REPEAT, 115), 8);    // no new hit test
  EXPECT_EQ(b.bar->getValue(), 40);
  EXPECT_EQ(b.touch(ZIM_TOUCH_PRESS, 115), 4);  // a new press tests again
  EXPECT_EQ(b.bar->getValue(), 45);
}

TEST_F(ScrollBarTest, OtherActionsAndDegenerateNumbers) {
  Bar b;
  EXPECT_EQ(b.touch(static_cast<ZimTouchAction>(9), 5), 0);
  // A page longer than the content leaves nothing to scroll.
  b.bar->setMaximum(10);
  EXPECT_EQ(b.touch(ZIM_TOUCH_PRESS, 115), 8);
  EXPECT_EQ(b.bar->getValue(), 0);
  // A bar whose arrows take its whole height cannot be dragged.
  struct AllThumb : BarLook {
    int contains(TComponent*, const CZimPoint&) override { return TScrollBar::PART_THUMB; }
  };
  b.bar->setUi(new AllThumb(), true);
  b.bar->setBounds(TRectangle(0, 0, 10, 20));
  b.bar->setMaximum(100);
  b.bar->setValue(0);
  ASSERT_EQ(b.bar->handleTouch(&b.owner, touchEvent(ZIM_TOUCH_PRESS, 5, 10), b.out), 8);
  ASSERT_EQ(b.bar->getPressedPart(), TScrollBar::PART_THUMB);
  EXPECT_EQ(b.touch(ZIM_TOUCH_MOVE, 15), 8);
  // One pixel of track is a track: a move of one pixel goes the whole way.
  b.bar->setBounds(TRectangle(0, 0, 10, 21));
  ASSERT_EQ(b.bar->handleTouch(&b.owner, touchEvent(ZIM_TOUCH_PRESS, 5, 10), b.out), 8);
  EXPECT_EQ(b.touch(ZIM_TOUCH_MOVE, 11), 6);
  EXPECT_EQ(b.bar->getValue(), 80);
  // Content longer than 32767 pixels keeps its numbers, and a value taken
  // from the stylus stays within 0 .. maximum - page.
  b.bar->setMaximum(40000);
  EXPECT_EQ(b.bar->getMaximum(), 40000);
  b.bar->setPageSize(500);
  struct PageForward : BarLook {
    int contains(TComponent*, const CZimPoint&) override { return TScrollBar::PART_PAGE_FORWARD; }
  };
  b.bar->setUi(new PageForward(), true);
  b.bar->setValue(39400);
  b.touch(ZIM_TOUCH_PRESS, 15);
  EXPECT_EQ(b.bar->getValue(), 39500);
  b.bar->setMaximum(-3);  // a length is never negative
  EXPECT_EQ(b.bar->getMaximum(), 0);
}

TEST_F(ScrollBarTest, SetMaximumAsksForANewLayoutAndGetOrCreateFillsTheSlot) {
  Bar b;
  b.bar->setUiLayoutDirty(false);
  b.bar->setValue(30);
  EXPECT_FALSE(b.bar->isUiLayoutDirty());
  b.bar->setMaximum(200);
  EXPECT_TRUE(b.bar->isUiLayoutDirty());

  TRef slot;
  TScrollBar* made = TScrollBar::getOrCreate(slot);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(TScrollBar::getOrCreate(slot), made);
  EXPECT_EQ(made->getValue(), 0);
  EXPECT_EQ(made->getOrientation(), 0);
  EXPECT_TRUE(made->isKindOf(&TRootClass));
  EXPECT_FALSE(made->isKindOf(&TScrollBar::s_class));
}

}  // namespace
