/*
 * Wraps the C string functions with int counts, converts between seconds and calendar fields, and
 * formats text. Both time directions go through a count of days since 1970, with the seconds of
 * the day kept apart. The formatting functions end in ZIMCLIB_vsnprintf, which parses the format
 * and hands digits or text to writeNumber or writeText; these write through an Output that stops
 * at the destination's limit. The tokenizer's position and the last broken-down time are kept per
 * thread, so a later gmtime or localtime call on a thread overwrites its earlier result.
 */
#include "platform/ZimCLib.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/CodePage.h"
#include "host/Host.h"
#include "host/Log.h"

// ---- standard wrappers ------------------------------------------------------
// Counts are ints as everywhere in the framework; a count below one moves
// nothing.

int ZIMCLIB_atoi(const char* s) { return s ? std::atoi(s) : 0; }

int ZIMCLIB_strlen(const char* s) {
  if (!s) return 0;
  const size_t n = std::strlen(s);
  // A longer length would not fit the int result, so it is held at INT_MAX.
  return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

char* ZIMCLIB_strncpy(char* dest, const char* src, int n) {
  if (n <= 0) return dest;
  // As in C, no terminating zero is added when src has n or more characters; a shorter src is
  // padded with zeros up to n.
  return std::strncpy(dest, src, static_cast<size_t>(n));
}

int ZIMCLIB_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }

int ZIMCLIB_strncmp(const char* a, const char* b, int n) {
  return n <= 0 ? 0 : std::strncmp(a, b, static_cast<size_t>(n));
}

char* ZIMCLIB_strstr(const char* haystack, const char* needle) {
  return const_cast<char*>(std::strstr(haystack, needle));
}

char* ZIMCLIB_strchr(const char* s, int c) { return const_cast<char*>(std::strchr(s, c)); }

char* ZIMCLIB_strcpy(char* dest, const char* src) { return std::strcpy(dest, src); }

char* ZIMCLIB_strtok(char* s, const char* delimiters) {
  thread_local char* state = nullptr;
  // A null s goes on from the saved position, so one thread can split only one string at a time.
  return strtok_r(s, delimiters, &state);
}

void* ZIMCLIB_memcpy(void* dest, const void* src, int n) {
  return n <= 0 ? dest : std::memcpy(dest, src, static_cast<size_t>(n));
}

int ZIMCLIB_memcmp(const void* a, const void* b, int n) {
  return n <= 0 ? 0 : std::memcmp(a, b, static_cast<size_t>(n));
}

void* ZIMCLIB_memset(void* dest, int value, int n) {
  return n <= 0 ? dest : std::memset(dest, value, static_cast<size_t>(n));
}

void* ZIMCLIB_memmove(void* dest, const void* src, int n) {
  return n <= 0 ? dest : std::memmove(dest, src, static_cast<size_t>(n));
}

// ---- time ------------------------------------------------------------------

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kUnixEpochJulianDay = 2440588;  // 1970-01-01

// Days from 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t daysFromCivil(int64_t year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  year -= month <= 2;
  // An era is 400 years, or 146097 days. Taking off 399 makes the truncating division round down
  // for negative years: year -1 gives era -1 and yoe 399.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 31 for April (m =
  // 1), 61 for May (m = 2).
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days lie between 0000-03-01 and 1970-01-01. For 2000-01-01 the year becomes 1999, so
  // era is 4, yoe 399, doy 306 and doe 146037, which gives 584388 + 146037 - 719468 = 10957.
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, over the same eras and March-based years.
void civilFromDays(int64_t days, int64_t* year, int* month, int* day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // Leap days are taken out before dividing by 365. The last term acts only on doe 146096, the 29
  // February that closes an era; without it yoe would be 400 instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp is the month counted from March, 0 to 11. A doy of 306 gives mp 10 and day 1, so 1 January,
  // and the year is then raised by one.
  const int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = yoe + era * 400 + (*month <= 2 ? 1 : 0);
}

bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int64_t year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, since it indexes the table.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool fillFields(int64_t seconds, struct tm* out) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 borrow a day: -1 second becomes day -1
  // with 86399 seconds left, 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  int64_t year = 0;
  int month = 0;
  int day = 0;
  civilFromDays(days, &year, &month, &day);
  // Tested before out is touched, because tm_year is an int while 64-bit seconds reach far larger
  // years.
  if (year - 1900 < INT_MIN || year - 1900 > INT_MAX) return false;
  std::memset(out, 0, sizeof *out);
  out->tm_year = static_cast<int>(year - 1900);
  out->tm_mon = month - 1;
  out->tm_mday = day;
  int64_t weekday = (days + 4) % 7;  // 1970-01-01 was a Thursday
  if (weekday < 0) weekday += 7;
  out->tm_wday = static_cast<int>(weekday);
  out->tm_yday = static_cast<int>(days - daysFromCivil(year, 1, 1));
  out->tm_hour = static_cast<int>(rest / 3600);
  out->tm_min = static_cast<int>(rest / 60 % 60);
  out->tm_sec = static_cast<int>(rest % 60);
  out->tm_isdst = 0;
  return true;
}

thread_local struct tm t_fields;

}  // namespace

int64_t ZIMCLIB_time(int64_t* out) {
  int64_t millis = host::utcMillis();
  int64_t seconds = millis / 1000;
  // Rounds down before 1970 too: -1 ms belongs to second -1, not 0.
  if (millis % 1000 < 0) --seconds;
  if (out) *out = seconds;
  return seconds;
}

int64_t ZIMCLIB_mktime(const struct tm* fields) {
  if (!fields) return -1;
  // The range of the platform's calendar conversion: years 1601..30827.
  const int64_t year = static_cast<int64_t>(fields->tm_year) + 1900;
  if (year < 1601 || year > 30827) return -1;
  // The month has to be checked before the day, because daysInMonth uses it as an index.
  if (fields->tm_mon < 0 || fields->tm_mon > 11) return -1;
  const int month = fields->tm_mon + 1;
  if (fields->tm_mday < 1 || fields->tm_mday > daysInMonth(year, month)) return -1;
  // Fields are never carried over into the next unit, so hour 24 or second 60 is refused.
  if (fields->tm_hour < 0 || fields->tm_hour > 23 || fields->tm_min < 0 || fields->tm_min > 59 ||
      fields->tm_sec < 0 || fields->tm_sec > 59)
    return -1;
  return daysFromCivil(year, month, fields->tm_mday) * kSecondsPerDay + fields->tm_hour * 3600 +
         fields->tm_min * 60 + fields->tm_sec;
}

struct tm* ZIMCLIB_gmtime(int64_t seconds) {
  return fillFields(seconds, &t_fields) ? &t_fields : nullptr;
}

struct tm* ZIMCLIB_localtime(int64_t seconds) {
  int64_t local = 0;
  // The bias is UTC minus local time: -540 minutes adds nine hours. A result outside 64 bits gives
  // null.
  if (__builtin_sub_overflow(seconds, static_cast<int64_t>(host::localBiasMinutes()) * 60, &local)) return nullptr;
  return ZIMCLIB_gmtime(local);
}

int ZIMCLIB_dayNumber(int year, int month, int day) {
  // The day is not range-checked and simply counts on: 31 February of a common year gives the
  // number of 3 March.
  return static_cast<int>(daysFromCivil(year, month, day) + kUnixEpochJulianDay);
}

// ---- formatter -------------------------------------------------------------

namespace {

// A bounded destination: keeps room for the terminating zero.
class Output {
 public:
  // A size of 0 drops the pointer, so that finish writes no zero either; a null dest gets a limit
  // of 0 and takes no characters.
  Output(char* dest, size_t size)
      : m_dest(size == 0 ? nullptr : dest), m_limit(m_dest ? size - 1 : 0) {}
  void put(char c) {
    // Characters past the limit are dropped without being counted, so m_count stays at or below
    // size - 1 and the zero in finish has room.
    if (m_count < m_limit) m_dest[m_count++] = c;
  }
  void fill(char c, int n) {
    for (int i = 0; i < n; ++i) put(c);
  }
  void write(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) put(text[i]);
  }
  bool full() const { return m_count >= m_limit; }
  int finish() {
    if (m_dest) m_dest[m_count] = '\0';
    return static_cast<int>(m_count);
  }

