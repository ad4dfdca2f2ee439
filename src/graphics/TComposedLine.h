#pragma once
// One line of text with its glyphs composed once: their coverage side by
// side in one plane, placed relative to the pen start on the baseline. A
// label that paints the same text again and again (a date moving on a
// strip) keeps one and CZimGraphics::drawComposedLine blends the plane
// instead of gathering the glyphs each time; the pixels are those that
// drawString gives. The line holds a reference to its font, so that the
// font's handle cannot come to name another font while it is kept; a
// different font or text composes it again.
//
// How glyphs are laid into a plane (composeGlyphs) is written here once:
// drawString composes each line it draws with it into a scratch plane, a
// kept line composes with it into its own.
#include "host/Text.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


class TComposedLine {
 public:
  TComposedLine() = default;
  ~TComposedLine();
  TComposedLine(const TComposedLine&) = delete;
  TComposedLine& operator=(const TComposedLine&) = delete;

  // Whether the line holds this text of this font.
  bool holds(int font, const char* text, int count) const;
  // Composes the text of the font (a host font handle) anew.
  void compose(int font, const char* text, int count);
  // Drops the composed text and the font.
  void clear();
  // How often a line was composed since start (for the tests).
  static long composeCount();

  // A glyph of a line as host::placeCp949 places it: its image and its
  // box's top-left corner.
  using Placed = host::PlacedGlyph;
  // A box [x0, x1) x [y0, y1).
  struct Box {
    int x0 = INT_MIN, y0 = INT_MIN, x1 = INT_MAX, y1 = INT_MAX;
  };
  // Lays the placed glyphs' coverage side by side into plane: the part of
  // the box bounding them that lies inside clip, (x1 - x0) values a row, 0
  // between the glyphs (a blend at 0 leaves the surface as it is). box gets
  // that part (empty when none of it is inside; then plane is left as it
  // is). False, with nothing composed, when two glyph boxes overlap (one
  // starts left of the right edge of those before it): then each glyph
  // blends over what the one before drew.
  static bool composeGlyphs(const std::vector<Placed>& glyphs, const Box& clip, std::vector<uint8_t>& plane,
                            Box& box);

  // The plane: width x height coverage values, its top-left corner at
  // (left, -top) from the pen start on the baseline.
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> coverage;
  int advance = 0;
  // Two glyph boxes overlap: then the line is blended glyph by glyph (each
  // over what the one before drew), from these boxes (relative to the
  // pen start on the baseline) and coverage rows laid one after the other.
  struct Glyph {
    int x, y, width, height;
    size_t offset;
  };
  bool overlaps = false;
  std::vector<Glyph> glyphs;

 private:
  int m_font = -1;
  std::string m_bytes;
};
