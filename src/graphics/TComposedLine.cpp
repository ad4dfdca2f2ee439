#include "graphics/TComposedLine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

#include "host/CodePage.h"
#include "host/Text.h"

namespace {

std::atomic<long> g_composed{0};

}  // namespace

TComposedLine::~TComposedLine() { clear(); }

bool TComposedLine::holds(int font, const char* text, int count) const {
  return font >= 0 && font == m_font && count >= 0 &&
         m_bytes.size() == static_cast<size_t>(count) && std::memcmp(m_bytes.data(), text, static_cast<size_t>(count)) == 0;
}

void TComposedLine::clear() {
  if (m_font >= 0) host::releaseFont(m_font);
  m_font = -1;
  host::wipeText(m_bytes);
  m_bytes.clear();
  mask.clear();
  advance = 0;
  overlaps = false;
}

void TComposedLine::compose(int font, const char* text, int count, int lanes) {
  clear();
  if (font < 0 || !text || count < 1 || !host::retainFont(font)) return;
  ++g_composed;
  std::vector<host::PlacedGlyph> placed;
  advance = host::placeCp949(font, text, static_cast<size_t>(count), &placed);
  int right = INT_MIN;
  for (const host::PlacedGlyph& p : placed) {
    overlaps = overlaps || p.x < right;
    right = std::max(right, p.x + p.image->width);
  }
  const bool composed = mask.compose(placed, lanes);
  if (!placed.empty()) explicit_bzero(placed.data(), placed.size() * sizeof(placed[0]));
  if (!composed) {
    host::releaseFont(font);
    advance = 0;
    overlaps = false;
    return;
  }
  m_font = font;
  m_bytes.assign(text, static_cast<size_t>(count));
}

long TComposedLine::composeCount() { return g_composed.load(); }
