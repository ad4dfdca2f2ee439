/*
 * Compares show dates with the current month and formats them for display. Months are counted as
 * one running number, so that a plain comparison works across the turn of a year.
 */
#include "app/pages/PaymentFlow.h"

#include <cctype>
#include <cstring>

#include "base/Cp949Text.h"
#include "base/TTimeSpan.h"

namespace payflow {

namespace {
bool digitsAt(const char* s, int from, int n) {
  for (int i = from; i < from + n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
}  // namespace

// "20240315" gives 2024 * 12 + 3 = 24291. The day is not looked at.
int showMonth(const char* d) {
  if (!d || std::strlen(d) < 6 || !digitsAt(d, 0, 6)) return -1;
  const int year = (d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0');
  const int month = (d[4] - '0') * 10 + (d[5] - '0');
  return year * 12 + month;
}

int currentMonth() {
  const TTimeSpan now = TTimeSpan::now();
  return now.getYear() * 12 + now.getMonth();
}

bool offersPhoneBill(const char* showDate) {
  const int show = showMonth(showDate);
  // A date that cannot be read gives -1 and counts as offered.
  return show < 0 || show <= currentMonth();
}

std::string compactDate(const char* d) {
  if (!d) return "";
  // Only the length is checked here, not the digits; text after the eighth character is dropped.
  if (std::strlen(d) < 8) return d;
  return std::string(d, 4) + cp949::text<"년"> + std::string(d + 4, 2) + cp949::text<"월"> + std::string(d + 6, 2) +
         cp949::text<"일">;
}

}  // namespace payflow
