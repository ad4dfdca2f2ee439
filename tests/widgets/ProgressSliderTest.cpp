// The progress bar's range rules and value event, and the slider: values
// from knob positions, and stylus gestures with their events 9, 32 and 10.
#include <gtest/gtest.h>

#include "base/ZimCodes.h"
#include "graphics/TImage.h"
#include "widgets/LookProperties.h"
#include "widgets/TProgressBar.h"
#include "widgets/TSlider.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::touchEvent;
using widgettest::PlainLook;

// Checks how a progress bar keeps its value within its range, and how a slider turns knob
// positions and stylus touches into values. The range tests use bars on their own; the others
// place widgets in the fixture's window and read the events from its handler. SliderLook supplies
// the knob image and margins from which the slider works out its track, and its hit test decides
// which part a touch strikes. A position computes a value only while the knob does not follow the
// value, so tests switch following off first, and setValue switches it on again.
struct RangeCase {
  int maximum, minimum, value;
  int wantMaximum, wantMinimum, wantValue;
};

TEST(ProgressBarRange, ConstructorLimitsTheValueAndFallsBackOnAnEmptyRange) {
  // The columns are maximum, minimum and value as given, then the same three as kept: 20 drops to
  // the maximum 10, and -3 rises to the minimum 2. Equal ends count as empty, as in the last row.
  const RangeCase cases[] = {
      {10, 0, 5, 10, 0, 5},
      {10, 0, 20, 10, 0, 10},
      {10, 2, -3, 10, 2, 2},
      {5, 10, 7, 100, 0, 5},  // empty range: 0..100, value limited by the given maximum
      {5, 5, 5, 100, 0, 5},
  };
  for (const RangeCase& c : cases) {
    TProgressBar bar(c.maximum, c.minimum, c.value);
    EXPECT_EQ(bar.getMaximum(), c.wantMaximum) << c.maximum << " " << c.minimum;
    EXPECT_EQ(bar.getMinimum(), c.wantMinimum) << c.maximum << " " << c.minimum;
    EXPECT_EQ(bar.getValue(), c.wantValue) << c.maximum << " " << c.minimum;
  }
}

TEST(ProgressBarRange, AnExplicitRangeRefusesToBecomeEmpty) {
  TProgressBar ranged(10, 0, 4);
  // Refused because the maximum would meet the minimum 0; setMinimum(10) fails likewise against
  // the maximum 10. A refusal leaves the old end in place.
  EXPECT_FALSE(ranged.setMaximum(0));
  EXPECT_EQ(ranged.getMaximum(), 10);
  EXPECT_FALSE(ranged.setMinimum(10));
  EXPECT_TRUE(ranged.setMaximum(3));
  EXPECT_EQ(ranged.getValue(), 3);  // lowered with the maximum
  EXPECT_TRUE(ranged.setMinimum(2));
  EXPECT_EQ(ranged.getValue(), 3);

  TProgressBar plain;  // not ranged: the first setter is accepted
  // Accepted even though it leaves no room above the minimum. The call makes the bar ranged, so
  // the next setter is refused for the same equality.
  EXPECT_TRUE(plain.setMaximum(0));
  EXPECT_EQ(plain.getValue(), 0);
  EXPECT_FALSE(plain.setMinimum(0));  // now ranged
  TProgressBar raising;
  EXPECT_TRUE(raising.setMinimum(7));
  EXPECT_EQ(raising.getValue(), 7);
}

