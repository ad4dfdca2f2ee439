#pragma once
// Host image decoding: GIF (giflib) and PNG (libpng) from memory to RGB565
// pixels plus an 8-bit alpha plane. The bytes are untrusted: anything that
// cannot be decoded gives an image of width and height 0, and nothing reads
// past the input. Animated GIFs give their first frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;           // the picture has transparency
  std::vector<uint16_t> pixels;    // width x height, rows without padding
  std::vector<uint8_t> alpha;      // width x height when hasAlpha, else empty
};

struct ImageInfo {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
};

// The largest picture decoded (either side, and the pixel count).
constexpr int kMaxImageSide = 8192;
constexpr long kMaxImagePixels = 16L * 1024 * 1024;

// Size and transparency from the header; all 0 when the bytes are not an
// image that can be decoded.
ImageInfo imageInfo(const uint8_t* data, size_t size);

// Decodes at natural size (width or height -1) or scaled to the given size
// (nearest pixel).
DecodedImage decodeImage(const uint8_t* data, size_t size, int width = -1, int height = -1);

// RGB565 from 8-bit channels and back (the fixed expansion rule).
inline uint16_t rgb565(unsigned r, unsigned g, unsigned b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
inline unsigned expand5(unsigned v) { return (v * 527 + 23) >> 6; }
inline unsigned expand6(unsigned v) { return (v * 259 + 33) >> 6; }

}  // namespace host
