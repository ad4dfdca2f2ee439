#pragma once
// The text being typed in the keypad dialog: CP949, bounded by a limit in
// CP949 bytes. Characters are taken whole or refused whole, so the text never
// ends in half of a two-byte character. The buffer is fixed, so that wiping
// it really removes what was typed (passwords).
#include <array>
#include <cstddef>
#include <string>

namespace host {

class KeypadText {
 public:
  // The largest limit the keypad keeps; larger ones are cut to it.
  static constexpr int kMaxLimit = 1000;

  KeypadText() = default;
  ~KeypadText() { wipe(); }
  KeypadText(const KeypadText&) = delete;
  KeypadText& operator=(const KeypadText&) = delete;

  // A limit brought into 0..kMaxLimit.
  static int clampLimit(int limit);
  // Whether a character of charBytes fits behind bytes already typed.
  static bool fits(int bytes, int charBytes, int limit) { return bytes + charBytes <= limit; }

  // Empties the text (wiping it) and takes a new limit and character set.
  void reset(int limit, bool digitsOnly);
  // Replaces the text with CP949 text, cut after its last whole character
  // within the limit; characters the keypad would refuse are left out.
  void setCp949(const char* text, size_t n);
  // Types one character (a Unicode code point); false when it is refused:
  // control characters, characters CP949 cannot hold, non-digits on a
  // digits-only keypad, and characters beyond the byte limit.
  bool typeChar(char32_t c);
  // Types UTF-8 text character by character; the number of characters taken.
  int typeUtf8(const std::string& utf8);
  // Removes the last character; false when the text is empty.
  bool backspace();
  // Overwrites the whole buffer and empties the text.
  void wipe();

  int bytes() const { return length_; }
  int limit() const { return limit_; }
  bool digitsOnly() const { return digitsOnly_; }
  const char* data() const { return buffer_.data(); }
  std::string cp949() const { return std::string(buffer_.data(), static_cast<size_t>(length_)); }
  // The number of characters (a two-byte character counts once).
  int characters() const;

  // The CP949 bytes of a code point, empty when it has none.
  static std::string encode(char32_t c);

 private:
  bool appendEncoded(char32_t c, const std::string& encoded);

  std::array<char, kMaxLimit + 1> buffer_{};
  int length_ = 0;
  int limit_ = 0;
  bool digitsOnly_ = false;
};

}  // namespace host