// Answers the slider's parts: the knob around the knob position, the track
// between the margins, outside, and elsewhere inside.
class SliderLook : public PlainLook {
 public:
  // The look owns this image and deletes it in its destructor.
  SliderLook(int knobWidth, TRectangle insets) : insets_(insets) { knob_ = TImage::createImage(knobWidth, 10); }
  ~SliderLook() override { delete knob_; }
  int contains(TComponent* component, const CZimPoint& point) override {
    auto* slider = static_cast<TSlider*>(component);
    TRectangle b;
    slider->getBounds(b);
    if (!TRectangle(0, 0, b.getWidth(), b.getHeight()).contains(point)) return TSlider::PART_OUTSIDE;
    // The lower half of the 20-high slider belongs to no part, so the gestures below use y 5.
    if (point.y >= 10) return TSlider::PART_INSIDE;
    const int half = knob_ ? knob_->getWidth() / 2 : 0;
    // The range is half open and read afresh from the slider: a knob of 10 at position 5 takes x 0
    // to 9. Without an image half is 0 and the knob is never hit.
    if (point.x >= slider->getKnobPosition() - half && point.x < slider->getKnobPosition() + half)
      return TSlider::PART_KNOB;
    return TSlider::PART_TRACK;
  }
  // Hands out pointers to this look's own members, valid only as long as the look lives.
  void* getProperty(int id) override {
    if (id == lookprop::kSliderThumb) return knob_;
    if (id == lookprop::kProgressBarInsets) return &insets_;
    return PlainLook::getProperty(id);
  }

 private:
  TRectangle insets_;
  TImage* knob_ = nullptr;
};

class ProgressSliderTest : public widgettest::WidgetFixture {
 protected:
  TSlider* slider(int width, int knobWidth, TRectangle insets, int maximum) {
    auto* s = new TSlider();
    look = new SliderLook(knobWidth, insets);
    s->setUi(look, true);
    s->setBounds(TRectangle(0, 100, width, 20));
    s->setFocusable(true);
    s->setMaximum(maximum);
    window->add(s);
    return s;
  }
  SliderLook* look = nullptr;
};

TEST_F(ProgressSliderTest, SetValueSendsEventThirtyTwoOnlyForAChangeWithinRange) {
  auto* bar = place(new TProgressBar(10, 0, 0), TRectangle(0, 0, 100, 10));
  // Setting the current value succeeds without an event, while 11 and -1 are refused and leave the
  // value at 0. Only the change to 6 is reported, with argument 0.
  EXPECT_TRUE(bar->setValue(0));
  EXPECT_EQ(handler->count(TProgressBar::kValueChangedEvent), 0);
  EXPECT_FALSE(bar->setValue(11));
  EXPECT_FALSE(bar->setValue(-1));
  EXPECT_EQ(bar->getValue(), 0);
  EXPECT_TRUE(bar->setValue(6));
  ASSERT_EQ(handler->count(TProgressBar::kValueChangedEvent), 1);
  EXPECT_EQ(handler->seen.back().component, bar);
  EXPECT_EQ(handler->seen.back().argument, 0);
}

TEST_F(ProgressSliderTest, KnobPositionMapsToValuesOverTheTrack) {
  TSlider* s = slider(100, 10, TRectangle(0, 0, 0, 0), 90);
  s->setKnobFollowingValue(false);
  // The position is the knob's middle. The track is 100 less the knob's 10, so the value is (50 -
  // 5) * 90 / 90 = 45.
  s->setKnobPosition(50);
  EXPECT_EQ(s->getValue(), 45);
  EXPECT_FALSE(s->isKnobFollowingValue());
  EXPECT_EQ(s->getKnobPosition(), 50);

  // Margins 10 and 20 shorten the track to 60; beyond either end the
  // value stops at the range's end.
  TSlider* m = slider(100, 10, TRectangle(10, 0, 20, 0), 60);
  m->setKnobFollowingValue(false);
  // The track is 100 - 10 - 20 - 10 = 60. Half the knob comes off the position but the left margin
  // does not: (35 - 5) * 60 / 60 = 30.
  m->setKnobPosition(35);
  EXPECT_EQ(m->getValue(), 30);
  m->setKnobFollowingValue(false);
  m->setKnobPosition(500);
  EXPECT_EQ(m->getValue(), 60);
  m->setKnobFollowingValue(false);
  m->setKnobPosition(-50);
  EXPECT_EQ(m->getValue(), 0);

  // While the knob follows the value, a position computes nothing.
  m->setValue(20);
  EXPECT_TRUE(m->isKnobFollowingValue());
  m->setKnobPosition(90);
  EXPECT_EQ(m->getValue(), 20);
  EXPECT_EQ(m->getKnobPosition(), 90);
  // A refused value also lets the knob follow the value.
  m->setKnobFollowingValue(false);
  EXPECT_FALSE(m->setValue(1000));
  EXPECT_TRUE(m->isKnobFollowingValue());
}

