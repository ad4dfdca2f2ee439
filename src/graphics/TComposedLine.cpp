#include "graphics/TComposedLine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "host/CodePage.h"
#include "host/Text.h"

namespace {

std::atomic<long> g_composed{0};

struct Placed {
  const host::GlyphImage* image;
  int x, y;
};

void place(void* context, const host::GlyphImage& g, int penX, int baseline) {
  static_cast<std::vector<Placed>*>(context)->push_back(Placed{&g, penX + g.left, baseline - g.top});
}

}  // namespace

TComposedLine::~TComposedLine() { clear(); }

bool TComposedLine::holds(int font, const char* text, int count) const {
  return font >= 0 && font == m_font && count >= 0 && m_bytes.size() == static_cast<size_t>(count) &&
         std::memcmp(m_bytes.data(), text, static_cast<size_t>(count)) == 0;
}

void TComposedLine::clear() {
  if (m_font >= 0) host::releaseFont(m_font);
  m_font = -1;
  m_bytes.clear();
  coverage.clear();
  glyphs.clear();
  left = top = width = height = advance = 0;
  overlaps = false;
}

void TComposedLine::compose(int font, const char* text, int count) {
  clear();
  if (font < 0 || !text || count < 1 || !host::retainFont(font)) return;
  m_font = font;
  m_bytes.assign(text, static_cast<size_t>(count));
  ++g_composed;
  const std::u16string u = host::cp949ToUtf16(text, static_cast<size_t>(count));
  std::vector<Placed> placed;
  advance = host::forEachGlyph(font, u.data(), u.size(), 0, 0, place, &placed);
  // The glyphs' boxes in the order drawn; one that starts left of the right
  // edge of those before it overlaps them.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN, right = INT_MIN;
  for (const Placed& p : placed) {
    if (p.x < right) overlaps = true;
    right = std::max(right, p.x + p.image->width);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x + p.image->width);
    y1 = std::max(y1, p.y + p.image->height);
  }
  if (placed.empty() || x1 <= x0 || y1 <= y0) return;
  left = x0;
  top = -y0;
  width = x1 - x0;
  height = y1 - y0;
  if (overlaps) {
    // Each glyph's rows of its own.
    size_t offset = 0;
    for (const Placed& p : placed) {
      const host::GlyphImage& g = *p.image;
      glyphs.push_back(Glyph{p.x - x0, p.y - y0, g.width, g.height, offset});
      offset += static_cast<size_t>(g.width) * g.height;
    }
    coverage.resize(offset);
    for (size_t i = 0; i < placed.size(); ++i) {
      const host::GlyphImage& g = *placed[i].image;
      for (int y = 0; y < g.height; ++y)
        std::memcpy(coverage.data() + glyphs[i].offset + static_cast<size_t>(y) * g.width,
                    g.coverage + static_cast<size_t>(y) * g.pitch, static_cast<size_t>(g.width));
    }
    return;
  }
  // Side by side in one plane, 0 between them.
  coverage.assign(static_cast<size_t>(width) * height, 0);
  for (const Placed& p : placed) {
    const host::GlyphImage& g = *p.image;
    for (int y = 0; y < g.height; ++y)
      std::memcpy(coverage.data() + static_cast<size_t>(p.y - y0 + y) * width + (p.x - x0),
                  g.coverage + static_cast<size_t>(y) * g.pitch, static_cast<size_t>(g.width));
  }
}

long TComposedLine::composeCount() { return g_composed.load(); }
