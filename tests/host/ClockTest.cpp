// The wall clock: pinned by a test it moves exactly with the virtual clock,
// waits for the start when set before it, stands between runs; the setting
// "clock_start" pins it for one run; fields out of range are refused.
#include "app/data/AppHelpers.h"
#include "base/TTimeSpan.h"
#include "host/Clock.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using host::headless::ClockStart;

// Milliseconds since 1970 for the fields as given, with no zone applied; callers pass UTC or local
// fields as they need. Fields that are refused fail the running test but do not stop it.
int64_t civil(int year, int month, int day, int hour, int minute, int second) {
  int64_t ms = 0;
  EXPECT_TRUE(host::civilToMillis(year, month, day, hour, minute, second, &ms));
  return ms;
}

// One headless run of the host, tied to a scope. The destructor shuts the host down even when the
// start failed, and does so before the folder member is destroyed. Check ok() before relying on
// the run.
class HeadlessRun {
 public:
  explicit HeadlessRun(const std::string& settings = "") : ok_(qevtest::startHeadless(folder_, settings)) {}
  ~HeadlessRun() { host::shutdown(); }
  bool ok() const { return ok_; }

 private:
  // Must stay declared before ok_: members are initialized in this order, and the initializer of
  // ok_ already uses the folder.
  qevtest::TempProgramFolder folder_;
  bool ok_;
};

TEST(Clock, FollowsTheVirtualClockFromTheDateSet) {
  HeadlessRun run;
  ASSERT_TRUE(run.ok());
  host::headless::advance(777);  // the virtual clock need not stand at 0
  // No offset is given, so the default of 540 minutes applies: 09:26:53 local is 00:26:53 UTC. The
  // moment set belongs to virtual time 777, not to 0.
  qevtest::TestClock clock({.year = 2027, .month = 3, .day = 14, .hour = 9, .minute = 26, .second = 53});
  EXPECT_EQ(host::utcMillis(), civil(2027, 3, 14, 0, 26, 53));
  // The bias is what must be added to local time to get UTC, so its sign is the reverse of the
  // offset's.
  EXPECT_EQ(host::localBiasMinutes(), -540);
  const uint32_t local0 = getLocalTimeMillis();
  // Only the low 32 bits of the milliseconds are kept. The unsigned differences below stay right
  // even if the value wraps between two readings.
  EXPECT_EQ(local0, static_cast<uint32_t>(civil(2027, 3, 14, 9, 26, 53)));
  const int64_t span0 = TTimeSpan::now().getSeconds();

  // Reading does not move it; only the virtual clock does, by exactly as much.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(host::utcMillis(), civil(2027, 3, 14, 0, 26, 53));
  host::headless::advance(16);
  EXPECT_EQ(getLocalTimeMillis() - local0, 16u);  // a fling's time between two moves
  host::headless::advance(1984);
  EXPECT_EQ(getLocalTimeMillis() - local0, 2000u);
  EXPECT_EQ(TTimeSpan::now().getSeconds() - span0, 2);

  // Set again: a jump to another moment and zone.
  clock.set({.year = 2028, .month = 2, .day = 29, .utcOffsetMinutes = -300});
  // Midnight at five hours behind UTC is 05:00 UTC; the bias is then positive.
  EXPECT_EQ(host::utcMillis(), civil(2028, 2, 29, 5, 0, 0));
  EXPECT_EQ(host::localBiasMinutes(), 300);
}

