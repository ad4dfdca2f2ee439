/*
 * Stateless checks and conversions for plain text and numbers, apart from one static result buffer
 * and the host clock. The parsers test length and digits before doing any arithmetic, so malformed
 * input leaves early with a failure value.
 */
#include "app/data/AppHelpers.h"

#include <cstdio>
#include <cstring>

#include "base/TTimeSpan.h"
#include "host/Host.h"

int checkResidentNumber(const char* text) {
  if (!text || std::strlen(text) != 13) return -1;
  for (int i = 0; i < 13; ++i)
    if (text[i] < '0' || text[i] > '9') return -2;
  static constexpr int kWeights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (text[i] - '0') * kWeights[i];
  // Remainders 0 and 1 give 11 and 10, which the final % 10 turns into 1 and 0. A sum of 130
  // leaves 9, so the check digit is 2.
  const int check = (11 - sum % 11) % 10;
  return check == text[12] - '0' ? 1 : 0;
}

int ratingIndex(TString code) {
  static constexpr struct {
    const char* code;
    int index;
  } kRatings[] = {{"230", 0}, {"231", 1}, {"232", 2}, {"233", 3},
                  {"01", 2},  {"02", 1},  {"03", 0},  {"04", 3}};
  for (const auto& r : kRatings)
    if (code == r.code) return r.index;
  return -1;
}

const char* formatThousands(int amount) {
  static char result[32];
  char digits[16];
  // The sign stays in front of the groups, so that a negative amount does
  // not get a separator behind its minus sign.
  const long long value = amount;
  const unsigned long long magnitude = value < 0 ? -value : value;
  const int n = std::snprintf(digits, sizeof digits, "%llu", magnitude);
  char* o = result;
  if (value < 0) *o++ = '-';
  for (int i = 0; i < n; ++i) {
    // Counts the digits still to come: for 1234567, commas go before i = 1 and i = 4.
    if (i > 0 && (n - i) % 3 == 0) *o++ = ',';
    *o++ = digits[i];
  }
  *o = '\0';
  return result;
}

uint32_t getLocalTimeMillis() {
  // The bias is subtracted, so -540 minutes moves the clock nine hours ahead.
  const int64_t local = host::utcMillis() - static_cast<int64_t>(host::localBiasMinutes()) * 60000;
  return static_cast<uint32_t>(local);
}

bool parsePlayDate(const char* text, int& year, int& month, int& day) {
  if (!text || std::strlen(text) != 8) return false;
  int v = 0;
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  // 20240229 splits into 2024, 2 and 29.
  const int y = v / 10000, m = (v / 100) % 100, d = v % 100;
  if (y < kFirstPlayYear || y > kLastPlayYear || m < 1 || m > 12) return false;
  if (d < 1 || d > TTimeSpan::getDaysInMonth(y, m)) return false;
  year = y;
  month = m;
  day = d;
  return true;
}
