#pragma once
// The text peer's glyph blend: a glyph's 8-bit coverage (FreeType's cached
// bitmap) as the colour over RGB565 pixels at the 33 levels, written as a
// careful author would write it for each vector level and for rows of
// glyph width (11 to 13 pixels at the measured size):
//  - plain (SSE2, which every x86-64 has): 8 pixels at a time;
//  - AVX2: 16 at a time, rows of up to 8 pixels 8 at a time;
//  - AVX-512: a row of up to 16 pixels in one 256-bit vector, of up to 32 in
//    one 512-bit vector, wider rows 32 at a time, each under a mask.
// Below AVX-512 the last vector of a row runs past the glyph with its
// coverage masked to 0 (a pixel blended at level 0 keeps its value), so no
// row has a scalar tail, except where a vector would run past the surface's
// right edge; the coverage is never read past the glyph's bitmap.
//
// Two forms of the arithmetic, both exact: the channels taken apart and put
// back (d + floor((s - d) * level / 32) each), and the three changes added
// to the pixel in place (the form the renderer uses, glyphBlend8 in
// CZimGraphicsImpl.cpp). The benchmark times both on the line first and
// gives the peer the faster one (peer_in_place).
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace glyphpeer {

// One glyph's box, clipped: n pixels a row from d, rows rows; the coverage
// from a (its bitmap ends at aEnd); room pixels from d to the surface's
// right edge.
struct Box {
  uint16_t* d;
  int dPitch;
  const uint8_t* a;
  int aPitch;
  const uint8_t* aEnd;
  int n, rows, room;
  uint16_t colour;
};

// The level of a coverage value: value / 8, 32 from 254.
inline int levelOf(int cover) { return cover >= 254 ? 32 : cover >> 3; }

inline uint16_t blendOne(uint16_t d, uint16_t s, int level) {
  auto mix = [level](int from, int to) { return from + ((to - from) * level >> 5); };
  return static_cast<uint16_t>(mix(d >> 11, s >> 11) << 11 | mix((d >> 5) & 63, (s >> 5) & 63) << 5 |
                               mix(d & 31, s & 31));
}

// n ones then zeros: masks the coverage past a row's end.
alignas(64) inline const uint8_t kFirst[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Up to 16 coverage values from a (k of them in the row), never reading
// past end.
inline __m128i coverage16(const uint8_t* a, int k, const uint8_t* end) {
  __m128i v;
  if (end - a >= 16) {
    v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  } else {
    alignas(16) uint8_t copy[16] = {};
    for (int i = 0; i < std::min(k, 16); ++i) copy[i] = a[i];
    v = _mm_load_si128(reinterpret_cast<const __m128i*>(copy));
  }
  if (k < 16) v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirst + 32 - k)));
  return v;
}

// The colour's constants at a vector width, made once a glyph.
#define QEV_PEER_COLOUR(Name, V) \
  struct Name {                  \
    V red, green, blue, redBits, greenBits, blueBits, near, one, g63; \
  };
QEV_PEER_COLOUR(Colour8, __m128i)
QEV_PEER_COLOUR(Colour16, __m256i)
QEV_PEER_COLOUR(Colour32, __m512i)
#undef QEV_PEER_COLOUR

// The arithmetic at 8 lanes (SSE2).
inline Colour8 colour8(uint16_t c) {
  return {_mm_set1_epi16(static_cast<short>(c >> 11)), _mm_set1_epi16(static_cast<short>(c & 0x07E0)),
          _mm_set1_epi16(static_cast<short>(c & 31)),   _mm_set1_epi16(static_cast<short>(0xF800)),
          _mm_set1_epi16(0x07E0),                       _mm_set1_epi16(31),
          _mm_set1_epi16(253),                          _mm_set1_epi16(1),
          _mm_set1_epi16(63)};
}
template <bool kInPlace>
__attribute__((always_inline)) inline __m128i blend8(__m128i under, __m128i cover16, const Colour8& c) {
  const __m128i level = _mm_sub_epi16(_mm_srli_epi16(cover16, 3), _mm_cmpgt_epi16(cover16, c.near));
  if constexpr (kInPlace) {
    const __m128i level64 = _mm_slli_epi16(level, 6);
    const __m128i b = _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(c.blue, _mm_and_si128(under, c.blueBits)), level), 5);
    const __m128i g =
        _mm_slli_epi16(_mm_mulhi_epi16(_mm_sub_epi16(c.green, _mm_and_si128(under, c.greenBits)), level64), 5);
    const __m128i r = _mm_and_si128(_mm_mullo_epi16(_mm_sub_epi16(c.red, _mm_srli_epi16(under, 11)), level64), c.redBits);
    return _mm_add_epi16(_mm_add_epi16(under, b), _mm_add_epi16(g, r));
  } else {
    auto mix = [&level](__m128i from, __m128i to) {
      return _mm_add_epi16(from, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(to, from), level), 5));
    };
    const __m128i r = mix(_mm_srli_epi16(under, 11), c.red);
    const __m128i g = mix(_mm_and_si128(_mm_srli_epi16(under, 5), c.g63), _mm_srli_epi16(c.green, 5));
    const __m128i b = mix(_mm_and_si128(under, c.blueBits), c.blue);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
  }
}