 private:
  char* m_dest;
  size_t m_limit;
  size_t m_count = 0;
};

constexpr int kMaxWidth = 0xFFFF;

// Digits of value in the radix, most significant first; returns their count.
int toDigits(uint64_t value, unsigned radix, char* buffer) {
  static const char kDigits[] = "0123456789ABCDEF";
  // 64 places suffice for the longest case, a 64-bit value in radix 2; the caller's buffer must be
  // as large.
  char reversed[64];
  int n = 0;
  // Runs at least once, so that the value 0 yields the digit "0".
  do {
    reversed[n++] = kDigits[value % radix];
    value /= radix;
  } while (value != 0);
  for (int i = 0; i < n; ++i) buffer[i] = reversed[n - 1 - i];
  return n;
}

void writeNumber(Output& out, bool negative, const char* digits, int count, int width, bool left, bool zero) {
  const int length = count + (negative ? 1 : 0);
  const int pad = width > length ? width - length : 0;
  // The sign goes out before the padding: -42 at width 6 gives "-00042" with zeros and "-   42"
  // with blanks.
  if (negative) out.put('-');
  if (left) {
    out.write(digits, static_cast<size_t>(count));
    out.fill(' ', pad);
  } else {
    out.fill(zero ? '0' : ' ', pad);
    out.write(digits, static_cast<size_t>(count));
  }
}

// The longest prefix of at most limit bytes that ends on a character boundary.
size_t cutAtCharacter(const char* text, size_t length, size_t limit) {
  // The walk starts at the front because a CP949 byte alone does not tell whether it begins a
  // character or ends one.
  size_t at = 0;
  while (at < length) {
    const size_t next = at + host::cp949CharLen(text + at, length - at);
    // With limit 5, a two-byte character starting at 4 would end at 6, so the cut stays at 4.
    if (next > limit) break;
    at = next;
  }
  return at;
}

void writeText(Output& out, const char* text, size_t length, int width, bool left, bool zero) {
  // The width is both the smallest and the largest size of a text; 0 means no width. When a cut
  // falls one byte short of it, the padding below fills that place.
  if (width > 0 && length > static_cast<size_t>(width)) length = cutAtCharacter(text, length, static_cast<size_t>(width));
  const int pad = width > 0 && length < static_cast<size_t>(width) ? width - static_cast<int>(length) : 0;
  const char padChar = zero && !left ? '0' : ' ';
  if (!left) out.fill(padChar, pad);
  out.write(text, length);
  if (left) out.fill(padChar, pad);
}

// The length modifier of a conversion: the size of the argument it takes.
enum class Length { Int, Char, Short, Long, LongLong, Size };

// Moves p past the modifier and leaves it on the conversion character, or where it was when there
// is no modifier.
Length readLength(const char*& p) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') {
        ++p;
        return Length::Char;
      }
      return Length::Short;
    case 'l':
      ++p;
      if (*p == 'l') {
        ++p;
        return Length::LongLong;
      }
      return Length::Long;
    case 'z':
      ++p;
      return Length::Size;
    default:
      return Length::Int;
  }
}

// The argument of a signed conversion, taken at the width its modifier names
// (char and short arrive promoted to int and are cut back).
int64_t signedArgument(va_list& args, Length length) {
  // args is a reference, so each argument taken here also advances the caller's list. Cutting back
  // matters for %hhd: 300 prints as 44.
  switch (length) {
    case Length::Char: return static_cast<signed char>(va_arg(args, int));
    case Length::Short: return static_cast<short>(va_arg(args, int));
    case Length::Long: return va_arg(args, long);
    case Length::LongLong: return va_arg(args, long long);
    case Length::Size: return static_cast<int64_t>(va_arg(args, ptrdiff_t));
    case Length::Int: break;
  }
  return va_arg(args, int);
}

