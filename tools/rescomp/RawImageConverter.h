#pragma once
// Turns a PNG file into a RAW image block: a 16-byte header ("RAW", the
// format byte, u32 width, u32 height, u32 total size), RGB565 pixels row by
// row, and for format '1' a one-bit transparency mask or for format '2' a
// level byte (0..8) per pixel, starting at the next multiple of 4.
#include <string>

namespace rescomp {

class RawImageConverter {
 public:
  // format is '0', '1' or '2'. On failure answers false with the reason.
  static bool fromPng(const std::string& png, char format, std::string& block, std::string& error);
};

}  // namespace rescomp
