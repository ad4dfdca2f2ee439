#include "graphics/CZimGraphicsImpl.h"

#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TComposedLine.h"
#include "graphics/TImage.h"
#include "graphics/TLineMask.h"
#include "graphics/TRawBlock.h"
#include "graphics/TRgb565.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#endif

namespace {

bool g_taskBarVisible = true;

// The most pixels a tile is looked at for being one colour (a flat
// background's small tile), so that the look costs little beside the draw.
constexpr long long kUniformTileMost = 4096;

// Clamps a long coordinate into int range for the box arithmetic.
int clampInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// Fills n pixels with one colour, two pixels a word through the C library's
// wide fill.
void fillPixels(uint16_t* p, size_t n, uint16_t colour) {
  if (n && (reinterpret_cast<uintptr_t>(p) & 3)) {
    *p++ = colour;
    --n;
  }
  const uint32_t pair = colour | static_cast<uint32_t>(colour) << 16;
  static_assert(sizeof(wchar_t) == 4, "a wide character holds two pixels");
  std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pair), n / 2);
  if (n & 1) p[n - 1] = colour;
}

// One row of source pixels (or one colour) over destination pixels at the
// 33 levels, each channel d + floor((s - d) * level / 32) (what
// TRgb565::blend gives, for level 0 and 32 too): the level from the alpha
// plane scaled by the graphics alpha, or the fixed one without a plane; none
// where the source shows the colour key. Every step stays in 16 bits, so
// that the optimiser makes vector code of it; one body for the baseline and
// the AVX2 build, the AVX-512 form below written out.
struct BlendRow {
  uint16_t* d;
  const uint16_t* s;  // null: the colour
  const uint8_t* a;   // null: every pixel at level
  int n;
  int alpha;
  int level;
  bool keyed;
  uint16_t key;
  uint16_t colour;
};

__attribute__((always_inline)) inline uint16_t blendChannels(uint16_t s, uint16_t d, int16_t level) {
  auto mix = [level](int16_t from, int16_t to) {
    return static_cast<int16_t>(from + static_cast<int16_t>(static_cast<int16_t>((to - from) * level) >> 5));
  };
  const int16_t r = mix(static_cast<int16_t>(d >> 11), static_cast<int16_t>(s >> 11));
  const int16_t g = mix(static_cast<int16_t>((d >> 5) & 63), static_cast<int16_t>((s >> 5) & 63));
  const int16_t b = mix(static_cast<int16_t>(d & 31), static_cast<int16_t>(s & 31));
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

template <bool kSolid, bool kPlane, bool kKeyed>
__attribute__((always_inline)) inline void blendRowBody(const BlendRow& row) {
  uint16_t* __restrict d = row.d;
  const uint16_t* __restrict s = row.s;
  const uint8_t* __restrict a = row.a;
  const uint16_t alpha = static_cast<uint16_t>(row.alpha), key = row.key;
  for (int i = 0; i < row.n; ++i) {
    const uint16_t source = kSolid ? row.colour : s[i];
    int16_t level = static_cast<int16_t>(row.level);
    if constexpr (kPlane) {
      // TRgb565::level33((a * alpha) >> 8); the product stays below 2^16.
      const uint16_t scaled = static_cast<uint16_t>(static_cast<uint16_t>(a[i] * alpha) >> 8);
      level = static_cast<int16_t>(scaled >= 254 ? 32 : scaled >> 3);
    }
    if constexpr (kKeyed) level = source == key ? static_cast<int16_t>(0) : level;
    d[i] = blendChannels(source, d[i], level);
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QEV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
QEV_AVX512 __attribute__((always_inline)) inline __m512i blendChannel512(__m512i from, __m512i to, __m512i level) {
  return _mm512_add_epi16(from, _mm512_srai_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(to, from), level), 5));
}
// 32 pixels s over d at their levels.
QEV_AVX512 __attribute__((always_inline)) inline __m512i blend512(__m512i s, __m512i d, __m512i level) {
  const __m512i six = _mm512_set1_epi16(63), five = _mm512_set1_epi16(31);
  const __m512i r = blendChannel512(_mm512_srli_epi16(d, 11), _mm512_srli_epi16(s, 11), level);
  const __m512i g = blendChannel512(_mm512_and_si512(_mm512_srli_epi16(d, 5), six),
                                    _mm512_and_si512(_mm512_srli_epi16(s, 5), six), level);
  const __m512i b = blendChannel512(_mm512_and_si512(d, five), _mm512_and_si512(s, five), level);
  return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(r, 11), _mm512_slli_epi16(g, 5)), b);
}
// The levels of 32 plane values (in 16 bits) under an alpha.
QEV_AVX512 __attribute__((always_inline)) inline __m512i planeLevel512(__m512i plane, __m512i alpha) {
  const __m512i scaled = _mm512_srli_epi16(_mm512_mullo_epi16(plane, alpha), 8);
  return _mm512_mask_mov_epi16(_mm512_srli_epi16(scaled, 3), _mm512_cmpge_epu16_mask(scaled, _mm512_set1_epi16(254)),
                               _mm512_set1_epi16(32));
}
// The colour at one level over rows by tables: with the colour and the
// level fixed, each channel of the result depends on that channel of the
// pixel alone, so the blend's own channel results for every value (tables
// of 32, 64 and 32 words, each at its bits) are looked up by three word
// permutes, where the blend takes each channel apart, multiplies and puts
// it back.
struct ColourTables512 {
  __m512i red, greenLow, greenHigh, blue;
};
QEV_AVX512 __attribute__((always_inline)) inline ColourTables512 colourTables512(uint16_t colour, int level) {
  const __m512i values = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                          12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i k = _mm512_set1_epi16(static_cast<short>(level));
  const __m512i green = _mm512_set1_epi16(static_cast<short>((colour >> 5) & 63));
  return ColourTables512{
      _mm512_slli_epi16(blendChannel512(values, _mm512_set1_epi16(static_cast<short>(colour >> 11)), k), 11),
      _mm512_slli_epi16(blendChannel512(values, green, k), 5),
      _mm512_slli_epi16(blendChannel512(_mm512_add_epi16(values, _mm512_set1_epi16(32)), green, k), 5),
      blendChannel512(values, _mm512_set1_epi16(static_cast<short>(colour & 31)), k)};
}
// 32 pixels by the tables (each permute reads only the index bits its
// table has: the channel's value, red and green shifted down).
QEV_AVX512 __attribute__((always_inline)) inline __m512i tableBlend512(__m512i d, const ColourTables512& t) {
  const __m512i r = _mm512_permutexvar_epi16(_mm512_srli_epi16(d, 11), t.red);
  const __m512i g = _mm512_permutex2var_epi16(t.greenLow, _mm512_srli_epi16(d, 5), t.greenHigh);
  const __m512i b = _mm512_permutexvar_epi16(d, t.blue);
  return _mm512_ternarylogic_epi64(r, g, b, 0xFE);
}
QEV_AVX512 __attribute__((always_inline)) inline void tableRow512(uint16_t* d, int n, const ColourTables512& t) {
  int i = 0;
  for (; i + 32 <= n; i += 32) _mm512_storeu_si512(d + i, tableBlend512(_mm512_loadu_si512(d + i), t));
  if (i < n) {
    const __mmask32 lanes = static_cast<__mmask32>((1u << (n - i)) - 1);
    _mm512_mask_storeu_epi16(d + i, lanes, tableBlend512(_mm512_maskz_loadu_epi16(lanes, d + i), t));
  }
}
// Where the tables repay their making: two vectors of pixels or more.
inline bool tablesRepay(int n, int rows) { return rows * ((n + 31) / 32) >= 2; }

// blendRowBody 32 pixels at a time written out (so that it does not depend
// on the optimiser's vectorising): whole blocks of 32 with plain loads and
// stores, the last pixels under a mask.
template <bool kSolid, bool kPlane, bool kKeyed>
QEV_AVX512 __attribute__((always_inline)) inline void blendRow512(const BlendRow& row) {
  const __m512i alpha = _mm512_set1_epi16(static_cast<short>(row.alpha));
  const __m512i key = _mm512_set1_epi16(static_cast<short>(row.key));
  const __m512i colour = _mm512_set1_epi16(static_cast<short>(row.colour));
  const __m512i fixed = _mm512_set1_epi16(static_cast<short>(row.level));
  auto levelOf = [&](__m512i s, __m256i plane) QEV_AVX512 {
    __m512i level = fixed;
    if constexpr (kPlane) level = planeLevel512(_mm512_cvtepu8_epi16(plane), alpha);
    if constexpr (kKeyed) level = _mm512_mask_mov_epi16(level, _mm512_cmpeq_epi16_mask(s, key), _mm512_setzero_si512());
    return level;
  };
  int i = 0;
  for (; i + 32 <= row.n; i += 32) {
    const __m512i s = kSolid ? colour : _mm512_loadu_si512(row.s + i);
    const __m256i plane = kPlane ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.a + i)) : _mm256_setzero_si256();
    _mm512_storeu_si512(row.d + i, blend512(s, _mm512_loadu_si512(row.d + i), levelOf(s, plane)));
  }
  if (i < row.n) {
    const __mmask32 lanes = static_cast<__mmask32>((1u << (row.n - i)) - 1);
    const __m512i s = kSolid ? colour : _mm512_maskz_loadu_epi16(lanes, row.s + i);
    const __m256i plane = kPlane ? _mm256_maskz_loadu_epi8(lanes, row.a + i) : _mm256_setzero_si256();
    _mm512_mask_storeu_epi16(row.d + i, lanes, blend512(s, _mm512_maskz_loadu_epi16(lanes, row.d + i), levelOf(s, plane)));
  }
}
// The colour through a plane over rows of at most 16 pixels (glyph rows):
// two rows to a vector.
QEV_AVX512 void narrowPlaneRows512(uint16_t* d, int dPitch, const uint8_t* a, int aPitch, int n, int rows, int alpha,
                                   uint16_t colour) {
  const __mmask32 lanes = static_cast<__mmask32>((1u << n) - 1);
  const __m512i source = _mm512_set1_epi16(static_cast<short>(colour));
  const __m512i scale = _mm512_set1_epi16(static_cast<short>(alpha));
  // The low halves of two vectors side by side, and the high half moved low
  // (the zero-masked forms: GCC's plain ones start from an undefined value).
  constexpr int kLowHalves = 0x44, kHighHalf = 0xEE;
  int y = 0;
  for (; y + 2 <= rows; y += 2, d += 2 * static_cast<size_t>(dPitch), a += 2 * static_cast<size_t>(aPitch)) {
    uint16_t* d1 = d + dPitch;
    const __m512i under = _mm512_maskz_shuffle_i64x2(0xFF, _mm512_maskz_loadu_epi16(lanes, d),
                                                     _mm512_maskz_loadu_epi16(lanes, d1), kLowHalves);
    const __m512i plane = _mm512_maskz_shuffle_i64x2(0xFF, _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, a)),
                                                     _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, a + aPitch)),
                                                     kLowHalves);
    const __m512i out = blend512(source, under, planeLevel512(plane, scale));
    _mm512_mask_storeu_epi16(d, lanes, out);
    _mm512_mask_storeu_epi16(d1, lanes, _mm512_maskz_shuffle_i64x2(0xFF, out, out, kHighHalf));
  }
  if (y < rows) blendRow512<true, true, false>(BlendRow{d, nullptr, a, n, alpha, 0, false, 0, colour});
}
// An image over its plane in rows of at most 16 pixels within one tile
// column run (a scroll bar's track, narrow tiles), two rows to a vector,
// down the tile's rows as they repeat. Every row is blended: those the
// wider path leaves (a clear plane) or copies (an opaque plane at full
// alpha) come out the same at levels 0 and 32.
QEV_AVX512 void narrowImageRows512(uint16_t* d, int dPitch, const uint16_t* s, const uint8_t* a, int sPitch, int tileH,
                                   int firstY, int n, int rows, int alpha) {
  const __mmask32 lanes = static_cast<__mmask32>((1u << n) - 1);
  const __m512i scale = _mm512_set1_epi16(static_cast<short>(alpha));
  // The low halves of two vectors side by side, and the high half moved low
  // (the zero-masked forms: GCC's plain ones start from an undefined value).
  constexpr int kLowHalves = 0x44, kHighHalf = 0xEE;
  auto both = [](__m512i low, __m512i high) QEV_AVX512 { return _mm512_maskz_shuffle_i64x2(0xFF, low, high, kLowHalves); };
  auto pixels = [&](const uint16_t* p) QEV_AVX512 { return _mm512_maskz_loadu_epi16(lanes, p); };
  auto plane = [&](const uint8_t* p) QEV_AVX512 { return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, p)); };
  int r = firstY, y = 0;
  for (; y + 2 <= rows; y += 2, d += 2 * static_cast<size_t>(dPitch)) {
    const int r1 = r + 1 == tileH ? 0 : r + 1;
    const size_t o0 = static_cast<size_t>(r) * sPitch, o1 = static_cast<size_t>(r1) * sPitch;
    uint16_t* d1 = d + dPitch;
    const __m512i out = blend512(both(pixels(s + o0), pixels(s + o1)), both(pixels(d), pixels(d1)),
                                 planeLevel512(both(plane(a + o0), plane(a + o1)), scale));
    _mm512_mask_storeu_epi16(d, lanes, out);
    _mm512_mask_storeu_epi16(d1, lanes, _mm512_maskz_shuffle_i64x2(0xFF, out, out, kHighHalf));
    r = r1 + 1 == tileH ? 0 : r1 + 1;
  }
  if (y < rows) {
    const size_t o = static_cast<size_t>(r) * sPitch;
    blendRow512<false, true, false>(BlendRow{d, s + o, a + o, n, alpha, 0, false, 0, 0});
  }
}
// An image over its plane in rows of 17 to 64 pixels within one tile
// column run (posters), each row's plane looked at in one vector: a clear
// row is left, an opaque one copied where the image copies (full alpha, no
// key), the others blended; the wider path's look row by row, without its
// per-row calls.
QEV_AVX512 void shortImageRows512(uint16_t* d, int dPitch, const uint16_t* s, const uint8_t* a, int sPitch, int tileH,
                                  int firstY, int n, int rows, int alpha, bool copies) {
  const __mmask64 planeLanes = n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
  const __mmask32 high = n <= 32   ? __mmask32{0}
                         : n >= 64 ? ~__mmask32{0}
                                   : static_cast<__mmask32>((1u << (n - 32)) - 1);
  const __mmask32 low = n >= 32 ? ~__mmask32{0} : static_cast<__mmask32>((1u << n) - 1);
  int r = firstY;
  for (int y = 0; y < rows; ++y, d += dPitch, r = r + 1 == tileH ? 0 : r + 1) {
    const size_t o = static_cast<size_t>(r) * sPitch;
    const __m512i plane = _mm512_maskz_loadu_epi8(planeLanes, a + o);
    if (!_mm512_test_epi8_mask(plane, plane)) continue;
    if (copies && _mm512_cmpeq_epi8_mask(plane, _mm512_set1_epi8(-1)) == planeLanes) {
      _mm512_mask_storeu_epi16(d, low, _mm512_maskz_loadu_epi16(low, s + o));
      if (n > 32) _mm512_mask_storeu_epi16(d + 32, high, _mm512_maskz_loadu_epi16(high, s + o + 32));
      continue;
    }
    blendRow512<false, true, false>(BlendRow{d, s + o, a + o, n, alpha, 0, false, 0, 0});
  }
}
#endif