uint64_t unsignedArgument(va_list& args, Length length) {
  switch (length) {
    // Cutting back drops the sign extension of a promoted negative: -1 prints as FF with %hhx, as
    // FFFFFFFF with %x.
    case Length::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::Long: return va_arg(args, unsigned long);
    case Length::LongLong: return va_arg(args, unsigned long long);
    case Length::Size: return va_arg(args, size_t);
    case Length::Int: break;
  }
  return va_arg(args, unsigned);
}

}  // namespace

int ZIMCLIB_vsnprintf(char* dest, size_t size, const char* format, va_list arguments) {
  Output out(dest, size);
  if (!format) return out.finish();
  va_list args;
  // The helpers need a real va_list to refer to: where the type is an array, the parameter is only
  // a pointer. The caller's list is also left unadvanced.
  va_copy(args, arguments);
  const char* p = format;
  // Formatting ends once the destination is full, so the result is the count written, not the
  // length the whole text would have had as with the standard snprintf.
  while (*p && !out.full()) {
    if (*p != '%') {
      out.put(*p++);
      continue;
    }
    ++p;
    bool left = false;
    bool zero = false;
    int width = 0;
    // The order is fixed, '-' before '0'. In "%0-5d" the '-' is taken as an unknown conversion, so
    // "-5d" is printed and no argument is used.
    if (*p == '-') {
      left = true;
      ++p;
    }
    if (*p == '0') {
      zero = true;
      ++p;
    }
    while (*p >= '0' && *p <= '9') {
      width = width * 10 + (*p - '0');
      // Held at each digit, so the product never exceeds 655359 and cannot overflow however many
      // digits follow.
      if (width > kMaxWidth) width = kMaxWidth;
      ++p;
    }
    const Length length = readLength(p);
    const char conversion = *p;
    if (conversion == '\0') break;  // an unfinished conversion at the end is dropped
    ++p;
    char digits[64];
    switch (conversion) {
      case 'd': {
        const int64_t value = signedArgument(args, length);
        const bool negative = value < 0;
        // Negated as unsigned, because the most negative 64-bit value has no positive counterpart
        // in the signed type.
        const uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        writeNumber(out, negative, digits, toDigits(magnitude, 10, digits), width, left, zero);
        break;
      }
      case 'u':
        writeNumber(out, false, digits, toDigits(unsignedArgument(args, length), 10, digits), width, left, zero);
        break;
      case 'x':
      case 'X':
        writeNumber(out, false, digits, toDigits(unsignedArgument(args, length), 16, digits), width, left, zero);
        break;
      case 'o':
        writeNumber(out, false, digits, toDigits(unsignedArgument(args, length), 8, digits), width, left, zero);
        break;
      case 'b':
        writeNumber(out, false, digits, toDigits(unsignedArgument(args, length), 2, digits), width, left, zero);
        break;
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        // The length is given, not measured, so a zero character is written and counted like any
        // other.
        writeText(out, &c, 1, width, left, zero);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        // Treated as empty text, which a width still pads: "%5s" gives five blanks.
        if (!text) text = "";
        writeText(out, text, std::strlen(text), width, left, zero);
        break;
      }
      default:
        // '%' and any unknown character: written as it is, no argument taken
        // (a length modifier before it names no argument either).
        out.put(conversion);
        break;
    }
  }
  va_end(args);
  return out.finish();
}

int ZIMCLIB_snprintf(char* dest, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = ZIMCLIB_vsnprintf(dest, size, format, args);
  va_end(args);
  return n;
}

int ZIMCLIB_vsprintf(char* dest, const char* format, va_list args) {
  // INT_MAX stands in for a size nobody passed; dest must have room for the whole text and its
  // zero.
  return ZIMCLIB_vsnprintf(dest, static_cast<size_t>(INT_MAX), format, args);
}

int ZIMCLIB_sprintf(char* dest, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = ZIMCLIB_vsprintf(dest, format, args);
  va_end(args);
  return n;
}

int ZIMCLIB_printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = ZIMCLIB_vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  host::debugWriteCp949(buffer);
  return n;
}
