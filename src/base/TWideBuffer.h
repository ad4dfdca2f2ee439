#pragma once
// A CP949 text converted to UTF-16 for a platform call; the text is owned and
// freed with the buffer. An unconvertible byte sequence becomes '?'.
#include <string>

class TWideBuffer {
 public:
  // n below 0: the whole zero-terminated text. A null text gives "".
  explicit TWideBuffer(const char* cp949, int n = -1);
  ~TWideBuffer();
  TWideBuffer(const TWideBuffer&) = delete;
  TWideBuffer& operator=(const TWideBuffer&) = delete;

  // Zero-terminated UTF-16.
  const char16_t* getText() const { return m_text.c_str(); }
  // Length in UTF-16 characters.
  int getLength() const { return static_cast<int>(m_text.size()); }

 private:
  std::u16string m_text;
};
