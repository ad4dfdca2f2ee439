/*
 * Turns touches on a title's image into events, with m_pressed carrying a press from one call to
 * the next so that a release counts as a tap only after a press.
 */
#include "widgets/TTitle.h"

#include "base/TEventGuard.h"

TTitle::TTitle() { setFocusable(true); }
TTitle::~TTitle() = default;

bool TTitle::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  // The look answers 1 on the image, 0 beside it, -1 without an image.
  if (contains(event) == 1) {
    if (isTouchPress(action)) {
      captureTouch();
      m_pressed = 1;
      repaint();
      if (!isFocused()) requestFocus(0);
      fireEvent(kPressedEvent, 0);
      return true;
    }
    if (action == ZIM_TOUCH_RELEASE) {
      releaseTouchCapture();
      if (m_pressed) {
        m_pressed = 0;
        repaint();
        fireEvent(kTappedEvent, 0);
      }
      fireEvent(kReleasedEvent, 0);
      return true;
    }
    return false;
  }
  // A touch beside the image ends the press, so sliding back and releasing on the image is no tap.
  releaseTouchCapture();
  if (m_pressed) {
    m_pressed = 0;
    repaint();
  }
  fireEvent(kReleasedEvent, 0);
  return false;
}
