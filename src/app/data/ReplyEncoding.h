#pragma once
// The two text conversions of the web-service client: UTF-8 replies to the
// program's CP949 (only ASCII and Hangul syllables survive, which is all the
// services send), and percent-encoding of enciphered query values.
#include <cstddef>
#include <cstdint>

#include "base/TString.h"

// The room convertXmlToEucKr needs beyond the text's length: the rewritten
// XML declaration can be longer than the one it replaces, plus the NUL.
constexpr int kXmlToEucKrExtra = 38;

// The CP949 code (lead byte << 8 | trail byte) of the Hangul syllable whose
// UTF-8 form is the three bytes b0 b1 b2 (U+AC00 to U+D7A3); 0 for any other
// sequence.
uint16_t utf8HangulToCp949(uint8_t b0, uint8_t b1, uint8_t b2);

// Converts length bytes of a UTF-8 reply into CP949 in output (capacity
// outputSize bytes, NUL included; length + kXmlToEucKrExtra always suffices).
// When the text contains "?>" the output begins with the declaration
// <?xml version="1.0" encoding="euc-kr" and everything before the first "?>"
// is dropped. ASCII bytes are copied; a byte of 0x80 or more starts a group
// of three bytes that becomes the syllable's CP949 code or nothing (a group
// cut short by the end of the text writes nothing). Returns the bytes written
// without the NUL, or -1 for a null text, a length below 1, or an output too
// small (the output is then empty when it has room for the NUL).
int convertXmlToEucKr(const char* text, int length, char* output, int outputSize);
// The same into a string; empty for a null text or a length below 1.
TString convertXmlToEucKr(const char* text, int length);

// The conversion of convertXmlToEucKr without its declaration, resumable:
// the bytes of text[i, stop) (stop at most length) are converted into out
// from o, i and o moving on; i ends at stop or behind it (a group of three
// reaching over stop is taken whole), or at length when a group is cut short
// by the end of the text (which ends the conversion). out may be text
// itself when o <= i: the output then never overtakes what is still to be
// read. False when the output would pass limit (o is then where it stopped).
bool convertUtf8Units(const char* text, size_t length, size_t& i, size_t stop, char* out, size_t& o, size_t limit);

// Percent-encodes the NUL-terminated input into output (capacity outputSize
// bytes, NUL included; 3 x input length + 1 always suffices): digits, ASCII
// letters, '-', '.' and '_' are copied, every other byte becomes '%' and two
// upper-case hexadecimal digits. Returns the bytes written without the NUL;
// 0 for a null input; -1 when the output is too small (the output is then
// empty when it has room for the NUL).
int urlEncode(const char* input, char* output, int outputSize);
// The same into a string; empty for a null input.
TString urlEncode(const char* input);
