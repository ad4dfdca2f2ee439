/*
 * Turns stylus positions into values and keeps one flag that tells whether the knob follows the
 * value. A touch passes the hit test and reaches setKnobPosition, which computes a value from the
 * knob's centre and hands it to setValue. Since setValue switches following on, setKnobPosition
 * must switch it off again afterwards.
 */
#include "widgets/TSlider.h"

#include "base/TRectangle.h"
#include "graphics/TImage.h"
#include "ui/TComponentUi.h"
#include "widgets/LookProperties.h"

namespace {
constexpr uint32_t kKnobFollowsValue = 1u << 16;
}

struct TSlider::Record {
  uint32_t flags = 0;
  int knobPosition = 0;
};

TSlider::TSlider() : m_sliderRecord(new Record()) {}

TSlider::~TSlider() { delete m_sliderRecord; }

bool TSlider::setValue(int value) {
  const bool taken = TProgressBar::setValue(value);
  setKnobFollowingValue(true);
  return taken;
}

int TSlider::getKnobPosition() { return m_sliderRecord->knobPosition; }

void TSlider::setKnobPosition(int x) {
  m_sliderRecord->knobPosition = x;
  // While the knob follows the value, only the position is stored and the value is left alone.
  if (isKnobFollowingValue()) return;
  TComponentUi* ui = getUi();
  if (!ui) return;
  auto* knob = static_cast<TImage*>(ui->getProperty(lookprop::kSliderThumb));
  if (!knob) return;
  int left = 0;
  int right = 0;
  if (auto* insets = static_cast<TRectangle*>(ui->getProperty(lookprop::kProgressBarInsets))) {
    left = insets->getX();
    right = insets->getWidth();
  }
  const int knobWidth = knob->getWidth();
  TRectangle bounds;
  getBounds(bounds);
  const int trackLength = bounds.getWidth() - left - right - knobWidth;
  // A track without length leaves the value unchanged and would otherwise divide by zero below.
  if (trackLength <= 0) return;
  // The wide type keeps the range and the product below from overflowing an int.
  const long long span = static_cast<long long>(getMaximum()) - getMinimum();
  // With a width of 120, insets of 5 and 5 and a knob of 10 the track is 100 long; in the range 0
  // to 50 an x of 45 gives 40 * 50 / 100 = 20.
  long long value = getMinimum() + (static_cast<long long>(x - knobWidth / 2) * span) / trackLength;
  // A point beyond either end of the track sets that end's value.
  if (value < getMinimum()) value = getMinimum();
  if (value > getMaximum()) value = getMaximum();
  setValue(static_cast<int>(value));
  setKnobFollowingValue(false);
}

bool TSlider::isKnobFollowingValue() { return (m_sliderRecord->flags & kKnobFollowsValue) != 0; }

void TSlider::setKnobFollowingValue(bool follows) {
  if (follows) m_sliderRecord->flags |= kKnobFollowsValue;
  else m_sliderRecord->flags &= ~kKnobFollowsValue;
}

bool TSlider::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  const int action = event.getSubType();
  switch (action) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK:
      captureTouch();
      [[fallthrough]];
    case ZIM_TOUCH_MOVE:
    case ZIM_TOUCH_REPEAT: {
      const int part = contains(event);
      if (part == PART_OUTSIDE) {
        fireEvent(kGestureEndEvent, 0);
        return false;
      }
      if (action == ZIM_TOUCH_PRESS) fireEvent(kGestureStartEvent, 0);
      if (!isFocused()) requestFocus(0);
      // A drag moves the knob only while the point hits the knob itself; on the track a press is
      // needed.
      if (part == PART_KNOB || (part == PART_TRACK && isTouchPress(action))) setKnobPosition(event.getPoint().x);
      return true;
    }
    case ZIM_TOUCH_RELEASE:
      releaseTouchCapture();
      fireEvent(kGestureEndEvent, 0);
      repaint();
      return true;
    default:
      return TComponent::processTouchEvent(event);
  }
}

bool TSlider::setFocus(bool focused, const TEvent* event) {
  const bool answer = TComponent::setFocus(focused, event);
  if (!focused) releaseTouchCapture();
  return answer;
}
