/*
 * Checks a time value counted in seconds from 1900-01-01 00:00 UTC, whose calendar fields are read
 * and built in local time. Expected results are fixed numbers, differences across leap days, or
 * the C library's answer for the same moment. The zone is shared process state: several tests set
 * it through TZ for one scope, while the last starts the headless host and takes both zone and
 * time from a virtual clock. Accepted local years run from 1900 to 2099, and -1 marks a date
 * outside them.
 */
#include "base/TTimeSpan.h"

#include "host/Headless.h"
#include "host/Host.h"
#include "platform/ZimCLib.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets TZ for the life of the fixture and restores it afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // Copied into a string at once, because a later setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", zone, 1);
    // Makes the C library reread TZ, so that conversions from here on use the new zone.
    tzset();
  }
  ~TimeZone() {
    if (m_old)
      setenv("TZ", m_old->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all. The destructor needs the difference: it removes the variable
  // then, but writes back a value that was set, even an empty one.
  std::optional<std::string> m_old;
};

TEST(TTimeSpan, LocalDatesFollowTheTimeZone) {
  {
    TimeZone utc("UTC");
    const TTimeSpan t(2010, 1, 14, 0, 0, 0, 0);
    // 40190 days of 86400 seconds. Day 0 was a Monday and 40190 % 7 is 3, so the weekday below is
    // 1 + 3 = 4.
    EXPECT_EQ(t.getSeconds(), 3472416000LL);
    EXPECT_EQ(t.getDayOfWeek(), 4);
  }
  {
    TimeZone seoul("Asia/Seoul");
    // The offset is what local time needs to become UTC, so it is negative east of Greenwich:
    // 3472416000 - 32400 = 3472383600 for the same date below.
    EXPECT_EQ(TTimeSpan::localOffset(), -32400);
    const TTimeSpan t(2010, 1, 14, 0, 0, 0, 0);
    EXPECT_EQ(t.getSeconds(), 3472383600LL);
    EXPECT_EQ(t.getYear(), 2010);
    EXPECT_EQ(t.getMonth(), 1);
    EXPECT_EQ(t.getDay(), 14);
    EXPECT_EQ(t.getDayOfWeek(), 4);  // Thursday

    const TTimeSpan first(1900, 1, 1, 0, 0, 0, 0);
    // Midnight in Seoul comes nine hours before the UTC epoch, so a negative count can be a valid
    // time.
    EXPECT_EQ(first.getSeconds(), -32400);
    EXPECT_EQ(first.getYear(), 1900);
    EXPECT_EQ(first.getDayOfWeek(), 1);  // 1900-01-01 was a Monday
    // One second earlier is before 1900 in local time.
    EXPECT_EQ((first - TTimeSpan(1)).getYear(), -1);
    struct tm fields;
    EXPECT_FALSE(TTimeSpan(-32401).getTm(&fields));
    EXPECT_FALSE(first.getTm(nullptr));
    // Converting INT64_MAX to Seoul time would add 32400 and overflow; the result must be the
    // out-of-range mark, not a wrapped date.
    EXPECT_EQ(TTimeSpan(INT64_MAX).getYear(), -1);
    EXPECT_EQ(TTimeSpan(INT64_MIN).getYear(), -1);
  }
}

TEST(TTimeSpan, RangeAndLeapDays) {
  TimeZone utc("UTC");
  // A year out of range does not carry or clamp: the whole value becomes -1.
  EXPECT_EQ(TTimeSpan(2100, 1, 1, 0, 0, 0, 0).getSeconds(), -1);
  EXPECT_EQ(TTimeSpan(1899, 12, 31, 0, 0, 0, 0).getSeconds(), -1);
  EXPECT_EQ(TTimeSpan(2099, 12, 31, 23, 59, 59, 0).getYear(), 2099);

  const int64_t day = 86400;
  // March 1st follows February 29th in 2008, February 28th in 1900.
  EXPECT_EQ(TTimeSpan(2008, 3, 1, 0, 0, 0, 0).getSeconds() - TTimeSpan(2008, 2, 28, 0, 0, 0, 0).getSeconds(), 2 * day);
  // 1900 is divisible by 100 but not by 400, so it has no leap day; 2000 is divisible by 400 and
  // has one.
  EXPECT_EQ(TTimeSpan(1900, 3, 1, 0, 0, 0, 0).getSeconds() - TTimeSpan(1900, 2, 28, 0, 0, 0, 0).getSeconds(), day);
  EXPECT_EQ(TTimeSpan(2000, 3, 1, 0, 0, 0, 0).getSeconds() - TTimeSpan(2000, 2, 28, 0, 0, 0, 0).getSeconds(), 2 * day);
  EXPECT_EQ(TTimeSpan(2008, 2, 29, 0, 0, 0, 0).getMonth(), 2);

  // A month outside 1..12 carries into the year.
  EXPECT_EQ(TTimeSpan(2009, 13, 1, 0, 0, 0, 0), TTimeSpan(2010, 1, 1, 0, 0, 0, 0));
  EXPECT_EQ(TTimeSpan(2010, 0, 1, 0, 0, 0, 0), TTimeSpan(2009, 12, 1, 0, 0, 0, 0));
}

TEST(TTimeSpan, DaysInMonth) {
  // Month 13 gives 0 days here, while the constructor carries it into the next year.
  struct Case {
    int year, month, days;
  } cases[] = {
      {2000, 2, 29}, {2008, 2, 29}, {1900, 2, 28}, {2009, 2, 28},
      {2009, 1, 31}, {2009, 4, 30}, {2009, 12, 31}, {2009, 13, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TTimeSpan::getDaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(TTimeSpan, FieldsRoundTrip) {
  TimeZone seoul("Asia/Seoul");
  // The first entry, 09:00 in Seoul, is exactly second 0 of the count; the last is the final
  // second accepted.
  const int dates[][6] = {
      {1900, 1, 1, 9, 0, 0}, {1903, 12, 31, 23, 59, 59}, {1904, 2, 29, 12, 0, 1},
      {1999, 12, 31, 23, 59, 59}, {2000, 2, 29, 6, 30, 0}, {2010, 1, 14, 18, 45, 30}, {2099, 12, 31, 23, 59, 59},
  };
  for (const auto& d : dates) {
    const TTimeSpan t(d[0], d[1], d[2], d[3], d[4], d[5], 0);
    struct tm f;
    // Stops the test on failure, since the fields read below would be uninitialised.
    ASSERT_TRUE(t.getTm(&f)) << d[0];
    EXPECT_EQ(f.tm_year + 1900, d[0]);
    EXPECT_EQ(f.tm_mon + 1, d[1]);
    EXPECT_EQ(f.tm_mday, d[2]);
    EXPECT_EQ(f.tm_hour, d[3]);
    EXPECT_EQ(f.tm_min, d[4]);
    EXPECT_EQ(f.tm_sec, d[5]);
    EXPECT_EQ(f.tm_isdst, 0);
    EXPECT_EQ(TTimeSpan(TTimeSpan::fromLocalTm(&f)), t);
    // The host's C library agrees on the day of week and of year.
    const time_t local = static_cast<time_t>(t.getSeconds() - TTimeSpan::localOffset() - TTimeSpan::kSecondsTo1970);
    struct tm host;
    gmtime_r(&local, &host);
    EXPECT_EQ(f.tm_wday, host.tm_wday);
    EXPECT_EQ(f.tm_yday, host.tm_yday);
  }
}

TEST(TTimeSpan, DurationsAndArithmetic) {
  // The four arguments are days, hours, minutes and seconds: 93784 seconds in all.
  EXPECT_EQ(TTimeSpan(1, 2, 3, 4).getSeconds(), ((1 * 24 + 2) * 60 + 3) * 60 + 4);
  TTimeSpan t(100);
  t += TTimeSpan(0, 1, 0, 0);
  EXPECT_EQ(t.getSeconds(), 3700);
  t -= TTimeSpan(50);
  EXPECT_EQ((t + TTimeSpan(1)).getSeconds(), 3651);
  // Gives 0 only if the addition in the line before left t at 3650.
  EXPECT_EQ((t - TTimeSpan(3650)).getSeconds(), 0);
}

TEST(TTimeSpan, NowIsTheWallClockSince1900) {
  auto wall = [] { return qevtest::systemSeconds() + TTimeSpan::kSecondsTo1970; };
  // Reading the clock on both sides keeps the test valid when a second ticks over between the
  // calls.
  const int64_t before = wall();
  const int64_t now = TTimeSpan::now().getSeconds();
  const int64_t after = wall();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

// "Today" under a test's clock: the local date after the virtual clock moved
// across a month's end, a year's end or a leap day, in the zone set; the
// UTC date beside it shows the zone's bias at work.
TEST(TTimeSpan, NowFollowsTheTestClockAcrossDateRules) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(qevtest::startHeadless(folder));
  struct Case {
    const char* rule;
    host::headless::ClockStart start;
    // 29 days are 2,505,600,000 ms, which fits in 32 unsigned bits but not in a signed int; hence
    // the unsigned factors in that row.
    uint32_t advanceMs;
    int year, month, day, hour, minute, weekday;  // local, after the advance
    int utcYear, utcMonth, utcDay, utcHour;
  } cases[] = {
      {"month end", {2027, 1, 31, 23, 59, 30, 540}, 30'000, 2027, 2, 1, 0, 0, 1, 2027, 1, 31, 15},
      {"year end", {2027, 12, 31, 23, 59, 59, 540}, 1'000, 2028, 1, 1, 0, 0, 6, 2027, 12, 31, 15},
      {"leap day", {2028, 2, 28, 23, 59, 59, 540}, 1'000, 2028, 2, 29, 0, 0, 2, 2028, 2, 28, 15},
      {"after the leap day", {2028, 2, 29, 23, 59, 59, 540}, 1'000, 2028, 3, 1, 0, 0, 3, 2028, 2, 29, 15},
      {"common February", {2027, 2, 28, 23, 59, 59, 540}, 1'000, 2027, 3, 1, 0, 0, 1, 2027, 2, 28, 15},
      {"leap century", {2000, 2, 28, 23, 59, 59, 540}, 1'000, 2000, 2, 29, 0, 0, 2, 2000, 2, 28, 15},
      {"29 days on", {2027, 1, 31, 12, 0, 0, 540}, 29u * 86'400'000u, 2027, 3, 1, 12, 0, 1, 2027, 3, 1, 3},
      {"Seoul is in the new year first", {2027, 1, 1, 8, 59, 59, 540}, 0, 2027, 1, 1, 8, 59, 5, 2026, 12, 31, 23},
      {"a zone west of UTC", {2026, 12, 31, 20, 0, 0, -300}, 0, 2026, 12, 31, 20, 0, 4, 2027, 1, 1, 1},
      {"UTC", {2026, 12, 31, 23, 59, 59, 0}, 1'000, 2027, 1, 1, 0, 0, 5, 2027, 1, 1, 0},
      {"last day of the range", {2099, 12, 31, 23, 0, 0, 540}, 0, 2099, 12, 31, 23, 0, 4, 2099, 12, 31, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    qevtest::TestClock clock(c.start);
    host::headless::advance(c.advanceMs);
    const TTimeSpan now = TTimeSpan::now();
    EXPECT_EQ(now.getYear(), c.year);
    EXPECT_EQ(now.getMonth(), c.month);
    EXPECT_EQ(now.getDay(), c.day);
    EXPECT_EQ(now.getDayOfWeek(), c.weekday);
    struct tm local;
    ASSERT_TRUE(now.getTm(&local));
    EXPECT_EQ(local.tm_hour, c.hour);
    EXPECT_EQ(local.tm_min, c.minute);
    // The clock's minutes count east of UTC and localOffset has the opposite sign: 540 gives
    // -32400, -300 gives 18000.
    EXPECT_EQ(TTimeSpan::localOffset(), -60 * c.start.utcOffsetMinutes);
    // Today as a page builds it from fields equals now's day.
    EXPECT_EQ(TTimeSpan(c.year, c.month, c.day, 0, 0, 0, -1).getDay(), c.day);
    // Read from the same virtual clock, but in UTC: midnight on February 1st in Seoul is still
    // 15:00 on January 31st here.
    const struct tm* utc = ZIMCLIB_gmtime(ZIMCLIB_time(nullptr));
    ASSERT_NE(utc, nullptr);
    EXPECT_EQ(utc->tm_year + 1900, c.utcYear);
    EXPECT_EQ(utc->tm_mon + 1, c.utcMonth);
    EXPECT_EQ(utc->tm_mday, c.utcDay);
    EXPECT_EQ(utc->tm_hour, c.utcHour);
  }
  host::shutdown();
}

}  // namespace
