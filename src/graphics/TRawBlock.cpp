/*
 * Reads, checks and writes the header of RAW blocks and works out where their parts lie. parse
 * copies no pixels: the view it fills points into the caller's data and is good only as long as
 * that data stays in place. requiredSize is the measure parse holds a stated total against.
 */
#include "graphics/TRawBlock.h"

#include <cstring>

namespace {

// Put together byte by byte, so neither the address's alignment nor the machine's byte order
// matters.
uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void writeU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The largest side accepted; keeps every size computation far from overflow.
constexpr uint32_t kMaxSide = 16384;

}  // namespace

bool TRawBlock::hasPrefix(const uint8_t* data, size_t size) {
  return data && size >= 3 && std::memcmp(data, "RAW", 3) == 0;
}

uint32_t TRawBlock::statedTotal(const uint8_t* data, size_t size) {
  // Gives the header's figure unchecked; it may exceed size.
  return (hasPrefix(data, size) && size >= kHeaderSize) ? readU32(data + 12) : 0;
}

size_t TRawBlock::requiredSize(char format, int width, int height) {
  if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxSide ||
      static_cast<uint32_t>(height) > kMaxSide) {
    return 0;
  }
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The plane starts at a multiple of 4. For 3 x 1 pixels, 6 bytes round up to 8 and the plane
  // starts at 24, so the formats need 22, 25 and 27 bytes.
  size_t planeOffset = kHeaderSize + ((count * 2 + 3) & ~static_cast<size_t>(3));
  switch (format) {
    case '0': return kHeaderSize + count * 2;
    // Mask bits are counted over the whole picture, with no padding at row ends.
    case '1': return planeOffset + (count + 7) / 8;
    case '2': return planeOffset + count;
    default: return 0;
  }
}

bool TRawBlock::parse(const uint8_t* data, size_t size, TRawBlock* out) {
  if (!hasPrefix(data, size) || size < kHeaderSize) return false;
  uint32_t w = readU32(data + 4), h = readU32(data + 8), total = readU32(data + 12);
  // Bounding the sides here also makes the casts to int below lossless.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  if (total == 0 || total > size) return false;
  size_t need = requiredSize(static_cast<char>(data[3]), static_cast<int>(w), static_cast<int>(h));
  // A total larger than needed is accepted; the excess stays part of the block.
  if (need == 0 || need > total) return false;
  // Filled apart and copied out last, so out is untouched when a check fails.
  TRawBlock b;
  b.format = static_cast<char>(data[3]);
  b.width = static_cast<int>(w);
  b.height = static_cast<int>(h);
  b.total = total;
  b.block = data;
  b.pixels = data + kHeaderSize;
  if (b.format != '0') {
    size_t count = static_cast<size_t>(w) * h;
    // The same rounding as in requiredSize; the two must change together, or the size check no
    // longer covers the plane.
    b.plane = data + kHeaderSize + ((count * 2 + 3) & ~static_cast<size_t>(3));
  }
  *out = b;
  return true;
}

// The block must have room for 16 bytes. Nothing is checked here, and parse will refuse a total
// below requiredSize.
void TRawBlock::writeHeader(uint8_t* block, char format, int width, int height, uint32_t total) {
  block[0] = 'R';
  block[1] = 'A';
  block[2] = 'W';
  block[3] = static_cast<uint8_t>(format);
  writeU32(block + 4, static_cast<uint32_t>(width));
  writeU32(block + 8, static_cast<uint32_t>(height));
  writeU32(block + 12, total);
}
