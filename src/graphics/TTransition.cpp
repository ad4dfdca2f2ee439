#include "graphics/TTransition.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

#include "graphics/TRgb565.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// GCC's AVX-512 intrinsics start some results from an undefined vector,
// which its flow analysis reports as used uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define QEV_TRANSITION_X86 1
#define QEV_AVX2 __attribute__((target("avx2")))
#define QEV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2")))
#endif

namespace {

using Pixel = uint16_t;
using EffectFn = void (*)(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S);

inline void copyRow(Pixel* dst, const Pixel* src, int count) {
  if (count > 0) std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(Pixel));
}
inline void copyRows(Pixel* d, int dstRow, const Pixel* src, int srcRow, int rows, int w) {
  if (rows > 0)
    std::memcpy(d + static_cast<size_t>(dstRow) * w, src + static_cast<size_t>(srcRow) * w,
                static_cast<size_t>(rows) * w * sizeof(Pixel));
}
inline void blackRow(Pixel* dst, int count) {
  if (count > 0) std::memset(dst, 0, static_cast<size_t>(count) * sizeof(Pixel));
}
inline Pixel* rowOf(Pixel* p, int y, int w) { return p + static_cast<size_t>(y) * w; }
inline const Pixel* rowOf(const Pixel* p, int y, int w) { return p + static_cast<size_t>(y) * w; }
inline void fillBlack(Pixel* d, int w, int h) { std::memset(d, 0, static_cast<size_t>(w) * h * sizeof(Pixel)); }
// The pixels readable from row y of a frame to its end.
inline ptrdiff_t restOfFrame(int y, int w, int h) { return static_cast<ptrdiff_t>(h - y) * w; }

// The source row (or column) shown by band line j of a band of the given size.
inline int sample(int j, int full, int band) { return band > 0 ? std::min(full - 1, j * full / band) : 0; }
// Linear run from a at line 0 to b at line count - 1.
inline int lerp(int a, int b, int j, int count) { return count > 1 ? a + (b - a) * j / (count - 1) : b; }

inline int rowsAt(int h, int s, int S) { return h * s / S; }

// Index maps and column states are 16-bit when both sides of the frame are
// below 2^15 (the vector loops work in 16-bit lanes), 32-bit otherwise.
inline bool narrowIndices(int w, int h) { return w < 32768 && h < 32768; }

template <class T>
constexpr bool kVectorIndex = std::is_same_v<T, uint16_t>;

// The form of the scaled pieces (rows, picks, gathers, turns) and whether
// it is the AVX-512 one, or the AVX2 one or wider.
inline int scaleForm() { return TRgb565::formOf(TRgb565::PATH_SCALE); }
inline bool useAvx512() {
#ifdef QEV_TRANSITION_X86
  return scaleForm() >= TRgb565::VECTOR_AVX512;
#else
  return false;
#endif
}
inline bool useAvx2() { return scaleForm() >= TRgb565::VECTOR_AVX2; }

// ---- The plain loops (any processor, any frame size) ----

// map[i] = sample(i, full, band) for every i below band, stepped exactly:
// i * full / band = i * a + i * b / band with a and b the quotient and rest.
//
// With 16-bit indices (band and full below 2^15) each entry on its own, as
// i * full times 1 / band in doubles, nudged up by 2^-20 and cut: exact, as
// the product is off by less than 2^-36 while a quotient that is no whole
// number lies at least 1 / band (2^-15) below the next one. The entries then
// do not depend on each other, and the optimiser makes vector code of it.
template <class T>
void sampleMapPlain(T* map, int band, int full) {
  if constexpr (sizeof(T) == 2) {
    const double step = 1.0 / std::max(1, band);
    const int last = full - 1;
    for (int i = 0; i < band; ++i) {
      const int q = static_cast<int>(static_cast<double>(i * full) * step + 0x1p-20);
      map[i] = static_cast<T>(q < last ? q : last);
    }
    return;
  }
  const int a = full / std::max(1, band), b = full % std::max(1, band);
  int q = 0, rest = 0;
  for (int i = 0; i < band; ++i) {
    map[i] = static_cast<T>(std::min(full - 1, q));
    q += a;
    rest += b;
    if (rest >= band) {
      rest -= band;
      ++q;
    }
  }
}

// The first lanes of a stepped map (sample(i, full, band) for i below
// lanes): each quotient with the rest it is stepped by, for the vector
// forms that then step all lanes at once.
template <class T>
void firstSteps(T* q0, T* r0, int lanes, int band, int full) {
  const int a = full / band, b = full % band;
  for (int i = 0, q = 0, rest = 0; i < lanes; ++i) {
    q0[i] = static_cast<T>(q);
    r0[i] = static_cast<T>(rest);
    q += a;
    rest += b;
    if (rest >= band) {
      rest -= band;
      ++q;
    }
  }
}

// out[i] = in[map[i]] for every i below count.
template <class T>
void gatherRowPlain(Pixel* out, const Pixel* in, const T* map, int count) {
  for (int i = 0; i < count; ++i) out[i] = in[map[i]];
}

// The screen columns of the column effects, one entry each: the first screen
// row of its face and its height (0: the column stays black), its source
// column, and the source row for the next screen row of the face with the
// remainder it is stepped by (row = j * h / height on face row j).
template <class T>
struct ColumnState {
  explicit ColumnState(int w)
      : top(static_cast<size_t>(w)), height(static_cast<size_t>(w)), column(static_cast<size_t>(w)),
        row(static_cast<size_t>(w)), rest(static_cast<size_t>(w)) {}
  void setFace(int x, int sourceColumn, int faceHeight, int h) {
    faceHeight = std::clamp(faceHeight, 0, h);
    const size_t i = static_cast<size_t>(x);
    column[i] = static_cast<T>(sourceColumn);
    height[i] = static_cast<T>(faceHeight);
    top[i] = static_cast<T>((h - faceHeight) / 2);
  }
  std::vector<T> top, height, column, row, rest;
};

// Screen row y of the columns [x0, x0 + count) into out, all showing one
// frame whose rows lie pitch pixels apart.
template <class T>
void columnRowPlain(Pixel* out, const Pixel* src, int pitch, int h, int y, ColumnState<T>& st, int x0, int count) {
  for (int x = x0; x < x0 + count; ++x) {
    const size_t i = static_cast<size_t>(x);
    const int height = static_cast<int>(st.height[i]);
    const bool shown = static_cast<unsigned>(y - static_cast<int>(st.top[i])) < static_cast<unsigned>(height);
    int row = static_cast<int>(st.row[i]);
    // Read even where nothing is shown (a row within the frame), so that
    // the choice needs no branch.
    const Pixel pixel = src[static_cast<size_t>(std::min(row, h - 1)) * pitch + st.column[i]];
    out[x] = shown ? pixel : 0;
    // A row for every height in rest: twice without a branch (enough for a
    // face at least half the screen high), then as often as it takes.
    int rest = static_cast<int>(st.rest[i]) + (shown ? h : 0);
    for (int twice = 0; twice < 2; ++twice) {
      const int carry = shown && rest >= height;
      rest -= carry * height;
      row += carry;
    }
    while (shown && rest >= height) {
      rest -= height;
      ++row;
    }
    st.row[i] = static_cast<T>(row);
    st.rest[i] = static_cast<T>(rest);
  }
}

// The cross-fade: each channel in 16-bit lanes (the products stay below
// 2^11), which the optimiser turns into vector code; the result equals the
// spread-channel blend of the animations. One body for the baseline and the
// AVX2 build; the AVX-512 form below is written out.
__attribute__((always_inline)) inline void fadeSpan(Pixel* __restrict out, const Pixel* __restrict to,
                                                    const Pixel* __restrict from, size_t count, uint16_t a,
                                                    uint16_t b) {
  for (size_t i = 0; i < count; ++i) {
    const uint16_t x = to[i], y = from[i];
    // Every intermediate kept in 16 bits, so that the products are 16-bit lanes.
    const uint16_t r = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>((x >> 11) * a) +
                                                                   static_cast<uint16_t>((y >> 11) * b)) >> 5);
    const uint16_t g = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>(((x >> 5) & 63) * a) +
                                                                   static_cast<uint16_t>(((y >> 5) & 63) * b)) >> 5);
    const uint16_t bl = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>((x & 31) * a) +
                                                                    static_cast<uint16_t>((y & 31) * b)) >> 5);
    out[i] = static_cast<Pixel>((r << 11) | (g << 5) | bl);
  }
}
void fadePlain(Pixel* out, const Pixel* to, const Pixel* from, size_t count, uint16_t a, uint16_t b) {
  fadeSpan(out, to, from, count, a, b);
}

// ---- The same loops on AVX2 and AVX-512, chosen at run time ----
#ifdef QEV_TRANSITION_X86

// gatherRowPlain eight pixels at a time, for a map that never falls: where
// the eight take their pixels from the sixteen source pixels from the first
// one on, two byte shuffles of those sixteen; elsewhere pixel by pixel.
QEV_AVX2 void gatherRowAvx2(Pixel* out, const Pixel* in, ptrdiff_t avail, const uint16_t* map, int count) {
  const __m128i seven = _mm_set1_epi16(7), one = _mm_set1_epi16(1), high = _mm_set1_epi16(static_cast<short>(0x8080));
  const __m128i sixteen = _mm_set1_epi8(16);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const int first = map[i];
    if (map[i + 7] - first >= 16 || first + 16 > avail) {
      for (int k = i; k < i + 8; ++k) out[k] = in[map[k]];
      continue;
    }
    const __m128i rel = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(map + i)),
                                      _mm_set1_epi16(static_cast<short>(first)));
    // The two bytes of each pixel: 2 rel and 2 rel + 1 of the sixteen.
    const __m128i twice = _mm_add_epi16(rel, rel);
    const __m128i bytes = _mm_or_si128(twice, _mm_slli_epi16(_mm_add_epi16(twice, one), 8));
    // From the first eight (the others' lanes cleared by their high bit),
    // and from the second eight (bytes below 16 turn negative: cleared).
    const __m128i fromLow = _mm_or_si128(bytes, _mm_and_si128(_mm_cmpgt_epi16(rel, seven), high));
    const __m128i fromHigh = _mm_sub_epi8(bytes, sixteen);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + first));
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + first + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_shuffle_epi8(low, fromLow), _mm_shuffle_epi8(upper, fromHigh)));
  }
  for (; i < count; ++i) out[i] = in[map[i]];
}

// sampleMapPlain eight entries at a time: the quotients and rests of the
// first eight, then each step adds eight times full / band with one carry;
// the last few entries as i * full / band.
QEV_AVX2 void sampleMapAvx2(uint16_t* map, int band, int full) {
  if (band < 8) {
    sampleMapPlain(map, band, full);
    return;
  }
  alignas(32) int32_t q0[8], r0[8];
  firstSteps(q0, r0, 8, band, full);
  const int a = full / band, b = full % band;
  __m256i q = _mm256_load_si256(reinterpret_cast<const __m256i*>(q0));
  __m256i rest = _mm256_load_si256(reinterpret_cast<const __m256i*>(r0));
  const __m256i qStep = _mm256_set1_epi32(8 * a + 8 * b / band), rStep = _mm256_set1_epi32(8 * b % band);
  const __m256i bandLess1 = _mm256_set1_epi32(band - 1), bandV = _mm256_set1_epi32(band);
  const __m256i last = _mm256_set1_epi32(full - 1);
  int i = 0;
  for (; i + 8 <= band; i += 8) {
    const __m256i v = _mm256_min_epi32(q, last);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(map + i),
                     _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    q = _mm256_add_epi32(q, qStep);
    rest = _mm256_add_epi32(rest, rStep);
    const __m256i carry = _mm256_cmpgt_epi32(rest, bandLess1);
    rest = _mm256_sub_epi32(rest, _mm256_and_si256(carry, bandV));
    q = _mm256_sub_epi32(q, carry);
  }
  for (; i < band; ++i)
    map[i] = static_cast<uint16_t>(std::min<int64_t>(full - 1, static_cast<int64_t>(i) * full / band));
}

// The map-free scaled rows (out[i] = in[sample(i, full, band)] for a band
// of at least half of full, so that neighbouring indices lie one or two
// apart): the indices stepped in 16-bit lanes, a block of them at a time.
// What a band needs for it, made once per band: the first 32 indices with
// the rests they are stepped by, and the quotient and rest of each step of
// 16, 32 and 64 indices. Each k * full / band is taken as k * full times
// 1 / band in doubles, nudged and cut, as sampleMapPlain takes it (exact
// for 16-bit indices).
struct BandSteps {
  int band = -1, full = -1;
  uint16_t q16, r16, q32, r32, q64, r64;
  alignas(64) uint16_t q0[32], r0[32];
  void set(int b, int f) {
    band = b;
    full = f;
    const double inv = 1.0 / b;
    auto quotient = [&](int k) { return static_cast<int>(static_cast<double>(k * f) * inv + 0x1p-20); };
    for (int k = 0; k < 32; ++k) {
      const int q = quotient(k);
      q0[k] = static_cast<uint16_t>(q);
      r0[k] = static_cast<uint16_t>(k * f - q * b);
    }
    auto steps = [&](int k, uint16_t& q, uint16_t& r) {
      q = static_cast<uint16_t>(quotient(k));
      r = static_cast<uint16_t>(k * f - quotient(k) * b);
    };
    steps(16, q16, r16);
    steps(32, q32, r32);
    steps(64, q64, r64);
  }
};

// sample(i, full, band) for one i, for 16-bit indices (as sampleMapPlain
// computes it).
inline int sampleNarrow(int i, int full, int band) {
  const int q = static_cast<int>(static_cast<double>(i * full) * (1.0 / band) + 0x1p-20);
  return q < full - 1 ? q : full - 1;
}

