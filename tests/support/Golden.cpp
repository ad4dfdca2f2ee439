/*
 * Checks a rendered RGB565 picture against a stored PNG, or replaces that PNG when the environment
 * asks for it. A missing reference, a different size and differing pixels each put their reason
 * into one text, and all three end in the same failure path, which saves the actual picture and
 * names its place. When the pictures agree, nothing is written.
 */
#include "support/Golden.h"

#include "host/PngDump.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace qevtest {

std::string goldenActualPath(const std::string& name) {
  return std::string(QEV_BINARY_DIR) + "/golden-actual/" + name + ".png";
}

::testing::AssertionResult matchesGolden(const std::string& name, const uint16_t* pixels, int width,
                                         int height, int pitchPixels, const std::string& goldenDir) {
  const std::string reference = goldenDir + "/" + name + ".png";
  const char* update = std::getenv("QEV_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites; unset, empty or 0 compares as usual. The return comes before
  // any comparison, so a rewriting run succeeds whatever the picture shows.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(goldenDir);
    if (!host::writePng565(reference, pixels, width, height, pitchPixels)) {
      return ::testing::AssertionFailure() << "cannot write " << reference;
    }
    return ::testing::AssertionSuccess() << "rewrote " << reference;
  }
  std::vector<uint8_t> actual = host::expand565(pixels, width, height, pitchPixels);
  int rw = 0, rh = 0;
  std::vector<uint8_t> expected;
  std::ostringstream why;
  if (!host::readPngRgb(reference, &rw, &rh, &expected)) {
    why << "no reference " << reference;
  } else if (rw != width || rh != height) {
    why << "size " << width << "x" << height << " differs from the reference's " << rw << "x" << rh;
  } else {
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i < actual.size(); i += 3) {
      if (actual[i] != expected[i] || actual[i + 1] != expected[i + 1] || actual[i + 2] != expected[i + 2]) {
        if (differing++ == 0) {
          // Three bytes make one pixel and rows follow without padding: at width 480, i = 1446 is
          // pixel 482, which gives (2, 1).
          firstX = static_cast<int>((i / 3) % width);
          firstY = static_cast<int>((i / 3) / width);
        }
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    why << differing << " pixels differ from " << reference << ", the first at (" << firstX << ", "
        << firstY << ")";
  }
  std::string out = goldenActualPath(name);
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  host::writePng565(out, pixels, width, height, pitchPixels);
  return ::testing::AssertionFailure() << why.str() << "; actual picture in " << out
                                       << " (QEV_UPDATE_GOLDEN=1 rewrites the reference)";
}

}  // namespace qevtest
