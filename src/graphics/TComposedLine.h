#pragma once
// One line of text with its glyphs composed once (TLineMask: their levels
// in windows of a vector's width), placed relative to the pen start on the
// baseline. A label that paints the same text again and again (a date
// moving on a strip) keeps one and CZimGraphics::drawComposedLine blends it
// instead of gathering the glyphs each time; the pixels are those that
// drawString gives. The line holds a reference to its font, so that the
// font's handle cannot come to name another font while it is kept; a
// different font or text composes it again, and so does another width of
// windows (the vector level in force).
#include "graphics/TLineMask.h"

#include <string>

class TComposedLine {
 public:
  TComposedLine() = default;
  ~TComposedLine();
  TComposedLine(const TComposedLine&) = delete;
  TComposedLine& operator=(const TComposedLine&) = delete;

  // Whether the line holds this text of this font (mask.lanes() tells the
  // windows' width).
  bool holds(int font, const char* text, int count) const;
  // Composes the text of the font (a host font handle) anew, in windows of
  // lanes pixels; it holds nothing after where the line cannot be composed.
  void compose(int font, const char* text, int count, int lanes);
  // Drops the composed text and the font.
  void clear();
  // How often a line was composed since start (for the tests).
  static long composeCount();

  TLineMask mask;
  int advance = 0;
  // Two glyph boxes overlap (one starts left of the right edge of one
  // before it).
  bool overlaps = false;

 private:
  int m_font = -1;
  std::string m_bytes;
};