// Indices q with their rests stepped on by a step's quotient and rest: the
// rest brought back below the band by its least with itself less the band
// (what was taken off, at most one band, carries one).
QEV_AVX2 inline void stepIndices(__m256i& q, __m256i& rest, __m256i qStep, __m256i rStep, __m256i band) {
  const __m256i sum = _mm256_add_epi16(rest, rStep);
  rest = _mm256_min_epu16(sum, _mm256_sub_epi16(sum, band));
  q = _mm256_add_epi16(_mm256_add_epi16(q, qStep), _mm256_min_epu16(_mm256_sub_epi16(sum, rest), _mm256_set1_epi16(1)));
}
// A block of sixteen pixels: where its two windows of sixteen source
// pixels start and the byte shuffles that take its pixels from them.
struct ScaledBlock {
  __m256i fromLow, fromHigh;
  int first, second;
};
// The block of the indices q: each eight of them taken from the sixteen
// source pixels from their first one (they lie at most fourteen apart).
QEV_AVX2 inline ScaledBlock scaledBlockOf(__m256i q) {
  ScaledBlock b;
  b.first = _mm256_extract_epi16(q, 0);
  b.second = _mm256_extract_epi16(q, 8);
  // Lane 0 of each half spread over the half; byte pair k of a pixel.
  const __m256i rel = _mm256_sub_epi16(q, _mm256_shuffle_epi8(q, _mm256_set1_epi16(0x0100)));
  const __m256i twice = _mm256_add_epi16(rel, rel);
  const __m256i bytes = _mm256_add_epi16(_mm256_or_si256(twice, _mm256_slli_epi16(twice, 8)), _mm256_set1_epi16(0x0100));
  b.fromLow = _mm256_or_si256(
      bytes, _mm256_and_si256(_mm256_cmpgt_epi16(rel, _mm256_set1_epi16(7)), _mm256_set1_epi16(static_cast<short>(0x8080))));
  b.fromHigh = _mm256_sub_epi8(bytes, _mm256_set1_epi8(16));
  return b;
}
// The block's sixteen pixels from in, with two byte shuffles.
QEV_AVX2 inline void scaledBlockAvx2(Pixel* out, const Pixel* in, const ScaledBlock& b) {
  const __m256i low = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + b.second),
                                          reinterpret_cast<const __m128i*>(in + b.first));
  const __m256i upper = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + b.second + 8),
                                            reinterpret_cast<const __m128i*>(in + b.first + 8));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_or_si256(_mm256_shuffle_epi8(low, b.fromLow), _mm256_shuffle_epi8(upper, b.fromHigh)));
}
// The first `blocks` blocks of sixteen of a band: in must be readable for
// sixteen pixels past the ninth index of each block. Two blocks at a time,
// each stepping on its own (the steps of one block wait for the last);
// each block kept in kept when it is given.
QEV_AVX2 void scaledBlocksAvx2(Pixel* out, const Pixel* in, int blocks, const BandSteps& st, ScaledBlock* kept) {
  const __m256i band = _mm256_set1_epi16(static_cast<short>(st.band));
  __m256i q0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.q0));
  __m256i rest0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.r0));
  __m256i q1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.q0 + 16));
  __m256i rest1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.r0 + 16));
  const __m256i qStep = _mm256_set1_epi16(static_cast<short>(st.q32)), rStep = _mm256_set1_epi16(static_cast<short>(st.r32));
  auto one = [&](int k, __m256i q) QEV_AVX2 {
    const ScaledBlock b = scaledBlockOf(q);
    if (kept) kept[k] = b;
    scaledBlockAvx2(out + 16 * k, in, b);
  };
  int k = 0;
  for (; k + 2 <= blocks; k += 2) {
    one(k, q0);
    one(k + 1, q1);
    stepIndices(q0, rest0, qStep, rStep, band);
    stepIndices(q1, rest1, qStep, rStep, band);
  }
  if (k < blocks) one(k, q0);
}
// The block over the last sixteen pixels of a band of at least sixteen.
QEV_AVX2 inline ScaledBlock lastScaledBlock(const BandSteps& st) {
  const int from = st.band - 16;
  alignas(32) uint16_t q[16];
  for (int l = 0; l < 16; ++l)
    q[l] = static_cast<uint16_t>(static_cast<double>((from + l) * st.full) * (1.0 / st.band) + 0x1p-20);
  return scaledBlockOf(_mm256_load_si256(reinterpret_cast<const __m256i*>(q)));
}
// The whole band within bounds: the blocks whose reads stay within the
// avail pixels from in, then a block over the band's last sixteen pixels
// (where it overlaps the one before, it writes the same pixels again), the
// rest one by one. Where every block's reads stay within in (all of them
// from a full row and sixteen pixels more), the blocks are kept in kept
// (band / 16 + 1 of them) and the answer is true.
QEV_AVX2 bool scaledRowAvx2(Pixel* out, const Pixel* in, ptrdiff_t avail, const BandSteps& st, ScaledBlock* kept) {
  const int band = st.band, full = st.full;
  if (avail < full + 16) kept = nullptr;
  // A block from pixel i reads up to in[sample(i + 8) + 15].
  auto fits = [&](int i) { return static_cast<ptrdiff_t>(sampleNarrow(i + 8, full, band)) + 16 <= avail; };
  int blocks = band / 16;
  while (blocks > 0 && !fits(16 * (blocks - 1))) --blocks;
  scaledBlocksAvx2(out, in, blocks, st, kept);
  int done = 16 * blocks;
  if (done < band && band >= 16 && fits(band - 16)) {
    const ScaledBlock last = lastScaledBlock(st);
    if (kept) kept[blocks] = last;
    scaledBlockAvx2(out + band - 16, in, last);
    done = band;
  }
  for (int i = done; i < band; ++i) out[i] = in[sampleNarrow(i, full, band)];
  return kept != nullptr;
}
// A row of a band through its kept blocks (in readable for a full row and
// sixteen pixels more).
QEV_AVX2 void keptScaledRowAvx2(Pixel* out, const Pixel* in, const BandSteps& st, const ScaledBlock* kept) {
  const int blocks = st.band / 16;
  for (int k = 0; k < blocks; ++k) scaledBlockAvx2(out + 16 * k, in, kept[k]);
  if (16 * blocks < st.band) scaledBlockAvx2(out + st.band - 16, in, kept[blocks]);
}
QEV_AVX2 void fadeAvx2(Pixel* out, const Pixel* to, const Pixel* from, size_t count, uint16_t a, uint16_t b) {
  fadeSpan(out, to, from, count, a, b);
}
// fadeSpan 32 pixels at a time written out (so that it does not depend on
// the optimiser's vectorising), the rest as fadeSpan.
QEV_AVX512 inline __m512i fadeChannel512(__m512i x, __m512i y, __m512i a, __m512i b) {
  return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(x, a), _mm512_mullo_epi16(y, b)), 5);
}
QEV_AVX512 void fadeAvx512(Pixel* out, const Pixel* to, const Pixel* from, size_t count, uint16_t a, uint16_t b) {
  const __m512i av = _mm512_set1_epi16(static_cast<short>(a)), bv = _mm512_set1_epi16(static_cast<short>(b));
  const __m512i six = _mm512_set1_epi16(63), five = _mm512_set1_epi16(31);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m512i x = _mm512_loadu_si512(to + i), y = _mm512_loadu_si512(from + i);
    const __m512i r = fadeChannel512(_mm512_srli_epi16(x, 11), _mm512_srli_epi16(y, 11), av, bv);
    const __m512i g = fadeChannel512(_mm512_and_si512(_mm512_srli_epi16(x, 5), six),
                                     _mm512_and_si512(_mm512_srli_epi16(y, 5), six), av, bv);
    const __m512i bl = fadeChannel512(_mm512_and_si512(x, five), _mm512_and_si512(y, five), av, bv);
    _mm512_storeu_si512(out + i,
                        _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(r, 11), _mm512_slli_epi16(g, 5)), bl));
  }
  fadeSpan(out + i, to + i, from + i, count - i, a, b);
}

// The 64 pixels from p as two registers; past the readable end (avail
// pixels from p) the lanes are zero and nothing is read.
QEV_AVX512 inline void window512(const Pixel* p, ptrdiff_t avail, __m512i& lo, __m512i& hi) {
  if (avail >= 64) {
    lo = _mm512_loadu_si512(p);
    hi = _mm512_loadu_si512(p + 32);
    return;
  }
  const unsigned n = static_cast<unsigned>(avail);
  lo = _mm512_maskz_loadu_epi16(_bzhi_u32(~0u, n), p);
  hi = n > 32 ? _mm512_maskz_loadu_epi16(_bzhi_u32(~0u, n - 32), p + 32) : _mm512_setzero_si512();
}
QEV_AVX512 inline __mmask32 firstLanes(int n) { return n >= 32 ? ~0u : _bzhi_u32(~0u, static_cast<unsigned>(n)); }

// sampleMapPlain sixteen entries at a time: the quotients and rests of the
// first sixteen, then each step adds sixteen times full / band with one carry.
QEV_AVX512 void sampleMap512(uint16_t* map, int band, int full) {
  if (band < 16) {
    sampleMapPlain(map, band, full);
    return;
  }
  alignas(64) int32_t q0[16], r0[16];
  firstSteps(q0, r0, 16, band, full);
  const int a = full / band, b = full % band;
  __m512i q = _mm512_load_si512(q0), rest = _mm512_load_si512(r0);
  const __m512i qStep = _mm512_set1_epi32(16 * a + 16 * b / band), rStep = _mm512_set1_epi32(16 * b % band);
  const __m512i bandV = _mm512_set1_epi32(band), last = _mm512_set1_epi32(full - 1), one = _mm512_set1_epi32(1);
  for (int i = 0; i < band; i += 16) {
    const __mmask16 lanes = band - i >= 16 ? 0xFFFF : static_cast<__mmask16>(_bzhi_u32(0xFFFF, band - i));
    _mm512_mask_cvtepi32_storeu_epi16(map + i, lanes, _mm512_maskz_min_epi32(lanes, q, last));
    q = _mm512_add_epi32(q, qStep);
    rest = _mm512_add_epi32(rest, rStep);
    const __mmask16 carry = _mm512_cmpge_epi32_mask(rest, bandV);
    rest = _mm512_mask_sub_epi32(rest, carry, rest, bandV);
    q = _mm512_mask_add_epi32(q, carry, q, one);
  }
}

// gatherRowPlain 32 pixels at a time, for a map that never falls: the lanes
// take their pixels from the stretches of 64 source pixels from the chunk's
// first one on, one two-register shuffle each (one stretch for a map that
// shrinks by 2 or less); where the chunk spans many stretches, pixel by pixel.
QEV_AVX512 void gatherRow512(Pixel* out, const Pixel* in, ptrdiff_t avail, const uint16_t* map, int count) {
  constexpr int kMostStretches = 8;
  for (int c = 0; c < count; c += 32) {
    const int n = std::min(32, count - c);
    const __mmask32 lanes = firstLanes(n);
    const int base = map[c], last = map[c + n - 1];
    if (last - base >= 64 * kMostStretches) {
      gatherRowPlain(out + c, in, map + c, n);
      continue;
    }
    // The shuffle takes the low six bits of at; the high ones tell the stretch.
    const __m512i at =
        _mm512_sub_epi16(_mm512_maskz_loadu_epi16(lanes, map + c), _mm512_set1_epi16(static_cast<short>(base)));
    const __m512i stretch = _mm512_srli_epi16(at, 6);
    __m512i result = _mm512_setzero_si512();
    for (int from = base, g = 0; from <= last; from += 64, ++g) {
      __m512i lo, hi;
      window512(in + from, avail - from, lo, hi);
      const __mmask32 take = _mm512_mask_cmpeq_epi16_mask(lanes, stretch, _mm512_set1_epi16(static_cast<short>(g)));
      result = _mm512_mask_mov_epi16(result, take, _mm512_permutex2var_epi16(lo, at, hi));
    }
    _mm512_mask_storeu_epi16(out + c, lanes, result);
  }
}

// scaledRowAvx2 thirty-two pixels a block: each block's pixels taken from
// the 64 source pixels from its first index with one two-register permute
// (steps of one or two pixels keep them within 63), the last block under a
// mask; two blocks at a time, each stepping on its own. Reads stay within
// the avail pixels from in.
QEV_AVX512 void scaledRow512(Pixel* out, const Pixel* in, ptrdiff_t avail, const BandSteps& st) {
  const int band = st.band;
  const __m512i bandV = _mm512_set1_epi16(static_cast<short>(st.band)), one = _mm512_set1_epi16(1);
  const __m512i qStep = _mm512_set1_epi16(static_cast<short>(st.q64)), rStep = _mm512_set1_epi16(static_cast<short>(st.r64));
  auto step = [&](__m512i& q, __m512i& rest) QEV_AVX512 {
    const __m512i sum = _mm512_add_epi16(rest, rStep);
    rest = _mm512_min_epu16(sum, _mm512_sub_epi16(sum, bandV));
    q = _mm512_add_epi16(_mm512_add_epi16(q, qStep), _mm512_min_epu16(_mm512_sub_epi16(sum, rest), one));
  };
  auto block = [&](int i, __m512i q) QEV_AVX512 {
    const int first = _mm512_cvtsi512_si32(q) & 0xFFFF;
    __m512i lo, hi;
    window512(in + first, avail - first, lo, hi);
    const __m512i pixels =
        _mm512_permutex2var_epi16(lo, _mm512_sub_epi16(q, _mm512_set1_epi16(static_cast<short>(first))), hi);
    if (band - i >= 32)
      _mm512_storeu_si512(out + i, pixels);
    else
      _mm512_mask_storeu_epi16(out + i, firstLanes(band - i), pixels);
  };
  __m512i q0 = _mm512_load_si512(st.q0), rest0 = _mm512_load_si512(st.r0);
  __m512i q1 = q0, rest1 = rest0;
  {
    // The second block's indices: the first ones stepped by 32.
    const __m512i sum = _mm512_add_epi16(rest1, _mm512_set1_epi16(static_cast<short>(st.r32)));
    rest1 = _mm512_min_epu16(sum, _mm512_sub_epi16(sum, bandV));
    q1 = _mm512_add_epi16(_mm512_add_epi16(q1, _mm512_set1_epi16(static_cast<short>(st.q32))),
                          _mm512_min_epu16(_mm512_sub_epi16(sum, rest1), one));
  }
  int i = 0;
  for (; i + 32 < band; i += 64) {
    block(i, q0);
    block(i + 32, q1);
    step(q0, rest0);
    step(q1, rest1);
  }
  if (i < band) block(i, q0);
}

#endif  // QEV_TRANSITION_X86

// Picking columns: out[i] = in[map[i]] for a map that rises by at least one
// pixel a step (a band no wider than its source), the same columns of every
// row. Each group of source columns holds the permute that brings the
// picked ones to its front and their count; a row is its groups, each
// stored where the last one's picked pixels end.
//
// AVX-512: groups of 32 columns, one permute and a store of just the
// picked pixels each, where the group's first picked pixel goes; the last
// group's columns under a mask.
struct PickGroup512 {
  uint32_t picked;  // the lanes stored
  uint32_t at;      // where they go
};
QEV_AVX512 void pickColumns512(Pixel* out, const Pixel* in, int full, const uint16_t* order, const PickGroup512* groups) {
  const int whole = full / 32;
  for (int g = 0; g < whole; ++g) {
    const __m512i picked = _mm512_permutexvar_epi16(_mm512_loadu_si512(order + 32 * g), _mm512_loadu_si512(in + 32 * g));
    _mm512_mask_storeu_epi16(out + groups[g].at, groups[g].picked, picked);
  }
  if (whole * 32 < full) {
    const __m512i picked = _mm512_permutexvar_epi16(_mm512_loadu_si512(order + 32 * whole),
                                                    _mm512_maskz_loadu_epi16(firstLanes(full - 32 * whole), in + 32 * whole));
    _mm512_mask_storeu_epi16(out + groups[whole].at, groups[whole].picked, picked);
  }
}
// AVX2: groups of 8 columns, two to a vector, each a byte shuffle and a
// store of 8 pixels (the picked ones first), the next store laid where the
// picked ones end. Stores stay within the band: from the group whose
// store would pass its end (`vectorGroups` on), the pixels one by one.
QEV_AVX2 void pickColumnsAvx2(Pixel* out, const Pixel* in, int vectorGroups, const uint8_t* order, const uint8_t* counts) {
  int at = 0, g = 0;
  for (; g + 2 <= vectorGroups; g += 2) {
    const __m256i picked = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 8 * g)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(order + 16 * g)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm256_castsi256_si128(picked));
    at += counts[g];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm256_extracti128_si256(picked, 1));
    at += counts[g + 1];
  }
  if (g < vectorGroups) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * g)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + 16 * g))));
  }
}

// ---- The dispatch ----

