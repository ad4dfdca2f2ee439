#include "host/ImageDecode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(QEV_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr uint16_t R = 0xF800, G = 0x07E0, B = 0x001F, W = 0xFFFF;

struct Case {
  const char* file;
  bool hasAlpha;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> alpha;  // empty: no plane
};

class DecodeFixture : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeFixture, PixelsAndAlphaAtNaturalSize) {
  const Case& c = GetParam();
  std::vector<uint8_t> bytes = fixture(c.file);
  ASSERT_FALSE(bytes.empty());
  host::ImageInfo info = host::imageInfo(bytes.data(), bytes.size());
  host::DecodedImage img = host::decodeImage(bytes.data(), bytes.size());
  EXPECT_EQ(info.width, img.width);
  EXPECT_EQ(info.height, img.height);
  EXPECT_EQ(c.hasAlpha, info.hasAlpha);
  EXPECT_EQ(c.hasAlpha, img.hasAlpha);
  EXPECT_EQ(c.pixels, img.pixels);
  EXPECT_EQ(c.alpha, img.alpha);
}

// Rows: R G B W / W R G B / B W R G (palette index 3 is white).
const std::vector<uint16_t> kGrid = {R, G, B, W, W, R, G, B, B, W, R, G};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecodeFixture,
    ::testing::Values(
        Case{"rgb.png", false, kGrid, {}},
        Case{"rgba.png", true, kGrid, {255, 128, 0, 64, 255, 128, 0, 64, 255, 128, 0, 64}},
        Case{"palette_trns.png", true, {R, G, B, W, W, R, G, B, B, W, R, G},
             {255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 255, 255}},
        Case{"grey16.png", false, {0x0000, 0xFFFF, 0x8410, 0x4208}, {}},
        Case{"opaque.gif", false, kGrid, {}},
        Case{"transparent.gif", true, {R, G, B, 0, 0, R, G, B, B, 0, R, G},
             {255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 255, 255}},
        // The first frame (2 x 2 at (1, 1)) on a transparent 4 x 4 screen.
        Case{"animated.gif", true,
             {0, 0, 0, 0, 0, R, G, 0, 0, B, R, 0, 0, 0, 0, 0},
             {0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0}},
        // A first image smaller than the screen, no transparent index: the
        // rest of the screen is transparent, not the background colour.
        Case{"partial.gif", true,
             {0, 0, 0, 0, 0, R, G, 0, 0, B, W, 0, 0, 0, 0, 0},
             {0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0}},
        // Index 0 as the transparent colour.
        Case{"transparent0.gif", true, {0, G}, {0, 255}},
        // An image reaching one row and one column past the screen is cut at its edges.
        Case{"overhang.gif", true, {0, 0, 0, R}, {0, 0, 0, 255}},
        // An index just past the colour map leaves the canvas there.
        Case{"beyond_palette.gif", false, {0, G}, {}}),
    [](const auto& info) {
      std::string n = info.param.file;
      for (char& ch : n) {
        if (ch == '.') ch = '_';
      }
      return n;
    });

TEST(ImageDecode, InterlacedGifRowsComeInPictureOrder) {
  std::vector<uint8_t> bytes = fixture("interlaced.gif");
  host::DecodedImage img = host::decodeImage(bytes.data(), bytes.size());
  ASSERT_EQ(2, img.width);
  ASSERT_EQ(10, img.height);
  const uint16_t colours[4] = {R, G, B, W};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(colours[y % 4], img.pixels[y * 2]) << "row " << y;
}

TEST(ImageDecode, ScaledToAGivenSizeSamplesNearestPixels) {
  std::vector<uint8_t> bytes = fixture("rgba.png");
  host::DecodedImage img = host::decodeImage(bytes.data(), bytes.size(), 8, 3);
  ASSERT_EQ(8, img.width);
  ASSERT_EQ(3, img.height);
  EXPECT_EQ((std::vector<uint16_t>{R, R, G, G, B, B, W, W}),
            std::vector<uint16_t>(img.pixels.begin(), img.pixels.begin() + 8));
  EXPECT_EQ((std::vector<uint8_t>{255, 255, 128, 128, 0, 0, 64, 64}),
            std::vector<uint8_t>(img.alpha.begin(), img.alpha.begin() + 8));
  host::DecodedImage small = host::decodeImage(bytes.data(), bytes.size(), 2, 1);
  EXPECT_EQ((std::vector<uint16_t>{R, B}), small.pixels);  // row 1, columns 1 and 3
}

