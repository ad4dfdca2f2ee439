/*
 * Walks the text one character at a time, copying ASCII as it is and checking each longer UTF-8
 * sequence before the converter sees it. On failure, out keeps what was converted so far.
 */
#include "TextEncoder.h"

#include <cstdio>

#include "host/CodePage.h"

namespace rescomp {

bool TextEncoder::toCp949(const std::string& utf8, std::string& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {
      error = "invalid UTF-8 text";
      return false;
    }
    // Strips the length bits of the lead byte: ED 95 9C starts as 0x0D, then gains six bits per
    // byte to reach U+D55C.
    uint32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      unsigned char f = static_cast<unsigned char>(utf8[i + k]);
      if ((f & 0xC0) != 0x80) {
        error = "invalid UTF-8 text";
        return false;
      }
      cp = (cp << 6) | (f & 0x3F);
    }
    // Smallest code point for each length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      error = "invalid UTF-8 text";
      return false;
    }
    std::string piece = host::utf8ToCp949(utf8.data() + i, len);
    // Every non-ASCII CP949 character is two bytes; anything else is the
    // converter's replacement for a character it has no code for.
    if (piece.size() != 2 || static_cast<unsigned char>(piece[0]) < 0x81) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "character U+%04X cannot be written in CP949", cp);
      error = buf;
      return false;
    }
    out += piece;
    i += len;
  }
  return true;
}

}  // namespace rescomp
