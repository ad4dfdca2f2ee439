/*
 * Checks the picture comparison that the graphics tests rely on, and the 565 to 8-bit expansion
 * beside it. Each test gets its own folder and a 12 x 7 picture, writes a reference there as a PNG
 * or through update mode, then compares the same or altered pixels against it. The environment
 * variable that selects update mode is cleared before each test and put back afterwards.
 */
#include "support/Golden.h"

#include "host/ImageDecode.h"
#include "host/PngDump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class GoldenHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folders of tests running in parallel apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("qev-golden-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // Pixel i is i * 2120 cut to 16 bits, so all 84 values differ and a shifted row or column
    // shows.
    for (int i = 0; i < 12 * 7; ++i) pixels_.push_back(static_cast<uint16_t>(i * 0x0841 + i * 7));
    // These cases compare; a run that rewrites the references must not change that.
    if (const char* v = std::getenv("QEV_UPDATE_GOLDEN")) saved_ = v;
    ::unsetenv("QEV_UPDATE_GOLDEN");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // An unset variable leaves saved_ empty, and then nothing is put back.
    if (!saved_.empty()) ::setenv("QEV_UPDATE_GOLDEN", saved_.c_str(), 1);
  }

  std::filesystem::path dir_;
  std::vector<uint16_t> pixels_;  // 12 x 7
  std::string saved_;
};

TEST_F(GoldenHarness, ExpansionRuleMapsTheEndsToFullRange) {
  EXPECT_EQ(0u, host::expand5(0));
  EXPECT_EQ(255u, host::expand5(31));
  // A bare shift would give 128; 16 * 8 + 16 / 4 = 132 fills the low bits too.
  EXPECT_EQ(132u, host::expand5(16));
  EXPECT_EQ(0u, host::expand6(0));
  EXPECT_EQ(255u, host::expand6(63));
  EXPECT_EQ(130u, host::expand6(32));
  std::vector<uint8_t> rgb = host::expand565(&pixels_[0], 1, 1, 1);
  ASSERT_EQ(3u, rgb.size());
}

TEST_F(GoldenHarness, EqualPicturePassesAndACornerPixelFails) {
  ASSERT_TRUE(host::writePng565((dir_ / "scene.png").string(), pixels_.data(), 12, 7, 12));
  EXPECT_TRUE(qevtest::matchesGolden("scene", pixels_.data(), 12, 7, 12, dir_.string()));

  // Clears any earlier output, so that the file found below comes from the failing comparison.
  std::filesystem::remove(qevtest::goldenActualPath("scene"));
  std::vector<uint16_t> changed = pixels_;
  changed[12 * 7 - 1] ^= 0x0001;  // bottom-right corner, lowest blue bit
  EXPECT_FALSE(qevtest::matchesGolden("scene", changed.data(), 12, 7, 12, dir_.string()));
  EXPECT_TRUE(std::filesystem::exists(qevtest::goldenActualPath("scene")));
  changed = pixels_;
  changed[0] ^= 0x0800;  // top-left corner
  EXPECT_FALSE(qevtest::matchesGolden("scene", changed.data(), 12, 7, 12, dir_.string()));
}

TEST_F(GoldenHarness, SizeMismatchAndMissingReferenceFail) {
  ASSERT_TRUE(host::writePng565((dir_ / "scene.png").string(), pixels_.data(), 12, 7, 12));
  // The pitch stays 12, so only the width differs from the reference.
  EXPECT_FALSE(qevtest::matchesGolden("scene", pixels_.data(), 11, 7, 12, dir_.string()));
  EXPECT_FALSE(qevtest::matchesGolden("absent", pixels_.data(), 12, 7, 12, dir_.string()));
}

TEST_F(GoldenHarness, UpdateRewritesTheReference) {
  ::setenv("QEV_UPDATE_GOLDEN", "1", 1);
  // No reference exists yet in the new folder; the next comparison, with the variable cleared,
  // reads the one written here.
  EXPECT_TRUE(qevtest::matchesGolden("fresh", pixels_.data(), 12, 7, 12, dir_.string()));
  ::unsetenv("QEV_UPDATE_GOLDEN");
  EXPECT_TRUE(qevtest::matchesGolden("fresh", pixels_.data(), 12, 7, 12, dir_.string()));
  // A pitch wider than the width reads only the picture's own columns.
  std::vector<uint16_t> wide(20 * 7, 0xFFFF);
  // Columns 12 to 19 stay 0xFFFF, a value no picture pixel has.
  for (int y = 0; y < 7; ++y) std::copy(&pixels_[y * 12], &pixels_[y * 12] + 12, &wide[y * 20]);
  EXPECT_TRUE(qevtest::matchesGolden("fresh", wide.data(), 12, 7, 20, dir_.string()));
}

}  // namespace
