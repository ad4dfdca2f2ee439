// Test entry: every test program runs on the headless backend with the log
// quiet unless QEV_LOG is set by the caller.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QEV_BACKEND", "headless", 0);
  setenv("QEV_LOG", "0", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