// The AND and the OR of n plane values (255 and 0 when every value is 255,
// 0 and 0 when every value is 0), eight at a time.
struct PlaneRun {
  uint8_t all, any;
};
PlaneRun planeRun(const uint8_t* a, int n) {
  uint64_t all = ~0ull, any = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, a + i, 8);
    all &= w;
    any |= w;
  }
  for (; i < n; ++i) {
    all &= 0xFFFFFFFFFFFFFF00ull | a[i];
    any |= a[i];
  }
  all &= all >> 32;
  all &= all >> 16;
  all &= all >> 8;
  any |= any >> 32;
  any |= any >> 16;
  any |= any >> 8;
  return PlaneRun{static_cast<uint8_t>(all), static_cast<uint8_t>(any)};
}

// n pixels from a row of tiles sw wide, starting at column firstX of the
// tile: the first tile, then the part done so far doubled.
void copyTiledRow(uint16_t* d, const uint16_t* s, int firstX, int sw, int n) {
  int done = std::min(n, sw - firstX);
  std::memcpy(d, s + firstX, static_cast<size_t>(done) * 2);
  if (done >= n) return;
  const int lead = done;  // d[lead..] starts a whole tile
  done = std::min(n, lead + sw);
  std::memcpy(d + lead, s, static_cast<size_t>(done - lead) * 2);
  while (done < n) {
    const int len = std::min(done - lead, n - done);
    std::memcpy(d + done, d + lead, static_cast<size_t>(len) * 2);
    done += len;
  }
}

// A rectangle of rows blended in one call: the source (pixels and plane
// share the pitch) may be a tile, which along a row starts again after
// tileW columns and down the rows after tileH rows.
struct BlendRows {
  uint16_t* d;         // the first pixel drawn
  int dPitch;
  const uint16_t* s;   // the tile's top-left pixel; null: the colour
  const uint8_t* a;    // the tile's top-left plane value; null: none
  int sPitch;
  int tileW, tileH;
  int firstX, firstY;  // the tile column and row of the first pixel drawn
  int n, rows;
  int alpha, level;
  bool keyed;
  uint16_t key, colour;
  bool copies;  // a row whose plane is 255 throughout (or without plane) is the source itself
};

// Rows that are the tile itself (an opaque source, no key, full alpha):
// each a copy of its tile row, or of the row a tile up once there is one.
// The source rows of a picture wider than the surface lie far apart, so
// that the processor does not fetch them ahead by itself: a row's source
// is asked for a few rows before it is copied.
void copyTiledRows(const BlendRows& t) {
  constexpr int kAhead = 4;
  int r = t.firstY;
  for (int y = 0; y < t.rows; ++y, r = r + 1 == t.tileH ? 0 : r + 1) {
    uint16_t* d = t.d + static_cast<size_t>(y) * t.dPitch;
    if (y >= t.tileH) {
      std::memcpy(d, d - static_cast<size_t>(t.tileH) * t.dPitch, static_cast<size_t>(t.n) * 2);
      continue;
    }
    if (y + kAhead < std::min(t.rows, t.tileH) && r + kAhead < t.tileH) {
      const char* ahead = reinterpret_cast<const char*>(t.s + static_cast<size_t>(r + kAhead) * t.sPitch + t.firstX);
      const int bytes = 2 * std::min(t.n, t.tileW - t.firstX);
      for (int i = 0; i < bytes; i += 64) __builtin_prefetch(ahead + i);
      __builtin_prefetch(ahead + bytes - 1);
    }
    copyTiledRow(d, t.s + static_cast<size_t>(r) * t.sPitch, t.firstX, t.tileW, t.n);
  }
}

// Every row through Row::run, one of the row blends above for one kind of
// source. Image rows are looked at once per
// tile row: one all clear is left as it is (level 0), one that copies is
// copied (from the row a tile up once there is one).
//
// The look pays only where such rows come: once the first rows looked at
// all blend, the rest are blended unseen (a blend at level 0 or 32 gives
// the same pixels as leaving or copying). A colour over whole rows of the
// surface is one long row, and so are the rows blended unseen of a source
// as wide as the surface.
template <class Row>
__attribute__((always_inline)) inline void blendRowsBody(const BlendRows& t) {
  if (!t.s && !t.a && t.dPitch == t.n) {
    Row::run(BlendRow{t.d, nullptr, nullptr, t.n * t.rows, t.alpha, t.level, t.keyed, t.key, t.colour});
    return;
  }
  if (t.s && !t.a && t.copies) {
    copyTiledRows(t);
    return;
  }
  enum : uint8_t { UNSEEN, BLEND, COPY, CLEAR };
  constexpr int kSeen = 64;
  // Rows looked at before giving up on finding one that is left or copied.
  constexpr int kTrial = 8;
  uint8_t kinds[kSeen] = {};
  int looked = 0;
  bool paid = false;
  // The tile columns a row uses (all of them once it wraps).
  const bool wraps = t.firstX + t.n > t.tileW;
  const int c0 = wraps ? 0 : t.firstX, c1 = wraps ? t.tileW : t.firstX + t.n;
  int r = t.firstY;
  for (int y = 0; y < t.rows; ++y, r = r + 1 == t.tileH ? 0 : r + 1) {
    uint16_t* d = t.d + static_cast<size_t>(y) * t.dPitch;
    const uint16_t* s = t.s ? t.s + static_cast<size_t>(r) * t.sPitch : nullptr;
    const uint8_t* a = t.a ? t.a + static_cast<size_t>(r) * t.sPitch : nullptr;
    uint8_t kind = BLEND;
    if (s) {
      kind = r < kSeen ? kinds[r] : static_cast<uint8_t>(UNSEEN);
      if (kind == UNSEEN && !paid && looked >= kTrial) {
        kind = BLEND;
        // The rest of a source as wide as the surface, with no tile row
        // starting again: one long row.
        if (t.firstX == 0 && t.n == t.tileW && t.n == t.sPitch && t.n == t.dPitch && r + (t.rows - y) <= t.tileH) {
          Row::run(BlendRow{d, s, a, t.n * (t.rows - y), t.alpha, t.level, t.keyed, t.key, t.colour});
          return;
        }
      }
      if (kind == UNSEEN) {
        const PlaneRun run = a ? planeRun(a + c0, c1 - c0) : PlaneRun{255, 255};
        kind = run.any == 0 ? CLEAR : t.copies && run.all == 255 ? COPY : BLEND;
        if (r < kSeen) kinds[r] = kind;
        ++looked;
        paid = paid || kind != BLEND;
      }
    }
    if (kind == CLEAR) continue;
    if (kind == COPY) {
      if (y >= t.tileH)
        std::memcpy(d, d - static_cast<size_t>(t.tileH) * t.dPitch, static_cast<size_t>(t.n) * 2);
      else
        copyTiledRow(d, s, t.firstX, t.tileW, t.n);
      continue;
    }
    for (int at = 0, sx = t.firstX; at < t.n; sx = 0) {
      const int len = std::min(t.tileW - sx, t.n - at);
      Row::run(BlendRow{d + at, s ? s + sx : nullptr, a ? a + sx : nullptr, len, t.alpha, t.level, t.keyed, t.key,
                   t.colour});
      at += len;
    }
  }
}

// A row too short for the vector loop, pixel by pixel: those at level 0
// are left alone and those at level 32 take the source.
template <bool kSolid, bool kPlane, bool kKeyed>
__attribute__((always_inline)) inline void blendShortRow(const BlendRow& row) {
  for (int i = 0; i < row.n; ++i) {
    const uint16_t source = kSolid ? row.colour : row.s[i];
    int level = row.level;
    if constexpr (kPlane) {
      const int scaled = (row.a[i] * row.alpha) >> 8;
      level = scaled >= 254 ? 32 : scaled >> 3;
    }
    if constexpr (kKeyed) level = source == row.key ? 0 : level;
    if (level == 0) continue;
    row.d[i] = level >= 32 ? source : blendChannels(source, row.d[i], static_cast<int16_t>(level));
  }
}

// Longer rows through the vector loop, in a function of its own so that
// the optimiser vectorises it (inlined into the loop over rows it does not).
template <bool kSolid, bool kPlane, bool kKeyed>
__attribute__((noinline)) void blendLongRowPlain(const BlendRow& row) {
  blendRowBody<kSolid, kPlane, kKeyed>(row);
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The row blend in vector lanes, the channels' changes added to the pixel
// in place as glyphBlend8 adds them (blue by a multiplication and a shift,
// green by the high half of its product with level * 64, red by its
// product with level * 64 cut to its bits), which gives each channel's
// d + floor((s - d) * level / 32) with fewer steps than taking the
// channels apart and putting them together again. One body for both
// widths (QEV_BLEND_LANES below); Lanes gives the width's instructions.
struct Lanes128 {
  using V = __m128i;
  static constexpr int kCount = 8;
  static V load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V plane(const uint8_t* a) { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), _mm_setzero_si128()); }
  static bool clear(V plane) { return _mm_movemask_epi8(_mm_cmpeq_epi16(plane, _mm_setzero_si128())) == 0xFFFF; }
  static V set1(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static V add(V a, V b) { return _mm_add_epi16(a, b); }
  static V sub(V a, V b) { return _mm_sub_epi16(a, b); }
  static V mullo(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V mulhi(V a, V b) { return _mm_mulhi_epi16(a, b); }
  static V andv(V a, V b) { return _mm_and_si128(a, b); }
  template <int n> static V srli(V a) { return _mm_srli_epi16(a, n); }
  template <int n> static V srai(V a) { return _mm_srai_epi16(a, n); }
  template <int n> static V slli(V a) { return _mm_slli_epi16(a, n); }
  // The level of plane values scaled by the alpha: scaled >> 3, 32 from 254.
  static V level33(V scaled) { return _mm_sub_epi16(_mm_srli_epi16(scaled, 3), _mm_cmpgt_epi16(scaled, _mm_set1_epi16(253))); }
  // Level 0 where the source shows the key.
  static V unkeyed(V level, V s, V key) { return _mm_andnot_si128(_mm_cmpeq_epi16(s, key), level); }
};
#define QEV_AVX2 __attribute__((target("avx2")))
struct Lanes256 {
  using V = __m256i;
  static constexpr int kCount = 16;
  QEV_AVX2 static V load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  QEV_AVX2 static void store(uint16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  QEV_AVX2 static V plane(const uint8_t* a) { return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))); }
  QEV_AVX2 static bool clear(V plane) { return _mm256_testz_si256(plane, plane); }
  QEV_AVX2 static V set1(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  QEV_AVX2 static V add(V a, V b) { return _mm256_add_epi16(a, b); }
  QEV_AVX2 static V sub(V a, V b) { return _mm256_sub_epi16(a, b); }
  QEV_AVX2 static V mullo(V a, V b) { return _mm256_mullo_epi16(a, b); }
  QEV_AVX2 static V mulhi(V a, V b) { return _mm256_mulhi_epi16(a, b); }
  QEV_AVX2 static V andv(V a, V b) { return _mm256_and_si256(a, b); }
  template <int n> QEV_AVX2 static V srli(V a) { return _mm256_srli_epi16(a, n); }
  template <int n> QEV_AVX2 static V srai(V a) { return _mm256_srai_epi16(a, n); }
  template <int n> QEV_AVX2 static V slli(V a) { return _mm256_slli_epi16(a, n); }
  QEV_AVX2 static V level33(V scaled) {
    return _mm256_sub_epi16(_mm256_srli_epi16(scaled, 3), _mm256_cmpgt_epi16(scaled, _mm256_set1_epi16(253)));
  }
  QEV_AVX2 static V unkeyed(V level, V s, V key) { return _mm256_andnot_si256(_mm256_cmpeq_epi16(s, key), level); }
};
// blendInPlace (the source s over the pixels d at the levels, 0..32) and
// blendLanes (blendRowBody a vector of pixels at a time for a row of at
// least one vector: the last vector laid over the row's last pixels and read
// before any is written, so that where it overlaps the one before it writes
// the same pixels again; a colour through a plane passes over the vectors
// whose plane is clear throughout) for the vectors of L, written once and
// expanded for each width in functions built for its instructions (a vector
// may not be handed to or from a function built without them).
#define QEV_BLEND_LANES(L, TARGET)                                                                                  \
  TARGET __attribute__((always_inline)) inline L::V blendInPlace(L, L::V s, L::V d, L::V level) {                  \
    const L::V level64 = L::slli<6>(level);                                                                        \
    const L::V blue = L::set1(31), green = L::set1(0x07E0), red = L::set1(static_cast<short>(0xF800));             \
    const L::V b = L::srai<5>(L::mullo(L::sub(L::andv(s, blue), L::andv(d, blue)), level));                       \
    const L::V g = L::slli<5>(L::mulhi(L::sub(L::andv(s, green), L::andv(d, green)), level64));                   \
    const L::V r = L::andv(L::mullo(L::sub(L::srli<11>(s), L::srli<11>(d)), level64), red);                        \
    return L::add(L::add(d, b), L::add(g, r));                                                                     \
  }                                                                                                                \
  template <bool kSolid, bool kPlane, bool kKeyed>                                                                 \
  TARGET __attribute__((always_inline)) inline void blendLanes(L lanes, const BlendRow& row) {                     \
    constexpr int kN = L::kCount;                                                                                  \
    const L::V alpha = L::set1(row.alpha), key = L::set1(row.key), colour = L::set1(row.colour);                   \
    const L::V fixed = L::set1(row.level);                                                                         \
    auto one = [&](int i, L::V d) TARGET __attribute__((always_inline)) {                                          \
      const L::V s = kSolid ? colour : L::load(row.s + i);                                                         \
      L::V level = fixed;                                                                                          \
      if constexpr (kPlane) {                                                                                      \
        const L::V plane = L::plane(row.a + i);                                                                    \
        if (kSolid && L::clear(plane)) return;                                                                     \
        level = L::level33(L::srli<8>(L::mullo(plane, alpha)));                                                   \
      }                                                                                                            \
      if constexpr (kKeyed) level = L::unkeyed(level, s, key);                                                    \
      L::store(row.d + i, blendInPlace(lanes, s, d, level));                                                       \
    };                                                                                                             \
    const int last = row.n - kN;                                                                                   \
    const L::V lastUnder = L::load(row.d + last);                                                                  \
    for (int i = 0; i < last; i += kN) one(i, L::load(row.d + i));                                                 \
    one(last, lastUnder);                                                                                          \
  }
