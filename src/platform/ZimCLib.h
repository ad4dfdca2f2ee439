#pragma once
// The framework's C-library layer: the standard string and memory functions,
// time conversions over the host's wall clock and time zone, and the
// framework's own printf-style formatter, which every formatted text of the
// framework goes through.
//
// Formatter rules: characters other than '%' are copied. After '%': an
// optional '-' (left alignment), an optional '0' (zero padding; blanks when
// left-aligned), an optional decimal width, an optional length modifier,
// then the conversion:
//   d signed decimal   u unsigned decimal   x X hexadecimal (upper-case digits)
//   o octal            b binary             c one character   s a string
//   %% a '%'
// d, u, x, X, o, b and c take an int-sized argument, or the size the length
// modifier names (hh char, h short, l long, ll long long, z size_t); s takes a
// pointer (null writes nothing). A negative number's sign comes first and counts one place of the
// width, padding follows it ("-  42", "-0042"). A width pads to that many
// characters; it cuts strings to that many bytes (never inside a two-byte
// character) and never cuts a number. Any other conversion character is
// written as it is and takes no argument. Output is always bounded by the
// destination's size and zero-terminated.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>

int ZIMCLIB_atoi(const char* s);
int ZIMCLIB_strlen(const char* s);
char* ZIMCLIB_strncpy(char* dest, const char* src, int n);
int ZIMCLIB_strcmp(const char* a, const char* b);
int ZIMCLIB_strncmp(const char* a, const char* b, int n);
char* ZIMCLIB_strstr(const char* haystack, const char* needle);
char* ZIMCLIB_strchr(const char* s, int c);
char* ZIMCLIB_strcpy(char* dest, const char* src);
// strtok with the tokenizer's state kept per thread.
char* ZIMCLIB_strtok(char* s, const char* delimiters);
void* ZIMCLIB_memcpy(void* dest, const void* src, int n);
int ZIMCLIB_memcmp(const void* a, const void* b, int n);
void* ZIMCLIB_memset(void* dest, int value, int n);
void* ZIMCLIB_memmove(void* dest, const void* src, int n);

// Seconds since 1970-01-01 00:00 UTC; also stored through a non-null out.
int64_t ZIMCLIB_time(int64_t* out);
// The fields taken as UTC (tm_wday and tm_yday are not read) to seconds since
// 1970; -1 for fields outside their ranges.
int64_t ZIMCLIB_mktime(const struct tm* fields);
// UTC fields of seconds since 1970, in a record kept per thread (daylight 0);
// null when the year cannot be represented.
struct tm* ZIMCLIB_gmtime(int64_t seconds);
// The same in local time: the host's time-zone bias is applied, daylight
// saving is not.
struct tm* ZIMCLIB_localtime(int64_t seconds);
// The Julian day number of a date (month 1..12); 2000-01-01 is 2451545.
int ZIMCLIB_dayNumber(int year, int month, int day);

// The formatter's core: writes at most size - 1 characters and a terminating
// zero into dest (nothing when size is 0). Returns the number of characters
// written, padding included, without the zero.
int ZIMCLIB_vsnprintf(char* dest, size_t size, const char* format, va_list args);
int ZIMCLIB_snprintf(char* dest, size_t size, const char* format, ...);
// The classic unbounded forms, for destinations known to be large enough;
// prefer the bounded ones.
int ZIMCLIB_vsprintf(char* dest, const char* format, va_list args);
int ZIMCLIB_sprintf(char* dest, const char* format, ...);
// Formats into a 1024-byte buffer and writes the CP949 text to the debug
// console (no prefix, no newline added). Returns the formatted length.
int ZIMCLIB_printf(const char* format, ...);