TEST(ImageDecode, BadInputGivesAnEmptyImage) {
  std::vector<uint8_t> png = fixture("rgb.png");
  std::vector<uint8_t> gif = fixture("opaque.gif");
  std::vector<uint8_t> corrupt = png;
  corrupt[png.size() / 2] ^= 0xFF;  // inside the compressed data or its CRC
  std::vector<uint8_t> huge = gif;  // a screen of 65535 x 65535
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {0x89, 'P', 'N', 'G'}, {'G', 'I', 'F', '8', '9', 'a'}, {'B', 'M', 0, 0},
      std::vector<uint8_t>(png.begin(), png.begin() + 40),
      std::vector<uint8_t>(gif.begin(), gif.end() - 10), corrupt, huge};
  for (size_t i = 0; i < inputs.size(); ++i) {
    // A copy of exactly the input's length, so the sanitizer sees any over-read.
    std::vector<uint8_t> exact(inputs[i]);
    host::DecodedImage img = host::decodeImage(exact.data(), exact.size());
    EXPECT_EQ(0, img.width) << "input " << i;
    EXPECT_EQ(0, img.height) << "input " << i;
    EXPECT_TRUE(img.pixels.empty()) << "input " << i;
  }
  EXPECT_EQ(0, host::decodeImage(nullptr, 10).width);
  EXPECT_EQ(0, host::decodeImage(png.data(), png.size(), 0, 5).width);
}

// A screen exactly as wide as a picture may be decodes; one pixel more is refused.
TEST(ImageDecode, TheWidestScreenAndOnePixelMore) {
  std::vector<uint8_t> gif = fixture("widest.gif");
  ASSERT_FALSE(gif.empty());
  host::DecodedImage img = host::decodeImage(gif.data(), gif.size());
  EXPECT_EQ(img.width, host::kMaxImageSide);
  EXPECT_EQ(img.height, 1);
  ASSERT_EQ(img.pixels.size(), static_cast<size_t>(host::kMaxImageSide));
  EXPECT_EQ(img.pixels[0], G);
  std::vector<uint8_t> wider = gif;
  wider[6] = static_cast<uint8_t>((host::kMaxImageSide + 1) & 0xFF);
  wider[7] = static_cast<uint8_t>((host::kMaxImageSide + 1) >> 8);
  EXPECT_EQ(host::decodeImage(wider.data(), wider.size()).width, 0);
  EXPECT_EQ(host::imageInfo(wider.data(), wider.size()).width, 0);
  // Turned on its side: the same limits for the height.
  std::vector<uint8_t> tall = gif;
  std::swap(tall[6], tall[8]);
  std::swap(tall[7], tall[9]);
  EXPECT_EQ(host::decodeImage(tall.data(), tall.size()).height, host::kMaxImageSide);
  std::swap(wider[6], wider[8]);
  std::swap(wider[7], wider[9]);
  EXPECT_EQ(host::decodeImage(wider.data(), wider.size()).height, 0);
}

// Every corpus file and every truncation of it decodes or fails cleanly.
TEST(ImageDecode, CorpusAndItsTruncationsNeverCrash) {
  int decoded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QEV_FIXTURES_DIR) + "/images")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".png" && ext != ".gif") continue;
    std::vector<uint8_t> bytes = fixture(entry.path().filename().string());
    ASSERT_FALSE(bytes.empty());
    host::DecodedImage whole = host::decodeImage(bytes.data(), bytes.size());
    if (whole.width > 0) ++decoded;
    EXPECT_EQ(static_cast<size_t>(whole.width) * whole.height, whole.pixels.size());
    for (size_t n = 0; n < bytes.size(); ++n) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
      host::DecodedImage img = host::decodeImage(cut.data(), cut.size());
      EXPECT_EQ(static_cast<size_t>(img.width) * img.height, img.pixels.size());
      if (img.width == 0) {
        EXPECT_EQ(0, img.height);
      }
    }
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