QEV_BLEND_LANES(Lanes128, )
QEV_BLEND_LANES(Lanes256, QEV_AVX2)
#undef QEV_BLEND_LANES
template <bool kSolid, bool kPlane, bool kKeyed>
__attribute__((noinline)) void blendLongRowSse2(const BlendRow& row) {
  blendLanes<kSolid, kPlane, kKeyed>(Lanes128{}, row);
}
template <bool kSolid, bool kPlane, bool kKeyed>
QEV_AVX2 __attribute__((noinline)) void blendLongRowAvx2(const BlendRow& row) {
  blendLanes<kSolid, kPlane, kKeyed>(Lanes256{}, row);
}
// An image over its plane in rows of 8 to 16 pixels within one tile column
// run (the scroll bar's track and thumb) at AVX2, without the row loop's
// call a row: two rows to a vector, each row's first eight pixels in one
// and its last eight in the other (the same pixels twice where the row is
// shorter than 16, both read before either is written, as blendLanes does).
QEV_AVX2 void narrowImageRowsAvx2(uint16_t* d, int dPitch, const uint16_t* s, const uint8_t* a, int sPitch, int tileH,
                                  int firstY, int n, int rows, int alpha) {
  const __m256i scale = _mm256_set1_epi16(static_cast<short>(alpha));
  const int tail = n - 8;
  auto pixels = [](const uint16_t* p0, const uint16_t* p1) QEV_AVX2 {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1)), 1);
  };
  auto levels = [&](const uint8_t* p0, const uint8_t* p1) QEV_AVX2 {
    const __m256i plane = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1))));
    return Lanes256::level33(Lanes256::srli<8>(Lanes256::mullo(plane, scale)));
  };
  auto store = [](uint16_t* p0, uint16_t* p1, __m256i v) QEV_AVX2 {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p0), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p1), _mm256_extracti128_si256(v, 1));
  };
  int r = firstY, y = 0;
  for (; y + 2 <= rows; y += 2, d += 2 * static_cast<size_t>(dPitch)) {
    const int r1 = r + 1 == tileH ? 0 : r + 1;
    const size_t o0 = static_cast<size_t>(r) * sPitch, o1 = static_cast<size_t>(r1) * sPitch;
    uint16_t* d1 = d + dPitch;
    const __m256i headUnder = pixels(d, d1), tailUnder = pixels(d + tail, d1 + tail);
    const __m256i head = blendInPlace(Lanes256{}, pixels(s + o0, s + o1), headUnder, levels(a + o0, a + o1));
    const __m256i last =
        blendInPlace(Lanes256{}, pixels(s + o0 + tail, s + o1 + tail), tailUnder, levels(a + o0 + tail, a + o1 + tail));
    store(d, d1, head);
    store(d + tail, d1 + tail, last);
    r = r1 + 1 == tileH ? 0 : r1 + 1;
  }
  if (y < rows) {
    const size_t o = static_cast<size_t>(r) * sPitch;
    blendLongRowSse2<false, true, false>(BlendRow{d, s + o, a + o, n, alpha, 0, false, 0, 0});
  }
}
#endif

template <bool kAvx2>
struct PlainRows {
  template <bool kSolid, bool kPlane, bool kKeyed>
  struct Row {
    __attribute__((always_inline)) static void run(const BlendRow& row) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
      if (kAvx2 && row.n >= 16) return blendLongRowAvx2<kSolid, kPlane, kKeyed>(row);
      if (row.n >= 8) return blendLongRowSse2<kSolid, kPlane, kKeyed>(row);
      blendShortRow<kSolid, kPlane, kKeyed>(row);
#else
      if (row.n < 16) {
        blendShortRow<kSolid, kPlane, kKeyed>(row);
        return;
      }
      blendLongRowPlain<kSolid, kPlane, kKeyed>(row);
#endif
    }
  };
};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// At AVX-512 the channels taken apart (blend512) measured faster than
// added in place (blendLanes), on the same processor.
template <bool kSolid, bool kPlane, bool kKeyed>
struct Avx512Row {
  QEV_AVX512 static void run(const BlendRow& row) { blendRow512<kSolid, kPlane, kKeyed>(row); }
};
#endif

// The rows with the row blend of their kind of source, chosen once.
template <template <bool, bool, bool> class Row>
__attribute__((always_inline)) inline void blendRowsBy(const BlendRows& t) {
  if (!t.s)
    t.a ? blendRowsBody<Row<true, true, false>>(t) : blendRowsBody<Row<true, false, false>>(t);
  else if (t.a)
    t.keyed ? blendRowsBody<Row<false, true, true>>(t) : blendRowsBody<Row<false, true, false>>(t);
  else
    t.keyed ? blendRowsBody<Row<false, false, true>>(t) : blendRowsBody<Row<false, false, false>>(t);
}

// One body for the baseline and the AVX2 build, the AVX-512 rows written out.
void blendRowsPlain(const BlendRows& t) { blendRowsBy<PlainRows<false>::Row>(t); }
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void blendRowsAvx2(const BlendRows& t) {
  if (t.s && t.a && !t.keyed && t.n >= 8 && t.n <= 16 && t.firstX + t.n <= t.tileW) {
    narrowImageRowsAvx2(t.d, t.dPitch, t.s + t.firstX, t.a + t.firstX, t.sPitch, t.tileH, t.firstY, t.n, t.rows,
                        t.alpha);
    return;
  }
  blendRowsBy<PlainRows<true>::Row>(t);
}
// Kept out of blendRowsAvx512: inside it, the image rows over their plane
// measured 10-25 % slower.
QEV_AVX512 __attribute__((noinline)) void colourLevelRows512(const BlendRows& t) {
  const ColourTables512 tables = colourTables512(t.colour, t.level);
  if (t.dPitch == t.n) return tableRow512(t.d, t.n * t.rows, tables);  // whole rows: one run
  for (int y = 0; y < t.rows; ++y) tableRow512(t.d + static_cast<size_t>(y) * t.dPitch, t.n, tables);
}
QEV_AVX512 void blendRowsAvx512(const BlendRows& t) {
  if (!t.s && !t.a && !t.keyed && tablesRepay(t.n, t.rows)) return colourLevelRows512(t);
  if (!t.s && t.a && t.n <= 16 && t.firstX + t.n <= t.tileW && t.firstY + t.rows <= t.tileH) {
    narrowPlaneRows512(t.d, t.dPitch, t.a + static_cast<size_t>(t.firstY) * t.sPitch + t.firstX, t.sPitch, t.n, t.rows,
                       t.alpha, t.colour);
    return;
  }
  if (t.s && t.a && !t.keyed && t.n <= 16 && t.firstX + t.n <= t.tileW) {
    narrowImageRows512(t.d, t.dPitch, t.s + t.firstX, t.a + t.firstX, t.sPitch, t.tileH, t.firstY, t.n, t.rows, t.alpha);
    return;
  }
  if (t.s && t.a && !t.keyed && t.n <= 64 && t.firstX + t.n <= t.tileW) {
    shortImageRows512(t.d, t.dPitch, t.s + t.firstX, t.a + t.firstX, t.sPitch, t.tileH, t.firstY, t.n, t.rows, t.alpha,
                      t.copies);
    return;
  }
  blendRowsBy<Avx512Row>(t);
}
#endif

using BlendRowsFn = void (*)(const BlendRows&);

// The widest form of the blend the vector level allows.
BlendRowsFn blendRowsForm() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const int level = TRgb565::formOf(TRgb565::PATH_BLEND);
  if (level >= TRgb565::VECTOR_AVX512) return blendRowsAvx512;
  if (level >= TRgb565::VECTOR_AVX2) return blendRowsAvx2;
#endif
  return blendRowsPlain;
}

void blendRows(const BlendRows& t) { blendRowsForm()(t); }

// Rows each blended with a colour of its own at a level of its own.
template <template <bool, bool, bool> class Row>
__attribute__((always_inline)) inline void colourRowsBy(uint16_t* d, int pitch, int n, int rows,
                                                        const uint16_t* colours, const uint8_t* levels) {
  for (int y = 0; y < rows; ++y, d += pitch)
    if (levels[y]) Row<true, false, false>::run(BlendRow{d, nullptr, nullptr, n, 255, levels[y], false, 0, colours[y]});
}
void colourRowsPlain(uint16_t* d, int pitch, int n, int rows, const uint16_t* colours, const uint8_t* levels) {
  colourRowsBy<PlainRows<false>::Row>(d, pitch, n, rows, colours, levels);
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
QEV_AVX2 void colourRowsAvx2(uint16_t* d, int pitch, int n, int rows, const uint16_t* colours, const uint8_t* levels) {
  colourRowsBy<PlainRows<true>::Row>(d, pitch, n, rows, colours, levels);
}
QEV_AVX512 void colourRows512(uint16_t* d, int pitch, int n, int rows, const uint16_t* colours, const uint8_t* levels) {
  if (!tablesRepay(n, 1)) return colourRowsBy<Avx512Row>(d, pitch, n, rows, colours, levels);
  for (int y = 0; y < rows; ++y, d += pitch)
    if (levels[y]) tableRow512(d, n, colourTables512(colours[y], levels[y]));
}
#endif

// Glyph rows straight from the glyph cache: the colour over rows of a
// glyph's width at the levels of their coverage (TRgb565::level33 of each
// value, what a plane under an alpha of 256 gives). A row is taken in vector
// pieces, the last one laid over its last pixels and loaded before any piece
// of the row is stored, so that where it overlaps the one before it stores
// the same values again; no pixel outside the row is read or written. This
// is the blend of a glyph without first copying it into a line plane or
// running the general row loop, which for rows this short costs more than
// the blend itself.
// wide: the lanes from d a row may be taken in (at least n): the coverage
// past n is 0 up to there, and the pixels lie in the surface's row.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels with the colour over them at the levels of eight coverage
// values in 16-bit lanes (SSE2). Each channel changes by
// floor((colour - pixel) * level / 32), the blend's d + floor((s - d) *
// level / 32); as every channel stays within its bits, the three changes
// are added to the pixel in place:
//  - blue by a multiplication and a shift;
//  - green from its bits in place, (s - d) * 32, by the high half of the
//    product with level * 64: floor((s - d) * 32 * level * 64 / 65536);
//  - red by the product with level * 64, whose bits 11-15 are those of
//    floor((s - d) * level / 32) in place (the pixel's red bits are its top
//    ones, so what the sum carries beyond them falls away).
// The level is value / 8, 32 from 254 (where value / 8 is 31, and the
// comparison's -1 adds one).
struct GlyphColour8 {
  explicit GlyphColour8(uint16_t colour)
      : red(_mm_set1_epi16(static_cast<short>(colour >> 11))),
        green(_mm_set1_epi16(static_cast<short>(colour & 0x07E0))),
        blue(_mm_set1_epi16(static_cast<short>(colour & 31))) {}
  __m128i red, green, blue;
};
// The colour over eight pixels at their levels (0 to 32).
__attribute__((always_inline)) inline __m128i levelBlend8(__m128i under, __m128i level, const GlyphColour8& c) {
  const __m128i level64 = _mm_slli_epi16(level, 6);
  const __m128i b = _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(c.blue, _mm_and_si128(under, _mm_set1_epi16(31))), level), 5);
  const __m128i g = _mm_slli_epi16(
      _mm_mulhi_epi16(_mm_sub_epi16(c.green, _mm_and_si128(under, _mm_set1_epi16(0x07E0))), level64), 5);
  const __m128i r = _mm_and_si128(_mm_mullo_epi16(_mm_sub_epi16(c.red, _mm_srli_epi16(under, 11)), level64),
                                  _mm_set1_epi16(static_cast<short>(0xF800)));
  return _mm_add_epi16(_mm_add_epi16(under, b), _mm_add_epi16(g, r));
}
__attribute__((always_inline)) inline __m128i glyphBlend8(__m128i under, __m128i cover16, const GlyphColour8& c) {
  return levelBlend8(under, _mm_sub_epi16(_mm_srli_epi16(cover16, 3), _mm_cmpgt_epi16(cover16, _mm_set1_epi16(253))), c);
}
inline __m128i load64(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
inline void store64(void* p, __m128i v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }

// Rows wider than 16 pixels: pieces of 8 (apart from the common widths, so
// that their loop does not weigh on it).
__attribute__((noinline)) void glyphRowsWideSse2(uint16_t* d, int dPitch, const uint8_t* a, int aPitch, int n,
                                                 int rows, const GlyphColour8& c) {
  const __m128i zero = _mm_setzero_si128();
  const int last = n - 8;
  for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
    const __m128i underLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + last));
    for (int i = 0; i < last; i += 8) {
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       glyphBlend8(under, _mm_unpacklo_epi8(load64(a + i), zero), c));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + last),
                     glyphBlend8(underLast, _mm_unpacklo_epi8(load64(a + last), zero), c));
  }
}
// Rows of 1 to 3 pixels, one by one.
__attribute__((noinline)) void glyphRowsNarrow(uint16_t* d, int dPitch, const uint8_t* a, int aPitch, int n, int rows,
                                               uint16_t colour) {
  for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch)
    for (int i = 0; i < n; ++i)
      d[i] = blendChannels(colour, d[i], static_cast<int16_t>(TRgb565::level33(a[i])));
}

