#include "graphics/TLineMask.h"

#include "graphics/TRgb565.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <emmintrin.h>
#define QEV_LINE_MASK_SSE2 1
#endif

namespace {

// A thread's scratch for a line being composed: its levels a row, and the
// later levels where glyphs overlap (wiped after each line).
thread_local std::vector<uint8_t> t_plane;
thread_local std::vector<TLineMask::Later> t_laters;

template <class T>
void wipe(std::vector<T>& v) {
  if (!v.empty()) explicit_bzero(v.data(), v.size() * sizeof(T));
  v.clear();
}

// The first index from `from` on whose value is not 0, or end (the row is
// readable 16 values past end).
int nextSet(const uint8_t* row, int from, int end) {
#ifdef QEV_LINE_MASK_SSE2
  const __m128i zero = _mm_setzero_si128();
  for (int i = from; i < end; i += 16) {
    const unsigned set =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), zero))) &
        0xFFFFu;
    if (set) return std::min(end, i + __builtin_ctz(set));
  }
  return end;
#else
  for (int i = from; i < end; ++i)
    if (row[i]) return i;
  return end;
#endif
}

// A window's levels times 64 from lanes values of a row, the first skip at 0.
void copyLevels(const uint8_t* row, int skip, int lanes, uint16_t* into) {
#ifdef QEV_LINE_MASK_SSE2
  alignas(16) static const uint8_t kAfter[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                                 0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const __m128i zero = _mm_setzero_si128();
  __m128i v = lanes == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row))
                          : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
  if (skip) v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kAfter + 16 - skip)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(into), _mm_slli_epi16(_mm_unpacklo_epi8(v, zero), 6));
  if (lanes == 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 8), _mm_slli_epi16(_mm_unpackhi_epi8(v, zero), 6));
#else
  for (int k = 0; k < lanes; ++k) into[k] = k < skip ? 0 : static_cast<uint16_t>(row[k] << 6);
#endif
}

// A glyph's level over a pixel that may already have one: the first
// partial level stays in the plane, later ones go to laters; 32 gives the
// colour whatever came before, and a blend over the colour leaves it.
void addLevel(uint8_t& cell, int level, int16_t x, int16_t y, std::vector<TLineMask::Later>& laters) {
  if (level == 0 || cell == 32) return;
  if (level == 32) {
    if (cell != 0)
      laters.erase(std::remove_if(laters.begin(), laters.end(),
                                  [x, y](const TLineMask::Later& l) { return l.x == x && l.y == y; }),
                   laters.end());
    cell = 32;
  } else if (cell == 0) {
    cell = static_cast<uint8_t>(level);
  } else {
    laters.push_back(TLineMask::Later{x, y, static_cast<uint8_t>(level)});
  }
}

}  // namespace

void TLineMask::clear() {
  if (m_bytes) explicit_bzero(m_data.get(), m_bytes);
  m_data.reset();
  m_bytes = m_count = m_laterCount = 0;
  m_lanes = 0;
  m_left = m_right = m_top = m_bottom = 0;
}

