/*
 * Pins down the results of the ZIMCLIB formatting, time and string functions, including the places
 * where they differ from the standard C library. Most formatting cases go through one helper that
 * checks the returned count along with the text, while the tests of small buffers and of the
 * sprintf and printf forms call the functions directly. The time tests compare against fixed
 * dates, and one of them changes the time zone of the whole process and has to put it back.
 */
#include "platform/ZimCLib.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The 'Z' filling ensures that the terminator found was written by the call and not left over from
// cleared memory. The returned count must equal the length of the text, so each table row that
// uses this helper checks both.
std::string format(const char* fmt, ...) {
  char buffer[256];
  std::memset(buffer, 'Z', sizeof buffer);
  va_list args;
  va_start(args, fmt);
  const int n = ZIMCLIB_vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer))) << fmt;
  return buffer;
}

TEST(ZimCLibFormat, Conversions) {
  // Padding goes between the sign and the digits even when it is blanks, so -42 in %5d gives "-
  // 42", where the C library puts the blanks first. For a string the width is also a limit: %3s
  // keeps three bytes of "abcdef".
  struct Case {
    std::string got, want;
  } cases[] = {
      {format("%05d", -42), "-0042"},
      {format("%5d", -42), "-  42"},
      {format("%-5d|", -42), "-42  |"},
      {format("%05d", 42), "00042"},
      {format("%d", -2147483647 - 1), "-2147483648"},
      {format("%u", 4294967295u), "4294967295"},
      {format("%b", 5), "101"},
      {format("%x", 255), "FF"},
      {format("%X", 0xBEEF), "BEEF"},
      {format("%o", 8), "10"},
      {format("%c%c", 'o', 'k'), "ok"},
      {format("%3c", 'k'), "  k"},
      {format("%3s", "abcdef"), "abc"},
      {format("%-4s|", "ab"), "ab  |"},
      {format("%4s|", "ab"), "  ab|"},
      {format("%s", "plain"), "plain"},
      {format("%s|", static_cast<const char*>(nullptr)), "|"},
      {format("100%%"), "100%"},
      {format("%%%d", 7), "%7"},          // "%%" takes no argument
      {format("%2d", 12345), "12345"},    // a number is never cut
      {format("%q%d", 9), "q9"},          // unknown conversion: written, no argument taken
      {format("%-05d|", 3), "3    |"},    // left alignment pads with blanks
      {format("tail %"), "tail "},
      {format("%s=%d", "n", 0), "n=0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// A length modifier takes the argument of the size it names, so that the
// conversions after it read their own arguments.
TEST(ZimCLibFormat, LengthModifiersTakeTheArgumentTheyName) {
  // The conversion after the modified one shows whether the right amount was taken, since a wrong
  // size would make it read the wrong argument. The short and char rows wrap: 70000 - 65536 = 4464
  // and 300 - 256 = 44.
  struct Case {
    std::string got, want;
  } cases[] = {
      {format("%ld|%s", -5000000000L, "tail"), "-5000000000|tail"},
      {format("%lld|%s", 123456789012345LL, "x"), "123456789012345|x"},
      {format("%lu %lx", 18446744073709551615UL, 0xABCDEF0123UL), "18446744073709551615 ABCDEF0123"},
      {format("%llX|%d", 0xFFFFFFFFFFULL, 7), "FFFFFFFFFF|7"},
      {format("%zu|%s", static_cast<size_t>(1) << 40, "z"), "1099511627776|z"},
      {format("%zd", static_cast<ptrdiff_t>(-3)), "-3"},
      {format("%hd|%hu", 70000, 70000), "4464|4464"},  // cut to a short
      {format("%hhd|%hhu", 300, 300), "44|44"},
      {format("%08ld|", -42L), "-0000042|"},
      {format("%-6lu|", 9UL), "9     |"},
      {format("%lb", 5L), "101"},
      {format("%lq%d", 9), "q9"},  // modifier of an unknown conversion: no argument either
      {format("tail %l"), "tail "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ZimCLibFormat, WidthNeverSplitsATwoByteCharacter) {
  // Two CP949 characters (four bytes), then "a".
  const char text[] = "\xB0\xA1\xB0\xA1" "a";
  // Three bytes would end inside the second character, so only the first is kept and the byte left
  // over becomes a blank in front.
  EXPECT_EQ(format("%3s|", text), std::string(" \xB0\xA1|"));
  EXPECT_EQ(format("%4s", text), std::string("\xB0\xA1\xB0\xA1"));
}

TEST(ZimCLibFormat, DestinationIsNeverOverrun) {
  char buffer[8];
  std::memset(buffer, 'Z', sizeof buffer);
  // Size 4 leaves room for three characters and the terminator. The result counts what was
  // written, 3, where the C library's snprintf would return the full length, 9.
  EXPECT_EQ(ZIMCLIB_snprintf(buffer, 4, "%s-%d", "abcdef", 12), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'Z');

  EXPECT_EQ(ZIMCLIB_snprintf(buffer, 1, "%d", 12345), 0);
  EXPECT_EQ(buffer[0], '\0');
  // Still the "b" of the call before: size 1 has room for the terminator alone.
  EXPECT_EQ(buffer[1], 'b');

  buffer[0] = 'Z';
  // With size 0 not even a terminator may be written.
  EXPECT_EQ(ZIMCLIB_snprintf(buffer, 0, "%d", 1), 0);
  EXPECT_EQ(buffer[0], 'Z');

  std::memset(buffer, 'Z', sizeof buffer);
  // The padding alone fills the buffer, so the digit is never reached.
  EXPECT_EQ(ZIMCLIB_snprintf(buffer, sizeof buffer, "%20d", 5), 7);
  EXPECT_STREQ(buffer, "       ");
}

TEST(ZimCLibFormat, ClassicFormsAndPrintf) {
  char buffer[64];
  EXPECT_EQ(ZIMCLIB_sprintf(buffer, "%s %05d", "id", 42), 8);
  EXPECT_STREQ(buffer, "id 00042");
  EXPECT_EQ(ZIMCLIB_printf("%s:%d", "x", 10), 4);
  // The console buffer is 1024 bytes: the count is bounded by it.
  std::string big(2000, 'a');
  EXPECT_EQ(ZIMCLIB_printf("%s", big.c_str()), 1023);
}

TEST(ZimCLibTime, GmtimeAndMktimeAgree) {
  // Years count from 1900, and months and year days from 0: 2000-02-29 is 100, 1, 29 with year day
  // 31 + 28 = 59. The row for -1 is the last second of 1969, so times before 1970 have to round
  // down to the day before.
  struct Case {
    int64_t seconds;
    int year, month, day, hour, minute, second, weekday, yearDay;
  } cases[] = {
      {0, 70, 0, 1, 0, 0, 0, 4, 0},
      {951782400, 100, 1, 29, 0, 0, 0, 2, 59},  // 2000-02-29
      {1263427200 + 3661, 110, 0, 14, 1, 1, 1, 4, 13},
      {-1, 69, 11, 31, 23, 59, 59, 3, 364},
      {4102444800LL, 200, 0, 1, 0, 0, 0, 5, 0},  // 2100-01-01
  };
  for (const auto& c : cases) {
    const struct tm* f = ZIMCLIB_gmtime(c.seconds);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tm_year, c.year);
    EXPECT_EQ(f->tm_mon, c.month);
    EXPECT_EQ(f->tm_mday, c.day);
    EXPECT_EQ(f->tm_hour, c.hour);
    EXPECT_EQ(f->tm_min, c.minute);
    EXPECT_EQ(f->tm_sec, c.second);
    EXPECT_EQ(f->tm_wday, c.weekday);
    EXPECT_EQ(f->tm_yday, c.yearDay);
    EXPECT_EQ(f->tm_isdst, 0);
    EXPECT_EQ(ZIMCLIB_mktime(f), c.seconds);
  }
  // Fields out of range are refused and not carried into the next month, as the C library's mktime
  // would do. Note that -1 is also the proper result for the last second of 1969, as the table
  // shows.
  struct tm bad = *ZIMCLIB_gmtime(0);
  bad.tm_mday = 32;
  EXPECT_EQ(ZIMCLIB_mktime(&bad), -1);
  // Made valid again, so that the month, which runs from 0 to 11, is the only thing wrong in the
  // next call.
  bad.tm_mday = 1;
  bad.tm_mon = 12;
  EXPECT_EQ(ZIMCLIB_mktime(&bad), -1);
  EXPECT_EQ(ZIMCLIB_mktime(nullptr), -1);
  EXPECT_EQ(ZIMCLIB_gmtime(INT64_MAX), nullptr);  // the year does not fit
  EXPECT_EQ(ZIMCLIB_localtime(INT64_MIN), nullptr);
}

TEST(ZimCLibTime, LocaltimeAppliesTheZoneBias) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the string that getenv returned. Afterwards the old
  // pointer only tells whether TZ was set at all.
  const std::string saved = old ? old : "";
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  const struct tm* f = ZIMCLIB_localtime(1263427200);  // 2010-01-14 00:00 UTC
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->tm_mday, 14);
  // Seoul is nine hours ahead of UTC, so midnight UTC is 09:00 on the same day.
  EXPECT_EQ(f->tm_hour, 9);
  // A TZ that was not set has to be removed again, because an empty one is not the same as none.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(ZimCLibTime, TimeAndDayNumber) {
  int64_t stored = 0;
  // Readings before and after enclose the call, so the test holds even if the second changes in
  // between.
  const int64_t before = qevtest::systemSeconds();
  const int64_t now = ZIMCLIB_time(&stored);
  EXPECT_EQ(stored, now);
  EXPECT_GE(now, before);
  EXPECT_LE(now, qevtest::systemSeconds());
  EXPECT_EQ(ZIMCLIB_dayNumber(2000, 1, 1), 2451545);
  EXPECT_EQ(ZIMCLIB_dayNumber(1970, 1, 1), 2440588);
  // 2008 is a leap year: 31 + 29 = 60.
  EXPECT_EQ(ZIMCLIB_dayNumber(2008, 3, 1) - ZIMCLIB_dayNumber(2008, 1, 1), 60);
}

TEST(ZimCLibStrings, WrappersAndCounts) {
  EXPECT_EQ(ZIMCLIB_atoi("-12x"), -12);
  EXPECT_EQ(ZIMCLIB_strlen("abc"), 3);
  EXPECT_EQ(ZIMCLIB_strlen(nullptr), 0);
  char buffer[16] = "a,b,,c";
  std::string tokens;
  // strtok cuts the text in place, which needs a writable array, and a null first argument
  // continues in the same text.
  for (char* t = ZIMCLIB_strtok(buffer, ","); t; t = ZIMCLIB_strtok(nullptr, ",")) tokens += t;
  EXPECT_EQ(tokens, "abc");
  char dest[4] = "xyz";
  ZIMCLIB_memcpy(dest, "abc", -1);  // a negative count moves nothing
  EXPECT_STREQ(dest, "xyz");
  // Source and destination overlap: "yz" moves to the front and the old third character stays,
  // giving "yzz".
  ZIMCLIB_memmove(dest, dest + 1, 2);
  EXPECT_STREQ(dest, "yzz");
  // A count of 2 ends the comparison before the characters that differ.
  EXPECT_EQ(ZIMCLIB_strncmp("abX", "abY", 2), 0);
  EXPECT_STREQ(ZIMCLIB_strstr("hello", "ll"), "llo");
  EXPECT_EQ(ZIMCLIB_strchr("hello", 'z'), nullptr);
}

}  // namespace