// (Inlined into the loop over a text's glyphs, glyphsSse2, which makes the
// colour's constants once for them all.)
__attribute__((always_inline)) inline void glyphRowsSse2In(uint16_t* d, int dPitch, const uint8_t* a, int aPitch,
                                                           int n, int rows, uint16_t colour, const GlyphColour8& c) {
  const __m128i zero = _mm_setzero_si128();
  if (n > 8 && n <= 12) {
    // Two rows at a time: each row's first 8 pixels, and the last 4 of
    // both rows in one vector (three blends for two rows, not four).
    const int last = n - 4;
    int y = 0;
    for (; y + 2 <= rows; y += 2, d += 2 * static_cast<size_t>(dPitch), a += 2 * static_cast<size_t>(aPitch)) {
      uint16_t* d1 = d + dPitch;
      const uint8_t* a1 = a + aPitch;
      uint32_t t0, t1;
      std::memcpy(&t0, a + last, 4);
      std::memcpy(&t1, a1 + last, 4);
      // The tails read before either row's first eight are written over
      // them; each row's first eight blended and stored in turn, so that
      // few values are alive at once (no spills at the plain level).
      const __m128i underTail = _mm_unpacklo_epi64(load64(d + last), load64(d1 + last));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                       glyphBlend8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)),
                                   _mm_unpacklo_epi8(load64(a), zero), c));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d1),
                       glyphBlend8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d1)),
                                   _mm_unpacklo_epi8(load64(a1), zero), c));
      const __m128i outTail = glyphBlend8(
          underTail,
          _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t0)), _mm_cvtsi32_si128(static_cast<int>(t1))),
                            zero),
          c);
      store64(d + last, outTail);
      store64(d1 + last, _mm_unpackhi_epi64(outTail, outTail));
    }
    if (y == rows) return;
    rows = 1;
  }
  if (n >= 8 && n <= 16) {
    // The first and the last 8 pixels.
    const int last = n - 8;
    for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
      // The last eight read before the first eight are written over them.
      const __m128i under1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + last));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                       glyphBlend8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)),
                                   _mm_unpacklo_epi8(load64(a), zero), c));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + last),
                       glyphBlend8(under1, _mm_unpacklo_epi8(load64(a + last), zero), c));
    }
    return;
  }
  if (n > 16) {
    glyphRowsWideSse2(d, dPitch, a, aPitch, n, rows, c);
    return;
  }
  if (n >= 4) {
    // 4 to 7 pixels: halves of four.
    const int last = n - 4;
    for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
      uint32_t c0, c1;
      std::memcpy(&c0, a, 4);
      std::memcpy(&c1, a + last, 4);
      const __m128i under = _mm_unpacklo_epi64(load64(d), load64(d + last));
      const __m128i cover = _mm_unpacklo_epi8(
          _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(c0)), _mm_cvtsi32_si128(static_cast<int>(c1))), zero);
      const __m128i out = glyphBlend8(under, cover, c);
      store64(d, out);
      store64(d + last, _mm_unpackhi_epi64(out, out));
    }
    return;
  }
  glyphRowsNarrow(d, dPitch, a, aPitch, n, rows, colour);
}
__attribute__((noinline)) void glyphRowsSse2(uint16_t* d, int dPitch, const uint8_t* a, int aPitch, int n, int rows,
                                             uint16_t colour) {
  glyphRowsSse2In(d, dPitch, a, aPitch, n, rows, colour, GlyphColour8(colour));
}

// levelBlend8 at AVX2, sixteen pixels at a time.
struct GlyphColour16 {
  QEV_AVX2 explicit GlyphColour16(uint16_t colour)
      : red(_mm256_set1_epi16(static_cast<short>(colour >> 11))),
        green(_mm256_set1_epi16(static_cast<short>(colour & 0x07E0))),
        blue(_mm256_set1_epi16(static_cast<short>(colour & 31))) {}
  __m256i red, green, blue;
};
QEV_AVX2 __attribute__((always_inline)) inline __m256i levelBlend16(__m256i under, __m256i level,
                                                                   const GlyphColour16& c) {
  const __m256i level64 = _mm256_slli_epi16(level, 6);
  const __m256i b = _mm256_srai_epi16(
      _mm256_mullo_epi16(_mm256_sub_epi16(c.blue, _mm256_and_si256(under, _mm256_set1_epi16(31))), level), 5);
  const __m256i g = _mm256_slli_epi16(
      _mm256_mulhi_epi16(_mm256_sub_epi16(c.green, _mm256_and_si256(under, _mm256_set1_epi16(0x07E0))), level64), 5);
  const __m256i r = _mm256_and_si256(_mm256_mullo_epi16(_mm256_sub_epi16(c.red, _mm256_srli_epi16(under, 11)), level64),
                                     _mm256_set1_epi16(static_cast<short>(0xF800)));
  return _mm256_add_epi16(_mm256_add_epi16(under, b), _mm256_add_epi16(g, r));
}

// The same at AVX2: pieces of 16, a row of 8 to 16 pixels as its first and
// its last 8 in one vector.
QEV_AVX2 __attribute__((always_inline)) inline void glyphRowsAvx2In(uint16_t* d, int dPitch, const uint8_t* a,
                                                                    int aPitch, int n, int rows, int wide,
                                                                    uint16_t colour, const GlyphColour16& c) {
  if (n < 8) {
    glyphRowsSse2(d, dPitch, a, aPitch, n, rows, colour);
    return;
  }
  const __m256i near = _mm256_set1_epi16(253);
  // glyphBlend8 sixteen pixels at a time.
  auto blend16 = [&](__m256i under, __m128i cover8) QEV_AVX2 {
    const __m256i cover = _mm256_cvtepu8_epi16(cover8);
    return levelBlend16(under, _mm256_sub_epi16(_mm256_srli_epi16(cover, 3), _mm256_cmpgt_epi16(cover, near)), c);
  };
  if (n <= 16 && wide >= 16) {
    // The row and what follows it up to 16 in one vector (the coverage past
    // the row is 0: those pixels keep their values).
    for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
      const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                          blend16(under, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a))));
    }
    return;
  }
  if (n <= 16) {
    const int last = n - 8;
    for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
      const __m256i under = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + last)), 1);
      const __m256i out = blend16(under, _mm_unpacklo_epi64(load64(a), load64(a + last)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(out));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + last), _mm256_extracti128_si256(out, 1));
    }
    return;
  }
  const int last = n - 16;
  for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
    const __m256i underLast = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + last));
    for (int i = 0; i < last; i += 16) {
      const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          blend16(under, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + last),
                        blend16(underLast, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + last))));
  }
}
#endif

// The colour over one pixel value at each of the 33 levels (entries 33-63
// unused), made by the glyph rows' own formula: a row whose pixels are all
// that value (text over a plain background) takes its pixels from it by one
// word permute. The last one made stays in the thread for the next glyphs.
struct GlyphTable {
  uint16_t colour = 0, under = 0;
  bool made = false;
  __m512i low{}, high{};
};

// levelBlend16 at 32 lanes (AVX-512).
struct GlyphColour32 {
  QEV_AVX512 explicit GlyphColour32(uint16_t colour)
      : red(_mm512_set1_epi16(static_cast<short>(colour >> 11))),
        green(_mm512_set1_epi16(static_cast<short>(colour & 0x07E0))),
        blue(_mm512_set1_epi16(static_cast<short>(colour & 31))) {}
  __m512i red, green, blue;
};
QEV_AVX512 __attribute__((always_inline)) inline __m512i levelBlend32(__m512i under, __m512i level,
                                                                     const GlyphColour32& c) {
  const __m512i level64 = _mm512_slli_epi16(level, 6);
  const __m512i b = _mm512_srai_epi16(
      _mm512_mullo_epi16(_mm512_sub_epi16(c.blue, _mm512_and_si512(under, _mm512_set1_epi16(31))), level), 5);
  const __m512i g = _mm512_slli_epi16(
      _mm512_mulhi_epi16(_mm512_sub_epi16(c.green, _mm512_and_si512(under, _mm512_set1_epi16(0x07E0))), level64), 5);
  const __m512i r = _mm512_and_si512(_mm512_mullo_epi16(_mm512_sub_epi16(c.red, _mm512_srli_epi16(under, 11)), level64),
                                     _mm512_set1_epi16(static_cast<short>(0xF800)));
  return _mm512_add_epi16(_mm512_add_epi16(under, b), _mm512_add_epi16(g, r));
}

// The same at AVX-512: a row of up to 16 pixels in one 256-bit vector under
// a mask, of up to 32 (the larger fonts' glyphs) in one 512-bit vector under
// a mask (from the table where the row's pixels are all one value), wider
// rows in pieces of 16 with the last one laid over the row's last pixels
// (read before any piece is written).
QEV_AVX512 __attribute__((always_inline)) inline void glyphRows512In(uint16_t* d, int dPitch, const uint8_t* a,
                                                                     int aPitch, int n, int rows, uint16_t colour,
                                                                     const GlyphColour16& c16,
                                                                     const GlyphColour32& c32) {
  const __m256i near = _mm256_set1_epi16(253);
  auto blend16 = [&](__m256i under, __m256i cover) QEV_AVX512 {
    return levelBlend16(under, _mm256_sub_epi16(_mm256_srli_epi16(cover, 3), _mm256_cmpgt_epi16(cover, near)), c16);
  };
  // The same at 32 lanes, from the levels.
  auto blend32 = [&](__m512i under, __m512i level) QEV_AVX512 { return levelBlend32(under, level, c32); };
  const __m512i near5 = _mm512_set1_epi16(253), one5 = _mm512_set1_epi16(1);
  auto levels32 = [&](__m512i cover) QEV_AVX512 {
    return _mm512_mask_add_epi16(_mm512_srli_epi16(cover, 3), _mm512_cmpgt_epi16_mask(cover, near5),
                                 _mm512_srli_epi16(cover, 3), one5);
  };
  if (n <= 16) {
    // Two rows in one 512-bit vector, each in its half under the row's
    // mask; a last odd row in a 256-bit one.
    const __mmask16 lanes = static_cast<__mmask16>((1u << n) - 1);
    int y = 0;
    // The second row in lanes 16 to 31: loaded and stored from 16 pixels
    // before it, under the mask of those lanes.
    const __mmask32 first = lanes, second = static_cast<__mmask32>(lanes) << 16;
    for (; y + 2 <= rows; y += 2, d += 2 * static_cast<size_t>(dPitch), a += 2 * static_cast<size_t>(aPitch)) {
      uint16_t* d1 = d + dPitch - 16;
      const __m512i cover = _mm512_cvtepu8_epi16(
          _mm256_mask_loadu_epi8(_mm256_maskz_loadu_epi8(first, a), second, a + aPitch - 16));
      const __m512i under = _mm512_mask_loadu_epi16(_mm512_maskz_loadu_epi16(first, d), second, d1);
      const __m512i out = blend32(under, levels32(cover));
      _mm512_mask_storeu_epi16(d, first, out);
      _mm512_mask_storeu_epi16(d1, second, out);
    }
    if (y < rows) {
      const __m256i cover = _mm256_cvtepu8_epi16(_mm_maskz_loadu_epi8(lanes, a));
      _mm256_mask_storeu_epi16(d, lanes, blend16(_mm256_maskz_loadu_epi16(lanes, d), cover));
    }
    return;
  }
  if (n <= 32) {
    thread_local GlyphTable table;
    bool made = table.made && table.colour == colour;
    __m512i low = table.low, high = table.high, plain = _mm512_set1_epi16(static_cast<short>(table.under));
    const __mmask32 lanes = static_cast<__mmask32>(0xFFFFFFFFu >> (32 - n));
    for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
      const __m512i cover = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, a));
      const __m512i under = _mm512_maskz_loadu_epi16(lanes, d);
      const __m512i level = levels32(cover);
      __m512i out;
      if (made && _mm512_mask_cmpneq_epi16_mask(lanes, under, plain) == 0) {
        out = _mm512_permutex2var_epi16(low, level, high);
      } else {
        const uint16_t value = d[0];
        const __m512i first = _mm512_set1_epi16(static_cast<short>(value));
        if (_mm512_mask_cmpneq_epi16_mask(lanes, under, first) == 0) {
          // A row of one value that has no table yet: its table made.
          plain = first;
          low = blend32(first, _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                                14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
          high = blend32(first, _mm512_set1_epi16(32));
          made = true;
          table = GlyphTable{colour, value, true, low, high};
          out = _mm512_permutex2var_epi16(low, level, high);
        } else {
          out = blend32(under, level);
        }
      }
      _mm512_mask_storeu_epi16(d, lanes, out);
    }
    return;
  }
  const int last = n - 16;
  for (int y = 0; y < rows; ++y, d += dPitch, a += aPitch) {
    const __m256i underLast = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + last));
    for (int i = 0; i < last; i += 16) {
      const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          blend16(under, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + last),
                        blend16(underLast, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + last)))));
  }
}


