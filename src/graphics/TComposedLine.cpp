/*
 * Turns a line of text into coverage that can be drawn again without placing its glyphs anew.
 * compose() places the glyphs and has composeGlyphs() merge them into one plane, or stores them
 * one by one if their boxes overlap. The font and bytes stay with the result for holds() to
 * compare, until clear() releases the font.
 */
#include "graphics/TComposedLine.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "host/CodePage.h"
#include "host/Text.h"

namespace {

std::atomic<long> g_composed{0};

}  // namespace

TComposedLine::~TComposedLine() { clear(); }

bool TComposedLine::composeGlyphs(const std::vector<Placed>& glyphs, const Box& clip, std::vector<uint8_t>& plane,
                                  Box& box) {
  // The glyphs' boxes in the order drawn, each clipped.
  int x0 = clip.x1, x1 = clip.x0, y0 = clip.y1, y1 = clip.y0, right = INT_MIN;
  for (const Placed& p : glyphs) {
    // Glyphs may not share a column, since the copy below overwrites and does not blend. After a
    // glyph at 0 of width 8, one at 8 passes; one at 7 returns false, with plane and box
    // untouched.
    if (p.x < right) return false;
    right = std::max(right, p.x + p.image->width);
    x0 = std::min(x0, std::max(p.x, clip.x0));
    x1 = std::max(x1, std::min(p.x + p.image->width, clip.x1));
    y0 = std::min(y0, std::max(p.y, clip.y0));
    y1 = std::max(y1, std::min(p.y + p.image->height, clip.y1));
  }
  box = Box{x0, y0, x1, y1};
  if (x1 <= x0 || y1 <= y0) return true;
  const int w = x1 - x0, h = y1 - y0;
  plane.assign(static_cast<size_t>(w) * h, 0);
  for (const Placed& p : glyphs) {
    const host::GlyphImage& g = *p.image;
    const int gx0 = std::max(p.x, x0), gx1 = std::min(p.x + g.width, x1);
    const int gy0 = std::max(p.y, y0), gy1 = std::min(p.y + g.height, y1);
    // Without this a negative width would turn into a huge size_t in the copy.
    if (gx1 <= gx0) continue;  // outside the clip
    for (int y = gy0; y < gy1; ++y)
      std::memcpy(plane.data() + static_cast<size_t>(y - y0) * w + (gx0 - x0),
                  g.coverage + static_cast<size_t>(y - p.y) * g.pitch + (gx0 - p.x), static_cast<size_t>(gx1 - gx0));
  }
  return true;
}

bool TComposedLine::holds(int font, const char* text, int count) const {
  return font >= 0 && font == m_font && count >= 0 && m_bytes.size() == static_cast<size_t>(count) &&
         std::memcmp(m_bytes.data(), text, static_cast<size_t>(count)) == 0;
}

void TComposedLine::clear() {
  if (m_font >= 0) host::releaseFont(m_font);
  m_font = -1;
  host::wipeText(m_bytes);
  m_bytes.clear();
  coverage.clear();
  glyphs.clear();
  left = top = width = height = advance = 0;
  overlaps = false;
}

void TComposedLine::compose(int font, const char* text, int count) {
  clear();
  if (font < 0 || !text || count < 1 || !host::retainFont(font)) return;
  // Set only once the font is retained, so clear() never releases a font that was not taken.
  m_font = font;
  m_bytes.assign(text, static_cast<size_t>(count));
  ++g_composed;
  std::vector<Placed> placed;
  advance = host::placeCp949(font, text, static_cast<size_t>(count), &placed);
  // The whole line, as drawString lays the part inside its clip.
  Box box;
  if (composeGlyphs(placed, Box{}, coverage, box)) {
    // A line with an empty box keeps its font, bytes and advance, so holds() still matches it.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
    left = box.x0;
    // The sign flips, so top counts rows above the origin: y from -12 to 3 gives top 12, height
    // 15.
    top = -box.y0;
    width = box.x1 - box.x0;
    height = box.y1 - box.y0;
    return;
  }
  // Overlapping glyphs: each glyph's rows of its own, as the glyph cache
  // holds them (which the line does not keep).
  overlaps = true;
  size_t offset = 0;
  // Rows are packed without pitch padding: glyphs of 8x10 and 6x10 start at 0 and 80, 140 bytes in
  // all.
  for (const Placed& p : placed) {
    const host::GlyphImage& g = *p.image;
    glyphs.push_back(Glyph{p.x, p.y, g.width, g.height, offset});
    offset += static_cast<size_t>(g.width) * g.height;
  }
  coverage.resize(offset);
  for (size_t i = 0; i < placed.size(); ++i) {
    const host::GlyphImage& g = *placed[i].image;
    for (int y = 0; y < g.height; ++y)
      std::memcpy(coverage.data() + glyphs[i].offset + static_cast<size_t>(y) * g.width,
                  g.coverage + static_cast<size_t>(y) * g.pitch, static_cast<size_t>(g.width));
  }
}

long TComposedLine::composeCount() { return g_composed.load(); }
