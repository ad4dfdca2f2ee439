#pragma once
// CP949 (the program's text encoding) to and from UTF-8 and UTF-16 through
// iconv. Every EILSEQ is handled here: a byte sequence that cannot be
// converted becomes '?' and conversion goes on (never //IGNORE, whose glibc
// CP949 converter mishandles some pairs).
#include <string>
#include <cstddef>

namespace host {

std::string cp949ToUtf8(const char* data, size_t n);
std::string cp949ToUtf8(const std::string& s);
std::string utf8ToCp949(const char* data, size_t n);
std::string utf8ToCp949(const std::string& s);
std::u16string cp949ToUtf16(const char* data, size_t n);
std::string utf16ToCp949(const char16_t* data, size_t n);
std::u16string utf8ToUtf16(const std::string& s);
std::string utf16ToUtf8(const std::u16string& s);

// A converted text's characters zeroed, its length kept: texts may carry a
// personal value (a number shown by a label), and a copy that goes back to
// the heap or stays on the stack would outlive its use.
void wipeText(std::string& text);
void wipeText(std::u16string& text);

// Byte length of the CP949 character that starts at p (1 or 2; a lead byte
// without a follower counts as 1).
inline size_t cp949CharLen(const char* p, size_t remaining) {
  return (static_cast<unsigned char>(p[0]) >= 0x80 && remaining >= 2) ? 2 : 1;
}

}  // namespace host
