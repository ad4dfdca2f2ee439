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
// windows and their levels as they are found (wiped after each line).
thread_local std::vector<uint8_t> t_plane;
thread_local std::vector<TLineMask::Window> t_windows;
thread_local std::vector<uint16_t> t_levels;
thread_local std::vector<TLineMask::Later> t_laters;
thread_local std::vector<TLineMask::Window> t_lastWindows;
thread_local std::vector<uint16_t> t_lastLevels;

template <class T>
void wipe(std::vector<T>& v) {
  if (!v.empty()) explicit_bzero(v.data(), v.size() * sizeof(T));
  v.clear();
}

template <class T>
void wipeAndFree(std::vector<T>& v) {
  wipe(v);
  std::vector<T>().swap(v);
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
  wipeAndFree(m_windows);
  wipeAndFree(m_levels);
  wipeAndFree(m_laters);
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
  // Room for the most a line can have (the scratch keeps the size it grew
  // to, wiped after each line), so that it grows only before it is written.
  std::vector<Window>& windows = t_windows;
  std::vector<uint16_t>& levels = t_levels;
  std::vector<Later>& laters = t_laters;
  std::vector<Window>& lastWindows = t_lastWindows;
  std::vector<uint16_t>& lastLevels = t_lastLevels;
  const size_t most = static_cast<size_t>(bh) * (static_cast<size_t>(bw) / lanes + 1);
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
  // over some of its pixels would wait for that write.
  size_t count = 0, moved = 0;
  if (windows.size() < most) windows.resize(most);
  if (levels.size() < most * lanes) levels.resize(most * lanes);
  if (lastWindows.size() < static_cast<size_t>(bh)) lastWindows.resize(static_cast<size_t>(bh));
  if (lastLevels.size() < static_cast<size_t>(bh) * lanes) lastLevels.resize(static_cast<size_t>(bh) * lanes);
  int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, rightmost = INT_MIN;
  for (int y = 0; y < bh; ++y) {
    const uint8_t* row = plane.data() + static_cast<size_t>(y) * stride;
    for (int x = nextSet(row, 0, bw); x < bw; x = nextSet(row, x + lanes, bw)) {
      const bool last = x + lanes > bw && bw >= lanes;
      const int wx = last ? bw - lanes : x;
      (last ? lastWindows[moved] : windows[count]) = Window{static_cast<int16_t>(bx + wx), static_cast<int16_t>(by + y)};
      uint16_t* into = last ? lastLevels.data() + moved++ * lanes : levels.data() + count++ * lanes;
      copyLevels(row + wx, x - wx, lanes, into);
      top = std::min(top, by + y);
      bottom = by + y + 1;
      left = std::min(left, bx + wx);
      rightmost = std::max(rightmost, bx + wx + lanes);
    }
  }
  std::copy(lastWindows.begin(), lastWindows.begin() + static_cast<std::ptrdiff_t>(moved),
            windows.begin() + static_cast<std::ptrdiff_t>(count));
  std::copy(lastLevels.begin(), lastLevels.begin() + static_cast<std::ptrdiff_t>(moved * lanes),
            levels.begin() + static_cast<std::ptrdiff_t>(count * lanes));
  count += moved;
  m_windows.assign(windows.begin(), windows.begin() + static_cast<std::ptrdiff_t>(count));
  m_levels.assign(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(count * lanes));
  m_laters.assign(laters.begin(), laters.end());
  if (count) {
    m_left = left;
    m_right = rightmost;
    m_top = top;
    m_bottom = bottom;
  }
  m_lanes = lanes;
  explicit_bzero(plane.data(), plane.size());
  explicit_bzero(windows.data(), count * sizeof(Window));
  explicit_bzero(levels.data(), count * lanes * sizeof(uint16_t));
  explicit_bzero(lastWindows.data(), moved * sizeof(Window));
  explicit_bzero(lastLevels.data(), moved * lanes * sizeof(uint16_t));
  wipe(laters);
  return true;
}
