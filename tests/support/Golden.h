#pragma once
// Reference screenshots: an RGB565 picture is expanded by the fixed rule and
// compared exactly with tests/golden/<name>.png. On a mismatch the actual
// picture is written to <build>/golden-actual/<name>.png; with
// QEV_UPDATE_GOLDEN=1 the reference is rewritten instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qevtest {

// Compares with the reference under goldenDir (QEV_GOLDEN_DIR by default).
::testing::AssertionResult matchesGolden(const std::string& name, const uint16_t* pixels, int width,
                                         int height, int pitchPixels,
                                         const std::string& goldenDir = QEV_GOLDEN_DIR);

// Where the actual picture of a mismatch goes.
std::string goldenActualPath(const std::string& name);

}  // namespace qevtest
