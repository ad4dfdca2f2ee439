// Test entry: every test program runs on the headless backend with the log
// quiet unless QEV_LOG is set by the caller, counting the tests it starts
// (for the memory scans, support/MemoryScan.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/MemoryScan.h"

int main(int argc, char** argv) {
  setenv("QEV_BACKEND", "headless", 0);
  setenv("QEV_LOG", "0", 0);
  ::testing::InitGoogleTest(&argc, argv);
  qevtest::countTestStarts();
  return RUN_ALL_TESTS();
}