// The same at 16 lanes (AVX2).
__attribute__((target("avx2"))) inline Colour16 colour16(uint16_t c) {
  return {_mm256_set1_epi16(static_cast<short>(c >> 11)), _mm256_set1_epi16(static_cast<short>(c & 0x07E0)),
          _mm256_set1_epi16(static_cast<short>(c & 31)),   _mm256_set1_epi16(static_cast<short>(0xF800)),
          _mm256_set1_epi16(0x07E0),                       _mm256_set1_epi16(31),
          _mm256_set1_epi16(253),                          _mm256_set1_epi16(1),
          _mm256_set1_epi16(63)};
}
template <bool kInPlace>
__attribute__((target("avx2"), always_inline)) inline __m256i blend16(__m256i under, __m256i cover16,
                                                                      const Colour16& c) {
  const __m256i level = _mm256_sub_epi16(_mm256_srli_epi16(cover16, 3), _mm256_cmpgt_epi16(cover16, c.near));
  if constexpr (kInPlace) {
    const __m256i level64 = _mm256_slli_epi16(level, 6);
    const __m256i b =
        _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(c.blue, _mm256_and_si256(under, c.blueBits)), level), 5);
    const __m256i g =
        _mm256_slli_epi16(_mm256_mulhi_epi16(_mm256_sub_epi16(c.green, _mm256_and_si256(under, c.greenBits)), level64), 5);
    const __m256i r =
        _mm256_and_si256(_mm256_mullo_epi16(_mm256_sub_epi16(c.red, _mm256_srli_epi16(under, 11)), level64), c.redBits);
    return _mm256_add_epi16(_mm256_add_epi16(under, b), _mm256_add_epi16(g, r));
  } else {
    auto mix = [&level](__m256i from, __m256i to) __attribute__((target("avx2"))) {
      return _mm256_add_epi16(from, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(to, from), level), 5));
    };
    const __m256i r = mix(_mm256_srli_epi16(under, 11), c.red);
    const __m256i g = mix(_mm256_and_si256(_mm256_srli_epi16(under, 5), c.g63), _mm256_srli_epi16(c.green, 5));
    const __m256i b = mix(_mm256_and_si256(under, c.blueBits), c.blue);
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
  }
}

// The same at 32 lanes (AVX-512).
__attribute__((target("avx512f,avx512bw"))) inline Colour32 colour32(uint16_t c) {
  return {_mm512_set1_epi16(static_cast<short>(c >> 11)), _mm512_set1_epi16(static_cast<short>(c & 0x07E0)),
          _mm512_set1_epi16(static_cast<short>(c & 31)),   _mm512_set1_epi16(static_cast<short>(0xF800)),
          _mm512_set1_epi16(0x07E0),                       _mm512_set1_epi16(31),
          _mm512_set1_epi16(253),                          _mm512_set1_epi16(1),
          _mm512_set1_epi16(63)};
}
template <bool kInPlace>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i blend32(__m512i under, __m512i cover16,
                                                                                  const Colour32& c) {
  const __m512i level = _mm512_mask_add_epi16(_mm512_srli_epi16(cover16, 3), _mm512_cmpgt_epi16_mask(cover16, c.near),
                                              _mm512_srli_epi16(cover16, 3), c.one);
  if constexpr (kInPlace) {
    const __m512i level64 = _mm512_slli_epi16(level, 6);
    const __m512i b =
        _mm512_srai_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(c.blue, _mm512_and_si512(under, c.blueBits)), level), 5);
    const __m512i g =
        _mm512_slli_epi16(_mm512_mulhi_epi16(_mm512_sub_epi16(c.green, _mm512_and_si512(under, c.greenBits)), level64), 5);
    const __m512i r =
        _mm512_and_si512(_mm512_mullo_epi16(_mm512_sub_epi16(c.red, _mm512_srli_epi16(under, 11)), level64), c.redBits);
    return _mm512_add_epi16(_mm512_add_epi16(under, b), _mm512_add_epi16(g, r));
  } else {
    auto mix = [&level](__m512i from, __m512i to) __attribute__((target("avx512f,avx512bw"))) {
      return _mm512_add_epi16(from, _mm512_srai_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(to, from), level), 5));
    };
    const __m512i r = mix(_mm512_srli_epi16(under, 11), c.red);
    const __m512i g = mix(_mm512_and_si512(_mm512_srli_epi16(under, 5), c.g63), _mm512_srli_epi16(c.green, 5));
    const __m512i b = mix(_mm512_and_si512(under, c.blueBits), c.blue);
    return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(r, 11), _mm512_slli_epi16(g, 5)), b);
  }
}

