#pragma once
// A line of text's coverage composed once, for drawing the line again: the
// levels of its glyphs' coverage (TRgb565::level33, 0 to 32) where they lie,
// in windows of one vector's width (8 or 16 pixels) that between them hold
// every pixel the line changes, each pixel's level in one window only (0 in
// any other). A redraw blends one vector a window (CZimGraphicsImpl), where
// glyph by glyph it blends a short row and its tail a vector or two each:
// a window starts at a row's next pixel of coverage, so the gaps between
// glyphs and strokes that a vector can step over cost nothing.
//
// Where glyphs overlap, drawing them one after another blends each over
// what the one before drew, and two partial levels in turn are not one
// level. So a pixel's first level is its window's, and its later ones are
// kept apart (`laters`, in the order drawn) and blended after the windows.
// A level of 32 gives the colour whatever was under it, and a blend over
// the colour leaves it: such a pixel keeps 32 alone.
//
// Windows lie inside the line's box where it is at least a window wide (a
// row's last window laid over the one before it, the pixels that one holds
// at 0), so that a line inside the clip is drawn without a look at the clip
// for each window.
#include "host/Text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TLineMask {
 public:
  TLineMask() = default;
  ~TLineMask() { clear(); }
  TLineMask(const TLineMask&) = delete;
  TLineMask& operator=(const TLineMask&) = delete;
  TLineMask(TLineMask&&) = default;  // for a table of them (the block goes along)

  // A window's first pixel, from the pen start on the baseline.
  struct Window {
    int16_t x, y;
  };
  // A pixel's level after its window's (from the pen start on the baseline).
  struct Later {
    int16_t x, y;
    uint8_t level;
  };
  // Lines with more pixels than this in their box are not composed.
  static constexpr int kMostPixels = 1 << 16;

  // Composes glyphs placed from the pen start on the baseline (as
  // host::placeCp949 places them, in the order drawn) into windows of lanes
  // pixels (8 or 16). False, with nothing kept, for a line too large
  // (kMostPixels, or beyond 16-bit places).
  bool compose(const std::vector<host::PlacedGlyph>& glyphs, int lanes);
  // Wipes what the line held (its coverage spells the text) and frees it.
  void clear();

  bool empty() const { return m_lanes == 0; }
  int lanes() const { return m_lanes; }
  size_t count() const { return m_count; }
  const Window* windows() const { return reinterpret_cast<const Window*>(m_data.get()); }
  // lanes levels a window, one window after the other, each times 64 (the
  // factor the blend multiplies by).
  const uint16_t* levels() const { return reinterpret_cast<const uint16_t*>(m_data.get() + m_count * sizeof(Window)); }
  size_t laterCount() const { return m_laterCount; }
  const Later* laters() const {
    return reinterpret_cast<const Later*>(m_data.get() + m_count * (sizeof(Window) + m_lanes * sizeof(uint16_t)));
  }
  // The box the windows cover, from the pen start on the baseline
  // (half-open).
  int left() const { return m_left; }
  int right() const { return m_right; }
  int top() const { return m_top; }
  int bottom() const { return m_bottom; }
  // The memory it holds.
  size_t bytes() const { return m_bytes; }

 private:
  int m_lanes = 0;
  int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
  // The windows, their levels and the later levels in one block.
  std::unique_ptr<uint8_t[]> m_data;
  size_t m_bytes = 0, m_count = 0, m_laterCount = 0;
};
