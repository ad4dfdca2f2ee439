#include "graphics/TTransition.h"

#include <algorithm>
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
// transposePixels8 in blocks of 16 rows by 32 columns: the three unpack
// stages of turnHalves leave, in each 128-bit lane j of register m of
// each eight rows, column 8 j + m of those rows; two lane shuffles then
// pair the lanes of the two eights into the 16 rows of each column. The
// edges as transposePixels16 does them.
QEV_AVX512 void transposePixels32(const Pixel* in, size_t inPitch, Pixel* out, size_t outPitch, int rows, int cols) {
  const int rows16 = rows / 16 * 16, cols32 = cols / 32 * 32;
  for (int r = 0; r < rows16; r += 16) {
    for (int c = 0; c < cols32; c += 32) {
      const Pixel* p = in + static_cast<size_t>(r) * inPitch + c;
      __m512i v[16];
      for (int k = 0; k < 16; ++k) v[k] = _mm512_loadu_si512(p + k * inPitch);
      for (int half = 0; half < 2; ++half) {
        __m512i* e = v + 8 * half;
        __m512i b[8], a[8];
        for (int k = 0; k < 4; ++k) {
          b[2 * k] = _mm512_unpacklo_epi16(e[2 * k], e[2 * k + 1]);
          b[2 * k + 1] = _mm512_unpackhi_epi16(e[2 * k], e[2 * k + 1]);
        }
        for (int k = 0; k < 2; ++k) {
          a[4 * k] = _mm512_unpacklo_epi32(b[4 * k], b[4 * k + 2]);
          a[4 * k + 1] = _mm512_unpackhi_epi32(b[4 * k], b[4 * k + 2]);
          a[4 * k + 2] = _mm512_unpacklo_epi32(b[4 * k + 1], b[4 * k + 3]);
          a[4 * k + 3] = _mm512_unpackhi_epi32(b[4 * k + 1], b[4 * k + 3]);
        }
        for (int k = 0; k < 4; ++k) {
          e[2 * k] = _mm512_unpacklo_epi64(a[k], a[k + 4]);
          e[2 * k + 1] = _mm512_unpackhi_epi64(a[k], a[k + 4]);
        }
      }
      // Register m of each eight: lane j holds column 8 j + m.
      Pixel* q = out + static_cast<size_t>(c) * outPitch + r;
      for (int m = 0; m < 8; ++m) {
        const __m512i lo = v[m], hi = v[8 + m];
        // Lanes 0 and 1 of both, then 2 and 3: columns m and 8 + m, then
        // 16 + m and 24 + m, each as its two eights side by side.
        const __m512i first = _mm512_shuffle_i64x2(lo, hi, _MM_SHUFFLE(1, 0, 1, 0));
        const __m512i second = _mm512_shuffle_i64x2(lo, hi, _MM_SHUFFLE(3, 2, 3, 2));
        const __m512i c0 = _mm512_shuffle_i64x2(first, first, _MM_SHUFFLE(3, 1, 2, 0));
        const __m512i c1 = _mm512_shuffle_i64x2(second, second, _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + static_cast<size_t>(m) * outPitch), _mm512_castsi512_si256(c0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + static_cast<size_t>(8 + m) * outPitch),
                            _mm512_extracti64x4_epi64(c0, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + static_cast<size_t>(16 + m) * outPitch),
                            _mm512_castsi512_si256(c1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + static_cast<size_t>(24 + m) * outPitch),
                            _mm512_extracti64x4_epi64(c1, 1));
      }
    }
  }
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
  rowRange(k.row, least, most);
  if (kEdge) {
    least = std::max(0, least);
    most = std::min(h - 1, most);
  }
  // The two strip rows after the least always (no lane that shows wants
  // one past the most), so that the usual spans need no branch.
  const Pixel* from = strip + 16 * static_cast<size_t>(least);
  __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  __m256i wanted = _mm256_set1_epi16(static_cast<short>(least));
  blendNextRow(pixels, wanted, from, k.row);
  blendNextRow(pixels, wanted, from, k.row);
  for (int r = least + 3; r <= most; ++r) blendNextRow(pixels, wanted, from, k.row);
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
// ---- Faces row by row at AVX-512 ----
//
// Sixteen columns at a time as rowChunkAvx2 takes them, two screen rows to
// a vector: the strip holds the sixteen source columns of every source row
// (a strip row of sixteen pixels), and the two screen rows' pixels come
// from the strip rows of their source rows with one permute of the four
// strip rows from the least of them on (two permutes for eight rows, more
// where they spread further).

