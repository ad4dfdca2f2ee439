#pragma once
// RGB565 pixel arithmetic shared by the renderer: colour conversion, the
// 33-level alpha blend (one multiplication for all three channels) and the
// 9-level shift-only mix of scaled images and RAW level planes.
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

  // Source s over destination d at level k (0..32).
  static uint16_t blend(uint16_t s, uint16_t d, int k) {
    uint32_t S = spread(s), D = spread(d);
    return fold((D + ((S - D) * static_cast<uint32_t>(k) >> 5)) & 0x07E0F81Fu);
  }
  // The same with the source already spread.
  static uint16_t blendSpread(uint32_t S, uint16_t d, int k) {
    uint32_t D = spread(d);
    return fold((D + ((S - D) * static_cast<uint32_t>(k) >> 5)) & 0x07E0F81Fu);
  }

  // Source s over d in eighths (level 0..8): halves, quarters and eighths of
  // each channel taken with shifts.
  static uint16_t mix8(uint16_t s, uint16_t d, int level) {
    if (level <= 0) return d;
    if (level >= 8) return s;
    return static_cast<uint16_t>(part(s, level) + part(d, 8 - level));
  }

 private:
  static uint16_t part(uint16_t p, int eighths) {
    uint16_t r = 0;
    if (eighths & 4) r = static_cast<uint16_t>(r + ((p & 0xF7DF) >> 1));
    if (eighths & 2) r = static_cast<uint16_t>(r + ((p & 0xE79F) >> 2));
    if (eighths & 1) r = static_cast<uint16_t>(r + ((p & 0xC71F) >> 3));
    return r;
  }
};
