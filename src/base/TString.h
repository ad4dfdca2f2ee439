#pragma once
// The framework's string: bytes in code page 949 (a byte of 0x80 or more
// starts a two-byte character), held through one pointer to a shared,
// reference-counted buffer with copy-on-write. A TString never holds null:
// every empty string points at one static empty buffer that is never counted
// or freed. Copies are cheap; writing gives the string a buffer of its own.
//
// Holder counts are plain counters: a string belongs to one thread (a worker
// thread may make and drop strings of its own).
#include <cstdint>

class TString {
 public:
  TString();
  // A one-byte string; the byte 0 gives the empty string.
  explicit TString(char c);
  // A copy of the zero-terminated bytes; null and "" give the empty string.
  TString(const char* text);
  TString(const TString& other);
  TString(TString&& other) noexcept;
  ~TString();

  TString& operator=(const TString& other);
  TString& operator=(TString&& other) noexcept;
  // Copies the bytes into a buffer of this string's own; null empties it.
  TString& operator=(const char* text);
  // Copies the other's characters into this string's own buffer.
  void copyFrom(const TString& other);

  // A text that its maker can replace later for every string that shares it
  // (a resource file's cached string): a buffer of its own, also for the
  // empty text. A holder that writes gets a plain buffer of its own, as
  // with every shared buffer.
  static TString makeRefreshable(const TString& text);
  bool isRefreshable() const;
  // Gives every string on this refreshable buffer the text. Characters are
  // never overwritten: pointers taken before keep reading the old text while
  // the buffer lives. False, and nothing changed, for any other buffer.
  bool refreshShared(const TString& text);

  int length() const;
  // Bytes the buffer holds for characters without growing.
  int capacity() const;
  bool isEmpty() const { return length() == 0; }
  const char* c_str() const;  // never null

  // The byte at index as a signed value; 0 outside the string.
  int8_t charAt(int index) const;
  // Offset of the first byte equal to value at or after from; -1 if none.
  int indexOf(int value, int from = 0) const;
  // strcmp; a null argument compares as smaller (result 1).
  int compare(const char* text) const;
  // Byte-wise over the shorter length with bytes as signed values, 'a' to
  // DEL folded down by 32; equal prefixes answer the length difference.
  int compareIgnoreCase(const char* text) const;
  bool operator==(const TString& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const TString& other) const { return !(*this == other); }
  bool operator!=(const char* text) const { return !(*this == text); }
  int toInt() const;
  static TString valueOf(int value);

  // [start, end) clamped to the string; the whole string shares the buffer.
  TString substring(int start, int end) const;
  TString substring(int from) const;
  // As substring, but never cuts a two-byte character: start moves forward
  // to a character boundary and end moves back before a cut character.
  TString substringMbcs(int start, int end) const;
  // A copy without [start, start + count), clamped to the string.
  TString remove(int start, int count) const;
  // Every occurrence of from replaced by to, left to right, replacements
  // not rescanned.
  TString replaceAll(const TString& from, const TString& to) const;
  TString concat(const TString& other) const;

  TString& operator+=(const char* text);
  TString& operator+=(char c);
  TString& operator+=(const TString& other);

  // A writable pointer to at least n bytes (n bytes long when the buffer had
  // to be replaced, keeping the old characters that fit).
  char* getBuffer(int n);
  // Makes the string exactly the n bytes at data.
  void assignData(const char* data, int n);

  // The longest string a buffer can hold; longer results are refused and
  // leave the string unchanged (or empty, for new strings).
  static constexpr int kMaxLength = 0x7FFF0000;

  struct Buffer;

 private:
  explicit TString(Buffer* buffer) : m_buffer(buffer) {}
  static TString fromParts(const char* a, int an, const char* b, int bn);
  void append(const char* data, int n);
  void adopt(Buffer* buffer);

  Buffer* m_buffer;
};

TString operator+(const TString& a, const TString& b);
TString operator+(const char* a, const TString& b);
TString operator+(const TString& a, const char* b);
