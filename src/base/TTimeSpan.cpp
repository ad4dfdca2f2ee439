/*
 * Converts between local calendar fields and seconds since 1900. Fields pass through tmToSeconds,
 * plain arithmetic that knows no time zone, and fromLocalTm then adds the host's bias. The way
 * back takes the bias off, shifts to the 1970 epoch and leaves the split to gmtime. Each getter
 * repeats that whole split.
 */
#include "base/TTimeSpan.h"

#include <cstring>

#include "host/Host.h"
#include "platform/ZimCLib.h"

namespace {

// Days before each month, starting at -1 so that day 1 adds nothing.
constexpr int kDaysBeforeMonth[13] = {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333, 364};

constexpr int kYearsInRange = 200;  // 1900..2099

}  // namespace

TTimeSpan::TTimeSpan(int year, int month, int day, int hour, int minute, int second, int daylight) {
  struct tm fields;
  std::memset(&fields, 0, sizeof fields);
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // tmToSeconds does not read this field, so the daylight argument has no effect on the result.
  fields.tm_isdst = daylight;
  m_seconds = fromLocalTm(&fields);
}

TTimeSpan::TTimeSpan(int days, int hours, int minutes, int seconds)
    : m_seconds(((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

TTimeSpan::~TTimeSpan() = default;

TTimeSpan TTimeSpan::now() { return TTimeSpan(ZIMCLIB_time(nullptr) + kSecondsTo1970); }

bool TTimeSpan::getTm(struct tm* out) const { return out && toLocalTm(m_seconds, out); }

int TTimeSpan::getYear() const {
  struct tm fields;
  return getTm(&fields) ? fields.tm_year + 1900 : -1;
}

int TTimeSpan::getMonth() const {
  struct tm fields;
  return getTm(&fields) ? fields.tm_mon + 1 : -1;
}

int TTimeSpan::getDay() const {
  struct tm fields;
  return getTm(&fields) ? fields.tm_mday : -1;
}

int TTimeSpan::getDayOfWeek() const {
  struct tm fields;
  return getTm(&fields) ? fields.tm_wday : -1;
}

int TTimeSpan::getDaysInMonth(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    default:
      return 0;
  }
}

// Only year and month are range-checked. Day, hour, minute and second are simply added, so day 32
// of January comes out as 1 February.
int64_t TTimeSpan::tmToSeconds(const struct tm* fields) {
  if (!fields) return -1;
  int64_t year = fields->tm_year;
  int64_t month = fields->tm_mon;
  if (year < 0 || year >= kYearsInRange) return -1;
  if (month < 0 || month > 11) {
    // Division rounds towards zero, so a negative remainder needs one more step: month -1 becomes
    // month 11 with carry -1, December of the year before.
    int64_t carry = month / 12;
    month %= 12;
    if (month < 0) {
      month += 12;
      --carry;
    }
    year += carry;
    if (year < 0 || year >= kYearsInRange) return -1;
  }
  // 1900 is not a leap year; every other multiple of 4 in the range is.
  int64_t days = kDaysBeforeMonth[month] + year * 365;
  // Counts the leap days of earlier years; the next line adds the year's own from March on. 1
  // March 1904 gives 58 + 1460 + 0 + 1, plus day 1: 1520 days.
  if (year >= 1) days += (year - 1) / 4;
  if (year != 0 && year % 4 == 0 && month >= 2) days += 1;
  return (((days + fields->tm_mday) * 24 + fields->tm_hour) * 60 + fields->tm_min) * 60 + fields->tm_sec;
}

int64_t TTimeSpan::fromLocalTm(const struct tm* fields) {
  const int64_t local = tmToSeconds(fields);
  if (local < 0) return -1;
  return local + localOffset();
}

bool TTimeSpan::toLocalTm(int64_t seconds, struct tm* out) {
  if (!out) return false;
  int64_t local = 0;
  // The checked subtraction keeps values near the 64-bit limits from wrapping round into a
  // plausible date.
  if (__builtin_sub_overflow(seconds, localOffset(), &local) || local < 0) return false;
  const struct tm* fields = ZIMCLIB_gmtime(local - kSecondsTo1970);
  if (!fields) return false;
  *out = *fields;
  return true;
}

int64_t TTimeSpan::localOffset() {
  // Asked on every use (one call into the host) so that a change of the
  // host's time zone is seen at once.
  return static_cast<int64_t>(host::localBiasMinutes()) * 60;
}
