#pragma once
// A RAW image block: a 16-byte header {'R', 'A', 'W', format; u32 width;
// u32 height; u32 total size}, then width x height RGB565 pixels, and for
// format '1' a one-bit transparency mask (a set bit is transparent), for
// format '2' one level byte (0..8 eighths of opacity) per pixel, starting at
// the next multiple of 4 after the pixels. parse() accepts a block only when
// its total fits the data and pixels and plane fit the total.
#include <cstddef>
#include <cstdint>

class TRawBlock {
 public:
  static constexpr size_t kHeaderSize = 16;

  // True when data begins with "RAW" (whether or not the block is sound).
  static bool hasPrefix(const uint8_t* data, size_t size);
  // A view of a sound block, or false. size is how many bytes are readable.
  static bool parse(const uint8_t* data, size_t size, TRawBlock* out);
  // The total size that the header states (0 when there is no header).
  static uint32_t statedTotal(const uint8_t* data, size_t size);
  // Bytes a block of this format and size needs (0 for a bad format or size).
  static size_t requiredSize(char format, int width, int height);
  // Writes a header; the caller fills the pixels and plane.
  static void writeHeader(uint8_t* block, char format, int width, int height, uint32_t total);

  char format = 0;
  int width = 0;
  int height = 0;
  uint32_t total = 0;
  const uint8_t* block = nullptr;
  const uint8_t* pixels = nullptr;  // RGB565, little-endian
  const uint8_t* plane = nullptr;   // mask or levels, null for format '0'

  uint16_t pixel(size_t i) const {
    return static_cast<uint16_t>(pixels[2 * i] | pixels[2 * i + 1] << 8);
  }
};
