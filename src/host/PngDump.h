#pragma once
// PNG files of RGB565 surfaces: each pixel is expanded to 8-bit channels by
// the fixed rule (5-bit v to (v * 527 + 23) >> 6, 6-bit v to
// (v * 259 + 33) >> 6), so a dump of the same surface is always the same file.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Writes width x height pixels (rows pitchPixels apart) as an RGB PNG.
bool writePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                 int pitchPixels);

// Reads a PNG as 8-bit RGB rows (3 bytes a pixel); false when it cannot be read.
bool readPngRgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb);

// The expanded RGB of a surface, as writePng565 stores it.
std::vector<uint8_t> expand565(const uint16_t* pixels, int width, int height, int pitchPixels);

}  // namespace host