template <class T>
void sampleMap(T* map, int band, int full) {
#ifdef QEV_TRANSITION_X86
  if constexpr (kVectorIndex<T>) {
    if (useAvx512()) return sampleMap512(map, band, full);
    if (useAvx2()) return sampleMapAvx2(map, band, full);
  }
#endif
  sampleMapPlain(map, band, full);
}
// out[i] = in[map[i]] for a map that never falls; avail is the number of
// pixels readable from in.
template <class T>
void gatherRow(Pixel* out, const Pixel* in, ptrdiff_t avail, const T* map, int count) {
#ifdef QEV_TRANSITION_X86
  if constexpr (kVectorIndex<T>) {
    if (useAvx512()) return gatherRow512(out, in, avail, map, count);
    // Maps that step by more than two pixels on average leave eight pixels
    // more than sixteen apart: pixel by pixel at once.
    if (useAvx2() && count > 0 &&
        static_cast<int>(map[count - 1]) - static_cast<int>(map[0]) <= 2 * count)
      return gatherRowAvx2(out, in, avail, map, count);
  }
#endif
  (void)avail;
  gatherRowPlain(out, in, map, count);
}
// The columns sample(i, full, band) of each row for i below band (band no
// wider than full, full below 2^15), the same for every row: picked by
// groups where the vectors are, else through the map.
class ColumnPick {
 public:
  ColumnPick(int band, int full) : band_(band), full_(full), map_(static_cast<size_t>(std::max(band, 1))) {
    sampleMap(map_.data(), band, full);
#ifdef QEV_TRANSITION_X86
    form_ = band <= full && full < 32768 ? scaleForm() : 0;
    // At AVX-512, bands below half of their source (each group picking few
    // columns) measured faster gathered from the map by stretches.
    if (form_ >= TRgb565::VECTOR_AVX512 && 2 * band < full) form_ = kGather512;
    if (form_ == TRgb565::VECTOR_AVX512) {
      // Per group of 32 columns: the positions of its picked columns, in
      // order, then anything; the lanes they take and where they go.
      const int groups = (full + 31) / 32;
      order_.assign(static_cast<size_t>(groups) * 32, 0);
      groups512_.assign(static_cast<size_t>(groups), PickGroup512{0, 0});
      std::vector<int> counts(static_cast<size_t>(groups), 0);
      for (int i = 0; i < band; ++i) {
        const size_t g = map_[static_cast<size_t>(i)] / 32;
        if (counts[g] == 0) groups512_[g].at = static_cast<uint32_t>(i);
        order_[g * 32 + static_cast<size_t>(counts[g]++)] = static_cast<uint16_t>(map_[static_cast<size_t>(i)] % 32);
      }
      for (size_t g = 0; g < groups512_.size(); ++g)
        groups512_[g].picked = counts[g] >= 32 ? ~0u : (1u << counts[g]) - 1;
    } else if (form_ >= TRgb565::VECTOR_AVX2) {
      // Per group of 8 columns: the byte shuffle of its picked pixels (the
      // rest cleared); groups are taken by vectors while their store of 8
      // pixels stays within the band and their 8 columns within the row.
      const int groups = (full + 7) / 8;
      shuffles_.assign(static_cast<size_t>(groups + 1) * 16, 0x80);
      counts_.assign(static_cast<size_t>(groups), 0);
      for (int i = 0; i < band; ++i) {
        const int c = map_[static_cast<size_t>(i)], g = c / 8;
        uint8_t* order = &shuffles_[static_cast<size_t>(g) * 16 + 2 * counts_[static_cast<size_t>(g)]++];
        order[0] = static_cast<uint8_t>(2 * (c % 8));
        order[1] = static_cast<uint8_t>(2 * (c % 8) + 1);
      }
      int at = 0;
      vectorGroups_ = 0;
      while (vectorGroups_ < full / 8 && at + 8 <= band) at += counts_[static_cast<size_t>(vectorGroups_++)];
      vectorDone_ = at;
    }
#endif
  }
  // A row from in, of which avail pixels are readable.
  void row(Pixel* out, const Pixel* in, ptrdiff_t avail) const {
#ifdef QEV_TRANSITION_X86
    if (form_ == kGather512) return gatherRow512(out, in, avail, map_.data(), band_);
    if (form_ == TRgb565::VECTOR_AVX512) return pickColumns512(out, in, full_, order_.data(), groups512_.data());
    if (form_ >= TRgb565::VECTOR_AVX2) {
      pickColumnsAvx2(out, in, vectorGroups_, shuffles_.data(), counts_.data());
      for (int i = vectorDone_; i < band_; ++i) out[i] = in[map_[static_cast<size_t>(i)]];
      return;
    }
#endif
    gatherRowPlain(out, in, map_.data(), band_);
  }

 private:
  int band_, full_;
  std::vector<uint16_t> map_;
#ifdef QEV_TRANSITION_X86
  static constexpr int kGather512 = 3;
  int form_ = 0;
  std::vector<uint16_t> order_;
  std::vector<uint8_t> shuffles_;
  std::vector<PickGroup512> groups512_;
  std::vector<uint8_t> counts_;
  int vectorGroups_ = 0, vectorDone_ = 0;
#endif
};

// Scaled rows: out[i] = in[sample(i, full, band)] for i below band, avail
// being the pixels readable from in. Bands of at least half of full go
// without a map where the vectors are (their steps made once per band);
// others through the map, made once per band.
template <class T>
class RowScaler {
 public:
  explicit RowScaler(int most) : map_(static_cast<size_t>(std::max(most, 1))) {}
  void row(Pixel* out, const Pixel* in, ptrdiff_t avail, int band, int full) {
#ifdef QEV_TRANSITION_X86
    if constexpr (kVectorIndex<T>) {
      if (2 * band >= full && band >= 16 && useAvx2()) {
        if (steps_.band != band || steps_.full != full) {
          steps_.set(band, full);
          kept_ = false;
        }
        if (useAvx512()) return scaledRow512(out, in, avail, steps_);
        // Rows of one band take the same blocks: made once, then kept.
        if (kept_ && avail >= full + 16) return keptScaledRowAvx2(out, in, steps_, blocks_.data());
        blocks_.resize(static_cast<size_t>(band / 16 + 1));
        kept_ = scaledRowAvx2(out, in, avail, steps_, blocks_.data());
        return;
      }
    }
#endif
    if (mapped_ != band || mappedFull_ != full) sampleMap(map_.data(), band, full);
    mapped_ = band;
    mappedFull_ = full;
    gatherRow(out, in, avail, map_.data(), band);
  }

 private:
  std::vector<T> map_;
  int mapped_ = -1, mappedFull_ = -1;
#ifdef QEV_TRANSITION_X86
  BandSteps steps_;
  std::vector<ScaledBlock> blocks_;
  bool kept_ = false;
#endif
};
void fade(Pixel* out, const Pixel* to, const Pixel* from, size_t count, uint16_t a, uint16_t b) {
#ifdef QEV_TRANSITION_X86
  const int level = TRgb565::formOf(TRgb565::PATH_FADE);
  if (level >= TRgb565::VECTOR_AVX512) return fadeAvx512(out, to, from, count, a, b);
  if (level >= TRgb565::VECTOR_AVX2) return fadeAvx2(out, to, from, count, a, b);
#endif
  fadePlain(out, to, from, count, a, b);
}

// Runs fn with the index type that fits the frame.
template <class Fn>
void withIndices(int w, int h, Fn fn) {
  if (narrowIndices(w, h))
    fn(uint16_t{});
  else
    fn(uint32_t{});
}

// ---- The scaled pieces ----

// Band rows [top, top + rows) each showing a whole source row, scaled vertically.
void scaledRows(Pixel* d, int top, int rows, const Pixel* src, int w, int h) {
  for (int j = 0; j < rows; ++j) copyRow(rowOf(d, top + j, w), rowOf(src, sample(j, h, rows), w), w);
}
// Band columns [left, left + cols) in every row, the source scaled horizontally.
void scaledCols(Pixel* d, int left, int cols, const Pixel* src, int w, int h) {
  if (cols <= 0) return;
  withIndices(w, h, [&](auto index) {
    if constexpr (kVectorIndex<decltype(index)>) {
      const ColumnPick pick(cols, w);
      for (int y = 0; y < h; ++y) pick.row(rowOf(d, y, w) + left, rowOf(src, y, w), restOfFrame(y, w, h));
    } else {
      std::vector<decltype(index)> map(static_cast<size_t>(cols));
      sampleMap(map.data(), cols, w);
      for (int y = 0; y < h; ++y) gatherRowPlain(rowOf(d, y, w) + left, rowOf(src, y, w), map.data(), cols);
    }
  });
}
// The frame base with a box of bw x bh centred on it showing the whole of
// inner; each pixel written once.
void boxOver(Pixel* d, const Pixel* base, int bw, int bh, const Pixel* inner, int w, int h) {
  if (bw <= 0 || bh <= 0) {
    copyRows(d, 0, base, 0, h, w);
    return;
  }
  const int left = (w - bw) / 2, top = (h - bh) / 2, right = left + bw;
  copyRows(d, 0, base, 0, top, w);
  withIndices(w, h, [&](auto index) {
    using T = decltype(index);
    std::vector<T> map;
    std::unique_ptr<ColumnPick> pick;
    if constexpr (kVectorIndex<T>) {
      pick = std::make_unique<ColumnPick>(bw, w);
    } else {
      map.resize(static_cast<size_t>(bw));
      sampleMap(map.data(), bw, w);
    }
    for (int j = 0; j < bh; ++j) {
      const int y = top + j, sy = sample(j, h, bh);
      Pixel* out = rowOf(d, y, w);
      copyRow(out, rowOf(base, y, w), left);
      if (pick)
        pick->row(out + left, rowOf(inner, sy, w), restOfFrame(sy, w, h));
      else
        gatherRowPlain(out + left, rowOf(inner, sy, w), map.data(), bw);
      copyRow(out + right, rowOf(base, y, w) + right, w - right);
    }
  });
  copyRows(d, top + bh, base, top + bh, h - top - bh, w);
}
// Band rows [top, top + rows): band line j shows a whole source row scaled
// to a width running linearly from first to last, centred, black beside it.
void centredRows(Pixel* d, int top, int rows, const Pixel* src, int w, int h, int first, int last) {
  withIndices(w, h, [&](auto index) {
    RowScaler<decltype(index)> scaler(w);
    for (int j = 0; j < rows; ++j) {
      const int width = std::clamp(lerp(first, last, j, rows), 0, w), left = (w - width) / 2;
      Pixel* out = rowOf(d, top + j, w);
      blackRow(out, left);
      blackRow(out + left + width, w - left - width);
      if (width == 0) continue;
      // Source column i * w / width; neighbouring rows mostly share a width.
      const int sy = sample(j, h, rows);
      scaler.row(out + left, rowOf(src, sy, w), restOfFrame(sy, w, h), width, w);
    }
  });
}
// Columns drawn row by row: each screen column shows one source column,
// scaled to its own height and centred vertically. A face is a run of
// screen columns [x0, x1) showing one frame; the rest stays black.
struct Face {
  const Pixel* src;
  int x0, x1;
  int firstHeight, lastHeight;
};
#ifdef QEV_TRANSITION_X86
// out[c][r] = in[r][c] for r < rows and c < cols (rows of in are inPitch
// pixels apart, rows of out outPitch): 8 x 8 blocks in registers, the edges
// pixel by pixel.
void transposePixels8(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int rows, int cols) {
  int r = 0;
  for (; r + 8 <= rows; r += 8) {
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
      const Pixel* p = in + static_cast<size_t>(r) * inPitch + c;
      __m128i a[8], b[8];
      for (int k = 0; k < 8; ++k) a[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * inPitch));
      for (int k = 0; k < 4; ++k) {
        b[2 * k] = _mm_unpacklo_epi16(a[2 * k], a[2 * k + 1]);
        b[2 * k + 1] = _mm_unpackhi_epi16(a[2 * k], a[2 * k + 1]);
      }
      for (int k = 0; k < 2; ++k) {
        a[4 * k] = _mm_unpacklo_epi32(b[4 * k], b[4 * k + 2]);
        a[4 * k + 1] = _mm_unpackhi_epi32(b[4 * k], b[4 * k + 2]);
        a[4 * k + 2] = _mm_unpacklo_epi32(b[4 * k + 1], b[4 * k + 3]);
        a[4 * k + 3] = _mm_unpackhi_epi32(b[4 * k + 1], b[4 * k + 3]);
      }
      Pixel* q = out + static_cast<size_t>(c) * outPitch + r;
      for (int k = 0; k < 4; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + (2 * k) * outPitch), _mm_unpacklo_epi64(a[k], a[k + 4]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + (2 * k + 1) * outPitch), _mm_unpackhi_epi64(a[k], a[k + 4]));
      }
    }
    for (; c < cols; ++c)
      for (int k = r; k < r + 8; ++k)
        out[static_cast<size_t>(c) * outPitch + k] = in[static_cast<size_t>(k) * inPitch + c];
  }
  for (; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      out[static_cast<size_t>(c) * outPitch + r] = in[static_cast<size_t>(r) * inPitch + c];
}

// The 8 x 8 turn of transposePixels8 in each 128-bit half of eight registers
// at once: v[j] then holds column j of the eight rows in its low half and
// column j + 8 in its high half.
QEV_AVX2 inline void turnHalves(__m256i* v) {
  __m256i b[8];
  for (int k = 0; k < 4; ++k) {
    b[2 * k] = _mm256_unpacklo_epi16(v[2 * k], v[2 * k + 1]);
    b[2 * k + 1] = _mm256_unpackhi_epi16(v[2 * k], v[2 * k + 1]);
  }
  __m256i a[8];
  for (int k = 0; k < 2; ++k) {
    a[4 * k] = _mm256_unpacklo_epi32(b[4 * k], b[4 * k + 2]);
    a[4 * k + 1] = _mm256_unpackhi_epi32(b[4 * k], b[4 * k + 2]);
    a[4 * k + 2] = _mm256_unpacklo_epi32(b[4 * k + 1], b[4 * k + 3]);
    a[4 * k + 3] = _mm256_unpackhi_epi32(b[4 * k + 1], b[4 * k + 3]);
  }
  for (int k = 0; k < 4; ++k) {
    v[2 * k] = _mm256_unpacklo_epi64(a[k], a[k + 4]);
    v[2 * k + 1] = _mm256_unpackhi_epi64(a[k], a[k + 4]);
  }
}
// transposePixels8 in 16 x 16 blocks (rows whole 32-byte stores), the
// edges as transposePixels8 does them.
QEV_AVX2 void transposePixels16(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int rows, int cols) {
  const int rows16 = rows / 16 * 16, cols16 = cols / 16 * 16;
  const bool byRows = rows >= cols;
  for (int outer = 0; outer < (byRows ? rows16 : cols16); outer += 16) {
    for (int inner = 0; inner < (byRows ? cols16 : rows16); inner += 16) {
      const int r = byRows ? outer : inner, c = byRows ? inner : outer;
      const Pixel* p = in + static_cast<size_t>(r) * inPitch + c;
      __m256i top[8], bottom[8];
      for (int k = 0; k < 8; ++k) {
        top[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k * inPitch));
        bottom[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + (k + 8) * inPitch));
      }
      turnHalves(top);
      turnHalves(bottom);
      Pixel* q = out + static_cast<size_t>(c) * outPitch + r;
      for (int k = 0; k < 8; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + k * outPitch),
                            _mm256_permute2x128_si256(top[k], bottom[k], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + (k + 8) * outPitch),
                            _mm256_permute2x128_si256(top[k], bottom[k], 0x31));
      }
    }
  }
  transposePixels8(in + cols16, inPitch, out + static_cast<size_t>(cols16) * outPitch, outPitch, rows16, cols - cols16);
  transposePixels8(in + static_cast<size_t>(rows16) * inPitch, inPitch, out + rows16, outPitch, rows - rows16, cols);
}
// The 8 x 8 turn of transposePixels8 in each 128-bit lane of eight
// registers at once.
QEV_AVX512 __attribute__((always_inline)) inline void turnLanes512(__m512i* v) {
  __m512i b[8], a[8];
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    b[2 * k] = _mm512_unpacklo_epi16(v[2 * k], v[2 * k + 1]);
    b[2 * k + 1] = _mm512_unpackhi_epi16(v[2 * k], v[2 * k + 1]);
  }
