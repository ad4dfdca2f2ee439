#pragma once
// RGB565 pixel arithmetic shared by the renderer: colour conversion, the
// 33-level alpha blend (one multiplication for all three channels) and the
// 9-level shift-only mix of scaled images and RAW level planes; and the
// choice of vector instructions the pixel loops run with.
#include <atomic>
#include <cstdint>

class TRgb565 {
 public:
  // 0xRRGGBB to RGB565.
  static uint16_t fromColor(uint32_t rgb) {
    return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 |
                                 ((rgb & 0xFF) >> 3));
  }

  // Alpha 0..255 to a level 0..32 (254 and 255 are opaque).
  static int level33(int alpha) { return alpha >= 254 ? 32 : (alpha & 0xFF) >> 3; }

  // Alpha 0..255 to a level 0..8.
  static int level9(int alpha) {
    static const uint8_t kBounds[8] = {28, 56, 84, 112, 142, 172, 200, 228};
    int level = 0;
    while (level < 8 && (alpha & 0xFF) >= kBounds[level]) ++level;
    return level;
  }

  static uint32_t spread(uint16_t p) { return (p | static_cast<uint32_t>(p) << 16) & 0x07E0F81Fu; }
  static uint16_t fold(uint32_t w) { return static_cast<uint16_t>(w | w >> 16); }

  // Source s over destination d at level k (0..32). Each channel comes out
  // as d + floor((s - d) * k / 32), the channels apart (the spread form
  // carries nothing from one channel into the next), which the vector loops
  // compute channel by channel.
  static uint16_t blend(uint16_t s, uint16_t d, int k) {
    uint32_t S = spread(s), D = spread(d);
    return fold((D + ((S - D) * static_cast<uint32_t>(k) >> 5)) & 0x07E0F81Fu);
  }
  // The same with the source already spread.
  static uint16_t blendSpread(uint32_t S, uint16_t d, int k) {
    uint32_t D = spread(d);
    return fold((D + ((S - D) * static_cast<uint32_t>(k) >> 5)) & 0x07E0F81Fu);
  }

  // The widest vector instructions the pixel loops use, taken from the
  // processor at load time. Every form gives the same pixels; tests lower
  // the level to compare them.
  enum : int { VECTOR_BASE = 0, VECTOR_AVX2 = 1, VECTOR_AVX512 = 2 };
  static int vectorLevel() { return s_vectorLevel.load(std::memory_order_relaxed); }
  // Uses at most the given level (never more than the processor has);
  // returns the level now in use.
  static int limitVectorLevel(int most) {
    const int level = most < detectVectorLevel() ? (most < 0 ? 0 : most) : detectVectorLevel();
    s_vectorLevel.store(level, std::memory_order_relaxed);
    return level;
  }

  // The hot paths of the pixel loops. Each takes the widest form that is
  // no slower than the one below it on the processors measured: at a
  // vector level its form is that level, or the path's widest form where a
  // wider one did not win (bench/README.md gives the figures).
  enum Path : int {
    PATH_BLEND,     // row blends: fills, images over their planes, tiles
    PATH_TEXT,      // glyph rows from the glyph cache
    PATH_SCALE,     // scaled and picked rows, gathers and turns of the transitions
    PATH_FACES,     // the column faces of the cube turns and the flip
    PATH_FADE,      // the cross-fade
    PATH_CAROUSEL,  // the carousel's perspective columns
    PATH_COUNT
  };
  // The form a path runs at the level in force.
  static int formOf(Path path) {
    const int level = vectorLevel();
    return level < kWidest[path] ? level : kWidest[path];
  }

  // Source s over d in eighths (level 0..8): halves, quarters and eighths of
  // each channel taken with shifts.
  static uint16_t mix8(uint16_t s, uint16_t d, int level) {
    if (level <= 0) return d;
    if (level >= 8) return s;
    return static_cast<uint16_t>(part(s, level) + part(d, 8 - level));
  }

 private:
  static int detectVectorLevel() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2"))
      return VECTOR_AVX512;
    if (__builtin_cpu_supports("avx2")) return VECTOR_AVX2;
#endif
    return VECTOR_BASE;
  }
  static inline std::atomic<int> s_vectorLevel{detectVectorLevel()};
  // The widest form of each path.
  static constexpr int kWidest[PATH_COUNT] = {VECTOR_AVX512, VECTOR_AVX512, VECTOR_AVX512,
                                              VECTOR_AVX512, VECTOR_AVX512, VECTOR_AVX512};

  static uint16_t part(uint16_t p, int eighths) {
    uint16_t r = 0;
    if (eighths & 4) r = static_cast<uint16_t>(r + ((p & 0xF7DF) >> 1));
    if (eighths & 2) r = static_cast<uint16_t>(r + ((p & 0xE79F) >> 2));
    if (eighths & 1) r = static_cast<uint16_t>(r + ((p & 0xC71F) >> 3));
    return r;
  }
};
