/*
 * Decodes a PNG held in memory to RGBA with libpng's simplified API, then writes the header, the
 * colours and the optional alpha plane in that order. The sizes are worked out before any output,
 * since the header carries the total. The caller's block is assigned only at the end, so a failure
 * leaves it unchanged.
 */
#include "RawImageConverter.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "graphics/TRgb565.h"

namespace rescomp {

bool RawImageConverter::fromPng(const std::string& png, char format, std::string& block,
                                std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = std::string("cannot read the PNG: ") + image.message;
    return false;
  }
  // Widened before multiplying so the product cannot wrap; the cap of 2^26 pixels below keeps the
  // later sizes within u32.
  const uint64_t pixels = static_cast<uint64_t>(image.width) * image.height;
  if (image.width == 0 || image.height == 0 || pixels > (1u << 26)) {
    png_image_free(&image);
    error = "the PNG is empty or too large for a RAW block";
    return false;
  }
  // PNG_IMAGE_SIZE depends on this format, so it is set first.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("cannot decode the PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  const size_t n = static_cast<size_t>(pixels);
  const size_t pixelBytes = n * 2;
  // Rounds up to a multiple of 4: 3 pixels take 6 bytes, so the plane starts at 16 + 8 = 24.
  const size_t planeOffset = 16 + ((pixelBytes + 3) & ~static_cast<size_t>(3));
  size_t total = 16 + pixelBytes;
  if (format == '1') total = planeOffset + (n + 7) / 8;
  if (format == '2') total = planeOffset + n;

  ByteWriter w;
  w.bytes("RAW");
  w.u8(static_cast<unsigned char>(format));
  w.u32(image.width);
  w.u32(image.height);
  w.u32(static_cast<uint32_t>(total));
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = &rgba[i * 4];
    w.u16(TRgb565::fromColor(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]));
  }
  if (format != '0') {
    while (w.size() < planeOffset) w.u8(0);
    if (format == '1') {
      // A set bit marks a transparent pixel (alpha below one half).
      std::string mask((n + 7) / 8, '\0');
      // Bits fill each byte from the lowest up: pixel 10 is bit 2 of byte 1.
      for (size_t i = 0; i < n; ++i)
        if (rgba[i * 4 + 3] < 128) mask[i / 8] = static_cast<char>(mask[i / 8] | (1 << (i % 8)));
      w.bytes(mask);
    } else {
      // The nine coarse levels that the renderer mixes scaled images in.
      for (size_t i = 0; i < n; ++i) w.u8(static_cast<uint32_t>(TRgb565::level9(rgba[i * 4 + 3])));
    }
  }
  block = w.data();
  return true;
}

}  // namespace rescomp