#pragma GCC unroll 2
  for (int k = 0; k < 2; ++k) {
    a[4 * k] = _mm512_unpacklo_epi32(b[4 * k], b[4 * k + 2]);
    a[4 * k + 1] = _mm512_unpackhi_epi32(b[4 * k], b[4 * k + 2]);
    a[4 * k + 2] = _mm512_unpacklo_epi32(b[4 * k + 1], b[4 * k + 3]);
    a[4 * k + 3] = _mm512_unpackhi_epi32(b[4 * k + 1], b[4 * k + 3]);
  }
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    v[2 * k] = _mm512_unpacklo_epi64(a[k], a[k + 4]);
    v[2 * k + 1] = _mm512_unpackhi_epi64(a[k], a[k + 4]);
  }
}
// 16 rows of 32 pixels from p (rows inPitch apart) turned: turnLanes512 on
// each eight rows leaves, in each 128-bit lane j of register m of each
// eight rows, column 8 j + m of those rows; a permute of two registers then
// pairs the lanes of the two eights, so that c[8 (j / 2) + m] holds, in its
// half j % 2, the 16 pixels of column 8 j + m.
QEV_AVX512 __attribute__((always_inline)) inline void turnRows512(const Pixel* p, size_t inPitch, __m512i* c) {
  __m512i v[16];
  // The rows reached by stepping a pointer (hoisted, the row addresses
  // would not stay in registers).
#pragma GCC unroll 16
  for (int k = 0; k < 16; ++k) {
    v[k] = _mm512_loadu_si512(p);
    p += inPitch;
    __asm__("" : "+r"(p));
  }
  turnLanes512(v);
  turnLanes512(v + 8);
  // Lanes 0 of both, 1 of both; then 2 and 3: columns m and 8 + m, then
  // 16 + m and 24 + m, each as its two eights side by side.
  const __m512i pairs0 = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
  const __m512i pairs1 = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
#pragma GCC unroll 8
  for (int m = 0; m < 8; ++m) {
    c[m] = _mm512_permutex2var_epi64(v[m], pairs0, v[8 + m]);
    c[8 + m] = _mm512_permutex2var_epi64(v[m], pairs1, v[8 + m]);
  }
}
// The 16 x 32 block at p turned into the 32 x 16 block at q.
QEV_AVX512 __attribute__((always_inline)) inline void turnBlock512(const Pixel* p, size_t inPitch, Pixel* q,
                                                                      size_t outPitch) {
  __m512i c[16];
  turnRows512(p, inPitch, c);
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
#pragma GCC unroll 8
    for (int m = 0; m < 8; ++m) {
      const __m512i& from = c[8 * (j / 2) + m];
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), j % 2 ? _mm512_extracti64x4_epi64(from, 1) : _mm512_castsi512_si256(from));
      q += outPitch;
      __asm__("" : "+r"(q));
    }
  }
}
// 16 rows of cols pixels (cols at least 16) turned into the 16 columns at
// out: blocks of 16 x 16 (the last overlapping the one before), each by two
// groups of eight columns. Register k of a group is loaded as two 128-bit
// pieces, rows k and 8 + k of the group's eight columns, so that the 8 x 8
// turns within its halves leave in register m the whole output row m, one
// 32-byte store, with no permute across the halves.
QEV_AVX2 void turnStripAvx2(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int cols) {
  for (int x = 0; x < cols; x += 16) {
    const int c0 = std::min(x, cols - 16);
    Pixel* q = out + static_cast<size_t>(c0) * outPitch;
    for (int g = 0; g < 2; ++g) {
      __m256i v[8];
      // A pointer stepped down the rows (else the row addresses are kept
      // on the stack).
      const char* r = reinterpret_cast<const char*>(in + c0 + 8 * g);
      size_t d8 = 16 * inPitch;
      __asm__("" : "+r"(d8));
      for (int k = 0; k < 8; ++k) {
        v[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + d8)), 1);
        r += 2 * inPitch;
        __asm__("" : "+r"(r));
      }
      turnHalves(v);
      for (int m = 0; m < 8; ++m) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), v[m]);
        q += outPitch;
        __asm__("" : "+r"(q));
      }
    }
  }
}
// 32 rows of cols pixels (cols at least 32) turned into the 32 columns at
// out: blocks of 32 x 32 (the last overlapping the one before), each by
// four groups of eight columns. Register k of a group is loaded as four
// 128-bit pieces, rows k, 8 + k, 16 + k and 24 + k of the group's eight
// columns, so that the 8 x 8 turns within its lanes leave in register m
// the whole output row m, one 64-byte store. The pieces' inserts take the
// place of the two stages of permutes across lanes (64 of the 160 shuffles
// of a block, each half the speed of those within lanes).
QEV_AVX512 void turnStrip512(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int cols) {
  for (int x = 0; x < cols; x += 32) {
    const int c0 = std::min(x, cols - 32);
    Pixel* q = out + static_cast<size_t>(c0) * outPitch;
#pragma GCC unroll 1
    for (int g = 0; g < 4; ++g) {
      __m512i v[8];
      // A pointer stepped down the rows and the three eights' distances
      // (else the 32 row addresses are kept on the stack).
      const char* r = reinterpret_cast<const char*>(in + c0 + 8 * g);
      size_t d8 = 16 * inPitch, d16 = 32 * inPitch, d24 = 48 * inPitch;
      __asm__("" : "+r"(d8), "+r"(d16), "+r"(d24));
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) {
        __m512i z = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r)));
        z = _mm512_inserti32x4(z, _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + d8)), 1);
        z = _mm512_inserti32x4(z, _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + d16)), 2);
        v[k] = _mm512_inserti32x4(z, _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + d24)), 3);
        r += 2 * inPitch;
        __asm__("" : "+r"(r));
      }
      turnLanes512(v);
#pragma GCC unroll 8
      for (int m = 0; m < 8; ++m) {
        _mm512_storeu_si512(q, v[m]);
        q += outPitch;
        __asm__("" : "+r"(q));
      }
    }
  }
}
// transposePixels8 in blocks of 16 rows by 32 columns, each block of 32
// columns through all the rows (so that the halves of every output line are
// written one after the other); the edges as transposePixels16 does them.
QEV_AVX512 void transposePixels32(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int rows, int cols) {
  const int rows16 = rows / 16 * 16, cols32 = cols / 32 * 32;
  for (int c = 0; c < cols32; c += 32)
    for (int r = 0; r < rows16; r += 16)
      turnBlock512(in + static_cast<size_t>(r) * inPitch + c, inPitch, out + static_cast<size_t>(c) * outPitch + r, outPitch);
  transposePixels16(in + cols32, inPitch, out + static_cast<size_t>(cols32) * outPitch, outPitch, rows16, cols - cols32);
  transposePixels16(in + static_cast<size_t>(rows16) * inPitch, inPitch, out + rows16, outPitch, rows - rows16, cols);
}
void transposePixels(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int rows, int cols) {
  if (useAvx512()) return transposePixels32(in, inPitch, out, outPitch, rows, cols);
  if (useAvx2()) return transposePixels16(in, inPitch, out, outPitch, rows, cols);
  transposePixels8(in, inPitch, out, outPitch, rows, cols);
}

// A face column by column: the face's source columns gathered into a strip
// (one gather per source row, shared by all the face's columns), turned so
// that each becomes a row, scaled to its height there as a row is, and
// turned back into the screen. The vector builds take it for steep faces
// (whose columns' heights change fast, so that neighbouring screen columns
// read source rows far apart: drawn row by row, a screen row would blend
// many source rows); the plain build for every face.
void steepChunk(Pixel* d, int w, const Pixel* src, int h, const ColumnState<uint16_t>& st, int x0, int n) {
  const size_t rows = static_cast<size_t>(h), cols = static_cast<size_t>(n);
  const bool avx2 = useAvx2();
  // Room past the last row of the strips for the reads of scaledRowAvx2.
  constexpr int kPad = 64;
  // Kept from step to step: a frame-sized strip is too large to be fresh
  // memory every time.
  thread_local std::vector<Pixel> strip, side;
  strip.resize(std::max(strip.size(), cols * rows + kPad));
  const uint16_t* column = &st.column[static_cast<size_t>(x0)];
  // Each face column's source column as a row of side: where the source
  // columns lie close enough together (not more than eight times as many
  // as the face has: turning a pixel costs far less than gathering one),
  // the source part they span turned whole; else the columns gathered
  // first, one gather per source row. The AVX2 turn takes the part in
  // whole blocks of sixteen columns (widened to the left where it would
  // pass the frame), so that it has no edge columns to turn one by one.
  const int least = *std::min_element(column, column + n), most = *std::max_element(column, column + n);
  int span = most - least + 1, first = least;
  if (avx2 && (span + 15) / 16 * 16 <= w) {
    span = (span + 15) / 16 * 16;
    first = std::min(least, w - span);
  }
  const bool whole = span <= 8 * n;
  side.resize(std::max(side.size(), static_cast<size_t>(whole ? span : n) * rows + kPad));
  if (whole) {
    transposePixels(src + first, static_cast<size_t>(w), side.data(), rows, h, span);
  } else {
    for (int r = 0; r < h; ++r) gatherRow(rowOf(strip.data(), r, n), rowOf(src, r, w), restOfFrame(r, w, h), column, n);
    transposePixels(strip.data(), cols, side.data(), rows, h, n);
  }
  RowScaler<uint16_t> scaler(h);
  for (int c = 0; c < n; ++c) {
    const size_t i = static_cast<size_t>(x0 + c);
    const int height = st.height[i], top = st.top[i];
    Pixel* out = rowOf(strip.data(), c, h);
    blackRow(out, top);
    // Face row j shows source row j * h / height (reads may pass into the
    // next row of side, or its padding).
    if (height > 0)
      scaler.row(out + top, rowOf(side.data(), whole ? column[c] - first : c, h), static_cast<ptrdiff_t>(h + kPad),
                 height, h);
    blackRow(out + top + height, h - top - height);
  }
  transposePixels(strip.data(), rows, d + x0, static_cast<size_t>(w), n, h);
}
// A face in chunks of columns, so that a chunk's strips stay in the cache
// between turning in, scaling and turning back.
void steepFace(Pixel* d, int w, const Pixel* src, int h, const ColumnState<uint16_t>& st, int x0, int n) {
  constexpr int kChunk = 32;
  for (int c = 0; c < n; c += kChunk) steepChunk(d, w, src, h, st, x0 + c, std::min(kChunk, n - c));
}

// floor(a / b) for b above zero.
inline int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Sixteen columns of every source row side by side into strip (16 pixels a
// row): out[r][l] = src[r][column[l]] for a column list that never falls.
// Where each eight columns lie within sixteen pixels of the first of them,
// two byte shuffles of the sixteen pixels from each eight's first; within
// 32, a dword permute of each half of the 32 pixels from there, the odd
// pixels shifted down; else (and in the last rows, where the pixels read
// would pass the frame's end) one by one.
QEV_AVX2 void fillStrip(Pixel* strip, const Pixel* src, int w, int h, const uint16_t* column) {
  const int first0 = column[0], first1 = column[8];
  const int reach = std::max(column[7] - first0, column[15] - first1);
  alignas(32) int16_t rel[16];
  for (int l = 0; l < 16; ++l) rel[l] = static_cast<int16_t>(column[l] - (l < 8 ? first0 : first1));
  // The rows whose reads (read pixels from first1) stay within the frame.
  const auto rowsWithin = [&](int read) {
    const ptrdiff_t room = static_cast<ptrdiff_t>(w) * h - first1 - read;
    return room < 0 ? 0 : static_cast<int>(std::min<ptrdiff_t>(room / w + 1, h));
  };
  int r = 0;
  if (reach < 16) {
    const __m256i relv = _mm256_load_si256(reinterpret_cast<const __m256i*>(rel));
    const __m256i twice = _mm256_add_epi16(relv, relv);
    const __m256i bytes =
        _mm256_add_epi16(_mm256_or_si256(twice, _mm256_slli_epi16(twice, 8)), _mm256_set1_epi16(0x0100));
    const __m256i fromLow = _mm256_or_si256(bytes, _mm256_and_si256(_mm256_cmpgt_epi16(relv, _mm256_set1_epi16(7)),
                                                                    _mm256_set1_epi16(static_cast<short>(0x8080))));
    const __m256i fromHigh = _mm256_sub_epi8(bytes, _mm256_set1_epi8(16));
    for (const int within = rowsWithin(16); r < within; ++r) {
      const Pixel* p = rowOf(src, r, w);
      const __m256i low = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + first1),
                                              reinterpret_cast<const __m128i*>(p + first0));
      const __m256i upper = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + first1 + 8),
                                                reinterpret_cast<const __m128i*>(p + first0 + 8));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(strip + 16 * static_cast<size_t>(r)),
                          _mm256_or_si256(_mm256_shuffle_epi8(low, fromLow), _mm256_shuffle_epi8(upper, fromHigh)));
    }
  } else if (reach < 32) {
    // Per eight: the dword of each pixel within its half of the 32, which
    // half, and the shift that brings an odd pixel down.
    __m256i index[2], upperHalf[2], shift[2];
    for (int e = 0; e < 2; ++e) {
      alignas(32) int32_t ix[8], up[8], sh[8];
      for (int k = 0; k < 8; ++k) {
        const int v = rel[8 * e + k];
        ix[k] = (v >> 1) & 7;
        up[k] = v >= 16 ? -1 : 0;
        sh[k] = (v & 1) * 16;
      }
      index[e] = _mm256_load_si256(reinterpret_cast<const __m256i*>(ix));
      upperHalf[e] = _mm256_load_si256(reinterpret_cast<const __m256i*>(up));
      shift[e] = _mm256_load_si256(reinterpret_cast<const __m256i*>(sh));
    }
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    for (const int within = rowsWithin(32); r < within; ++r) {
      const Pixel* p = rowOf(src, r, w);
      __m256i eight[2];
      for (int e = 0; e < 2; ++e) {
        const Pixel* from = p + (e ? first1 : first0);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 16));
        const __m256i picked = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a, index[e]),
                                                  _mm256_permutevar8x32_epi32(b, index[e]), upperHalf[e]);
        eight[e] = _mm256_and_si256(_mm256_srlv_epi32(picked, shift[e]), low16);
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(strip + 16 * static_cast<size_t>(r)),
                          _mm256_permute4x64_epi64(_mm256_packus_epi32(eight[0], eight[1]), 0xD8));
    }
  }
  for (; r < h; ++r) {
    const Pixel* p = rowOf(src, r, w);
    Pixel* out = strip + 16 * static_cast<size_t>(r);
    for (int l = 0; l < 16; ++l) out[l] = p[column[l]];
  }
}

// The least and the most of sixteen signed 16-bit lanes.
QEV_AVX2 inline void rowRange(__m256i rows, int& least, int& most) {
  const __m128i lo = _mm256_castsi256_si128(rows), hi = _mm256_extracti128_si256(rows, 1);
  least = static_cast<int16_t>(
      _mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(_mm_min_epi16(lo, hi), _mm_set1_epi16(static_cast<short>(0x8000))))) ^
      0x8000);
  most = static_cast<int16_t>(
      _mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(_mm_max_epi16(lo, hi), _mm_set1_epi16(0x7FFF)))) ^ 0x7FFF);
}
// The least of sixteen signed 16-bit lanes.
QEV_AVX2 inline int rowLeast(__m256i rows) {
  const __m128i lo = _mm256_castsi256_si128(rows), hi = _mm256_extracti128_si256(rows, 1);
  return static_cast<int16_t>(
      _mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(_mm_min_epi16(lo, hi), _mm_set1_epi16(static_cast<short>(0x8000))))) ^
      0x8000);
}
// The strip row after from (sixteen pixels on) blended into pixels where
// row names it (wanted, one more).
QEV_AVX2 inline void blendNextRow(__m256i& pixels, __m256i& wanted, const Pixel*& from, __m256i row) {
  from += 16;
  wanted = _mm256_add_epi16(wanted, _mm256_set1_epi16(1));
  pixels = _mm256_blendv_epi8(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)),
                              _mm256_cmpeq_epi16(row, wanted));
}

