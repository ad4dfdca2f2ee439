/*
 * Keeps the one pixel buffer of the process at width times height; a resize blackens it and may
 * move it, so a pointer from pixels() must then be fetched again.
 */
#include "host/Display.h"

#include <algorithm>

namespace host {

Display& Display::instance() {
  static Display display;
  return display;
}

Display::Display() { reset(); }

void Display::reset() { resize(kScreenWidth, kScreenHeight); }

void Display::resize(int width, int height) {
  // At least one pixel each way, so the buffer is never empty.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

Rect Display::clip(const Rect& r) const {
  Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_), std::min(r.bottom, height_)};
  if (c.right <= c.left || c.bottom <= c.top) return Rect{};
  return c;
}

}  // namespace host