TEST(Clock, SetBeforeTheStartWaitsForItAndStandsBetweenRuns) {
  qevtest::TestClock clock({.year = 2027, .month = 12, .day = 31, .hour = 23, .minute = 59});
  // 23:59 local less the default nine hours is 14:59 UTC on the same day.
  const int64_t start = civil(2027, 12, 31, 14, 59, 0);
  EXPECT_EQ(host::utcMillis(), start);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(host::utcMillis(), start);
  {
    HeadlessRun run;
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(host::utcMillis(), start);
    host::headless::advance(60'000);
    EXPECT_EQ(host::utcMillis(), start + 60'000);
    // The minute that passed carries local time over midnight into 2028, while UTC is still at
    // 15:00 on 31 December 2027. The year read here is therefore the local one.
    EXPECT_EQ(TTimeSpan::now().getYear(), 2028);
  }
  EXPECT_EQ(host::utcMillis(), start + 60'000);
  {
    HeadlessRun next;  // its virtual clock starts at 0 again: the wall clock goes on
    ASSERT_TRUE(next.ok());
    host::headless::advance(5);
    EXPECT_EQ(host::utcMillis(), start + 60'005);
  }
}

TEST(Clock, ClearingReturnsToTheSystemClock) {
  { qevtest::TestClock clock({.year = 2027, .month = 6, .day = 1}); }
  // The TestClock went out of scope above, and its destructor took the pin away.
  EXPECT_FALSE(host::wallClockPinned());
  const int64_t system =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The two clocks are read one after the other, so a difference of up to five seconds is allowed.
  EXPECT_LE(std::abs(host::utcMillis() - system), 5000);
}

TEST(Clock, FieldsOutOfRangeAreRefusedAndChangeNothing) {
  qevtest::TestClock clock({.year = 2027, .month = 5, .day = 5});
  const int64_t before = host::utcMillis();
  // Most entries break one limit by the smallest step: the years run from 1970 to 2099, 2027 has
  // no 29 February, and the offset may be at most 840 minutes either way.
  const ClockStart bad[] = {
      {.year = 1969, .month = 12, .day = 31},  {.year = 2100, .month = 1, .day = 1},
      {.year = 2027, .month = 0, .day = 1},    {.year = 2027, .month = 13, .day = 1},
      {.year = 2027, .month = 2, .day = 29},   {.year = 2027, .month = 4, .day = 31},
      {.year = 2027, .month = 1, .day = 0},    {.year = 2027, .month = 1, .day = 1, .hour = 24},
      {.year = 2027, .month = 1, .day = 1, .minute = 60},
      {.year = 2027, .month = 1, .day = 1, .second = -1},
      {.year = 2027, .month = 1, .day = 1, .utcOffsetMinutes = 841},
      {.year = 2027, .month = 1, .day = 1, .utcOffsetMinutes = -841},
  };
  for (const ClockStart& c : bad) {
    EXPECT_FALSE(host::headless::setClock(c)) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    // No run is active, so the pinned clock stands still and an exact comparison shows that the
    // refused call left the earlier pin alone.
    EXPECT_EQ(host::utcMillis(), before);
  }
  EXPECT_TRUE(host::headless::setClock({.year = 2028, .month = 2, .day = 29, .hour = 23, .minute = 59, .second = 59}));

  // The ends of the range are taken: {fields, UTC then}.
  const struct {
    ClockStart start;
    int64_t utc;
  } ends[] = {
      {{.year = 1970, .month = 1, .day = 1, .utcOffsetMinutes = 0}, 0},
      {{.year = 2099, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .utcOffsetMinutes = 0},
       civil(2099, 12, 31, 23, 59, 59)},
      {{.year = 2027, .month = 1, .day = 1, .hour = 14, .utcOffsetMinutes = 840}, civil(2027, 1, 1, 0, 0, 0)},
      {{.year = 2027, .month = 1, .day = 1, .utcOffsetMinutes = -840}, civil(2027, 1, 1, 14, 0, 0)},
  };
  for (const auto& e : ends) {
    EXPECT_TRUE(host::headless::setClock(e.start)) << e.start.year << " " << e.start.utcOffsetMinutes;
    // At the widest offsets, 14:00 local at +840 is midnight UTC, and midnight local at -840 is
    // 14:00 UTC.
    EXPECT_EQ(host::utcMillis(), e.utc) << e.start.year << " " << e.start.utcOffsetMinutes;
    EXPECT_EQ(host::localBiasMinutes(), -e.start.utcOffsetMinutes);
  }
}

// The date needs two-digit months, and may be followed by a time after a space or a 'T'. Seconds
// may be left out, but an hour alone is refused, as is text after the end.
TEST(Clock, ClockStartTextForms) {
  struct Case {
    const char* text;
    bool ok;
    int64_t local;
  } cases[] = {
      {"2027-01-31", true, civil(2027, 1, 31, 0, 0, 0)},
      {"2027-01-31 18:05", true, civil(2027, 1, 31, 18, 5, 0)},
      {"2027-01-31T18:05:09", true, civil(2027, 1, 31, 18, 5, 9)},
      {"2028-02-29 00:00:00", true, civil(2028, 2, 29, 0, 0, 0)},
      {"2027-02-29", false, 0},
      {"2027-1-31", false, 0},
      {"2027-01-31 18", false, 0},
      {"2027-01-31 18:05:09 x", false, 0},
      {"2027-01-31 25:00", false, 0},
      {"tomorrow", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    int64_t local = -1;
    EXPECT_EQ(host::parseClockStart(c.text, &local), c.ok) << c.text;
    // On a refusal only the result is checked; what the output then holds is left open.
    if (c.ok) {
      EXPECT_EQ(local, c.local) << c.text;
    }
  }
}

// The demonstration setting: local time in the host's zone, for one run.
TEST(Clock, ClockStartSettingPinsOneRun) {
  // A pin left in place would win over the setting, so the test begins without one.
  host::unpinWallClock();
  {
    HeadlessRun run("clock_start = 2027-12-31 23:59:58\n");
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(host::wallClockPinned());
    // Taking the bias off UTC gives local time in whatever zone the host machine has, so the check
    // holds in any zone.
    const int64_t local = host::utcMillis() - static_cast<int64_t>(host::localBiasMinutes()) * 60000;
    EXPECT_EQ(local, civil(2027, 12, 31, 23, 59, 58));
    // Two seconds from 23:59:58 reach midnight exactly, which turns both the year and the month.
    host::headless::advance(2000);
    EXPECT_EQ(TTimeSpan::now().getYear(), 2028);
    EXPECT_EQ(TTimeSpan::now().getMonth(), 1);
  }
  EXPECT_FALSE(host::wallClockPinned());
  {
    // Text that cannot be read as a date does not stop the start; the run simply goes on with the
    // clock unpinned.
    HeadlessRun run("clock_start = next tuesday\n");
    ASSERT_TRUE(run.ok());
    EXPECT_FALSE(host::wallClockPinned());
  }
  {
    // A test's clock wins over the setting, and outlives the run.
    qevtest::TestClock clock({.year = 2030, .month = 7, .day = 1});
    {
      HeadlessRun run("clock_start = 2027-12-31\n");
      ASSERT_TRUE(run.ok());
      // Midnight on 1 July at the default offset is 15:00 UTC on 30 June. The setting's date in
      // 2027 has no effect.
      EXPECT_EQ(host::utcMillis(), civil(2030, 6, 30, 15, 0, 0));
    }
    // The end of a run drops a pin that came from the setting, as checked above, but not one that
    // a test had set.
    EXPECT_TRUE(host::wallClockPinned());
  }
}

}  // namespace
