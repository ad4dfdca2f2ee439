#pragma once
// Small helpers of the data side that the pages use: the test of a resident
// registration number, the icon of a film rating, amounts with thousands
// separators and a local-time millisecond clock.
#include <cstdint>

#include "base/TString.h"

// 1 valid, 0 wrong check digit, -1 null or not 13 characters, -2 a character
// that is not a digit.
int checkResidentNumber(const char* text);

// The rating icon (0 to 3) of a rating code, -1 for an unknown code.
int ratingIndex(TString code);

// The amount in decimal with ',' between groups of three digits ("1,234,567").
// The text lives in a buffer of this module and stays valid until the next
// call (UI thread only).
const char* formatThousands(int amount);

// Local time (standard time, no daylight saving) in milliseconds since
// 1970-01-01 00:00, low 32 bits.
uint32_t getLocalTimeMillis();

// The years a play date may lie in.
inline constexpr int kFirstPlayYear = 1971;
inline constexpr int kLastPlayYear = 2099;
// A play date of the store ("YYYYMMDD"): true, with its year, month and day,
// for 8 digits that name a real day of those years; false for any other text
// (a date the service sent in another form, or one that does not exist),
// and the numbers are left as they were.
bool parsePlayDate(const char* text, int& year, int& month, int& day);
