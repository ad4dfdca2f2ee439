#pragma once
// A colour as one word 0xRRGGBB. The platform's colour word keeps the bytes
// the other way round (0x00BBGGRR).
#include <cstdint>

class TColor {
 public:
  TColor() = default;
  TColor(uint32_t rgb) : m_rgb(rgb & 0xFFFFFFu) {}  // implicit: colours are written as 0xRRGGBB
  TColor(int red, int green, int blue)
      : m_rgb((static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
              static_cast<uint32_t>(blue & 0xFF)) {}

  uint32_t getValue() const { return m_rgb; }
  int getRed() const { return static_cast<int>((m_rgb >> 16) & 0xFF); }
  int getGreen() const { return static_cast<int>((m_rgb >> 8) & 0xFF); }
  int getBlue() const { return static_cast<int>(m_rgb & 0xFF); }

  // 0x00BBGGRR.
  uint32_t toPlatformColor() const;
  static TColor fromPlatformColor(uint32_t bgr);

  bool operator==(const TColor& other) const { return m_rgb == other.m_rgb; }
  bool operator!=(const TColor& other) const { return m_rgb != other.m_rgb; }

 private:
  uint32_t m_rgb = 0;
};
