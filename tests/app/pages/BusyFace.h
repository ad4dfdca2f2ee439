#pragma once
// What a page's busy state shows on the screen: the whole page dimmed by the
// cover, and the ring on its white panel. Read from an RGB565 frame of the
// screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/TRectangle.h"

namespace pagestest {

// The brightest of a pixel's three channels, each widened to 0..255 as the
// screen shows them.
inline int brightest(uint16_t v) {
  const int r = (((v >> 11) & 31) * 527 + 23) >> 6, g = (((v >> 5) & 63) * 259 + 33) >> 6;
  const int b = ((v & 31) * 527 + 23) >> 6;
  return std::max({r, g, b});
}

// The dim of the cover leaves no channel of the page above this.
inline constexpr int kDimmedAtMost = 56;

// Pixels of the frame outside the ring's panel that are brighter than the
// cover's dim leaves any pixel: what of the page is not under the cover.
inline int undimmedPixels(const std::vector<uint16_t>& frame, int width, int height, const TRectangle& panel) {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!panel.contains(CZimPoint(x, y)) && brightest(frame[static_cast<size_t>(y) * width + x]) > kDimmedAtMost)
        ++n;
  return n;
}

// Pixels of the ring's dots on its panel: the accent, blue well above red.
inline int ringDots(const std::vector<uint16_t>& frame, int width, const TRectangle& panel) {
  int n = 0;
  for (int y = panel.getY(); y < panel.getBottom(); ++y)
    for (int x = panel.getX(); x < panel.getRight(); ++x) {
      const uint16_t v = frame[static_cast<size_t>(y) * width + x];
      n += (v & 31) > ((v >> 11) & 31) + 12;
    }
  return n;
}

}  // namespace pagestest