// The strip rows r and r + 1 of sixteen columns whose source columns lie
// within 32 pixels of the first: the 32 pixels of both source rows from
// there, one permute.
QEV_AVX512 void fillStrip512(Pixel* strip, const Pixel* src, int w, int h, const uint16_t* column) {
  const int first = column[0];
  const __m512i at = _mm512_add_epi16(
      _mm512_sub_epi16(_mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(column))),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column)), 1),
                       _mm512_set1_epi16(static_cast<short>(first))),
      _mm512_inserti64x4(_mm512_setzero_si512(), _mm256_set1_epi16(32), 1));
  const ptrdiff_t frame = static_cast<ptrdiff_t>(w) * h;
  int r = 0;
  for (; r + 2 <= h; r += 2) {
    const Pixel* p = src + static_cast<ptrdiff_t>(r) * w + first;
    __m512i a, b;
    if (frame - (p + w - src) >= 32) {
      a = _mm512_loadu_si512(p);
      b = _mm512_loadu_si512(p + w);
    } else {
      a = _mm512_maskz_loadu_epi16(firstLanes(static_cast<int>(std::min<ptrdiff_t>(32, frame - (p - src)))), p);
      b = _mm512_maskz_loadu_epi16(firstLanes(static_cast<int>(frame - (p + w - src))), p + w);
    }
    _mm512_storeu_si512(strip + 16 * static_cast<size_t>(r), _mm512_permutex2var_epi16(a, at, b));
  }
  if (r < h) {
    const Pixel* p = src + static_cast<ptrdiff_t>(r) * w + first;
    const __m512i a = _mm512_maskz_loadu_epi16(firstLanes(static_cast<int>(std::min<ptrdiff_t>(32, frame - (p - src)))), p);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(strip + 16 * static_cast<size_t>(r)),
                        _mm512_castsi512_si256(_mm512_permutexvar_epi16(at, a)));
  }
}

// The least of the first sixteen lanes and the most of the last sixteen.
QEV_AVX512 inline void pairRange(__m512i rows, int& least, int& most) {
  // The last sixteen complemented, so that their least is the most.
  const __m512i t = _mm512_xor_si512(rows, _mm512_inserti64x4(_mm512_setzero_si512(), _mm256_set1_epi16(-1), 1));
  const __m512i f = _mm512_min_epu16(t, _mm512_shuffle_i64x2(t, t, _MM_SHUFFLE(2, 3, 0, 1)));
  least = _mm_cvtsi128_si32(_mm_minpos_epu16(_mm512_castsi512_si128(f))) & 0xFFFF;
  most = 0xFFFF - (_mm_cvtsi128_si32(_mm_minpos_epu16(_mm512_extracti32x4_epi32(f, 2))) & 0xFFFF);
}

// The two screen rows' pixels of the lanes in face, the others black: each
// lane's strip row (rows: the first sixteen lanes for the upper screen row,
// the last sixteen for the lower) from the strip rows least .. most. The
// eight strip rows from least always (choosing four or eight row by row
// measured no faster: the choice is a branch taken either way), more where
// the rows spread further. The strip must be readable for eight rows from
// least.
QEV_AVX512 inline __m512i pairPixels(const Pixel* strip, __m512i rows, __mmask32 face, int least, int most) {
  // Strip row (row - least) of the eight from least, in lane l % 16.
  const __m512i lane = _mm512_set_epi16(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                        7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i at =
      _mm512_or_si512(_mm512_slli_epi16(_mm512_sub_epi16(rows, _mm512_set1_epi16(static_cast<short>(least))), 4), lane);
  const Pixel* from = strip + 16 * static_cast<size_t>(least);
  const __m512i first = _mm512_permutex2var_epi16(_mm512_loadu_si512(from), at, _mm512_loadu_si512(from + 32));
  const __m512i second = _mm512_permutex2var_epi16(_mm512_loadu_si512(from + 64), at, _mm512_loadu_si512(from + 96));
  __m512i pixels = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(at, _mm512_set1_epi16(64)), first, second);
  // Each further four strip rows: the lanes whose row lies there.
  for (int more = 8; least + more <= most; more += 4) {
    from = strip + 16 * static_cast<size_t>(least + more);
    const __mmask32 there = _mm512_cmpge_epu16_mask(at, _mm512_set1_epi16(static_cast<short>(16 * more)));
    pixels = _mm512_mask_mov_epi16(pixels, there, _mm512_permutex2var_epi16(_mm512_loadu_si512(from), at, _mm512_loadu_si512(from + 32)));
  }
  return _mm512_maskz_mov_epi16(face, pixels);
}