// A line's windows of levels (TLineMask) inside the surface: the colour
// over each window's pixels at its levels, from the pen start (x, y).
using MaskWindowsFn = void (*)(uint16_t* pixels, int pitch, int x, int y, const TLineMask::Window* w,
                               const uint16_t* levels, size_t n, uint16_t colour);

// A window's first pixel, pen being the pen start's offset on the surface
// (found once a line: a window's own place is then two adds and a multiply).
__attribute__((always_inline)) inline uint16_t* windowAt(uint16_t* px, std::ptrdiff_t pen, std::ptrdiff_t pitch,
                                                         const TLineMask::Window& w) {
  return px + (pen + w.y * pitch + w.x);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The colour over pixels at levels given times 64 (TLineMask::levels): the
// glyph rows' in-place blend with blue's change, floor((s - d) * level /
// 32), as the high half of (s - d) * 32 times level * 64, so that the
// level is needed in one form only.
__attribute__((always_inline)) inline __m128i maskBlend8(__m128i under, __m128i level64, const GlyphColour8& c,
                                                         __m128i blue32) {
  const __m128i b = _mm_mulhi_epi16(
      _mm_sub_epi16(blue32, _mm_and_si128(_mm_slli_epi16(under, 5), _mm_set1_epi16(0x03E0))), level64);
  const __m128i g = _mm_slli_epi16(
      _mm_mulhi_epi16(_mm_sub_epi16(c.green, _mm_and_si128(under, _mm_set1_epi16(0x07E0))), level64), 5);
  const __m128i r = _mm_and_si128(_mm_mullo_epi16(_mm_sub_epi16(c.red, _mm_srli_epi16(under, 11)), level64),
                                  _mm_set1_epi16(static_cast<short>(0xF800)));
  return _mm_add_epi16(_mm_add_epi16(under, b), _mm_add_epi16(g, r));
}
QEV_AVX2 __attribute__((always_inline)) inline __m256i maskBlend16(__m256i under, __m256i level64,
                                                                  const GlyphColour16& c, __m256i blue32) {
  const __m256i b = _mm256_mulhi_epi16(
      _mm256_sub_epi16(blue32, _mm256_and_si256(_mm256_slli_epi16(under, 5), _mm256_set1_epi16(0x03E0))), level64);
  const __m256i g = _mm256_slli_epi16(
      _mm256_mulhi_epi16(_mm256_sub_epi16(c.green, _mm256_and_si256(under, _mm256_set1_epi16(0x07E0))), level64), 5);
  const __m256i r = _mm256_and_si256(_mm256_mullo_epi16(_mm256_sub_epi16(c.red, _mm256_srli_epi16(under, 11)), level64),
                                     _mm256_set1_epi16(static_cast<short>(0xF800)));
  return _mm256_add_epi16(_mm256_add_epi16(under, b), _mm256_add_epi16(g, r));
}
QEV_AVX512 __attribute__((always_inline)) inline __m512i maskBlend32(__m512i under, __m512i level64,
                                                                    const GlyphColour32& c, __m512i blue32) {
  const __m512i b = _mm512_mulhi_epi16(
      _mm512_sub_epi16(blue32, _mm512_and_si512(_mm512_slli_epi16(under, 5), _mm512_set1_epi16(0x03E0))), level64);
  const __m512i g = _mm512_slli_epi16(
      _mm512_mulhi_epi16(_mm512_sub_epi16(c.green, _mm512_and_si512(under, _mm512_set1_epi16(0x07E0))), level64), 5);
  const __m512i r = _mm512_and_si512(_mm512_mullo_epi16(_mm512_sub_epi16(c.red, _mm512_srli_epi16(under, 11)), level64),
                                     _mm512_set1_epi16(static_cast<short>(0xF800)));
  return _mm512_add_epi16(_mm512_add_epi16(under, b), _mm512_add_epi16(g, r));
}

// Windows of 8 (SSE2), one after the other: a window laid over the one
// before it reads what that one wrote (and writes it again at level 0).
void maskWindowsSse2(uint16_t* px, int pitch, int x, int y, const TLineMask::Window* w, const uint16_t* levels,
                     size_t n, uint16_t colour) {
  const std::ptrdiff_t pen = static_cast<std::ptrdiff_t>(y) * pitch + x;
  const GlyphColour8 c(colour);
  const __m128i blue32 = _mm_set1_epi16(static_cast<short>((colour & 31) << 5));
#pragma GCC unroll 2
  for (size_t i = 0; i < n; ++i, levels += 8) {
    uint16_t* d = windowAt(px, pen, pitch, w[i]);
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i level = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), maskBlend8(under, level, c, blue32));
  }
}
// Windows of 16 (AVX2), likewise.
QEV_AVX2 void maskWindowsAvx2(uint16_t* px, int pitch, int x, int y, const TLineMask::Window* w,
                              const uint16_t* levels, size_t n, uint16_t colour) {
  const std::ptrdiff_t pen = static_cast<std::ptrdiff_t>(y) * pitch + x;
  const GlyphColour16 c(colour);
  const __m256i blue32 = _mm256_set1_epi16(static_cast<short>((colour & 31) << 5));
#pragma GCC unroll 2
  for (size_t i = 0; i < n; ++i, levels += 16) {
    uint16_t* d = windowAt(px, pen, pitch, w[i]);
    const __m256i level = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels));
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), maskBlend16(under, level, c, blue32));
  }
}
// Windows of 16 two to a 512-bit vector (AVX-512): both read before either
// is written, each pixel written only where its level is not 0, so that of
// two windows laid over each other each writes only its own.
QEV_AVX512 void maskWindows512(uint16_t* px, int pitch, int x, int y, const TLineMask::Window* w,
                               const uint16_t* levels, size_t n, uint16_t colour) {
  const std::ptrdiff_t pen = static_cast<std::ptrdiff_t>(y) * pitch + x;
  const GlyphColour32 c(colour);
  const __m512i blue32 = _mm512_set1_epi16(static_cast<short>((colour & 31) << 5));
  size_t i = 0;
  for (; i + 2 <= n; i += 2, levels += 32) {
    uint16_t* d0 = windowAt(px, pen, pitch, w[i]);
    // The second window in lanes 16 to 31: loaded and stored from 16 pixels
    // before it, under the mask of those lanes.
    uint16_t* d1 = windowAt(px, pen, pitch, w[i + 1]) - 16;
    const __m512i level = _mm512_loadu_si512(levels);
    const __m512i under = _mm512_mask_loadu_epi16(_mm512_maskz_loadu_epi16(0x0000FFFFu, d0), 0xFFFF0000u, d1);
    const __m512i out = maskBlend32(under, level, c, blue32);
    _mm512_mask_storeu_epi16(d0, _mm512_mask_test_epi16_mask(0x0000FFFFu, level, level), out);
    _mm512_mask_storeu_epi16(d1, _mm512_mask_test_epi16_mask(0xFFFF0000u, level, level), out);
  }
  if (i < n) {
    uint16_t* d = windowAt(px, pen, pitch, w[i]);
    const __m256i level = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels));
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        maskBlend16(under, level, GlyphColour16(colour),
                                    _mm256_set1_epi16(static_cast<short>((colour & 31) << 5))));
  }
}
#else
// Windows of 8, a pixel at a time.
void maskWindowsPlain(uint16_t* px, int pitch, int x, int y, const TLineMask::Window* w, const uint16_t* levels,
                      size_t n, uint16_t colour) {
  const std::ptrdiff_t pen = static_cast<std::ptrdiff_t>(y) * pitch + x;
  for (size_t i = 0; i < n; ++i, levels += 8) {
    uint16_t* d = windowAt(px, pen, pitch, w[i]);
    for (int k = 0; k < 8; ++k) d[k] = blendChannels(colour, d[k], static_cast<int16_t>(levels[k] >> 6));
  }
}
#endif

// The windows of the vector level, and their width.
struct MaskForm {
  MaskWindowsFn windows;
  int lanes;
};
MaskForm maskForm() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const int level = TRgb565::formOf(TRgb565::PATH_TEXT);
  if (level >= TRgb565::VECTOR_AVX512) return {maskWindows512, 16};
  if (level >= TRgb565::VECTOR_AVX2) return {maskWindowsAvx2, 16};
  return {maskWindowsSse2, 8};
#else
  return {maskWindowsPlain, 8};
#endif
}

// The glyphs of CP949 text in a font, placed from the pen start on the
// baseline. Every paint draws the same labels again, so each thread keeps the
// texts it placed last in a small table: sets of four by hash, the one drawn
// longest ago giving way (with one text a slot, two texts on screen at once
// that met in a slot were placed again at every paint). A text's glyphs are
// kept with the font's glyphs stamp, so that they are placed again once the
// font's glyph images may have gone.
//
// A text drawn again gets its line composed (TLineMask) and is drawn from
// it from then on: a line drawn once pays nothing for it. The lines composed
// take at most kMaskBytes a thread; beyond that a line gives way only where
// it has not been drawn for kMaskStale texts, else the new one is not kept.
// (A line of 20 Korean characters at 14 pixels takes about 6.5 KiB; with 64
// KiB the window's peak memory came out 0.17 MiB above the build without
// lines, with 16 KiB within the runs' spread of it.)
struct TextSlot {
  std::string bytes;
  size_t hash = 0;     // of the bytes and the stamp, looked at before the bytes
  uint64_t stamp = 0;  // the font's host::glyphsStamp
  std::vector<host::PlacedGlyph> placed;
  int advance = 0;
  uint64_t used = 0;  // when last drawn; 0: empty
  TLineMask mask;
  int maskTried = 0;  // the lanes its mask was last composed for (0: none)
};
constexpr size_t kTextWays = 4, kTextSets = 64;
constexpr size_t kMaskBytes = 16 << 10;
constexpr uint64_t kMaskStale = 1024;
thread_local std::vector<TextSlot> t_textSlots;
thread_local uint64_t t_textClock = 0;
thread_local size_t t_maskBytes = 0;

void dropMask(TextSlot& slot) {
  t_maskBytes -= slot.mask.bytes();
  slot.mask.clear();
}

// The slot's text and glyphs wiped (its text may have been a personal value
// a label showed; its glyphs, their places and its line spell it).
void wipeSlot(TextSlot& slot) {
  host::wipeText(slot.bytes);
  slot.bytes.clear();
  if (!slot.placed.empty()) explicit_bzero(slot.placed.data(), slot.placed.size() * sizeof(host::PlacedGlyph));
  slot.placed.clear();
  slot.advance = 0;
  slot.hash = 0;
  slot.stamp = 0;
  slot.used = 0;
  dropMask(slot);
  slot.maskTried = 0;
}

// The hash of a text's bytes for its set: eight at a time, each a multiply
// and a fold of the high half into the low one (fewer steps a word than
// std::hash's, on every text drawn).
size_t textHash(const char* text, size_t n) {
  constexpr uint64_t kMix = 0xFF51AFD7ED558CCDull;
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  size_t i = 0;
  for (uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, text + i, 8);
    h = (h ^ w) * kMix;
    h ^= h >> 32;
  }
  if (i < n) {
    uint64_t w = 0;
    std::memcpy(&w, text + i, n - i);
    h = (h ^ w) * kMix;
    h ^= h >> 32;
  }
  return static_cast<size_t>(h);
}

