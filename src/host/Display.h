#pragma once
// The primary RGB565 surface. Its size is the screen's: portrait 480 x 800
// unless resized (a rotated screen is 800 x 480). The one place where the
// screen size is written down.
#include "host/Host.h"

#include <cstdint>
#include <vector>

namespace host {

class Display {
 public:
  static constexpr int kScreenWidth = 480;
  static constexpr int kScreenHeight = 800;

  static Display& instance();

  // Back to the portrait screen, all black.
  void reset();
  void resize(int width, int height);

  uint16_t* pixels() { return pixels_.data(); }
  const uint16_t* pixels() const { return pixels_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitchPixels() const { return width_; }
  // The rectangle clipped to the surface; empty when nothing is left.
  Rect clip(const Rect& rect) const;

 private:
  Display();

  int width_ = kScreenWidth;
  int height_ = kScreenHeight;
  std::vector<uint16_t> pixels_;
};

}  // namespace host
