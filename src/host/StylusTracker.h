#pragma once
// Turns stylus (left mouse button) presses, moves and releases into the
// stylus messages: moves only while pressed, and a second press close to the
// first in time and place becomes a double click instead of a second press.
#include "host/Host.h"

#include <cstdint>

namespace host {

class StylusTracker {
 public:
  static constexpr uint64_t kDoubleClickMs = 500;
  static constexpr int kDoubleClickDistance = 4;

  // Each answers the message to send, or MSG_NULL for none.
  unsigned press(int x, int y, uint64_t now);
  unsigned move(int x, int y) const;
  unsigned release(int x, int y);
  bool pressed() const { return pressed_; }
  // Forgets the last press (the next press is never a double click).
  void forgetClick() { hasClick_ = false; }
  void reset();

 private:
  bool pressed_ = false;
  bool hasClick_ = false;
  uint64_t clickTime_ = 0;
  int clickX_ = 0, clickY_ = 0;
};

}  // namespace host
