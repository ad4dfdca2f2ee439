#pragma once
// Captures the debug log for a while (the tests run with it quiet): the log
// is switched on and stderr collected until take().
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qevtest {

class LogCapture {
 public:
  LogCapture() {
    const char* old = std::getenv("QEV_LOG");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("QEV_LOG", "1", 1);
    testing::internal::CaptureStderr();
  }
  std::string take() {
    std::string text = testing::internal::GetCapturedStderr();
    if (had_) {
      setenv("QEV_LOG", old_.c_str(), 1);
    } else {
      unsetenv("QEV_LOG");
    }
    return text;
  }

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace qevtest