bool TLineMask::compose(const std::vector<host::PlacedGlyph>& glyphs, int lanes) {
  clear();
  if (lanes != 8 && lanes != 16) return false;
  // The box of the glyphs' boxes, and the pixels of those that start left
  // of the right edge of a glyph before them.
  long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN, overlapping = 0;
  for (const host::PlacedGlyph& p : glyphs) {
    const host::GlyphImage& g = *p.image;
    if (!g.coverage || g.width <= 0 || g.height <= 0) continue;
    if (p.x < x1) overlapping += static_cast<long long>(g.width) * g.height;
    x0 = std::min<long long>(x0, p.x);
    y0 = std::min<long long>(y0, p.y);
    x1 = std::max<long long>(x1, static_cast<long long>(p.x) + g.width);
    y1 = std::max<long long>(y1, static_cast<long long>(p.y) + g.height);
  }
  if (x1 <= x0 || y1 <= y0) {  // nothing to draw
    m_lanes = lanes;
    return true;
  }
  constexpr long long kFar = 30000;  // 16-bit places, with a window's width to spare
  if ((x1 - x0) * (y1 - y0) > kMostPixels || x0 < -kFar || y0 < -kFar || x1 > kFar || y1 > kFar) return false;
  const int bx = static_cast<int>(x0), by = static_cast<int>(y0);
  const int bw = static_cast<int>(x1 - x0), bh = static_cast<int>(y1 - y0);
  // Rows 16 values longer than the box: a glyph row goes in 16 at a time,
  // and a window or a search may read that far.
  const int stride = bw + 16;
  std::vector<uint8_t>& plane = t_plane;
  plane.assign(static_cast<size_t>(stride) * bh, 0);
  // Room for the most later levels the line can have, so that the scratch
  // grows (and leaves a copy behind) only before it is written.
  std::vector<Later>& laters = t_laters;
  laters.clear();
  laters.reserve(static_cast<size_t>(overlapping));
  // Each glyph's levels in the order drawn. A glyph that starts at or right
  // of every glyph before it (the usual case) meets no level in its box.
  int right = INT_MIN;
  for (const host::PlacedGlyph& p : glyphs) {
    const host::GlyphImage& g = *p.image;
    if (!g.coverage || g.width <= 0 || g.height <= 0) continue;
    const bool apart = p.x >= right;
    right = std::max(right, p.x + g.width);
    for (int y = 0; y < g.height; ++y) {
      uint8_t* cells = plane.data() + static_cast<size_t>(p.y - by + y) * stride + (p.x - bx);
      const uint8_t* cover = g.coverage + static_cast<size_t>(y) * g.pitch;
      if (!apart) {
        for (int i = 0; i < g.width; ++i)
          addLevel(cells[i], TRgb565::level33(cover[i]), static_cast<int16_t>(p.x + i), static_cast<int16_t>(p.y + y),
                   laters);
        continue;
      }
#ifdef QEV_LINE_MASK_SSE2
      if (g.pitch >= ((g.width + 15) & ~15)) {
        // Rows laid 16 apart with zeros past the width: 16 levels at a time
        // (the zeros fall where no glyph drawn before lies).
        for (int i = 0; i < g.width; i += 16) {
          const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + i));
          const __m128i eighth = _mm_and_si128(_mm_srli_epi16(c, 3), _mm_set1_epi8(31));
          const __m128i full = _mm_cmpeq_epi8(_mm_max_epu8(c, _mm_set1_epi8(static_cast<char>(254))), c);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), _mm_sub_epi8(eighth, full));
        }
        continue;
      }
#endif
      for (int i = 0; i < g.width; ++i) cells[i] = static_cast<uint8_t>(TRgb565::level33(cover[i]));
    }
  }
  // The windows: each row from its next pixel with a level, a row's last
  // one moved left to end at the box's edge where the box is wide enough
  // (the pixels it then shares with the window before it at 0). The moved
  // ones come after all the others: a window read right after one written
  // over some of its pixels would wait for that write. Counted first, then
  // written into a block of their size.
  size_t count = 0, moved = 0;
  for (int y = 0; y < bh; ++y) {
    const uint8_t* row = plane.data() + static_cast<size_t>(y) * stride;
    for (int x = nextSet(row, 0, bw); x < bw; x = nextSet(row, x + lanes, bw))
      ++(x + lanes > bw && bw >= lanes ? moved : count);
  }
  const size_t windows = count + moved;
  m_bytes = windows * (sizeof(Window) + lanes * sizeof(uint16_t)) + laters.size() * sizeof(Later);
  if (m_bytes) m_data.reset(new uint8_t[m_bytes]);
  m_count = windows;
  m_laterCount = laters.size();
  m_lanes = lanes;
  auto* window = reinterpret_cast<Window*>(m_data.get());
  auto* level = reinterpret_cast<uint16_t*>(m_data.get() + windows * sizeof(Window));
  size_t regular = 0, last = count;
  int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, rightmost = INT_MIN;
  for (int y = 0; y < bh; ++y) {
    const uint8_t* row = plane.data() + static_cast<size_t>(y) * stride;
    for (int x = nextSet(row, 0, bw); x < bw; x = nextSet(row, x + lanes, bw)) {
      const bool atEnd = x + lanes > bw && bw >= lanes;
      const int wx = atEnd ? bw - lanes : x;
      const size_t i = atEnd ? last++ : regular++;
      window[i] = Window{static_cast<int16_t>(bx + wx), static_cast<int16_t>(by + y)};
      copyLevels(row + wx, x - wx, lanes, level + i * lanes);
      top = std::min(top, by + y);
      bottom = by + y + 1;
      left = std::min(left, bx + wx);
      rightmost = std::max(rightmost, bx + wx + lanes);
    }
  }
  if (!laters.empty())
    std::memcpy(m_data.get() + windows * (sizeof(Window) + lanes * sizeof(uint16_t)), laters.data(),
                laters.size() * sizeof(Later));
  if (windows) {
    m_left = left;
    m_right = rightmost;
    m_top = top;
    m_bottom = bottom;
  }
  explicit_bzero(plane.data(), plane.size());
  wipe(laters);
  return true;
}