// rowChunkAvx2 at AVX-512: the sixteen columns [x, x + 16) of a face over
// half the screen high, their strip filled.
QEV_AVX512 void rowChunk512(Pixel* d, int w, int h, const ColumnState<uint16_t>& st, int x, const Pixel* strip) {
  const size_t i0 = static_cast<size_t>(x);
  const uint16_t* heights = &st.height[i0];
  const uint16_t* tops = &st.top[i0];
  int minTop = h, maxTop = 0, minBottom = h, maxBottom = 0;
  for (int l = 0; l < 16; ++l) {
    minTop = std::min<int>(minTop, tops[l]);
    maxTop = std::max<int>(maxTop, tops[l]);
    minBottom = std::min(minBottom, tops[l] + heights[l]);
    maxBottom = std::max(maxBottom, tops[l] + heights[l]);
  }
  // Each lane's source row floor((y - top) * h / height) and its rest, for
  // y = minTop (the first sixteen lanes) and minTop + 1 (the last sixteen),
  // stepped two screen rows at a time.
  alignas(64) int16_t row0[32], rest0[32];
  for (int l = 0; l < 32; ++l) {
    const int numerator = (minTop + l / 16 - tops[l % 16]) * h, q = floorDiv(numerator, heights[l % 16]);
    row0[l] = static_cast<int16_t>(q);
    rest0[l] = static_cast<int16_t>(numerator - q * heights[l % 16]);
  }
  const __m256i height16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(heights));
  const __m256i top16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tops));
  const __m512i height = _mm512_inserti64x4(_mm512_castsi256_si512(height16), height16, 1);
  const __m512i top = _mm512_inserti64x4(_mm512_castsi256_si512(top16), top16, 1);
  // Two rows' worth of rest: h - height twice (below 2 height).
  const __m512i shortfall2 = _mm512_slli_epi16(_mm512_sub_epi16(_mm512_set1_epi16(static_cast<short>(h)), height), 1);
  const __m512i height2 = _mm512_slli_epi16(height, 1);
  const __m512i one = _mm512_set1_epi16(1), two = _mm512_set1_epi16(2);
  __m512i rows = _mm512_load_si512(row0), rest = _mm512_load_si512(rest0);
  __m512i ys = _mm512_inserti64x4(_mm512_set1_epi16(static_cast<short>(minTop)), _mm256_set1_epi16(static_cast<short>(minTop + 1)), 1);
  Pixel* out = d + x;
  int y = 0;
  for (; y < minTop; ++y, out += w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_setzero_si256());
  // The pairs of screen rows where every lane shows its face.
  const int inner0 = maxTop, inner1 = minBottom;
  for (; y < maxBottom; y += 2, out += 2 * static_cast<size_t>(w)) {
    const bool single = y + 1 >= maxBottom;
    const bool inner = y >= inner0 && y + 1 < inner1;
    __mmask32 face = ~__mmask32{0};
    if (!inner) face = _mm512_cmplt_epu16_mask(_mm512_sub_epi16(ys, top), height) & (single ? 0xFFFFu : ~0u);
    __m512i pixels = _mm512_setzero_si512();
    if (face) {
      int least, most;
      if (inner) {
        pairRange(rows, least, most);
      } else {
        // The rows of the lanes in face only (the others may lie outside
        // the frame).
        // Both halves to the least (first sixteen) and the most (last
        // sixteen) of each lane pair.
        const __m512i lo = _mm512_mask_mov_epi16(_mm512_set1_epi16(-1), face, rows);
        const __m512i hi = _mm512_maskz_mov_epi16(face, rows);
        const __m512i both = _mm512_mask_blend_epi16(
            0xFFFF0000u, _mm512_min_epu16(lo, _mm512_shuffle_i64x2(lo, lo, _MM_SHUFFLE(1, 0, 3, 2))),
            _mm512_max_epu16(hi, _mm512_shuffle_i64x2(hi, hi, _MM_SHUFFLE(1, 0, 3, 2))));
        pairRange(both, least, most);
      }
      pixels = pairPixels(strip, rows, face, least, most);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_castsi512_si256(pixels));
    if (single) {
      out += w;
      ++y;
      break;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + w), _mm512_extracti64x4_epi64(pixels, 1));
    // Two source rows on, and one more for each height the rest reaches.
    const __m512i sum = _mm512_add_epi16(rest, shortfall2);
    const __mmask32 once = _mm512_cmpge_epu16_mask(sum, height), twice = _mm512_cmpge_epu16_mask(sum, height2);
    rest = _mm512_mask_sub_epi16(_mm512_mask_sub_epi16(sum, once, sum, height), twice,
                                 _mm512_mask_sub_epi16(sum, once, sum, height), height);
    rows = _mm512_add_epi16(rows, two);
    rows = _mm512_mask_add_epi16(rows, once, rows, one);
    rows = _mm512_mask_add_epi16(rows, twice, rows, one);
    ys = _mm512_add_epi16(ys, two);
  }
  for (; y < h; ++y, out += w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_setzero_si256());
}

