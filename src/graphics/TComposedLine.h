#pragma once
// One line of text with its glyphs composed once: their coverage side by
// side in one plane, placed relative to the pen start on the baseline. A
// label that paints the same text again and again (a date moving on a
// strip) keeps one and CZimGraphics::drawComposedLine blends the plane
// instead of gathering the glyphs each time; the pixels are those that
// drawString gives. The line holds a reference to its font, so that the
// font's handle cannot come to name another font while it is kept; a
// different font or text composes it again.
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

  // The plane: width x height coverage values, its top-left corner at
  // (left, -top) from the pen start on the baseline.
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> coverage;
  int advance = 0;
  // Two glyph boxes overlap: then the line is blended glyph by glyph (each
  // over what the one before drew), from these boxes (relative to the
  // plane's corner, which bounds them all) and coverage rows laid one after
  // the other.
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
