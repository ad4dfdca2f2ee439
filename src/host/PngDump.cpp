/*
 * Turns RGB565 surfaces into packed 8-bit RGB, writes them as PNG files through libpng's
 * simplified API, and reads PNG files back in the same layout. An empty vector from expand565
 * stands for a refused surface, which writePng565 reports as false.
 */
#include "host/PngDump.h"

#include "host/ImageDecode.h"

#include <png.h>

#include <cstring>

namespace host {

std::vector<uint8_t> expand565(const uint16_t* pixels, int width, int height, int pitchPixels) {
  std::vector<uint8_t> rgb;
  if (!pixels || width < 1 || height < 1) return rgb;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  uint8_t* o = rgb.data();
  for (int y = 0; y < height; ++y) {
    const uint16_t* row = pixels + static_cast<size_t>(y) * pitchPixels;
    for (int x = 0; x < width; ++x) {
      // 0xFFE0, for example, splits into red 31, green 63 and blue 0 before the expansion to 8
      // bits.
      uint16_t p = row[x];
      *o++ = static_cast<uint8_t>(expand5(p >> 11));
      *o++ = static_cast<uint8_t>(expand6((p >> 5) & 0x3F));
      *o++ = static_cast<uint8_t>(expand5(p & 0x1F));
    }
  }
  return rgb;
}

bool writePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                 int pitchPixels) {
  std::vector<uint8_t> rgb = expand565(pixels, width, height, pitchPixels);
  if (rgb.empty()) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
}

// On failure width and height are left alone, but rgb may already have been resized.
bool readPngRgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // The size macro counts channels from image.format, so the format has to be set first.
  rgb->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return true;
}

}  // namespace host
