#include "base/TTimeSpan.h"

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
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", zone, 1);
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
  std::optional<std::string> m_old;
};

TEST(TTimeSpan, LocalDatesFollowTheTimeZone) {
  {
    TimeZone utc("UTC");
    const TTimeSpan t(2010, 1, 14, 0, 0, 0, 0);
    EXPECT_EQ(t.getSeconds(), 3472416000LL);
    EXPECT_EQ(t.getDayOfWeek(), 4);
  }
  {
    TimeZone seoul("Asia/Seoul");
    EXPECT_EQ(TTimeSpan::localOffset(), -32400);
    const TTimeSpan t(2010, 1, 14, 0, 0, 0, 0);
    EXPECT_EQ(t.getSeconds(), 3472383600LL);
    EXPECT_EQ(t.getYear(), 2010);
    EXPECT_EQ(t.getMonth(), 1);
    EXPECT_EQ(t.getDay(), 14);
    EXPECT_EQ(t.getDayOfWeek(), 4);  // Thursday

    const TTimeSpan first(1900, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(first.getSeconds(), -32400);
    EXPECT_EQ(first.getYear(), 1900);
    EXPECT_EQ(first.getDayOfWeek(), 1);  // 1900-01-01 was a Monday
    // One second earlier is before 1900 in local time.
    EXPECT_EQ((first - TTimeSpan(1)).getYear(), -1);
    struct tm fields;
    EXPECT_FALSE(TTimeSpan(-32401).getTm(&fields));
    EXPECT_FALSE(first.getTm(nullptr));
    EXPECT_EQ(TTimeSpan(INT64_MAX).getYear(), -1);
    EXPECT_EQ(TTimeSpan(INT64_MIN).getYear(), -1);
  }
}

TEST(TTimeSpan, RangeAndLeapDays) {
  TimeZone utc("UTC");
  EXPECT_EQ(TTimeSpan(2100, 1, 1, 0, 0, 0, 0).getSeconds(), -1);
  EXPECT_EQ(TTimeSpan(1899, 12, 31, 0, 0, 0, 0).getSeconds(), -1);
  EXPECT_EQ(TTimeSpan(2099, 12, 31, 23, 59, 59, 0).getYear(), 2099);

  const int64_t day = 86400;
  // March 1st follows February 29th in 2008, February 28th in 1900.
  EXPECT_EQ(TTimeSpan(2008, 3, 1, 0, 0, 0, 0).getSeconds() - TTimeSpan(2008, 2, 28, 0, 0, 0, 0).getSeconds(), 2 * day);
  EXPECT_EQ(TTimeSpan(1900, 3, 1, 0, 0, 0, 0).getSeconds() - TTimeSpan(1900, 2, 28, 0, 0, 0, 0).getSeconds(), day);
  EXPECT_EQ(TTimeSpan(2000, 3, 1, 0, 0, 0, 0).getSeconds() - TTimeSpan(2000, 2, 28, 0, 0, 0, 0).getSeconds(), 2 * day);
  EXPECT_EQ(TTimeSpan(2008, 2, 29, 0, 0, 0, 0).getMonth(), 2);

  // A month outside 1..12 carries into the year.
  EXPECT_EQ(TTimeSpan(2009, 13, 1, 0, 0, 0, 0), TTimeSpan(2010, 1, 1, 0, 0, 0, 0));
  EXPECT_EQ(TTimeSpan(2010, 0, 1, 0, 0, 0, 0), TTimeSpan(2009, 12, 1, 0, 0, 0, 0));
}

TEST(TTimeSpan, DaysInMonth) {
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
  const int dates[][6] = {
      {1900, 1, 1, 9, 0, 0}, {1903, 12, 31, 23, 59, 59}, {1904, 2, 29, 12, 0, 1},
      {1999, 12, 31, 23, 59, 59}, {2000, 2, 29, 6, 30, 0}, {2010, 1, 14, 18, 45, 30}, {2099, 12, 31, 23, 59, 59},
  };
  for (const auto& d : dates) {
    const TTimeSpan t(d[0], d[1], d[2], d[3], d[4], d[5], 0);
    struct tm f;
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
  EXPECT_EQ(TTimeSpan(1, 2, 3, 4).getSeconds(), ((1 * 24 + 2) * 60 + 3) * 60 + 4);
  TTimeSpan t(100);
  t += TTimeSpan(0, 1, 0, 0);
  EXPECT_EQ(t.getSeconds(), 3700);
  t -= TTimeSpan(50);
  EXPECT_EQ((t + TTimeSpan(1)).getSeconds(), 3651);
  EXPECT_EQ((t - TTimeSpan(3650)).getSeconds(), 0);
}

TEST(TTimeSpan, NowIsTheWallClockSince1900) {
  const int64_t before = static_cast<int64_t>(std::time(nullptr)) + TTimeSpan::kSecondsTo1970;
  const int64_t now = TTimeSpan::now().getSeconds();
  const int64_t after = static_cast<int64_t>(std::time(nullptr)) + TTimeSpan::kSecondsTo1970;
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

}  // namespace