// The slot of the text, placed; *again: it was placed before.
TextSlot& placedText(int font, const char* text, size_t n, bool* again) {
  std::vector<TextSlot>& slots = t_textSlots;
  if (slots.empty()) slots.resize(kTextWays * kTextSets);
  const uint64_t stamp = host::glyphsStamp(font);
  const std::string_view key(text, n);
  const size_t hash = textHash(text, n) ^ static_cast<size_t>(stamp * 0x9E3779B97F4A7C15ull);
  TextSlot* set = slots.data() + hash % kTextSets * kTextWays;
  TextSlot* oldest = set;
  for (TextSlot* slot = set; slot < set + kTextWays; ++slot) {
    if (slot->hash == hash && slot->used && slot->stamp == stamp && slot->bytes == key) {
      slot->used = ++t_textClock;
      *again = true;
      return *slot;
    }
    if (slot->used < oldest->used) oldest = slot;
  }
  wipeSlot(*oldest);
  oldest->bytes.assign(key);
  oldest->hash = hash;
  oldest->stamp = stamp;
  oldest->advance = host::placeCp949(font, text, n, &oldest->placed);
  oldest->used = ++t_textClock;
  *again = false;
  return *oldest;
}

// The slot's line composed in windows of lanes, within the threads' room
// for lines.
void keepMask(TextSlot& slot, int lanes) {
  dropMask(slot);
  slot.maskTried = lanes;
  if (!slot.mask.compose(slot.placed, lanes)) return;
  t_maskBytes += slot.mask.bytes();
  while (t_maskBytes > kMaskBytes) {
    TextSlot* oldest = nullptr;
    for (TextSlot& other : t_textSlots)
      if (&other != &slot && !other.mask.empty() && (!oldest || other.used < oldest->used)) oldest = &other;
    if (!oldest || oldest->used + kMaskStale > t_textClock) {
      dropMask(slot);
      return;
    }
    dropMask(*oldest);
    oldest->maskTried = 0;
  }
}

}  // namespace

void CZimGraphics::blendRowColours(uint16_t* first, int pitch, int n, int rows, const uint16_t* colours,
                                   const uint8_t* levels) {
  if (!first || !colours || !levels || n <= 0 || rows <= 0) return;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const int level = TRgb565::formOf(TRgb565::PATH_BLEND);
  if (level >= TRgb565::VECTOR_AVX512) return colourRows512(first, pitch, n, rows, colours, levels);
  if (level >= TRgb565::VECTOR_AVX2) return colourRowsAvx2(first, pitch, n, rows, colours, levels);
#endif
  colourRowsPlain(first, pitch, n, rows, colours, levels);
}

void CZimGraphics::forgetDrawnTexts() {
  // A label may have shown a personal value: the texts are wiped, not only
  // dropped (the whole of each buffer, past an older longer text too).
  for (TextSlot& slot : t_textSlots) {
    volatile char* b = slot.bytes.data();
    for (size_t i = 0; i < slot.bytes.capacity(); ++i) b[i] = 0;
    volatile char* p = reinterpret_cast<char*>(slot.placed.data());
    for (size_t i = 0; i < slot.placed.capacity() * sizeof(host::PlacedGlyph); ++i) p[i] = 0;
    wipeSlot(slot);
  }
}

namespace {

// Text drawing: each glyph is the colour over the surface at its coverage
// as level (TRgb565::level33 of the coverage, which a plane under an alpha
// of 256 gives).
struct TextContext;
// A text's placed glyphs with the pen start at (x, y), in the order placed.
using GlyphsFn = void (*)(const TextContext& t, const host::PlacedGlyph* p, size_t n, int x, int y);
struct TextContext {
  uint16_t* pixels;
  int pitch;
  int x0, y0, x1, y1;  // clip
  uint16_t colour;
  BlendRowsFn blend;
  GlyphsFn glyphs;
  MaskForm mask;
};


// A composed line (in windows of the level's width) with its pen start at
// (x, y): a line inside the clip in one call, else each window inside it,
// the pixels inside it of those it cuts one by one; then the later levels
// of pixels where glyphs overlap, in the order drawn.
void blendMask(const TextContext& t, const TLineMask& m, int x, int y) {
  const int lanes = m.lanes();
  const TLineMask::Window* w = m.windows();
  const uint16_t* levels = m.levels();
  const size_t n = m.count();
  if (x + m.right() <= t.x0 || x + m.left() >= t.x1 || y + m.bottom() <= t.y0 || y + m.top() >= t.y1) {
    return;  // the line is outside the clip (its later levels lie in its windows)
  }
  if (x + m.left() >= t.x0 && x + m.right() <= t.x1 && y + m.top() >= t.y0 && y + m.bottom() <= t.y1) {
    t.mask.windows(t.pixels, t.pitch, x, y, w, levels, n, t.colour);
  } else {
    for (size_t i = 0; i < n; ++i, levels += lanes) {
      const int wx = x + w[i].x, wy = y + w[i].y;
      if (wy < t.y0 || wy >= t.y1 || wx >= t.x1 || wx + lanes <= t.x0) continue;
      if (wx >= t.x0 && wx + lanes <= t.x1) {
        t.mask.windows(t.pixels, t.pitch, x, y, w + i, levels, 1, t.colour);
        continue;
      }
      uint16_t* d = t.pixels + static_cast<std::ptrdiff_t>(wy) * t.pitch;
      for (int k = std::max(wx, t.x0); k < std::min(wx + lanes, t.x1); ++k)
        d[k] = blendChannels(t.colour, d[k], static_cast<int16_t>(levels[k - wx] >> 6));
    }
  }
  for (const TLineMask::Later* l = m.laters(); l < m.laters() + m.laterCount(); ++l) {
    const int px = x + l->x, py = y + l->y;
    if (px < t.x0 || px >= t.x1 || py < t.y0 || py >= t.y1) continue;
    uint16_t& d = t.pixels[static_cast<std::ptrdiff_t>(py) * t.pitch + px];
    d = blendChannels(t.colour, d, static_cast<int16_t>(l->level));
  }
}

// The part of a glyph's box inside the clip, for the glyph rows: false
// where none of it is.
struct GlyphPart {
  uint16_t* d;
  const uint8_t* a;
  int n, rows, wide;
};
__attribute__((always_inline)) inline bool glyphPart(const TextContext& t, const host::PlacedGlyph& p, int x, int y,
                                                     GlyphPart* part) {
  const host::GlyphImage& g = *p.image;
  const int bx = x + p.x, by = y + p.y;
  const int x0 = std::max(bx, t.x0), x1 = std::min(bx + g.width, t.x1);
  const int y0 = std::max(by, t.y0), y1 = std::min(by + g.height, t.y1);
  if (x1 <= x0 || y1 <= y0) return false;
  // Whole rows (not cut by the clip on the right) may be taken as far as
  // their coverage rows are laid and the surface's row goes.
  part->wide = x1 == bx + g.width ? std::min(g.pitch - (x0 - bx), t.pitch - x0) : x1 - x0;
  part->d = t.pixels + static_cast<size_t>(y0) * t.pitch + x0;
  part->a = g.coverage + static_cast<size_t>(y0 - by) * g.pitch + (x0 - bx);
  part->n = x1 - x0;
  part->rows = y1 - y0;
  return true;
}

// The glyphs through the glyph rows of each level, in one loop whose
// colour constants are made once a text (a call of the rows a glyph, each
// making them again, cost a line drawn once 5 to 10 %: bench/README.md).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
void glyphsSse2(const TextContext& t, const host::PlacedGlyph* p, size_t n, int x, int y) {
  const GlyphColour8 c(t.colour);
  GlyphPart g;
  for (const host::PlacedGlyph* end = p + n; p < end; ++p)
    if (glyphPart(t, *p, x, y, &g)) glyphRowsSse2In(g.d, t.pitch, g.a, p->image->pitch, g.n, g.rows, t.colour, c);
}
QEV_AVX2 void glyphsAvx2(const TextContext& t, const host::PlacedGlyph* p, size_t n, int x, int y) {
  const GlyphColour16 c(t.colour);
  GlyphPart g;
  for (const host::PlacedGlyph* end = p + n; p < end; ++p)
    if (glyphPart(t, *p, x, y, &g))
      glyphRowsAvx2In(g.d, t.pitch, g.a, p->image->pitch, g.n, g.rows, g.wide, t.colour, c);
}
QEV_AVX512 void glyphs512(const TextContext& t, const host::PlacedGlyph* p, size_t n, int x, int y) {
  const GlyphColour16 c16(t.colour);
  const GlyphColour32 c32(t.colour);
  GlyphPart g;
  for (const host::PlacedGlyph* end = p + n; p < end; ++p)
    if (glyphPart(t, *p, x, y, &g)) glyphRows512In(g.d, t.pitch, g.a, p->image->pitch, g.n, g.rows, t.colour, c16, c32);
}
#else
// The part of a box of coverage (pitch values a row, its corner at
// (bx, by)) inside the clip, in one call of the row blend.
void blendCoverage(const TextContext& t, const uint8_t* a, int pitch, int bx, int by, int bw, int bh) {
  const int x0 = std::max(bx, t.x0), x1 = std::min(bx + bw, t.x1);
  const int y0 = std::max(by, t.y0), y1 = std::min(by + bh, t.y1);
  if (x1 <= x0 || y1 <= y0) return;
  const int w = x1 - x0, h = y1 - y0;
  t.blend(BlendRows{t.pixels + static_cast<size_t>(y0) * t.pitch + x0, t.pitch, nullptr,
                    a + static_cast<size_t>(y0 - by) * pitch + (x0 - bx), pitch, w, h, 0, 0, w, h, 256, 0, false, 0,
                    t.colour, false});
}
// Without glyph rows: each glyph's box as blendCoverage.
void glyphsByCoverage(const TextContext& t, const host::PlacedGlyph* p, size_t n, int x, int y) {
  for (const host::PlacedGlyph* end = p + n; p < end; ++p)
    blendCoverage(t, p->image->coverage, p->image->pitch, x + p->x, y + p->y, p->image->width, p->image->height);
}
#endif

// The glyph loop of the vector level.
GlyphsFn glyphsForm() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const int level = TRgb565::formOf(TRgb565::PATH_TEXT);
  if (level >= TRgb565::VECTOR_AVX512) return glyphs512;
  return level >= TRgb565::VECTOR_AVX2 ? glyphsAvx2 : glyphsSse2;
#else
  return glyphsByCoverage;
#endif
}

}  // namespace

CZimGraphicsImpl::CZimGraphicsImpl(int index, int width, int height) {
  m_screen = index == 0;
  // A size beyond the bounds gets no surface: drawing and presenting then
  // do nothing.
  if (!isAllowedSize(width, height)) return;
  m_width = width;
  m_height = height;
  m_buffer.assign(static_cast<size_t>(m_width) * m_height, 0xFFFF);
}

CZimGraphicsImpl::CZimGraphicsImpl(TImage* image) : m_presentDisabled(true), m_image(image) {
  if (m_image) {
    m_image->addRef();
    m_width = m_image->getWidth();
    m_height = m_image->getHeight();
  }
}

CZimGraphicsImpl::~CZimGraphicsImpl() {
  if (m_font) m_font->release();
  if (m_image) m_image->release();
}

bool CZimGraphicsImpl::taskBarMarkedVisible() { return g_taskBarVisible; }

uint16_t* CZimGraphicsImpl::pixels() {
  if (m_image) return m_image->getPixels();
  return m_buffer.empty() ? nullptr : m_buffer.data();
}

uint16_t* CZimGraphicsImpl::lockBuffer() { return pixels(); }

void CZimGraphicsImpl::getScreenRect(TRectangle& out, int) { out = TRectangle(0, 0, m_width, m_height); }

void CZimGraphicsImpl::reset() {
  m_dimAlpha = kResetDimAlpha;
  m_alpha = 255;
  m_color = TColor(0);
  m_dimColor = TColor(0);
  m_originX = m_originY = 0;
  m_clipX = m_clipY = m_clipW = m_clipH = -1;
}

void CZimGraphicsImpl::setColor(TColor color) { m_color = color; }
void CZimGraphicsImpl::getColor(TColor& out) { out = m_color; }

void CZimGraphicsImpl::translate(const CZimPoint& by) {
  m_originX += by.getX();
  m_originY += by.getY();
  m_clipX -= by.getX();
  m_clipY -= by.getY();
}

void CZimGraphicsImpl::getOrigin(CZimPoint& out) { out = CZimPoint(m_originX, m_originY); }

void CZimGraphicsImpl::setClip(const TRectangle& clip) {
  m_clipX = clip.getX();
  m_clipY = clip.getY();
  m_clipW = clip.getWidth();
  m_clipH = clip.getHeight();
}

void CZimGraphicsImpl::getClip(TRectangle& out) { out = TRectangle(m_clipX, m_clipY, m_clipW, m_clipH); }

void CZimGraphicsImpl::setFont(TFont* font) {
  if (font) font->addRef();
  if (m_font) m_font->release();
  m_font = font;
}

CZimGraphicsImpl::Box CZimGraphicsImpl::clipped(long long x, long long y, long long w, long long h) const {
  const Box c = surfaceClip();
  return Box{clampInt(std::max<long long>(c.x0, x)), clampInt(std::max<long long>(c.y0, y)),
             clampInt(std::min<long long>(c.x1, x + w)), clampInt(std::min<long long>(c.y1, y + h))};
}

