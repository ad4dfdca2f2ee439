/*
 * Checks the application's small helper functions against tables of inputs and expected results.
 * Each test walks its table in a loop and streams the input or zone into the failure message, so a
 * failing row names itself. The clock test alone changes process-wide state, the TZ variable, and
 * puts it back at its end.
 */
#include "app/data/AppHelpers.h"
#include "host/Host.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

TEST(AppHelpers, CheckResidentNumber) {
  // Null or a length other than 13 gives -1, thirteen bytes that are not all digits give -2, and
  // otherwise 1 or 0 tells whether the last digit fits. With the weights 2 to 9 and then 2 to 5,
  // the first twelve digits of 9001011234568 sum to 124; 124 mod 11 is 3, and 11 - 3 gives the
  // final 8.
  const struct {
    const char* text;
    int result;
  } cases[] = {
      {"9001011234568", 1},
      {"9001011234567", 0},
      {"8506152345674", 1},
      {"6000000000000", 1},   // remainder 1 needs the check digit 0
      {"6000000000001", 0},
      {"0000000000001", 1},   // remainder 0 needs the check digit 1
      {"0000000000000", 0},
      {nullptr, -1},
      {"", -1},
      {"900101123456", -1},
      {"90010112345680", -1},
      {"900101123456A", -2},
      {"900101-234568", -2},
      {"900101 234568", -2},
      {"\xB0\xA1" "00000000000", -2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(checkResidentNumber(c.text), c.result) << (c.text ? c.text : "(null)");
}

TEST(AppHelpers, RatingIndex) {
  const struct {
    const char* code;
    // Two sets of codes share these indexes, in different orders: 01 gives 2 but 03 gives 0. Only
    // a whole code matches, so 23 and 2300 both give -1.
    int index;
  } cases[] = {
      {"230", 0}, {"231", 1}, {"232", 2}, {"233", 3}, {"01", 2}, {"02", 1}, {"03", 0},
      {"04", 3},  {"", -1},   {"234", -1}, {"1", -1}, {"030", -1}, {"23", -1}, {"2300", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ratingIndex(TString(c.code)), c.index) << c.code;
}

TEST(AppHelpers, FormatThousands) {
  const struct {
    // INT_MIN is among the rows because its magnitude does not fit an int; -100 checks that no
    // comma follows the sign.
    int amount;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12000, "12,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {INT_MAX, "2,147,483,647"},
      {-5, "-5"},
      {-100, "-100"},
      {-8000, "-8,000"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (const auto& c : cases) EXPECT_STREQ(formatThousands(c.amount), c.text) << c.amount;
}

// Local time is UTC less the zone's standard bias.
TEST(AppHelpers, LocalTimeMillisFollowsTheStandardBias) {
  const char* old = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  const struct {
    const char* zone;
    int64_t offsetMs;
  } zones[] = {{"UTC0", 0}, {"KST-9", 9 * 3600000LL}, {"EST5EDT", -5 * 3600000LL}};
  for (const auto& z : zones) {
    setenv("TZ", z.zone, 1);
    tzset();
    const int64_t before = host::utcMillis();
    const uint32_t value = getLocalTimeMillis();
    const int64_t after = host::utcMillis();
    const uint32_t low = static_cast<uint32_t>(before + z.offsetMs);
    // The value must lie between the two clock readings. The unsigned subtraction keeps this true
    // even when the low 32 bits wrap between them.
    EXPECT_LE(static_cast<uint32_t>(value - low), static_cast<uint32_t>(after - before)) << z.zone;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(AppHelpers, ParsePlayDate) {
  struct Case {
    const char* text;
    bool ok;
    int year, month, day;
  } cases[] = {{"20271230", true, 2027, 12, 30}, {"20280229", true, 2028, 2, 29}, {"19710101", true, 1971, 1, 1},
               {"20991231", true, 2099, 12, 31}, {"20270229", false, 0, 0, 0},  {"20271232", false, 0, 0, 0},
               {"20271301", false, 0, 0, 0},     {"19701231", false, 0, 0, 0},  {"21000101", false, 0, 0, 0},
               {"2027123", false, 0, 0, 0},      {"202712300", false, 0, 0, 0}, {"2027123a", false, 0, 0, 0},
               {"-2027123", false, 0, 0, 0},     {"", false, 0, 0, 0},          {nullptr, false, 0, 0, 0}};
  for (const Case& c : cases) {
    int y = -1, m = -1, d = -1;
    EXPECT_EQ(parsePlayDate(c.text, y, m, d), c.ok) << (c.text ? c.text : "null");
    if (c.ok) {
      EXPECT_EQ(y, c.year);
      EXPECT_EQ(m, c.month);
      EXPECT_EQ(d, c.day);
    } else {
      EXPECT_EQ(y, -1) << "left as it was";
    }
  }
}
