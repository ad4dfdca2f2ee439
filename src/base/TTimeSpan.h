#pragma once
// The framework's date-time value: signed seconds since 1900-01-01 00:00 UTC.
// Calendar fields are local time (the host's time-zone bias, no daylight
// saving) in a struct tm: tm_year counts from 1900, tm_mon from 0, tm_wday
// from Sunday; tm_isdst is always 0.
#include <cstdint>
#include <ctime>

class TTimeSpan {
 public:
  // Seconds from 1900-01-01 to 1970-01-01.
  static constexpr int64_t kSecondsTo1970 = 2208988800LL;

  TTimeSpan() = default;
  TTimeSpan(const TTimeSpan& other) = default;
  explicit TTimeSpan(int64_t seconds) : m_seconds(seconds) {}
  // Local date and time (year 1900..2099, month 1..12); -1 seconds when the
  // date lies outside that range.
  TTimeSpan(int year, int month, int day, int hour, int minute, int second, int daylight);
  // A duration: ((days * 24 + hours) * 60 + minutes) * 60 + seconds.
  TTimeSpan(int days, int hours, int minutes, int seconds);
  virtual ~TTimeSpan();
  TTimeSpan& operator=(const TTimeSpan& other) = default;

  static TTimeSpan now();

  int64_t getSeconds() const { return m_seconds; }

  // Local fields; false for a null out or a value whose local time lies
  // before 1900.
  bool getTm(struct tm* out) const;
  int getYear() const;       // -1 when getTm fails
  int getMonth() const;      // 1..12
  int getDay() const;        // 1..31
  int getDayOfWeek() const;  // 0 Sunday .. 6

  TTimeSpan operator+(const TTimeSpan& other) const { return TTimeSpan(m_seconds + other.m_seconds); }
  TTimeSpan operator-(const TTimeSpan& other) const { return TTimeSpan(m_seconds - other.m_seconds); }
  TTimeSpan& operator+=(const TTimeSpan& other) {
    m_seconds += other.m_seconds;
    return *this;
  }
  TTimeSpan& operator-=(const TTimeSpan& other) {
    m_seconds -= other.m_seconds;
    return *this;
  }
  bool operator==(const TTimeSpan& other) const { return m_seconds == other.m_seconds; }
  bool operator!=(const TTimeSpan& other) const { return m_seconds != other.m_seconds; }

  // 28..31; 0 for a month outside 1..12.
  static int getDaysInMonth(int year, int month);

  // Fields taken as UTC to seconds since 1900 (years 1900..2099; a month
  // outside 0..11 carries into the year); -1 outside the range.
  static int64_t tmToSeconds(const struct tm* fields);
  // Local fields to a value (UTC seconds since 1900); -1 outside the range.
  static int64_t fromLocalTm(const struct tm* fields);
  // A value to local fields; false when the local time lies before 1900.
  static bool toLocalTm(int64_t seconds, struct tm* out);
  // UTC minus local time, in seconds.
  static int64_t localOffset();

 private:
  int64_t m_seconds = 0;
};
