/*
 * Remembers the held state and last single press between calls, so each answer depends on the
 * presses and releases before it.
 */
#include "host/StylusTracker.h"

#include <cstdlib>

namespace host {

unsigned StylusTracker::press(int x, int y, uint64_t now) {
  pressed_ = true;
  // Both limits are inclusive; a now before clickTime_ wraps to a huge unsigned difference and
  // starts a new click.
  if (hasClick_ && now - clickTime_ <= kDoubleClickMs && std::abs(x - clickX_) <= kDoubleClickDistance &&
      std::abs(y - clickY_) <= kDoubleClickDistance) {
    // A third press starts a new click.
    hasClick_ = false;
    return MSG_LBUTTONDBLCLK;
  }
  hasClick_ = true;
  clickTime_ = now;
  clickX_ = x;
  clickY_ = y;
  return MSG_LBUTTONDOWN;
}

unsigned StylusTracker::move(int, int) const { return pressed_ ? MSG_MOUSEMOVE : MSG_NULL; }

unsigned StylusTracker::release(int, int) {
  // After reset() or an earlier release, no press is left to end.
  if (!pressed_) return MSG_NULL;
  pressed_ = false;
  return MSG_LBUTTONUP;
}

void StylusTracker::reset() { *this = StylusTracker(); }

}  // namespace host