TEST_F(ProgressSliderTest, NoKnobOrNoTrackLeavesTheValue) {
  // The knob is as wide as the slider, which leaves a track of 0 to divide by; the value must
  // stay. The second slider gets no SliderLook and so no knob image from one.
  TSlider* narrow = slider(10, 10, TRectangle(0, 0, 0, 0), 90);
  narrow->setKnobFollowingValue(false);
  narrow->setKnobPosition(5);
  EXPECT_EQ(narrow->getValue(), 0);
  auto* bare = place(new TSlider(), TRectangle(0, 0, 100, 20));
  bare->setKnobFollowingValue(false);
  bare->setKnobPosition(50);
  EXPECT_EQ(bare->getValue(), 0);
}

TEST_F(ProgressSliderTest, DragFromTheKnobSendsStartChangesAndEnd) {
  TSlider* s = slider(100, 10, TRectangle(0, 0, 0, 0), 90);
  s->setKnobFollowingValue(false);
  s->setKnobPosition(5);  // knob at the start, value 0
  ASSERT_EQ(s->getValue(), 0);
  handler->seen.clear();

  // The press lands where the knob already is, 5 - 5 = 0, so it starts the gesture without
  // changing the value.
  TEvent press = touchEvent(ZIM_TOUCH_PRESS, 5, 5);
  EXPECT_TRUE(s->processTouchEvent(press));
  EXPECT_TRUE(s->isFocused());
  // Each move stays on the knob, which the stylus carries along.
  TEvent move1 = touchEvent(ZIM_TOUCH_MOVE, 9, 5);
  // At 9 the knob covers x 4 to 13 and the value is 4, so the next move to 13 still strikes it and
  // gives 13 - 5 = 8. A longer first step would hit the track and be ignored.
  EXPECT_TRUE(s->processTouchEvent(move1));
  TEvent move2 = touchEvent(ZIM_TOUCH_MOVE, 13, 5);
  EXPECT_TRUE(s->processTouchEvent(move2));
  EXPECT_EQ(s->getValue(), 8);
  TEvent release = touchEvent(ZIM_TOUCH_RELEASE, 13, 5);
  EXPECT_TRUE(s->processTouchEvent(release));

  std::vector<int> codes;
  for (const auto& seen : handler->seen)
    if (seen.component == s && (seen.code == 9 || seen.code == 10 || seen.code == 32)) codes.push_back(seen.code);
  // One 32 stands for 0 to 4 and one for 4 to 8. The filter above drops other events, so only the
  // order of these three codes counts.
  EXPECT_EQ(codes, (std::vector<int>{9, 32, 32, 10}));
}

TEST_F(ProgressSliderTest, TrackTakesPressesButNotMovesAndOutsideEndsTheGesture) {
  TSlider* s = slider(100, 10, TRectangle(0, 0, 0, 0), 90);
  s->setKnobFollowingValue(false);
  s->setKnobPosition(5);
  TEvent press = touchEvent(ZIM_TOUCH_PRESS, 70, 5);  // on the track
  EXPECT_TRUE(s->processTouchEvent(press));
  EXPECT_EQ(s->getValue(), 65);
  TEvent move = touchEvent(ZIM_TOUCH_MOVE, 30, 5);  // the track, not the knob
  // The move is consumed, hence true, but the value stays at 70 - 5 = 65 from the press.
  EXPECT_TRUE(s->processTouchEvent(move));
  EXPECT_EQ(s->getValue(), 65);
  handler->seen.clear();
  TEvent outside = touchEvent(ZIM_TOUCH_MOVE, 300, 5);
  // The slider does not take this move, yet it still sends the end event.
  EXPECT_FALSE(s->processTouchEvent(outside));
  EXPECT_EQ(handler->count(TSlider::kGestureEndEvent), 1);
  EXPECT_EQ(handler->count(TSlider::kGestureStartEvent), 0);

  s->setEnabled(false);
  TEvent again = touchEvent(ZIM_TOUCH_PRESS, 70, 5);
  EXPECT_FALSE(s->processTouchEvent(again));
}

}  // namespace