CZimGraphicsImpl::Box CZimGraphicsImpl::surfaceClip() const {
  if (m_clipW <= 0 || m_clipH <= 0) return Box{0, 0, 0, 0};
  long long x0 = static_cast<long long>(m_clipX) + m_originX, y0 = static_cast<long long>(m_clipY) + m_originY;
  Box b{clampInt(std::max(0LL, x0)), clampInt(std::max(0LL, y0)),
        clampInt(std::min<long long>(m_width, x0 + m_clipW)), clampInt(std::min<long long>(m_height, y0 + m_clipH))};
  return b;
}

void CZimGraphicsImpl::fillRect(const TRectangle& rect) {
  uint16_t* px = pixels();
  if (!px || rect.getWidth() <= 0 || rect.getHeight() <= 0) return;
  long long rx = static_cast<long long>(rect.getX()) + m_originX, ry = static_cast<long long>(rect.getY()) + m_originY;
  const auto [x0, y0, x1, y1] = clipped(rx, ry, rect.getWidth(), rect.getHeight());
  if (x1 <= x0 || y1 <= y0) return;
  const int k = TRgb565::level33(m_alpha);
  if (k == 0) return;
  // Levels from 31 fill solid.
  fillBox(Box{x0, y0, x1, y1}, TRgb565::fromColor(m_color.getValue()), k >= 31 ? 32 : k);
}

void CZimGraphicsImpl::fillBox(const Box& box, uint16_t colour, int k) {
  uint16_t* px = pixels();
  const auto [x0, y0, x1, y1] = box;
  if (!px || x1 <= x0 || y1 <= y0 || k <= 0) return;
  const size_t n = static_cast<size_t>(x1 - x0);
  if (k >= 32) {
    if (x0 == 0 && x1 == m_width && (colour == 0 || colour == 0xFFFF)) {
      std::memset(px + static_cast<size_t>(y0) * m_width, colour ? 0xFF : 0,
                  static_cast<size_t>(y1 - y0) * m_width * 2);
      return;
    }
    if (x0 == 0 && x1 == m_width) {
      // Whole rows are one contiguous block.
      fillPixels(px + static_cast<size_t>(y0) * m_width, n * (y1 - y0), colour);
      return;
    }
    for (int y = y0; y < y1; ++y) fillPixels(px + static_cast<size_t>(y) * m_width + x0, n, colour);
    return;
  }
  const int w = static_cast<int>(n), h = y1 - y0;
  blendRows(BlendRows{px + static_cast<size_t>(y0) * m_width + x0, m_width, nullptr, nullptr, 0, w, h, 0, 0, w, h, 255,
                      k, false, 0, colour, false});
}

void CZimGraphicsImpl::drawImageRect(const CZimPoint& at, TImage* image, const TRectangle& source, int flags,
                                     bool scaled) {
  (void)flags;
  if (!image) return;
  if (image->getRawBlock()) {
    drawBitmap(at.getX(), at.getY(), image, source);
    return;
  }
  if (TRgb565::level33(m_alpha) == 0) return;
  if (scaled) {
    drawScaled(at.getX(), at.getY(), image, source);
    return;
  }
  if (source.getWidth() <= 0 || source.getHeight() <= 0) return;
  uint16_t* dst = pixels();
  const uint16_t* src = image->getPixels();
  if (!dst || !src) return;
  const uint8_t* alpha = image->getAlphaPlane();
  const int iw = image->getWidth(), ih = image->getHeight();

  // The source part within the image, and where its first pixel lands.
  long long sx0 = std::max(0, source.getX()), sy0 = std::max(0, source.getY());
  long long sx1 = std::min<long long>(iw, static_cast<long long>(source.getX()) + source.getWidth());
  long long sy1 = std::min<long long>(ih, static_cast<long long>(source.getY()) + source.getHeight());
  if (sx1 <= sx0 || sy1 <= sy0) return;
  long long dx = static_cast<long long>(at.getX()) + m_originX + (sx0 - source.getX());
  long long dy = static_cast<long long>(at.getY()) + m_originY + (sy0 - source.getY());
  const auto [x0, y0, x1, y1] = clipped(dx, dy, sx1 - sx0, sy1 - sy0);
  if (x1 <= x0 || y1 <= y0) return;

  const int key = m_drawMode != -1 ? m_drawMode : image->getKey();
  const bool keyed = key != -1;
  const uint16_t keyColour = TRgb565::fromColor(static_cast<uint32_t>(key));
  const int k = TRgb565::level33(m_alpha);
  const int n = x1 - x0, rows = y1 - y0;
  const int sx = static_cast<int>(x0 - dx + sx0), sy = static_cast<int>(y0 - dy + sy0);
  uint16_t* d = dst + static_cast<size_t>(y0) * m_width + x0;
  if (!alpha && !keyed && k == 32) {
    const uint16_t* s = src + static_cast<size_t>(sy) * iw + sx;
    if (n == m_width && n == iw) {
      // Whole rows of a picture as wide as the surface: one block.
      std::memcpy(d, s, static_cast<size_t>(n) * rows * 2);
      return;
    }
    for (int y = 0; y < rows; ++y)
      std::memcpy(d + static_cast<size_t>(y) * m_width, s + static_cast<size_t>(y) * iw, static_cast<size_t>(n) * 2);
    return;
  }
  // Only a plane value of 255 under a graphics alpha of 255 reaches level 32:
  // such rows are the source itself.
  const bool planeCopies = alpha && !keyed && m_alpha == 255;
  blendRows(BlendRows{d, m_width, src, alpha, iw, sx + n, sy + rows, sx, sy, n, rows, m_alpha, k, keyed, keyColour, 0,
                      planeCopies});
}

void CZimGraphicsImpl::drawImageTiled(const TRectangle& target, TImage* image, const TRectangle& source) {
  const int sw = source.getWidth(), sh = source.getHeight();
  if (!image || sw < 1 || sh < 1 || target.getWidth() < 1 || target.getHeight() < 1) return;
  const int iw = image->getWidth(), ih = image->getHeight();
  if (image->getRawBlock() || source.getX() < 0 || source.getY() < 0 || source.getX() > iw - sw ||
      source.getY() > ih - sh) {
    // A source reaching outside the image is cut tile by tile.
    CZimGraphics::drawImageTiled(target, image, source);
    return;
  }
  const int k = TRgb565::level33(m_alpha);
  if (k == 0) return;
  uint16_t* dst = pixels();
  const uint16_t* src = image->getPixels();
  if (!dst || !src) return;
  const uint8_t* alpha = image->getAlphaPlane();
  const long long tx = static_cast<long long>(target.getX()) + m_originX;
  const long long ty = static_cast<long long>(target.getY()) + m_originY;
  const auto [x0, y0, x1, y1] = clipped(tx, ty, target.getWidth(), target.getHeight());
  if (x1 <= x0 || y1 <= y0) return;

  const int key = m_drawMode != -1 ? m_drawMode : image->getKey();
  const bool keyed = key != -1;
  const uint16_t keyColour = TRgb565::fromColor(static_cast<uint32_t>(key));
  // A small tile of one colour at one plane value over a larger box (a flat
  // background) is that colour filled at one level: no pixel read.
  const size_t corner = static_cast<size_t>(source.getY()) * iw + source.getX();
  if (!keyed && static_cast<long long>(sw) * sh <= kUniformTileMost &&
      static_cast<long long>(x1 - x0) * (y1 - y0) >= 4LL * sw * sh) {
    const uint16_t* first = src + corner;
    const uint8_t* plane = alpha ? alpha + corner : nullptr;
    bool uniform = true;
    for (int y = 0; y < sh && uniform; ++y)
      for (int x = 0; x < sw && uniform; ++x) {
        const size_t at = static_cast<size_t>(y) * iw + x;
        uniform = first[at] == first[0] && (!plane || plane[at] == plane[0]);
      }
    if (uniform) {
      fillBox(Box{x0, y0, x1, y1}, first[0], plane ? TRgb565::level33((plane[0] * m_alpha) >> 8) : k);
      return;
    }
  }
  // Rows that copy (an opaque plane, or none, at full alpha and without key)
  // are the tile itself.
  const bool copies = !keyed && (alpha ? m_alpha == 255 : k == 32);
  // The tile column and row where the first pixel drawn falls.
  const int firstX = static_cast<int>((x0 - tx) % sw), firstY = static_cast<int>((y0 - ty) % sh);
  blendRows(BlendRows{dst + static_cast<size_t>(y0) * m_width + x0, m_width, src + corner, alpha ? alpha + corner : nullptr,
                      iw, sw, sh, firstX, firstY, x1 - x0, y1 - y0, m_alpha, k, keyed, keyColour, 0, copies});
}

void CZimGraphicsImpl::drawScaled(int x, int y, TImage* image, const TRectangle& target) {
  const int iw = image->getWidth(), ih = image->getHeight();
  const int tw = target.getWidth() < 0 ? iw : target.getWidth();
  const int th = target.getHeight() < 0 ? ih : target.getHeight();
  if (tw <= 0 || th <= 0 || iw <= 0 || ih <= 0) return;
  const int offX = std::max(0, target.getX()), offY = std::max(0, target.getY());
  if (tw == iw && th == ih) {
    drawImageRect(CZimPoint(x, y), image, TRectangle(offX, offY, iw - offX, ih - offY), 0, false);
    return;
  }
  uint16_t* dst = pixels();
  const uint16_t* src = image->getPixels();
  if (!dst || !src || offX >= tw || offY >= th) return;
  const uint8_t* alpha = image->getAlphaPlane();
  const uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(iw) << 16) / tw);
  const uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(ih) << 16) / th);
  const long long dx = static_cast<long long>(x) + m_originX, dy = static_cast<long long>(y) + m_originY;
  const auto [x0, y0, x1, y1] = clipped(dx, dy, tw - offX, th - offY);
  if (x1 <= x0 || y1 <= y0) return;
  const int key = m_drawMode != -1 ? m_drawMode : image->getKey();
  const uint16_t keyColour = TRgb565::fromColor(static_cast<uint32_t>(key));
  const int g = TRgb565::level9(m_alpha);
  auto sample = [](uint32_t step, long long i, int limit) {
    return static_cast<int>(std::min<uint64_t>(((step >> 1) + static_cast<uint64_t>(i) * step) >> 16,
                                               static_cast<uint64_t>(limit - 1)));
  };
  for (int yy = y0; yy < y1; ++yy) {
    const size_t srow = static_cast<size_t>(sample(stepY, yy - dy + offY, ih)) * iw;
    uint16_t* d = dst + static_cast<size_t>(yy) * m_width;
    for (int xx = x0; xx < x1; ++xx) {
      const size_t si = srow + sample(stepX, xx - dx + offX, iw);
      if (key != -1 && src[si] == keyColour) continue;
      int level = alpha ? TRgb565::level9(alpha[si]) - (8 - g) : g;
      if (level < 1) continue;
      d[xx] = TRgb565::mix8(src[si], d[xx], level);
    }
  }
}

void CZimGraphicsImpl::drawBitmap(int x, int y, TImage* image, const TRectangle& source) {
  const TRawBlock* raw = image ? image->getRawBlock() : nullptr;
  uint16_t* dst = pixels();
  if (!raw || !dst || source.getWidth() <= 0 || source.getHeight() <= 0) return;
  long long sx0 = std::max(0, source.getX()), sy0 = std::max(0, source.getY());
  long long sx1 = std::min<long long>(raw->width, static_cast<long long>(source.getX()) + source.getWidth());
  long long sy1 = std::min<long long>(raw->height, static_cast<long long>(source.getY()) + source.getHeight());
  if (sx1 <= sx0 || sy1 <= sy0) return;
  long long dx = static_cast<long long>(x) + m_originX + (sx0 - source.getX());
  long long dy = static_cast<long long>(y) + m_originY + (sy0 - source.getY());
  const auto [x0, y0, x1, y1] = clipped(dx, dy, sx1 - sx0, sy1 - sy0);
  if (x1 <= x0 || y1 <= y0) return;
  for (int yy = y0; yy < y1; ++yy) {
    uint16_t* d = dst + static_cast<size_t>(yy) * m_width;
    const size_t srow = static_cast<size_t>(yy - dy + sy0) * raw->width;
    for (int xx = x0; xx < x1; ++xx) {
      const size_t i = srow + static_cast<size_t>(xx - dx + sx0);
      switch (raw->format) {
        case '0':
          d[xx] = raw->pixel(i);
          break;
        case '1':
          if (!((raw->plane[i / 8] >> (i % 8)) & 1)) d[xx] = raw->pixel(i);
          break;
        case '2': {
          int level = raw->plane[i];
          if (level >= 1 && level <= 8) d[xx] = TRgb565::mix8(raw->pixel(i), d[xx], level);
          break;
        }
        default:
          return;
      }
    }
  }
}

void CZimGraphicsImpl::drawBackgroundRect(TBackground* background, const TRectangle& rect) {
  if (!background || rect.getWidth() < 1 || rect.getHeight() < 1) return;
  TImage* image = background->getImage();
  if (image && !image->getRawBlock()) {
    CZimGraphics::drawBackgroundRect(background, rect);
    return;
  }
  // A RAW image is not drawn by backgrounds: only the colour of type 3.
  if (image && background->getType() != 3) return;
  TColor colour, saved = m_color;
  background->getColor(colour);
  uint8_t savedAlpha = m_alpha;
  m_color = colour;
  m_alpha = static_cast<uint8_t>(background->getAlpha());
  fillRect(rect);
  m_color = saved;
  m_alpha = savedAlpha;
}

void CZimGraphicsImpl::drawString(const CZimPoint& at, const char* text, int count) {
  drawText(at, text, count, nullptr);
}

void CZimGraphicsImpl::drawComposedLine(const CZimPoint& at, const char* text, int count, TComposedLine& line) {
  drawText(at, text, count, &line);
}

