#include "host/KeypadText.h"

#include "host/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string.h>

namespace host {
namespace {

// The next code point of UTF-8 text, or U+FFFD for a malformed sequence.
char32_t nextCodePoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0)) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char f = byte(i + static_cast<size_t>(k));
    if ((f & 0xC0) != 0x80) {
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    c = (c << 6) | (f & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return c;
}

}  // namespace

int KeypadText::clampLimit(int limit) { return std::clamp(limit, 0, kMaxLimit); }

void KeypadText::reset(int limit, bool digitsOnly) {
  wipe();
  limit_ = clampLimit(limit);
  digitsOnly_ = digitsOnly;
}

std::string KeypadText::encode(char32_t c) {
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  char16_t units[2];
  size_t n = 1;
  if (c >= 0x10000) {
    char32_t v = c - 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (v >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    n = 2;
  } else {
    units[0] = static_cast<char16_t>(c);
  }
  std::string out = utf16ToCp949(units, n);
  // The converter writes '?' for what CP949 does not hold: only a character
  // that comes back as itself has a CP949 form.
  if (out.empty() || cp949ToUtf16(out.data(), out.size()) != std::u16string(units, n)) return {};
  return out;
}

bool KeypadText::appendEncoded(char32_t c, const std::string& encoded) {
  if (encoded.empty() || encoded.size() > 2) return false;
  if (c < 0x20 || c == 0x7F) return false;
  if (digitsOnly_ && (c < U'0' || c > U'9')) return false;
  int w = static_cast<int>(encoded.size());
  if (!fits(length_, w, limit_)) return false;
  std::memcpy(buffer_.data() + length_, encoded.data(), encoded.size());
  length_ += w;
  buffer_[static_cast<size_t>(length_)] = '\0';
  return true;
}

bool KeypadText::typeChar(char32_t c) { return appendEncoded(c, encode(c)); }

int KeypadText::typeUtf8(const std::string& utf8) {
  int taken = 0;
  for (size_t i = 0; i < utf8.size();)
    if (typeChar(nextCodePoint(utf8, i))) ++taken;
  return taken;
}

void KeypadText::setCp949(const char* text, size_t n) {
  wipe();
  if (!text) return;
  for (size_t i = 0; i < n && text[i] != '\0';) {
    size_t len = cp949CharLen(text + i, n - i);
    if (len == 2 && text[i + 1] == '\0') break;  // a lead byte without its follower
    if (!fits(length_, static_cast<int>(len), limit_)) break;
    // Through the same checks as typed characters, so that a digits-only
    // keypad does not start with letters in it; undecodable pairs are dropped.
    std::u16string unit = cp949ToUtf16(text + i, len);
    bool valid = unit.size() == 1 && (unit[0] != u'?' || (len == 1 && text[i] == '?'));
    if (valid) appendEncoded(unit[0], std::string(text + i, len));
    i += len;
  }
}

bool KeypadText::backspace() {
  if (length_ == 0) return false;
  // Walk from the start: a trail byte can look like a lead byte.
  int last = 0;
  for (int i = 0; i < length_;) {
    last = i;
    i += static_cast<int>(cp949CharLen(buffer_.data() + i, static_cast<size_t>(length_ - i)));
  }
  explicit_bzero(buffer_.data() + last, static_cast<size_t>(length_ - last));
  length_ = last;
  return true;
}

int KeypadText::characters() const {
  int count = 0;
  for (int i = 0; i < length_; ++count)
    i += static_cast<int>(cp949CharLen(buffer_.data() + i, static_cast<size_t>(length_ - i)));
  return count;
}

void KeypadText::wipe() {
  explicit_bzero(buffer_.data(), buffer_.size());
  length_ = 0;
}

}  // namespace host