// The source rows of sixteen columns (see rowChunkAvx2) and what steps
// them and tells where their faces begin and end.
struct RowLanes {
  __m256i row, rest, height, heightLess1, shortfall, topLess1, bottom;
};
// Screen row y of rowChunkAvx2's sixteen columns into out, from the strip;
// kEdge where some of the columns show no face on it.
template <bool kEdge>
QEV_AVX2 inline __attribute__((always_inline)) void rowOfChunk(Pixel* out, const Pixel* strip, int h, int y,
                                                               RowLanes& k) {
  // The least and the most source row of the sixteen; where a column shows
  // no face, its source row may lie outside the frame: within it then.
  int least, most;
  if (kEdge) {
    rowRange(k.row, least, most);
    least = std::max(0, least);
    most = std::min(h - 1, most);
  } else {
    least = rowLeast(k.row);
  }
  // The two strip rows after the least always (no lane that shows wants
  // one past the most), so that the usual spans need no branch.
  const Pixel* from = strip + 16 * static_cast<size_t>(least);
  __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  __m256i wanted = _mm256_set1_epi16(static_cast<short>(least));
  blendNextRow(pixels, wanted, from, k.row);
  blendNextRow(pixels, wanted, from, k.row);
  if (kEdge) {
    for (int r = least + 3; r <= most; ++r) blendNextRow(pixels, wanted, from, k.row);
  } else {
    // Further rows while some lane's row lies past the last blended.
    while (_mm256_movemask_epi8(_mm256_cmpgt_epi16(k.row, wanted))) blendNextRow(pixels, wanted, from, k.row);
  }
  // Black where a column's face has not begun or has ended.
  if (kEdge) {
    const __m256i yv = _mm256_set1_epi16(static_cast<short>(y));
    pixels = _mm256_and_si256(pixels, _mm256_and_si256(_mm256_cmpgt_epi16(yv, k.topLess1), _mm256_cmpgt_epi16(k.bottom, yv)));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
  // One source row on, and one more where the rest reaches the height.
  k.row = _mm256_add_epi16(k.row, _mm256_set1_epi16(1));
  k.rest = _mm256_add_epi16(k.rest, k.shortfall);
  const __m256i carry = _mm256_cmpgt_epi16(k.rest, k.heightLess1);
  k.rest = _mm256_sub_epi16(k.rest, _mm256_and_si256(carry, k.height));
  k.row = _mm256_sub_epi16(k.row, carry);
}

// Sixteen screen columns [x, x + 16) of one face row by row, without
// turning anything: columnRowPlain's pixels for those columns, for a face
// whose columns are each over half the screen high (so that a screen row
// steps each column's source row by one or two), from the strip of their
// source columns (fillStrip: one gather per source row, shared by the
// sixteen). Each screen row takes each column's pixel from the strip row of
// its source row: the sixteen source rows lie close together, and each
// strip row from the least to the most of them is blended in where it is
// wanted. The source rows are stepped for every screen row, above and below
// the face too (where they fall outside the frame and only bound the strip
// rows to look at), so that the stepping needs no mask.
QEV_AVX2 void rowChunkAvx2(Pixel* d, int w, int h, const ColumnState<uint16_t>& st, int x, const Pixel* strip) {
  const size_t i0 = static_cast<size_t>(x);
  const uint16_t* heights = &st.height[i0];
  const uint16_t* tops = &st.top[i0];
  // Each column's source row floor((y - top) * h / height) and its rest,
  // from the first screen row any of them shows on.
  int minTop = h, maxTop = 0, minBottom = h, maxBottom = 0;
  alignas(32) int16_t row0[16], rest0[16];
  for (int l = 0; l < 16; ++l) {
    minTop = std::min<int>(minTop, tops[l]);
    maxTop = std::max<int>(maxTop, tops[l]);
    minBottom = std::min(minBottom, tops[l] + heights[l]);
    maxBottom = std::max(maxBottom, tops[l] + heights[l]);
  }
  for (int l = 0; l < 16; ++l) {
    const int numerator = (minTop - tops[l]) * h, q = floorDiv(numerator, heights[l]);
    row0[l] = static_cast<int16_t>(q);
    rest0[l] = static_cast<int16_t>(numerator - q * heights[l]);
  }
  const __m256i heightv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(heights));
  const __m256i topv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tops));
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i heightLess1 = _mm256_sub_epi16(heightv, one), topLess1 = _mm256_sub_epi16(topv, one);
  const __m256i bottom = _mm256_add_epi16(topv, heightv);
  const __m256i shortfall = _mm256_sub_epi16(_mm256_set1_epi16(static_cast<short>(h)), heightv);
  RowLanes lanes{_mm256_load_si256(reinterpret_cast<const __m256i*>(row0)),
                 _mm256_load_si256(reinterpret_cast<const __m256i*>(rest0)),
                 heightv,
                 heightLess1,
                 shortfall,
                 topLess1,
                 bottom};
  // Black above and below every face; the rows where some columns show no
  // face, and those where all do.
  Pixel* out = d + x;
  int y = 0;
  for (; y < minTop; ++y, out += w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_setzero_si256());
  for (; y < std::min(maxTop, maxBottom); ++y, out += w) rowOfChunk<true>(out, strip, h, y, lanes);
  for (; y < minBottom; ++y, out += w) rowOfChunk<false>(out, strip, h, y, lanes);
  for (; y < maxBottom; ++y, out += w) rowOfChunk<true>(out, strip, h, y, lanes);
  for (; y < h; ++y, out += w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_setzero_si256());
}
// Whether rowChunkAvx2 can take the sixteen columns from x: each over half
// the screen high, and a screen below 16384 rows (the source rows and their
// rests then stay within 16 bits).
inline bool rowChunkFits(int h, const ColumnState<uint16_t>& st, int x) {
  if (h >= 16384) return false;
  for (int l = 0; l < 16; ++l)
    if (2 * st.height[static_cast<size_t>(x + l)] <= h) return false;
  return true;
}
// A face of at least sixteen columns in chunks of sixteen (the last one
// overlapping the one before), row by row where rowChunkAvx2 takes a chunk,
// else turned as steepChunk does. A chunk's strip (25.6 KB for 800 rows)
// stays in the first-level cache from its filling to its use; filling the
// strips of several chunks together, or gathering straight from the source
// rows on the screen rows that need only one or two, measured slower.
QEV_AVX2 void rowFaceAvx2(Pixel* d, int w, const Pixel* src, int h, const ColumnState<uint16_t>& st, int x0, int n) {
  // With room for the two rows read past the last one.
  thread_local std::vector<Pixel> strip;
  strip.resize(std::max(strip.size(), static_cast<size_t>(h + 2) * 16));
  for (int c = 0; c < n; c += 16) {
    const int x = std::min(x0 + c, x0 + n - 16);
    if (!rowChunkFits(h, st, x)) {
      steepChunk(d, w, src, h, st, x, 16);
      continue;
    }
    fillStrip(strip.data(), src, w, h, &st.column[static_cast<size_t>(x)]);
    rowChunkAvx2(d, w, h, st, x, strip.data());
  }
}
// ---- Faces by blocks of eight columns at AVX-512 ----
//
// Eight screen columns make a block and four blocks side by side a group of
// 32 columns, drawn four screen rows at a time. A block's strip holds its
// eight source columns of every source row it shows (eight pixels a strip
// row, the rows above and below the frame black), and the block's vector of
// four screen rows (lane 8 i + c: column c of screen row y + i) takes its 32
// pixels from the eight strip rows from the least source row of its lanes
// with one permute (more where the rows spread further, on steep faces).
// The four blocks' vectors are turned into four whole rows of 32 pixels.
//
// A group's strips are filled together, down the source rows: each row's
// 32 source columns come from the aligned pairs of 32-pixel lines that hold
// them, one permute a pair, and each four rows are turned so that every
// block's eight columns of them lie together.
//
// A lane's source row floor((y - top) h / height) is (y - top) K >> 20 with
// K = ceil(h 2^20 / height), stepped by adding 4 K a vector: exact while
// (y - top) height < 2^20 (the rounding of K adds less than (y - top) / 2^20
// < 1 / height to a quotient that lies at least 1 / height below the next
// whole number), which frames below 1024 rows keep. Above and below its
// face a lane's row lies outside the frame and takes a black strip row, so
// that no lane needs a mask.
//
// The least row of a vector comes from the first and the last of the eight
// columns: for faces over half the screen high, (y - top) h / height is
// h / 2 + (y - h / 2) h / height (monotonic in the height, which changes
// monotonically across a face) plus less than one row (half a row of the
// top rounded down, times h / height below 2), so that no lane's row lies
// more than one row below the end columns' least (nor above their most).
struct alignas(64) FaceBlock8 {
  // Per dword lane 8 i + c (rows 0 and 1 in a, 2 and 3 in b): i - top and K
  // of column c.
  __m512i offA, offB, k;
  int x;
  uint16_t column[8];
  int top[8], height[8];
  int32_t kc[8];
};
// The most pairs of 32-pixel lines a group's 32 source columns may span
// for its strips to be filled by lines.
constexpr int kPickPairs = 6;
struct FaceGroup {
  FaceBlock8 block[4];
  // Per pair of lines from the aligned start at or before the first source
  // column: the lanes whose column lies in it and their places there.
  __m512i pick[kPickPairs];
  __mmask32 pairLanes[kPickPairs];
  int start, pairs;
  // The blocks lie side by side (32 columns); their source columns lie
  // within kPickPairs pairs of lines.
  bool adjacent, byLines;
  // The screen rows where any of the blocks shows its face; the vectors
  // from yStart four rows apart, and one more ending at yEnd where the
  // rows are not a multiple of four.
  int yStart, yEnd, vectors;
  int vectorRow(int m) const { return m < vectors ? yStart + 4 * m : yEnd - 4; }
  int vectorCount() const { return vectors + ((yEnd - yStart) % 4 != 0); }
};

QEV_AVX512 inline int blockRowAt(const FaceBlock8& b, int y, int c) { return ((y - b.top[c]) * b.kc[c]) >> 20; }
// The least source row of a group's lanes on screen row y, less one, and
// the most, plus one.
QEV_AVX512 inline int groupLeast(const FaceGroup& g, int y) {
  int least = INT_MAX;
  for (const FaceBlock8& b : g.block) least = std::min(least, std::min(blockRowAt(b, y, 0), blockRowAt(b, y, 7)) - 1);
  return least;
}
QEV_AVX512 inline int groupMost(const FaceGroup& g, int y) {
  int most = INT_MIN;
  for (const FaceBlock8& b : g.block) most = std::max(most, std::max(blockRowAt(b, y, 0), blockRowAt(b, y, 7)) + 1);
  return most;
}

// The 4 x 4 turn of 128-bit parts: part j of v[i] into part i of v[j].
QEV_AVX512 inline void turnQuarters(__m512i* v) {
  const __m512i t0 = _mm512_shuffle_i64x2(v[0], v[1], _MM_SHUFFLE(1, 0, 1, 0));
  const __m512i t1 = _mm512_shuffle_i64x2(v[0], v[1], _MM_SHUFFLE(3, 2, 3, 2));
  const __m512i t2 = _mm512_shuffle_i64x2(v[2], v[3], _MM_SHUFFLE(1, 0, 1, 0));
  const __m512i t3 = _mm512_shuffle_i64x2(v[2], v[3], _MM_SHUFFLE(3, 2, 3, 2));
  v[0] = _mm512_shuffle_i64x2(t0, t2, _MM_SHUFFLE(2, 0, 2, 0));
  v[1] = _mm512_shuffle_i64x2(t0, t2, _MM_SHUFFLE(3, 1, 3, 1));
  v[2] = _mm512_shuffle_i64x2(t1, t3, _MM_SHUFFLE(2, 0, 2, 0));
  v[3] = _mm512_shuffle_i64x2(t1, t3, _MM_SHUFFLE(3, 1, 3, 1));
}

// The strip rows [first, last] outside the frame (rows past h) black, and
// strip rows whose source rows lie inside it handed to fill(row, strip row)
// four at a time from in0 while four more fit below `within`, then row by
// row through one(row, strip row).
template <class Four, class One>
QEV_AVX512 inline __attribute__((always_inline)) void stripRows(Pixel* const* strips, int count, int h, int first,
                                                                 int last, int within, Four fill, One one) {
  const int in0 = std::max(first, 0), in1 = std::min(last + 1, h);
  for (int q = 0; q < count; ++q) {
    if (in0 > first) std::memset(strips[q], 0, static_cast<size_t>(std::min(in0, last + 1) - first) * 16);
    if (last + 1 > in1) {
      const int from = std::max(in1, first);
      std::memset(strips[q] + 8 * static_cast<size_t>(from - first), 0, static_cast<size_t>(last + 1 - from) * 16);
    }
  }
  int r = in0;
  for (; r + 4 <= std::min(within, in1); r += 4) fill(r, 8 * static_cast<size_t>(r - first));
  for (; r < in1; ++r) one(r, 8 * static_cast<size_t>(r - first));
}

// The strip rows [first, last] of one block: four rows a vector where its
// columns lie within 32 pixels of the first (one 32-pixel load a row and a
// permute for each two rows), else pixel by pixel.
QEV_AVX512 void fillBlockStrip(Pixel* strip, const Pixel* src, int w, int h, const FaceBlock8& b, int first, int last) {
  const int c0 = b.column[0];
  const bool near = b.column[7] - c0 < 32;
  alignas(64) int16_t pair[32];
  for (int l = 0; l < 32; ++l) pair[l] = static_cast<int16_t>(l < 16 ? (l >= 8 ? 32 : 0) + b.column[l % 8] - c0 : 0);
  const __m512i at = _mm512_load_si512(pair);
  // The rows whose 32 pixels from c0 lie within the frame.
  const ptrdiff_t frame = static_cast<ptrdiff_t>(w) * h;
  const int within = near ? static_cast<int>(std::min<ptrdiff_t>(h, (frame - c0 - 32) / w + 1)) : 0;
  Pixel* const strips[1] = {strip};
  stripRows(
      strips, 1, h, first, last, within,
      [&](int r, size_t to) QEV_AVX512 {
        const Pixel* p = src + static_cast<ptrdiff_t>(r) * w + c0;
        const __m512i upper = _mm512_permutex2var_epi16(_mm512_loadu_si512(p), at, _mm512_loadu_si512(p + w));
        const __m512i lower = _mm512_permutex2var_epi16(_mm512_loadu_si512(p + 2 * w), at,
                                                        _mm512_loadu_si512(p + 3 * static_cast<ptrdiff_t>(w)));
        _mm512_storeu_si512(strip + to, _mm512_inserti64x4(upper, _mm512_castsi512_si256(lower), 1));
      },
      [&](int r, size_t to) {
        const Pixel* p = src + static_cast<ptrdiff_t>(r) * w;
        for (int c = 0; c < 8; ++c) strip[to + c] = p[b.column[c]];
      });
}

