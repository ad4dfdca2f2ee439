#pragma once
// The debug log: stderr, UTF-8. Quiet when QEV_LOG=0.
#include <string>

namespace host {

// Writes text as it is (no prefix, no newline added).
void debugWrite(const std::string& utf8);
// Writes CP949 text, converted to UTF-8.
void debugWriteCp949(const char* cp949);

}  // namespace host
