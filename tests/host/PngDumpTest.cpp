// The fixed expansion of RGB565 surfaces for reference pictures, down to a
// single pixel, and rows read by their pitch.
#include "host/PngDump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(PngDump, ExpansionOfTheSmallestSurfacesAndPaddedRows) {
  const uint16_t one[] = {0xF81F};  // full red and blue, no green
  EXPECT_EQ(host::expand565(one, 1, 1, 1), (std::vector<uint8_t>{255, 0, 255}));
  // Two pixels a row, rows three pixels apart: the padding is not read.
  const uint16_t padded[] = {0x0000, 0xFFFF, 0x1234, 0x07E0, 0x001F, 0x4321};
  EXPECT_EQ(host::expand565(padded, 2, 2, 3),
            (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 255}));
  EXPECT_TRUE(host::expand565(one, 0, 1, 1).empty());
  EXPECT_TRUE(host::expand565(one, 1, 0, 1).empty());
}

}  // namespace