// The four strips of a group filled by lines, strip rows [first, last], its
// columns within Pairs pairs of lines (the picks held in registers).
template <int Pairs>
QEV_AVX512 void fillGroupStripsBy(Pixel* const* strips, const FaceGroup& g, const Pixel* src, int w, int h, int first,
                                  int last) {
  // The rows whose pairs of lines lie within the frame.
  const ptrdiff_t frame = static_cast<ptrdiff_t>(w) * h;
  const int within = static_cast<int>(std::min<ptrdiff_t>(h, (frame - g.start - 64 * Pairs) / w + 1));
  __m512i pick[Pairs];
  __mmask32 lanes[Pairs];
  for (int q = 0; q < Pairs; ++q) pick[q] = g.pick[q], lanes[q] = g.pairLanes[q];
  Pixel* const s0 = strips[0];
  Pixel* const s1 = strips[1];
  Pixel* const s2 = strips[2];
  Pixel* const s3 = strips[3];
  stripRows(
      strips, 4, h, first, last, within,
      [&](int r, size_t to) QEV_AVX512 __attribute__((always_inline)) {
        const Pixel* p = src + static_cast<ptrdiff_t>(r) * w + g.start;
        __m512i v[4];
        for (int k = 0; k < 4; ++k, p += w) {
          v[k] = _mm512_permutex2var_epi16(_mm512_loadu_si512(p), pick[0], _mm512_loadu_si512(p + 32));
          for (int q = 1; q < Pairs; ++q)
            v[k] = _mm512_mask_mov_epi16(v[k], lanes[q],
                                         _mm512_permutex2var_epi16(_mm512_loadu_si512(p + 64 * q), pick[q],
                                                                   _mm512_loadu_si512(p + 64 * q + 32)));
        }
        turnQuarters(v);
        _mm512_storeu_si512(s0 + to, v[0]);
        _mm512_storeu_si512(s1 + to, v[1]);
        _mm512_storeu_si512(s2 + to, v[2]);
        _mm512_storeu_si512(s3 + to, v[3]);
      },
      [&](int r, size_t to) {
        const Pixel* p = src + static_cast<ptrdiff_t>(r) * w;
        for (int l = 0; l < 32; ++l) strips[l / 8][to + l % 8] = p[g.block[l / 8].column[l % 8]];
      });
}
QEV_AVX512 void fillGroupStrips(Pixel* const* strips, const FaceGroup& g, const Pixel* src, int w, int h, int first,
                                int last) {
  static_assert(kPickPairs == 6, "a form for every count of pairs");
  switch (g.pairs) {
    case 1: return fillGroupStripsBy<1>(strips, g, src, w, h, first, last);
    case 2: return fillGroupStripsBy<2>(strips, g, src, w, h, first, last);
    case 3: return fillGroupStripsBy<3>(strips, g, src, w, h, first, last);
    case 4: return fillGroupStripsBy<4>(strips, g, src, w, h, first, last);
    case 5: return fillGroupStripsBy<5>(strips, g, src, w, h, first, last);
    default: return fillGroupStripsBy<6>(strips, g, src, w, h, first, last);
  }
}

// The pixels of lanes whose place among the strip rows from `from` lies
// beyond the first eight rows (at: the places), blended into v. A place
// before the strip or past its `size` pixels from `begin` (a lane outside
// its face whose row the stepping rounded one lower than the bound of the
// end columns allows) is black, as every strip row outside the frame is:
// every lane in its face has its row among the strip's rows.
QEV_AVX512 __attribute__((noinline)) __m512i fartherRows(__m512i v, __m512i at, const Pixel* from,
                                                         const Pixel* begin, size_t size) {
  // Places below the strip's end as unsigned words (those before it wrap
  // to above).
  const ptrdiff_t offset = from - begin;
  if (_mm512_cmpge_epu16_mask(at, _mm512_set1_epi16(static_cast<short>(static_cast<ptrdiff_t>(size) - offset)))) {
    alignas(64) int16_t place[32];
    alignas(64) uint16_t pixels[32];
    _mm512_store_si512(place, at);
    for (int l = 0; l < 32; ++l) {
      const ptrdiff_t i = offset + place[l];
      pixels[l] = i >= 0 && i < static_cast<ptrdiff_t>(size) ? begin[i] : 0;
    }
    return _mm512_load_si512(pixels);
  }
  for (int more = 64;; more += 64) {
    from += 64;
    const __mmask32 there = _mm512_cmpge_epu16_mask(at, _mm512_set1_epi16(static_cast<short>(more)));
    if (!there) return v;
    v = _mm512_mask_mov_epi16(v, there, _mm512_permutex2var_epi16(_mm512_loadu_si512(from), at, _mm512_loadu_si512(from + 32)));
  }
}

// One block's vector of four screen rows: its accumulators (y + i - top) K
// less first 2^20 (rows 0 and 1 in a, 2 and 3 in b: dword lane 8 i + c),
// the strip from the least source row of its lanes and 8 times that row
// (from first) in both words of *least8.
QEV_AVX512 inline __attribute__((always_inline)) __m512i blockVector(const Pixel* from, __m512i a, __m512i b,
                                                                      const int32_t* least8, const Pixel* begin,
                                                                      size_t size) {
  // The high words of the accumulators: 16 (row - first) plus the fraction.
  const __m512i high = _mm512_set_epi16(63, 61, 59, 57, 55, 53, 51, 49, 47, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25,
                                        23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
  const __m512i lane8 = _mm512_set_epi16(7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4,
                                         3, 2, 1, 0);
  // 8 (row - least) + column: the lane's place among the strip rows from
  // least.
  const __m512i words = _mm512_permutex2var_epi16(a, high, b);
  const __m512i at = _mm512_sub_epi16(
      _mm512_ternarylogic_epi32(_mm512_srli_epi16(words, 1), _mm512_set1_epi16(~7), lane8, 0xEA),
      _mm512_set1_epi32(*least8));
  const __m512i v = _mm512_permutex2var_epi16(_mm512_loadu_si512(from), at, _mm512_loadu_si512(from + 32));
  if (__builtin_expect(_mm512_test_epi16_mask(at, _mm512_set1_epi16(~63)) != 0, 0)) return fartherRows(v, at, from, begin, size);
  return v;
}

// The group's vectors [from, to) from its strips (strip q at strip + q
// pitch pixels, its row 0 being source row first), all four blocks'
// together.
QEV_AVX512 void drawGroupVectors(Pixel* d, int w, const FaceGroup& g, const Pixel* strip, size_t pitch, int first,
                                 int last, int from, int to) {
  const size_t size = 8 * static_cast<size_t>(last - first + 1);
  const FaceBlock8 &g0 = g.block[0], &g1 = g.block[1], &g2 = g.block[2], &g3 = g.block[3];
  __m512i a0, a1, a2, a3, b0, b1, b2, b3;
  // The end columns' (y - top) K: columns 0 and 7 of block 0, then of block
  // 1, and so on.
  __m256i ends;
  const __m512i shift = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(first) << 20));
  auto lanesAt = [&](int y) QEV_AVX512 __attribute__((always_inline)) {
    const __m512i yv = _mm512_set1_epi32(y);
    auto acc = [&](__m512i off, __m512i k) QEV_AVX512 {
      return _mm512_sub_epi32(_mm512_mullo_epi32(_mm512_add_epi32(yv, off), k), shift);
    };
    a0 = acc(g0.offA, g0.k), b0 = acc(g0.offB, g0.k);
    a1 = acc(g1.offA, g1.k), b1 = acc(g1.offB, g1.k);
    a2 = acc(g2.offA, g2.k), b2 = acc(g2.offB, g2.k);
    a3 = acc(g3.offA, g3.k), b3 = acc(g3.offB, g3.k);
    ends = _mm256_setr_epi32((y - g0.top[0]) * g0.kc[0], (y - g0.top[7]) * g0.kc[7], (y - g1.top[0]) * g1.kc[0],
                             (y - g1.top[7]) * g1.kc[7], (y - g2.top[0]) * g2.kc[0], (y - g2.top[7]) * g2.kc[7],
                             (y - g3.top[0]) * g3.kc[0], (y - g3.top[7]) * g3.kc[7]);
  };
  // 4 K (the zero-masked shifts: GCC's plain ones start from an undefined value).
  const __m512i t0 = _mm512_maskz_slli_epi32(0xFFFF, g0.k, 2), t1 = _mm512_maskz_slli_epi32(0xFFFF, g1.k, 2),
                t2 = _mm512_maskz_slli_epi32(0xFFFF, g2.k, 2), t3 = _mm512_maskz_slli_epi32(0xFFFF, g3.k, 2);
  const __m256i endSteps = _mm256_setr_epi32(4 * g0.kc[0], 4 * g0.kc[7], 4 * g1.kc[0], 4 * g1.kc[7], 4 * g2.kc[0],
                                             4 * g2.kc[7], 4 * g3.kc[0], 4 * g3.kc[7]);
  const __m256i less = _mm256_set1_epi32(1 + first);
  const size_t pitch2 = 2 * pitch, pitch3 = 3 * pitch;
  const int x1 = g1.x - g0.x, x2 = g2.x - g0.x, x3 = g3.x - g0.x;
  Pixel* const out = d + g0.x;
  auto rows = [&](int y) QEV_AVX512 __attribute__((always_inline)) {
    // Each block's least row (from first): the lesser end's, less one; its
    // strip offset (even lanes) and 8 times it in both words (odd lanes).
    const __m256i r = _mm256_srai_epi32(ends, 20);
    const __m256i least = _mm256_sub_epi32(_mm256_min_epi32(r, _mm256_shuffle_epi32(r, _MM_SHUFFLE(2, 3, 0, 1))), less);
    const __m256i eight = _mm256_slli_epi32(least, 3);
    alignas(32) int32_t laid[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(laid),
                       _mm256_blend_epi32(eight, _mm256_or_si256(eight, _mm256_slli_epi32(eight, 16)), 0xAA));
    __m512i pixels[4] = {blockVector(strip + laid[0], a0, b0, laid + 1, strip, size),
                         blockVector(strip + pitch + laid[2], a1, b1, laid + 3, strip + pitch, size),
                         blockVector(strip + pitch2 + laid[4], a2, b2, laid + 5, strip + pitch2, size),
                         blockVector(strip + pitch3 + laid[6], a3, b3, laid + 7, strip + pitch3, size)};
    Pixel* o = out + static_cast<size_t>(y) * w;
    if (g.adjacent) {
      turnQuarters(pixels);
      for (int i = 0; i < 4; ++i) _mm512_storeu_si512(o + static_cast<size_t>(i) * w, pixels[i]);
      return;
    }
    const int at[4] = {0, x1, x2, x3};
    for (int q = 0; q < 4; ++q) {
      Pixel* p = o + at[q];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm512_castsi512_si128(pixels[q]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + w), _mm512_extracti32x4_epi32(pixels[q], 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2 * static_cast<size_t>(w)), _mm512_extracti32x4_epi32(pixels[q], 2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 3 * static_cast<size_t>(w)), _mm512_extracti32x4_epi32(pixels[q], 3));
    }
  };
  lanesAt(g.vectorRow(from));
  const int regular = std::min(to, g.vectors);
  for (int m = from; m < regular; ++m) {
    rows(g.yStart + 4 * m);
    a0 = _mm512_add_epi32(a0, t0);
    b0 = _mm512_add_epi32(b0, t0);
    a1 = _mm512_add_epi32(a1, t1);
    b1 = _mm512_add_epi32(b1, t1);
    a2 = _mm512_add_epi32(a2, t2);
    b2 = _mm512_add_epi32(b2, t2);
    a3 = _mm512_add_epi32(a3, t3);
    b3 = _mm512_add_epi32(b3, t3);
    ends = _mm256_add_epi32(ends, endSteps);
  }
  if (to > g.vectors) {
    // The last rows: four rows ending at yEnd (rewriting some with the same pixels).
    lanesAt(g.yEnd - 4);
    rows(g.yEnd - 4);
  }
}

// Whether blockFace512 takes a face: frames of 8 to 1023 rows (a face
// spans at least one vector of four rows; the accumulators' exactness),
// every column of the face over half the screen high, at least eight
// columns.
inline bool blockFaceFits(int h, int n, int firstHeight, int lastHeight) {
  return h >= 8 && h < 1024 && n >= 8 && 2 * std::min(firstHeight, lastHeight) > h && std::max(firstHeight, lastHeight) <= h;
}
// A face of at least eight columns in groups of four blocks: side by side
// where the face has 32 columns (the last group overlapping the one before),
// else blocks from every eighth column, the last ones overlapping. Each
// group's strips are filled, then drawn from.
QEV_AVX512 void blockFace512(Pixel* d, int w, const Pixel* src, int h, const ColumnState<uint16_t>& st, int x0, int n) {
  thread_local std::vector<Pixel> strip;
  const bool adjacent = n >= 32;
  const int count = adjacent ? (n + 31) / 32 : 1;
  FaceGroup g;
  g.adjacent = adjacent;
  for (int gi = 0; gi < count; ++gi) {
    for (int q = 0; q < 4; ++q) {
      FaceBlock8& b = g.block[q];
      b.x = adjacent ? std::min(x0 + 32 * gi, x0 + n - 32) + 8 * q : x0 + std::min(8 * q, n - 8);
      alignas(64) int32_t offA[16], offB[16], k[16];
      for (int l = 0; l < 8; ++l) {
        const size_t i = static_cast<size_t>(b.x + l);
        b.column[l] = st.column[i];
        b.top[l] = st.top[i];
        b.height[l] = st.height[i];
        b.kc[l] = static_cast<int32_t>(((static_cast<uint32_t>(h) << 20) + b.height[l] - 1) / static_cast<uint32_t>(b.height[l]));
      }
      for (int l = 0; l < 16; ++l) {
        offA[l] = l / 8 - b.top[l % 8];
        offB[l] = 2 + l / 8 - b.top[l % 8];
        k[l] = b.kc[l % 8];
      }
      b.offA = _mm512_load_si512(offA);
      b.offB = _mm512_load_si512(offB);
      b.k = _mm512_load_si512(k);
    }
    g.start = g.block[0].column[0] & ~31;
    g.pairs = (g.block[3].column[7] - g.start) / 64 + 1;
    g.byLines = adjacent && g.pairs <= kPickPairs;
    if (g.byLines) {
      alignas(64) int16_t rel[kPickPairs][32] = {};
      for (int q = 0; q < kPickPairs; ++q) g.pairLanes[q] = 0;
      for (int l = 0; l < 32; ++l) {
        const int at = g.block[l / 8].column[l % 8] - g.start;
        rel[at / 64][l] = static_cast<int16_t>(at % 64);
        g.pairLanes[at / 64] |= 1u << l;
      }
      for (int q = 0; q < g.pairs; ++q) g.pick[q] = _mm512_load_si512(rel[q]);
    }
    g.yStart = h;
    g.yEnd = 0;
    for (const FaceBlock8& b : g.block)
      for (int c = 0; c < 8; ++c) {
        g.yStart = std::min(g.yStart, b.top[c]);
        g.yEnd = std::max(g.yEnd, b.top[c] + b.height[c]);
      }
    g.vectors = (g.yEnd - g.yStart) / 4;
    // Black above and below the faces.
    for (int y = 0; y < h; y = y + 1 == g.yStart ? g.yEnd : y + 1) {
      if (y >= g.yStart && y < g.yEnd) continue;
      Pixel* out = d + static_cast<size_t>(y) * w;
      if (adjacent) {
        _mm512_storeu_si512(out + g.block[0].x, _mm512_setzero_si512());
      } else {
        for (const FaceBlock8& b : g.block) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b.x), _mm_setzero_si128());
      }
    }
    const int first = groupLeast(g, g.yStart), last = groupMost(g, g.yEnd - 1);
    // Each strip aligned, with room for the rows read past its last.
    const size_t rows = static_cast<size_t>(last - first + 1 + 16 + 3) / 4 * 4;
    strip.resize(std::max(strip.size(), 32 * rows + 32));
    Pixel* base = strip.data() + (32 - (reinterpret_cast<uintptr_t>(strip.data()) / 2) % 32) % 32;
    Pixel* const strips[4] = {base, base + 8 * rows, base + 16 * rows, base + 24 * rows};
    if (g.byLines) {
      fillGroupStrips(strips, g, src, w, h, first, last);
    } else {
      for (int q = 0; q < 4; ++q) fillBlockStrip(strips[q], src, w, h, g.block[q], first, last);
    }
    drawGroupVectors(d, w, g, base, 8 * rows, first, last, 0, g.vectorCount());
  }
}
#endif