void CZimGraphicsImpl::drawText(const CZimPoint& at, const char* text, int count, TComposedLine* kept) {
  if (count < 1 || !text || !m_font) return;
  uint16_t* px = pixels();
  const int font = m_font->getNativeFont();
  if (!px || font < 0) return;
  const MaskForm form = maskForm();
  if (kept && !(kept->holds(font, text, count) && kept->mask.lanes() == form.lanes)) {
    kept->compose(font, text, count, form.lanes);
    // A line that could not hold the font draws as drawString does.
    if (!kept->holds(font, text, count)) kept = nullptr;
  }
  const Box c = surfaceClip();
  if (c.empty()) return;
  const uint16_t colour = TRgb565::fromColor(m_color.getValue());
  const TextContext ctx{px, m_width, c.x0, c.y0, c.x1, c.y1, colour, blendRowsForm(), glyphsForm(), form};
  const int x = at.getX() + m_originX;
  const int baseline = at.getY() + m_originY + m_font->getAscent();
  int advance;
  if (kept) {
    blendMask(ctx, kept->mask, x, baseline);
    advance = kept->advance;
  } else {
    // The glyphs stay in the font's cache while the font is held.
    bool again = false;
    TextSlot& placed = placedText(font, text, static_cast<size_t>(count), &again);
    advance = placed.advance;
    if (again && placed.maskTried != form.lanes) keepMask(placed, form.lanes);
    if (placed.mask.lanes() == form.lanes) {
      blendMask(ctx, placed.mask, x, baseline);
    } else {
      // Glyph by glyph from the cache, each over what the one before drew.
      ctx.glyphs(ctx, placed.placed.data(), placed.placed.size(), x, baseline);
    }
  }
  if ((m_font->getFontStyle() & 4) && advance > 0) {
    const int uy = baseline + 1;
    if (uy >= c.y0 && uy < c.y1) {
      for (int xx = std::max(x, c.x0); xx < std::min(x + advance, c.x1); ++xx) px[static_cast<size_t>(uy) * m_width + xx] = colour;
    }
  }
}

void CZimGraphicsImpl::drawLine(const CZimPoint& from, const CZimPoint& to) {
  uint16_t* px = pixels();
  if (!px) return;
  const Box c = surfaceClip();
  if (c.empty()) return;
  const uint16_t colour = TRgb565::fromColor(m_color.getValue());
  const long long x0 = static_cast<long long>(from.getX()) + m_originX, y0 = static_cast<long long>(from.getY()) + m_originY;
  const long long x1 = static_cast<long long>(to.getX()) + m_originX, y1 = static_cast<long long>(to.getY()) + m_originY;
  // Bresenham's line, the end point left out as a pen stroke to a point
  // does. Along the major axis the line takes L one-pixel steps; at step j
  // the minor axis has moved floor((2 M j + L) / (2 L)) pixels, M being the
  // line's extent on that axis. Only the steps whose major coordinate lies
  // inside the clip are walked, so far-away end points cost nothing.
  const long long adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
  const bool xMajor = adx >= ady;
  const long long L = xMajor ? adx : ady, M = xMajor ? ady : adx;
  if (L == 0) return;
  const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int majorStep = (xMajor ? x0 < x1 : y0 < y1) ? 1 : -1;
  const int minorStep = (xMajor ? y0 < y1 : x0 < x1) ? 1 : -1;
  const long long lo = xMajor ? c.x0 : c.y0, hi = xMajor ? c.x1 : c.y1;
  const long long minorLo = xMajor ? c.y0 : c.x0, minorHi = xMajor ? c.y1 : c.x1;
  long long first = majorStep > 0 ? lo - major0 : major0 - hi + 1;
  long long last = majorStep > 0 ? hi - major0 : major0 - lo + 1;  // exclusive
  first = std::max(first, 0LL);
  last = std::min(last, L);
  if (first >= last) return;
  if (M == 0) {
    // Straight across or down: one run of pixels.
    if (minor0 < minorLo || minor0 >= minorHi) return;
    const long long lo = majorStep > 0 ? major0 + first : major0 - (last - 1);
    const size_t count = static_cast<size_t>(last - first);
    if (xMajor) {
      fillPixels(px + static_cast<size_t>(minor0) * m_width + static_cast<size_t>(lo), count, colour);
    } else {
      uint16_t* p = px + static_cast<size_t>(lo) * m_width + static_cast<size_t>(minor0);
      for (size_t i = 0; i < count; ++i, p += m_width) *p = colour;
    }
    return;
  }
  // The minor offset at the first step and the remainder that carries it.
  const __int128 start = static_cast<__int128>(2 * M) * first + L;
  long long moved = static_cast<long long>(start / (2 * L));
  long long rest = static_cast<long long>(start % (2 * L));
  for (long long j = first; j < last; ++j) {
    const long long major = major0 + majorStep * j, minor = minor0 + minorStep * moved;
    if (minor >= minorLo && minor < minorHi) {
      const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
      px[static_cast<size_t>(y) * m_width + static_cast<size_t>(x)] = colour;
    }
    rest += 2 * M;
    if (rest >= 2 * L) {
      rest -= 2 * L;
      ++moved;
    }
  }
}

void CZimGraphicsImpl::drawRect(const TRectangle& rect) {
  const int x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
  if (w <= 0 || h <= 0) return;
  // The outline covers exactly the rectangle's own border pixels.
  const int r = x + w - 1, b = y + h - 1;
  drawLine(CZimPoint(x, y), CZimPoint(r + 1, y));
  if (h > 1) drawLine(CZimPoint(x, b), CZimPoint(r + 1, b));
  if (h > 2) {
    drawLine(CZimPoint(x, y + 1), CZimPoint(x, b));
    if (w > 1) drawLine(CZimPoint(r, y + 1), CZimPoint(r, b));
  }
}

void CZimGraphicsImpl::drawArc(const TRectangle& square, int startDegrees, int endDegrees) {
  const int w = square.getWidth();
  if (w <= 0) return;
  // Counterclockwise from three o'clock around the square's centre.
  const double cx = square.getX() + w / 2.0, cy = square.getY() + w / 2.0, radius = w / 2.0;
  int sweep = endDegrees - startDegrees;
  if (sweep < 0) sweep += 360 * ((-sweep + 359) / 360);
  sweep = std::min(sweep, 360);
  const int steps = std::max(1, sweep / 5);
  auto pointAt = [&](double deg) {
    double rad = deg * 3.14159265358979323846 / 180.0;
    return CZimPoint(static_cast<int>(std::lround(cx + radius * std::cos(rad))),
                     static_cast<int>(std::lround(cy - radius * std::sin(rad))));
  };
  CZimPoint prev = pointAt(startDegrees);
  for (int i = 1; i <= steps; ++i) {
    CZimPoint next = pointAt(startDegrees + static_cast<double>(sweep) * i / steps);
    drawLine(prev, next);
    prev = next;
  }
}

void CZimGraphicsImpl::setTaskBarVisible(bool visible) {
  // The turned screen covers the whole display: its task bar stays hidden
  // until the screen is upright again.
  if (visible && isRotatedGraphics()) return;
  if (visible == g_taskBarVisible) return;
  if (host::Window bar = host::findWindow(host::kTaskBarClass, u"")) {
    host::showWindow(bar, visible ? host::SW_SHOW : host::SW_HIDE);
    if (visible) host::updateWindow(bar);
  }
  g_taskBarVisible = visible;
}

int CZimGraphicsImpl::getTaskBarHeight() {
  int height = 0;
  return host::measureTaskBar(false, height) ? std::max(0, height) : 0;
}

void CZimGraphicsImpl::present(const TRectangle& rect) {
  if (m_presentDisabled || !m_screen || m_buffer.empty()) return;
  long long x0 = std::max(0, rect.getX()), y0 = std::max(0, rect.getY());
  long long x1 = std::min<long long>(m_width, static_cast<long long>(rect.getX()) + rect.getWidth());
  long long y1 = std::min<long long>(m_height, static_cast<long long>(rect.getY()) + rect.getHeight());
  if (x1 <= x0 || y1 <= y0) return;
  if (g_taskBarVisible && !isRotatedGraphics()) {
    const int bar = getTaskBarHeight();
    y0 += bar;
    y1 = std::min<long long>(m_height, y1 + bar);
    if (y1 <= y0) return;
  }
  uint16_t* primary = host::primarySurface();
  const int pw = host::primaryWidth(), ph = host::primaryHeight(), pitch = host::primaryPitchPixels();
  if (!primary) return;
  host::Rect shown;
  if (!isRotatedGraphics()) {
    x1 = std::min<long long>(x1, pw);
    y1 = std::min<long long>(y1, ph);
    if (x1 <= x0 || y1 <= y0) return;
    if (x0 == 0 && x1 == m_width && pitch == m_width) {
      // Whole rows of both: one block.
      std::memcpy(primary + y0 * pitch, &m_buffer[static_cast<size_t>(y0) * m_width],
                  static_cast<size_t>(y1 - y0) * m_width * 2);
    } else {
      for (long long y = y0; y < y1; ++y) {
        std::memcpy(primary + y * pitch + x0, &m_buffer[static_cast<size_t>(y) * m_width + x0],
                    static_cast<size_t>(x1 - x0) * 2);
      }
    }
    shown = host::Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  } else {
    // Turned 90 degrees clockwise: back-buffer (x, y) shows at row x, column H - 1 - y.
    const int H = m_height;
    for (long long y = y0; y < y1; ++y) {
      const long long col = H - 1 - y;
      if (col < 0 || col >= pw) continue;
      for (long long x = x0; x < x1 && x < ph; ++x) primary[x * pitch + col] = m_buffer[static_cast<size_t>(y) * m_width + x];
    }
    shown = host::Rect{static_cast<int>(H - y1), static_cast<int>(x0), static_cast<int>(H - y0), static_cast<int>(x1)};
  }
  host::present(shown);
}

bool CZimGraphicsImpl::scrollPixels(const TRectangle& area, int dx, int dy) {
  // The surface's own buffer (an image's pixels are the image's).
  if (m_image || m_buffer.empty()) return false;
  uint16_t* p = m_buffer.data();
  const long long x0 = std::max(0, area.getX()), y0 = std::max(0, area.getY());
  const long long x1 = std::min<long long>(m_width, static_cast<long long>(area.getX()) + area.getWidth());
  const long long y1 = std::min<long long>(m_height, static_cast<long long>(area.getY()) + area.getHeight());
  if (x1 <= x0 || y1 <= y0) return true;
  // The part that stays inside, as (destination) columns and rows.
  const long long w = (x1 - x0) - std::abs(static_cast<long long>(dx));
  const long long h = (y1 - y0) - std::abs(static_cast<long long>(dy));
  if (w <= 0 || h <= 0) return true;
  const long long dstX = dx > 0 ? x0 + dx : x0, srcX = dx > 0 ? x0 : x0 - dx;
  const long long dstY = dy > 0 ? y0 + dy : y0, srcY = dy > 0 ? y0 : y0 - dy;
  const size_t pitch = static_cast<size_t>(m_width);
  const size_t bytes = static_cast<size_t>(w) * 2;
  if (x1 - x0 == m_width) {
    // Whole rows: one block, the rows taken as one line of pixels moved by
    // dy rows and dx pixels. A pixel whose source lies beside the area
    // takes a pixel of the next or the last row: it is one the move exposes.
    const long long shift = static_cast<long long>(dy) * m_width + dx;
    const long long first = std::max(y0 * m_width, y0 * m_width + shift);
    const long long end = std::min(y1 * m_width, y1 * m_width + shift);
    if (end > first) std::memmove(p + first, p + first - shift, static_cast<size_t>(end - first) * 2);
    return true;
  }
  // Rows moving down are taken from the bottom up, so that none is
  // overwritten before it has moved; within a row memmove keeps order.
  for (long long i = 0; i < h; ++i) {
    const long long r = dy > 0 ? h - 1 - i : i;
    std::memmove(p + (dstY + r) * pitch + dstX, p + (srcY + r) * pitch + srcX, bytes);
  }
  return true;
}

TImage* CZimGraphicsImpl::createSnapshot(TComponent* component, TColor background) {
  SnapshotSizeHook sizeOf = snapshotSizeHook();
  SnapshotPaintHook paint = snapshotPaintHook();
  int w = 0, h = 0;
  if (!component || !sizeOf || !paint || !sizeOf(component, &w, &h) || !isAllowedSize(w, h)) return nullptr;
  size_t total = TRawBlock::requiredSize('0', w, h);
  if (total == 0) return nullptr;
  auto* offscreen = new CZimGraphicsImpl(-1, w, h);
  offscreen->addRef();
  offscreen->reset();
  offscreen->setClip(TRectangle(0, 0, w, h));
  offscreen->setColor(background);
  offscreen->fillRect(TRectangle(0, 0, w, h));
  paint(component, offscreen);
  std::vector<uint8_t> block(total);
  TRawBlock::writeHeader(block.data(), '0', w, h, static_cast<uint32_t>(total));
  for (size_t i = 0; i < offscreen->m_buffer.size(); ++i) {
    block[TRawBlock::kHeaderSize + 2 * i] = static_cast<uint8_t>(offscreen->m_buffer[i]);
    block[TRawBlock::kHeaderSize + 2 * i + 1] = static_cast<uint8_t>(offscreen->m_buffer[i] >> 8);
  }
  offscreen->release();
  return TImage::createImage(block.data(), static_cast<int>(block.size()));
}
