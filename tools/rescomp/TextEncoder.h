#pragma once
// Converts source text (UTF-8) to the program's text (CP949), refusing what
// CP949 cannot hold instead of replacing it.
#include <string>

namespace rescomp {

class TextEncoder {
 public:
  // The CP949 bytes of text. On failure answers false and puts the reason
  // into error (an invalid UTF-8 sequence or the first character CP949 has no
  // code for).
  static bool toCp949(const std::string& utf8, std::string& out, std::string& error);
};

}  // namespace rescomp