// Each face column's source column, height and first row into st; true
// where some screen columns show no face.
template <class T>
__attribute__((always_inline)) inline bool faceColumns(ColumnState<T>& st, const Face* faces, int count, int w, int h) {
  std::vector<T> map(static_cast<size_t>(w));
  bool gaps = false;
  int x = 0;
  for (int f = 0; f < count; ++f) {
    const Face& face = faces[f];
    const int n = face.x1 - face.x0;
    if (n <= 0) continue;
    gaps = gaps || face.x0 > x;
    x = face.x1;
    sampleMap(map.data(), n, w);
    // lerp(first, last, c, n) stepped: first + the quotient (rounded
    // towards zero) of (last - first) c / (n - 1).
    const int spread = std::abs(face.lastHeight - face.firstHeight), sign = face.lastHeight < face.firstHeight ? -1 : 1;
    const int steps = n > 1 ? n - 1 : 1;
    int q = 0, rest = 0;
    for (int c = 0; c < n; ++c) {
      const int height = n > 1 ? face.firstHeight + sign * q : face.lastHeight;
      st.setFace(face.x0 + c, map[static_cast<size_t>(c)], height, h);
      for (rest += spread; rest >= steps; rest -= steps) ++q;
    }
  }
  return gaps || x < w;
}

#ifdef QEV_TRANSITION_X86
// ---- Faces from turned frames ----
//
// The cube turns across, from their second step on: a turned frame holds
// each source column as a row (h pixels a row, 64 pixels of room after the
// last), so that a face column, its source column scaled to its height, is
// a scaled row there. Screen columns are drawn 32 at a time at AVX-512 (16
// at AVX2) as the rows of a tile (the turned screen's rows, each with room
// for a block past its end), which is then turned into the screen, every
// row of the group one store. Face row j shows source row floor(j K /
// 2^20), K = h 2^20 / height rounded up: exact for frames below 1024 rows,
// as in blockFace512.

// The rows of a tile: room for a block of 32 past h.
inline size_t turnedPitch(int h) { return static_cast<size_t>(h + 63) / 32 * 32; }
inline uint32_t turnedStep(int h, int height) {
  return ((static_cast<uint32_t>(h) << 20) + static_cast<uint32_t>(height) - 1) / static_cast<uint32_t>(height);
}

// The blocks of 32 face rows of a face column of one height: each block's
// first source row and the places of its rows from there. Face columns side
// by side often share their height: the blocks made for one serve the next.
struct TurnedBlocks {
  int height = -1;
  int32_t first[32];  // heights below 1024: at most 32 blocks
  alignas(64) uint16_t at[32][32];
};
// Tile row out: black, but rows [top, top + height) showing the turned row
// in scaled, each block of 32 from 64 source pixels by one permute (the last
// block may write past the face: the black after it comes last). The turned
// row next, drawn after, is asked for meanwhile.
// A height's blocks are made as they are drawn, each block's first row by a
// scalar product beside its rows by the vector: made first and drawn after
// (a third of the columns make their own), later steps took 12 % longer.
QEV_AVX512 void turnedRow512(Pixel* out, const Pixel* in, int h, int top, int height, TurnedBlocks& kept,
                             const Pixel* next) {
  std::memset(out, 0, static_cast<size_t>(top) * sizeof(Pixel));
  Pixel* o = out + top;
  const int blocks = (height + 31) / 32;
  if (kept.height != height) {
    kept.height = height;
    const uint32_t k = turnedStep(h, height);
    const __m512i kv = _mm512_set1_epi32(static_cast<int32_t>(k));
    __m512i a = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), kv);
    __m512i b = _mm512_add_epi32(a, _mm512_set1_epi32(static_cast<int32_t>(16 * k)));
    const __m512i step = _mm512_set1_epi32(static_cast<int32_t>(32 * k));
    // The high words of the two accumulators: 16 row plus the fraction.
    const __m512i high = _mm512_set_epi16(63, 61, 59, 57, 55, 53, 51, 49, 47, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25,
                                          23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    for (int i = 0; i < blocks; ++i) {
      _mm_prefetch(reinterpret_cast<const char*>(next + 32 * i), _MM_HINT_T0);
      // The block's 64 source pixels from the 32-pixel boundary at or
      // before its first row where its last row lies within them (the
      // loads then each read one line of an aligned row), else from its
      // first row.
      const int first = static_cast<int>((static_cast<uint64_t>(32 * i) * k) >> 20);
      const int last = static_cast<int>((static_cast<uint64_t>(32 * i + 31) * k) >> 20);
      const int base = last - (first & ~31) < 64 ? first & ~31 : first;
      const __m512i at = _mm512_sub_epi16(_mm512_srli_epi16(_mm512_permutex2var_epi16(a, high, b), 4),
                                          _mm512_set1_epi16(static_cast<short>(base)));
      kept.first[i] = base;
      _mm512_store_si512(kept.at[i], at);
      const Pixel* p = in + base;
      _mm512_storeu_si512(o + 32 * i, _mm512_permutex2var_epi16(_mm512_loadu_si512(p), at, _mm512_loadu_si512(p + 32)));
      a = _mm512_add_epi32(a, step);
      b = _mm512_add_epi32(b, step);
    }
  } else {
    for (int i = 0; i < blocks; ++i) {
      _mm_prefetch(reinterpret_cast<const char*>(next + 32 * i), _MM_HINT_T0);
      const Pixel* p = in + kept.first[i];
      _mm512_storeu_si512(o + 32 * i, _mm512_permutex2var_epi16(_mm512_loadu_si512(p), _mm512_load_si512(kept.at[i]),
                                                               _mm512_loadu_si512(p + 32)));
    }
  }
  std::memset(out + top + height, 0, static_cast<size_t>(h - top - height) * sizeof(Pixel));
}
// The same at AVX2, sixteen face rows a block by the byte shuffles of the
// scaled rows (each eight from the sixteen pixels from their first).
struct TurnedBlocksAvx2 {
  int height = -1;
  bool near = false;
  ScaledBlock block[64];  // heights below 1024: at most 64 blocks
  // Near faces (over eight ninths of the frame high): each face row j of a
  // block shows source row first + j + 0, 1 or 2, the rows where it is at
  // least 1 (once) and 2 (twice) marked.
  int first[64];
  __m256i once[64], twice[64];
};
QEV_AVX2 void turnedRowAvx2(Pixel* out, const Pixel* in, int h, int top, int height, TurnedBlocksAvx2& kept,
                            const Pixel* next) {
  std::memset(out, 0, static_cast<size_t>(top) * sizeof(Pixel));
  Pixel* o = out + top;
  const int blocks = (height + 15) / 16;
  auto near = [&](const Pixel* p, __m256i once, __m256i twice) QEV_AVX2 {
    const __m256i one = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), once);
    return _mm256_blendv_epi8(one, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2)), twice);
  };
  if (kept.height != height) {
    kept.height = height;
    const uint32_t k = turnedStep(h, height);
    const __m256i kv = _mm256_set1_epi32(static_cast<int32_t>(k));
    // Rows 0-3 and 8-11 in a, 4-7 and 12-15 in b: packed, they come in order.
    __m256i a = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11), kv);
    __m256i b = _mm256_mullo_epi32(_mm256_setr_epi32(4, 5, 6, 7, 12, 13, 14, 15), kv);
    const __m256i step = _mm256_set1_epi32(static_cast<int32_t>(16 * k));
    // Below 9/8 a block's last row is at most first + 15 + 2.
    kept.near = k < (1u << 20) + (1u << 17);
    if (kept.near) {
      const __m256i lanes = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      for (int i = 0; i < blocks; ++i, o += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(next + 16 * i), _MM_HINT_T0);
        const int first = static_cast<int>((static_cast<uint64_t>(16 * i) * k) >> 20);
        const __m256i past = _mm256_sub_epi16(_mm256_packus_epi32(_mm256_srli_epi32(a, 20), _mm256_srli_epi32(b, 20)),
                                              _mm256_add_epi16(lanes, _mm256_set1_epi16(static_cast<short>(first))));
        kept.first[i] = first;
        kept.once[i] = _mm256_cmpgt_epi16(past, _mm256_setzero_si256());
        kept.twice[i] = _mm256_cmpgt_epi16(past, _mm256_set1_epi16(1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), near(in + first, kept.once[i], kept.twice[i]));
        a = _mm256_add_epi32(a, step);
        b = _mm256_add_epi32(b, step);
      }
    } else {
      for (int i = 0; i < blocks; ++i, o += 16) {
        kept.block[i] = scaledBlockOf(_mm256_packus_epi32(_mm256_srli_epi32(a, 20), _mm256_srli_epi32(b, 20)));
        _mm_prefetch(reinterpret_cast<const char*>(next + 16 * i), _MM_HINT_T0);
        scaledBlockAvx2(o, in, kept.block[i]);
        a = _mm256_add_epi32(a, step);
        b = _mm256_add_epi32(b, step);
      }
    }
  } else if (kept.near) {
    for (int i = 0; i < blocks; ++i, o += 16) {
      _mm_prefetch(reinterpret_cast<const char*>(next + 16 * i), _MM_HINT_T0);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), near(in + kept.first[i], kept.once[i], kept.twice[i]));
    }
  } else {
    for (int i = 0; i < blocks; ++i, o += 16) {
      _mm_prefetch(reinterpret_cast<const char*>(next + 16 * i), _MM_HINT_T0);
      scaledBlockAvx2(o, in, kept.block[i]);
    }
  }
  std::memset(out + top + height, 0, static_cast<size_t>(h - top - height) * sizeof(Pixel));
}

// The frame in (w x h) turned into out (w rows of h pixels): at AVX-512
// by strips of 32 rows, each turned row's 32 pixels one store.
void turnFrame(const Pixel* in, Pixel* out, int w, int h) {
  if (TRgb565::formOf(TRgb565::PATH_FACES) >= TRgb565::VECTOR_AVX512 && w >= 32 && h >= 32) {
    for (int y = 0; y < h; y += 32) {
      const int y0 = std::min(y, h - 32);
      turnStrip512(in + static_cast<size_t>(y0) * w, static_cast<size_t>(w), out + y0, static_cast<size_t>(h), w);
    }
    return;
  }
  transposePixels(in, static_cast<size_t>(w), out, static_cast<size_t>(h), h, w);
}

// Whether turnedFaces can draw the faces of a w x h frame at the level in
// force: frames of 32 to 1023 rows and at least 16 columns, every face
// column over half the screen high (a block of 32 face rows then reads
// within 64 source rows, of sixteen within 32).
inline bool turnedFacesFit(const Face* faces, int count, int w, int h) {
  if (TRgb565::formOf(TRgb565::PATH_FACES) < TRgb565::VECTOR_AVX2 || w < 16 || h < 32 || h >= 1024) return false;
  for (int f = 0; f < count; ++f)
    if (faces[f].x1 > faces[f].x0 && (2 * std::min(faces[f].firstHeight, faces[f].lastHeight) <= h ||
                                      std::max(faces[f].firstHeight, faces[f].lastHeight) > h))
      return false;
  return true;
}
// Leaves the upper halves of the vector registers clear: the plain loops
// (legacy SSE code) measured much slower after the AVX2 turned faces
// without it.
QEV_AVX2 void clearUpperHalves() { _mm256_zeroupper(); }

// The faces (their sources turned frames) into d, black beside them. The
// source column two on is asked for while a column is drawn.
void turnedFaces(Pixel* d, const Face* faces, int count, int w, int h) {
  ColumnState<uint16_t> st(w);
  faceColumns(st, faces, count, w, h);
  std::vector<const Pixel*> from(static_cast<size_t>(w), nullptr);
  for (int f = 0; f < count; ++f)
    for (int x = std::max(0, faces[f].x0); x < std::min(w, faces[f].x1); ++x)
      from[static_cast<size_t>(x)] = faces[f].src + static_cast<size_t>(st.column[static_cast<size_t>(x)]) * h;
  const bool wide = TRgb565::formOf(TRgb565::PATH_FACES) >= TRgb565::VECTOR_AVX512;
  const size_t pitch = turnedPitch(h);
  thread_local std::vector<Pixel> tile;
  static thread_local TurnedBlocks kept;
  static thread_local TurnedBlocksAvx2 keptAvx2;
  kept.height = keptAvx2.height = -1;
  const int group = wide && w >= 32 ? 32 : 16;
  tile.resize(std::max(tile.size(), static_cast<size_t>(group) * pitch));
  // Where the screen's rows all start at the same place within a 64-byte
  // line, the groups from the first column at a line's start, so that each
  // row of a group is one aligned store (a group over the columns before
  // it, overlapping, writes the same pixels again).
  int shift = 0;
  if (w % group == 0)
    shift = static_cast<int>((2 * group - reinterpret_cast<uintptr_t>(d) % (2 * group)) % (2 * group) / 2);
  for (int x = shift > 0 ? shift - group : 0; x < w; x += group) {
    const int x0 = std::clamp(x, 0, w - group);
    for (int c = 0; c < group; ++c) {
      const size_t i = static_cast<size_t>(x0 + c);
      const Pixel* next = i + 2 < static_cast<size_t>(w) && from[i + 2] ? from[i + 2] : from[i];
      Pixel* row = tile.data() + c * pitch;
      const int height = st.height[i];
      if (!from[i] || height <= 0)
        std::memset(row, 0, static_cast<size_t>(h) * sizeof(Pixel));
      else if (wide)
        turnedRow512(row, from[i], h, st.top[i], height, kept, next);
      else
        turnedRowAvx2(row, from[i], h, st.top[i], height, keptAvx2, next);
    }
    if (group == 32)
      turnStrip512(tile.data(), pitch, d + x0, static_cast<size_t>(w), h);
    else if (wide)
      transposePixels32(tile.data(), pitch, d + x0, static_cast<size_t>(w), group, h);
    else
      turnStripAvx2(tile.data(), pitch, d + x0, static_cast<size_t>(w), h);
  }
  clearUpperHalves();
}
#endif

void drawFaces(Pixel* d, const Face* faces, int count, int w, int h) {
  withIndices(w, h, [&](auto index) {
    using T = decltype(index);
    // Made for each step: kept across steps in the thread, the plain loops
    // measured 10-15 % slower (they reach the state through it).
    ColumnState<T> st(w);
    const bool gaps = faceColumns(st, faces, count, w, h);
    // The black beside and between the faces.
    for (int y = 0; gaps && y < h; ++y) {
      Pixel* out = rowOf(d, y, w);
      int at = 0;
      for (int f = 0; f < count; ++f) {
        if (faces[f].x1 <= faces[f].x0) continue;
        blackRow(out + at, faces[f].x0 - at);
        at = faces[f].x1;
      }
      blackRow(out + at, w - at);
    }
#ifdef QEV_TRANSITION_X86
    if constexpr (kVectorIndex<T>) {
      const int faceForm = TRgb565::formOf(TRgb565::PATH_FACES);
      if (faceForm >= TRgb565::VECTOR_AVX512) {
        for (int f = 0; f < count; ++f) {
          const Face& face = faces[f];
          const int n = face.x1 - face.x0;
          if (n <= 0) continue;
          if (blockFaceFits(h, n, face.firstHeight, face.lastHeight))
            blockFace512(d, w, face.src, h, st, face.x0, n);
          else if (n >= 16 && std::abs(face.lastHeight - face.firstHeight) <= n)
            rowFaceAvx2(d, w, face.src, h, st, face.x0, n);
          else
            steepFace(d, w, face.src, h, st, face.x0, n);
        }
        return;
      }
      // Row by row where a face's heights change by at most its width (the
      // sixteen columns of a chunk then read source rows close together),
      // else turned: steeper faces measured faster turned.
      for (int f = 0; f < count; ++f) {
        const Face& face = faces[f];
        const int n = face.x1 - face.x0;
        if (n <= 0) continue;
        if (faceForm >= TRgb565::VECTOR_AVX2 && n >= 16 &&
            std::abs(face.lastHeight - face.firstHeight) <= n)
          rowFaceAvx2(d, w, face.src, h, st, face.x0, n);
        else
          steepFace(d, w, face.src, h, st, face.x0, n);
      }
      return;
    }
#endif
    for (int y = 0; y < h; ++y) {
      for (int f = 0; f < count; ++f) {
        if (faces[f].x1 > faces[f].x0)
          columnRowPlain(rowOf(d, y, w), faces[f].src, w, h, y, st, faces[f].x0, faces[f].x1 - faces[f].x0);
      }
    }
  });
}

void wipeDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, n, 0, k, w);
  copyRows(d, k, o, k, h - k, w);
}
void wipeUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, 0, h - k, w);
  copyRows(d, h - k, n, h - k, k, w);
}
void wipeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  for (int y = 0; y < h; ++y) {
    copyRow(rowOf(d, y, w), rowOf(o, y, w), w - x);
    copyRow(rowOf(d, y, w) + w - x, rowOf(n, y, w) + w - x, x);
  }
}
void wipeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  for (int y = 0; y < h; ++y) {
    copyRow(rowOf(d, y, w), rowOf(n, y, w), x);
    copyRow(rowOf(d, y, w) + x, rowOf(o, y, w) + x, w - x);
  }
}
void coverDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, n, h - k, k, w);
  copyRows(d, k, o, k, h - k, w);
}
void uncoverUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, k, h - k, w);
  copyRows(d, h - k, n, h - k, k, w);
}
void coverUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, o, 0, h - k, w);
  copyRows(d, h - k, n, 0, k, w);
}
void uncoverDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  copyRows(d, 0, n, 0, k, w);
  copyRows(d, k, o, 0, h - k, w);
}
// Every row: a part of one frame at one place and a part of the other.
template <class Fn>
void perRow(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, Fn fn) {
  for (int y = 0; y < h; ++y) fn(rowOf(d, y, w), rowOf(n, y, w), rowOf(o, y, w));
}
void coverLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, orow, w - x);
    copyRow(dr + w - x, nr, x);
  });
}
void uncoverRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, nr, x);
    copyRow(dr + x, orow, w - x);
  });
}
void coverRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, nr + w - x, x);
    copyRow(dr + x, orow + x, w - x);
  });
}
void uncoverLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, orow + x, w - x);
    copyRow(dr + w - x, nr + w - x, x);
  });
}
// The pushes by an explicit offset; the elastic slide uses them too.
void pushDownBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int k) {
  copyRows(d, 0, n, h - k, k, w);
  copyRows(d, k, o, 0, h - k, w);
}
void pushUpBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int k) {
  copyRows(d, 0, o, k, h - k, w);
  copyRows(d, h - k, n, 0, k, w);
}
void pushLeftBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int x) {
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, orow + x, w - x);
    copyRow(dr + w - x, nr, x);
  });
}
void pushRightBy(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int x) {
  perRow(d, n, o, w, h, [&](Pixel* dr, const Pixel* nr, const Pixel* orow) {
    copyRow(dr, nr + w - x, x);
    copyRow(dr + x, orow, w - x);
  });
}
void pushDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushDownBy(d, n, o, w, h, rowsAt(h, s, S));
}
void pushUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushUpBy(d, n, o, w, h, rowsAt(h, s, S));
}
void pushLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushLeftBy(d, n, o, w, h, w * s / S);
}
void pushRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  pushRightBy(d, n, o, w, h, w * s / S);
}
// A band of k rows centred on the frame base showing the whole of inner.
void bandOver(Pixel* d, const Pixel* base, int k, const Pixel* inner, int w, int h) {
  const int top = (h - k) / 2;
  copyRows(d, 0, base, 0, top, w);
  scaledRows(d, top, k, inner, w, h);
  copyRows(d, top + k, base, top + k, h - top - k, w);
}
void openVertically(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  bandOver(d, o, rowsAt(h, s, S), n, w, h);
}
void closeVertically(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  bandOver(d, n, rowsAt(h, S - s, S), o, w, h);
}
void zoomIn(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  boxOver(d, o, w * k / h, k, n, w, h);
}
void zoomOut(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S);
  boxOver(d, n, w * k / h, k, o, w, h);
}
void squeezeDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S);
  scaledRows(d, 0, k, n, w, h);
  scaledRows(d, k, h - k, o, w, h);
}
void squeezeUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S);
  scaledRows(d, 0, k, o, w, h);
  scaledRows(d, k, h - k, n, w, h);
}
void squeezeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  scaledCols(d, 0, w - x, o, w, h);
  scaledCols(d, w - x, x, n, w, h);
}
void squeezeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S;
  scaledCols(d, 0, x, n, w, h);
  scaledCols(d, x, w - x, o, w, h);
}
// Cube turns: each band line shows a whole source line, its length running
// linearly across the band; the rest stays black.
void cubeDown(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, s, S), q = w / 4, d1 = (S - s) * q / S, d2 = s * q / S;
  centredRows(d, 0, k, n, w, h, w - d1, w);
  centredRows(d, k, h - k, o, w, h, w, w - d2);
}
void cubeUp(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int k = rowsAt(h, S - s, S), q = w / 4, d1 = (S - s) * q / S, d2 = s * q / S;
  centredRows(d, 0, k, o, w, h, w - d2, w);
  centredRows(d, k, h - k, n, w, h, w, w - d1);
}
// The two faces of the cube turns across at step s of S: leftward the old
// frame leaves to the left, rightward to the right.
void cubeAcrossFaces(Face* faces, bool leftward, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S, p = h / 4, e1 = (S - s) * p / S, e2 = s * p / S;
  if (leftward) {
    faces[0] = {o, 0, w - x, h - e2, h};
    faces[1] = {n, w - x, w, h, h - e1};
  } else {
    faces[0] = {n, 0, x, h - e1, h};
    faces[1] = {o, x, w, h, h - e2};
  }
}
void cubeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  Face faces[2];
  cubeAcrossFaces(faces, true, n, o, w, h, s, S);
  drawFaces(d, faces, 2, w, h);
}
void cubeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  Face faces[2];
  cubeAcrossFaces(faces, false, n, o, w, h, s, S);
  drawFaces(d, faces, 2, w, h);
}
void crossFade(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const uint16_t a = static_cast<uint16_t>(32 * s / S);
  fade(d, n, o, static_cast<size_t>(w) * h, a, static_cast<uint16_t>(32 - a));
}

// A card turning about the vertical centre line: the old frame folds away
// in the first half, the new one unfolds in the second.
void flip(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int m = S / 2;
  if (m <= 0 || s == m) {
    fillBlack(d, w, h);
    return;
  }
  const Pixel* src = s < m ? o : n;
  const int r = s < m ? s : std::min(s - m, m);
  const int width = s < m ? (m - r) * w / m : r * w / m;
  const int shortening = (s < m ? r : m - r) * (h / 3) / m;
  const int left = (w - width) / 2;
  // The card's near edge is its full height, the far edge shortened.
  const Face face = s < m ? Face{src, left, left + width, h - shortening, h}
                          : Face{src, left, left + width, h, h - shortening};
  drawFaces(d, &face, 1, w, h);
}

class FunctionEffect : public ITransitionEffect {
 public:
  explicit FunctionEffect(EffectFn fn) : fn_(fn) {}
  void apply(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) override {
    fn_(d, n, o, w, h, s, S);
  }

 private:
  EffectFn fn_;
};

FunctionEffect g_effects[TTransition::EFFECT_COUNT] = {
    FunctionEffect(wipeDown),     FunctionEffect(wipeUp),          FunctionEffect(wipeLeft),
    FunctionEffect(wipeRight),    FunctionEffect(coverDown),       FunctionEffect(uncoverUp),
    FunctionEffect(coverUp),      FunctionEffect(uncoverDown),     FunctionEffect(coverLeft),
    FunctionEffect(uncoverRight), FunctionEffect(coverRight),      FunctionEffect(uncoverLeft),
    FunctionEffect(pushDown),     FunctionEffect(pushUp),          FunctionEffect(pushLeft),
    FunctionEffect(pushRight),    FunctionEffect(openVertically),  FunctionEffect(closeVertically),
    FunctionEffect(zoomIn),       FunctionEffect(zoomOut),         FunctionEffect(squeezeDown),
    FunctionEffect(squeezeUp),    FunctionEffect(squeezeLeft),     FunctionEffect(squeezeRight),
    FunctionEffect(cubeDown),     FunctionEffect(cubeUp),          FunctionEffect(cubeLeft),
    FunctionEffect(cubeRight),    FunctionEffect(crossFade),       FunctionEffect(flip),
};

}  // namespace

TTransition::TTransition() { selectEffect(EFFECT_CROSS_FADE, nullptr); }

TTransition::~TTransition() = default;

void TTransition::selectEffect(int code, ITransitionEffect* custom) {
  if (code >= 0 && code < EFFECT_COUNT) {
    m_effect = code;
    m_current = &g_effects[code];
  } else if (code == EFFECT_CUSTOM && custom) {
    m_effect = code;
    m_current = custom;
  } else {
    m_effect = EFFECT_CROSS_FADE;
    m_current = &g_effects[EFFECT_CROSS_FADE];
  }
}

int TTransition::minimumSteps(int code) { return code == EFFECT_FLIP ? 2 : 1; }

void TTransition::setFrameSize(int width, int height) {
  if (width < 0 || height < 0) width = height = 0;
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  std::vector<uint16_t>().swap(m_next);
  std::vector<uint16_t>().swap(m_old);
  std::vector<uint16_t>().swap(m_nextTurned);
  std::vector<uint16_t>().swap(m_oldTurned);
  staleTurned();
}

void TTransition::staleTurned() {
  if (m_turnedState != 0) m_turnFirst = m_turnedState == 3;
  m_turnedState = 0;
}

uint16_t* TTransition::buffer(std::vector<uint16_t>& frame) {
  const size_t count = static_cast<size_t>(m_width) * m_height;
  if (count == 0) return nullptr;
  if (frame.size() != count + 32) frame.assign(count + 32, 0);
  return frame.data() + (32 - (reinterpret_cast<uintptr_t>(frame.data()) / 2) % 32) % 32;
}

uint16_t* TTransition::getFromBuffer() {
  staleTurned();
  return buffer(m_old);
}

uint16_t* TTransition::getToBuffer() {
  staleTurned();
  return buffer(m_next);
}

bool TTransition::begin(int code, int duration, int steps, bool elastic) {
  staleTurned();
  selectEffect(code, nullptr);
  if (steps < minimumSteps(m_effect)) return false;
  m_duration = duration;
  m_steps = steps;
  m_step = 0;
  m_elastic = elastic ? 1 : 0;
  return true;
}

bool TTransition::isElasticRun() const { return m_elastic && m_effect >= 12 && m_effect <= 15; }

void TTransition::initSlide() {
  m_slide = Slide();
  m_slide.code = m_effect;
  m_slide.distance = (m_effect == 14 || m_effect == 15) ? m_width : m_height;
  if (m_slide.growth < 1.0f) m_slide.growth = 1.0f;
}

bool TTransition::moveSlide() {
  Slide& sl = m_slide;
  const int L = sl.distance;
  if (sl.phase == 0) {
    if (sl.position > 0)
      sl.advance = static_cast<int>(static_cast<float>(sl.advance) * sl.growth);
    else
      sl.overshootLimit = static_cast<int>(static_cast<float>(L) / sl.divisor);
    sl.position += sl.advance;
    if (sl.position - L > sl.overshootLimit) sl.phase = 1;
    return false;
  }
  sl.position = std::max(L, sl.position - sl.returnStep);
  return sl.position == L;
}

void TTransition::drawSlide(uint16_t* d, const uint16_t* n, const uint16_t* o) const {
  const int w = m_width, h = m_height, L = m_slide.distance;
  const int extent = (m_slide.code == 14 || m_slide.code == 15) ? w : h;
  const int P = std::clamp(m_slide.position, 0, L);
  const int v = std::clamp(m_slide.position - L, 0, extent);
  switch (m_slide.code) {
    case 14:
      if (v == 0) pushLeftBy(d, n, o, w, h, std::min(P, w));
      else pushLeftBy(d, o, n, w, h, v);  // N moved on by v, the first v columns of O after it
      break;
    case 15:
      if (v == 0) pushRightBy(d, n, o, w, h, std::min(P, w));
      else pushRightBy(d, o, n, w, h, v);
      break;
    case 12:
      if (v == 0) pushDownBy(d, n, o, w, h, std::min(P, h));
      else pushDownBy(d, o, n, w, h, v);
      break;
    default:
      if (v == 0) pushUpBy(d, n, o, w, h, std::min(P, h));
      else pushUpBy(d, o, n, w, h, v);
      break;
  }
}

bool TTransition::renderTurned(uint16_t* surface, const uint16_t* next, const uint16_t* old) {
#ifdef QEV_TRANSITION_X86
  if (m_effect != 26 && m_effect != 27) return false;
  const int w = m_width, h = m_height;
  Face faces[2];
  cubeAcrossFaces(faces, m_effect == 26, next, old, w, h, m_step, m_steps);
  // At AVX-512 the first step of a run draws from the frames themselves
  // unless the copies made last were drawn from again: a run of one step
  // (a caller that writes the frames before each) would not repay the
  // turning. At AVX2 turning and drawing from the copies measured faster
  // than the frames' own column faces even for one step.
  if (!narrowIndices(w, h) || !turnedFacesFit(faces, 2, w, h)) return false;
  if (m_turnedState == 0 && !m_turnFirst && TRgb565::formOf(TRgb565::PATH_FACES) >= TRgb565::VECTOR_AVX512) {
    m_turnedState = 1;
    return false;
  }
  // Each copy from a 64-byte line's start (32 pixels of room before it):
  // where h is a multiple of 32, every turned row starts on a line, and the
  // faces' blocks read whole lines.
  auto start = [](std::vector<uint16_t>& turned) {
    const size_t skip = (64 - reinterpret_cast<uintptr_t>(turned.data()) % 64) % 64 / sizeof(uint16_t);
    return turned.data() + skip;
  };
  if (m_turnedState >= 2) {
    m_turnedState = 3;
  } else {
    const size_t count = static_cast<size_t>(w) * h + 64 + 32;
    for (std::vector<uint16_t>* turned : {&m_nextTurned, &m_oldTurned})
      if (turned->size() != count) turned->assign(count, 0);
    turnFrame(next, start(m_nextTurned), w, h);
    turnFrame(old, start(m_oldTurned), w, h);
    m_turnedState = 2;
  }
  for (Face& face : faces) face.src = face.src == next ? start(m_nextTurned) : start(m_oldTurned);
  turnedFaces(surface, faces, 2, w, h);
  return true;
#else
  (void)surface;
  (void)next;
  (void)old;
  return false;
#endif
}

void TTransition::render(uint16_t* surface) {
  uint16_t* next = buffer(m_next);
  uint16_t* old = buffer(m_old);
  if (!surface || !next || !old) return;
  const size_t bytes = static_cast<size_t>(m_width) * m_height * sizeof(uint16_t);
  if (isElasticRun()) {
    if (m_step == 0) initSlide();
    const bool settled = moveSlide();
    drawSlide(surface, next, old);
    m_step = settled ? m_steps : 1;
    return;
  }
  if (m_step <= 0)
    std::memcpy(surface, old, bytes);
  else if (m_step >= m_steps)
    std::memcpy(surface, next, bytes);
  else if (!renderTurned(surface, next, old))
    m_current->apply(surface, next, old, m_width, m_height, m_step, m_steps);
}