// rowFaceAvx2 at AVX-512: chunks whose columns lie within 32 source pixels
// of their first through rowChunk512, others as rowFaceAvx2 takes them.
QEV_AVX512 void rowFace512(Pixel* d, int w, const Pixel* src, int h, const ColumnState<uint16_t>& st, int x0, int n) {
  // With room for the eight strip rows read from the last one.
  thread_local std::vector<Pixel> strip;
  strip.resize(std::max(strip.size(), static_cast<size_t>(h + 8) * 16));
  for (int c = 0; c < n; c += 16) {
    const int x = std::min(x0 + c, x0 + n - 16);
    const uint16_t* column = &st.column[static_cast<size_t>(x)];
    if (!rowChunkFits(h, st, x)) {
      steepChunk(d, w, src, h, st, x, 16);
      continue;
    }
    if (column[15] - column[0] < 32)
      fillStrip512(strip.data(), src, w, h, column);
    else
      fillStrip(strip.data(), src, w, h, column);
    rowChunk512(d, w, h, st, x, strip.data());
  }
}
#endif


void drawFaces(Pixel* d, const Face* faces, int count, int w, int h) {
  withIndices(w, h, [&](auto index) {
    using T = decltype(index);
    ColumnState<T> st(w);
    std::vector<T> map(static_cast<size_t>(w));
    for (int f = 0; f < count; ++f) {
      const Face& face = faces[f];
      const int n = face.x1 - face.x0;
      if (n <= 0) continue;
      sampleMap(map.data(), n, w);
      for (int c = 0; c < n; ++c)
        st.setFace(face.x0 + c, map[static_cast<size_t>(c)], lerp(face.firstHeight, face.lastHeight, c, n), h);
    }
    // The black beside and between the faces.
    for (int y = 0; y < h; ++y) {
      Pixel* out = rowOf(d, y, w);
      int x = 0;
      for (int f = 0; f < count; ++f) {
        if (faces[f].x1 <= faces[f].x0) continue;
        blackRow(out + x, faces[f].x0 - x);
        x = faces[f].x1;
      }
      blackRow(out + x, w - x);
    }
#ifdef QEV_TRANSITION_X86
    if constexpr (kVectorIndex<T>) {
      const int faceForm = TRgb565::formOf(TRgb565::PATH_FACES);
      if (faceForm >= TRgb565::VECTOR_AVX512) {
        for (int f = 0; f < count; ++f) {
          const Face& face = faces[f];
          const int n = face.x1 - face.x0;
          if (n <= 0) continue;
          if (n >= 16 && std::abs(face.lastHeight - face.firstHeight) <= 2 * n)
            rowFace512(d, w, face.src, h, st, face.x0, n);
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
void cubeLeft(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S, p = h / 4, e1 = (S - s) * p / S, e2 = s * p / S, left = w - x;
  const Face faces[] = {{o, 0, left, h - e2, h}, {n, left, w, h, h - e1}};
  drawFaces(d, faces, 2, w, h);
}
void cubeRight(Pixel* d, const Pixel* n, const Pixel* o, int w, int h, int s, int S) {
  const int x = w * s / S, p = h / 4, e1 = (S - s) * p / S, e2 = s * p / S;
  const Face faces[] = {{n, 0, x, h - e1, h}, {o, x, w, h, h - e2}};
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
}

uint16_t* TTransition::buffer(std::vector<uint16_t>& frame) {
  const size_t count = static_cast<size_t>(m_width) * m_height;
  if (count == 0) return nullptr;
  if (frame.size() != count) frame.assign(count, 0);
  return frame.data();
}

uint16_t* TTransition::getFromBuffer() { return buffer(m_old); }

uint16_t* TTransition::getToBuffer() { return buffer(m_next); }

bool TTransition::begin(int code, int duration, int steps, bool elastic) {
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

void TTransition::render(uint16_t* surface) {
  uint16_t* next = getToBuffer();
  uint16_t* old = getFromBuffer();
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
  else
    m_current->apply(surface, next, old, m_width, m_height, m_step, m_steps);
}
