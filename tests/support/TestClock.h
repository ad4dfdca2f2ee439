#pragma once
// A test's wall clock for the life of a scope: the date, time and zone that
// pages and the data side read as "now", moving with the headless virtual
// clock (host::headless::advance). The system clock is back afterwards.
//
//   qevtest::TestClock clock({.year = 2027, .month = 12, .day = 31, .hour = 23, .minute = 59});
//   ... host::headless::advance(60'000);  // now 2028-01-01 00:00 in Seoul
//   clock.set({.year = 2028, .month = 2, .day = 29});  // jump to another moment
#include "host/Headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace qevtest {

// The system's wall clock in seconds since 1970, read as the host reads it.
// (std::time may lag it by a tick at the turn of a second: the kernel answers
// it from a coarser clock, so a reading of the host's can fall after it.)
inline int64_t systemSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

class TestClock {
 public:
  explicit TestClock(const host::headless::ClockStart& start) { set(start); }
  ~TestClock() { host::headless::clearClock(); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  // Sets the clock again; a field out of range fails the test.
  void set(const host::headless::ClockStart& start) {
    EXPECT_TRUE(host::headless::setClock(start)) << "date or time out of range";
  }
};

}  // namespace qevtest