// The pixels from i on one by one (where a vector would pass the surface's
// edge).
inline void scalarTail(uint16_t* d, const uint8_t* a, int i, int n, uint16_t colour) {
  for (; i < n; ++i) d[i] = blendOne(d[i], colour, levelOf(a[i]));
}

template <bool kInPlace>
void rows8(const Box& g) {
  const __m128i zero = _mm_setzero_si128();
  const Colour8 c = colour8(g.colour);
  uint16_t* d = g.d;
  const uint8_t* a = g.a;
  const int n = g.n, room = g.room;
  for (int y = 0; y < g.rows; ++y, d += g.dPitch, a += g.aPitch) {
    for (int i = 0; i < n; i += 8) {
      if (i + 8 > room) {
        scalarTail(d, a, i, n, g.colour);
        break;
      }
      const __m128i cover = _mm_unpacklo_epi8(coverage16(a + i, n - i, g.aEnd), zero);
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blend8<kInPlace>(under, cover, c));
    }
  }
}

template <bool kInPlace>
__attribute__((target("avx2"))) void rows16(const Box& g) {
  uint16_t* d = g.d;
  const uint8_t* a = g.a;
  const int n = g.n, room = g.room;
  if (n <= 8) {
    // A row of up to 8 pixels: one 128-bit vector.
    const __m128i zero = _mm_setzero_si128();
    const Colour8 c = colour8(g.colour);
    for (int y = 0; y < g.rows; ++y, d += g.dPitch, a += g.aPitch) {
      if (room < 8) {
        scalarTail(d, a, 0, n, g.colour);
        continue;
      }
      const __m128i cover = _mm_unpacklo_epi8(coverage16(a, n, g.aEnd), zero);
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), blend8<kInPlace>(under, cover, c));
    }
    return;
  }
  const Colour16 c = colour16(g.colour);
  for (int y = 0; y < g.rows; ++y, d += g.dPitch, a += g.aPitch) {
    for (int i = 0; i < n; i += 16) {
      if (i + 16 > room) {
        scalarTail(d, a, i, n, g.colour);
        break;
      }
      const __m256i cover = _mm256_cvtepu8_epi16(coverage16(a + i, n - i, g.aEnd));
      const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), blend16<kInPlace>(under, cover, c));
    }
  }
}

template <bool kInPlace>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void rows32(const Box& g) {
  uint16_t* d = g.d;
  const uint8_t* a = g.a;
  const int n = g.n;
  if (n <= 16) {
    const Colour16 c = colour16(g.colour);
    const __mmask16 lanes = static_cast<__mmask16>((1u << n) - 1);
    for (int y = 0; y < g.rows; ++y, d += g.dPitch, a += g.aPitch) {
      const __m256i cover = _mm256_cvtepu8_epi16(_mm_maskz_loadu_epi8(lanes, a));
      const __m256i under = _mm256_maskz_loadu_epi16(lanes, d);
      _mm256_mask_storeu_epi16(d, lanes, blend16<kInPlace>(under, cover, c));
    }
    return;
  }
  const Colour32 c = colour32(g.colour);
  for (int y = 0; y < g.rows; ++y, d += g.dPitch, a += g.aPitch) {
    for (int i = 0; i < n; i += 32) {
      const int k = std::min(32, n - i);
      const __mmask32 lanes = static_cast<__mmask32>(0xFFFFFFFFu >> (32 - k));
      const __m512i cover = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, a + i));
      const __m512i under = _mm512_maskz_loadu_epi16(lanes, d + i);
      _mm512_mask_storeu_epi16(d + i, lanes, blend32<kInPlace>(under, cover, c));
    }
  }
}

using RowsFn = void (*)(const Box&);

// The form of a vector level (0 plain, 1 AVX2, 2 AVX-512).
inline RowsFn rowsOf(int level, bool inPlace) {
  if (level >= 2) return inPlace ? rows32<true> : rows32<false>;
  if (level >= 1) return inPlace ? rows16<true> : rows16<false>;
  return inPlace ? rows8<true> : rows8<false>;
}

}  // namespace glyphpeer
