#include "host/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace host {
namespace {

// A UTF-16LE high surrogate followed by a low one.
bool isSurrogatePair(const char* p) {
  auto unitAt = [p](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>(p[i]) | (static_cast<unsigned char>(p[i + 1]) << 8));
  };
  return (unitAt(0) & 0xFC00) == 0xD800 && (unitAt(2) & 0xFC00) == 0xDC00;
}

// A converter from one encoding to another in its initial state. Opening
// one looks up and loads the conversion modules, which costs far more than
// converting a short text (text is converted at every paint), so each thread
// keeps the converters it opened.
iconv_t converter(const char* to, const char* from) {
  struct Open {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  struct Kept {
    std::vector<Open> open;
    ~Kept() {
      for (const Open& o : open) iconv_close(o.cd);
    }
  };
  thread_local Kept kept;
  for (const Open& o : kept.open) {
    if (std::strcmp(o.to, to) == 0 && std::strcmp(o.from, from) == 0) {
      iconv(o.cd, nullptr, nullptr, nullptr, nullptr);
      return o.cd;
    }
  }
  iconv_t cd = iconv_open(to, from);
  if (cd != reinterpret_cast<iconv_t>(-1)) kept.open.push_back(Open{to, from, cd});
  return cd;
}

// The part of a stack buffer that held converted text, zeroed when it goes.
struct Scratch {
  char bytes[4096];
  size_t used = 0;
  ~Scratch() { explicit_bzero(bytes, used); }
};

// Converts with iconv; on an invalid or incomplete input sequence one input
// character is skipped and the replacement is written instead.
std::string convert(const char* to, const char* from, const char* data, size_t n,
                    size_t unit, const std::string& replacement) {
  std::string out;
  if (n == 0) return out;
  iconv_t cd = converter(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* in = const_cast<char*>(data);
  size_t inLeft = n;
  Scratch scratch;
  char* buf = scratch.bytes;
  // Room for the whole of a short text at once (its every form fits in four
  // bytes a byte): growing would leave parts of it in the buffers given back.
  if (n <= sizeof(scratch.bytes)) out.reserve(4 * n + 4);
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof(scratch.bytes);
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    scratch.used = std::max(scratch.used, sizeof(scratch.bytes) - oLeft);
    out.append(buf, sizeof(scratch.bytes) - oLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one character and resynchronise. In
      // UTF-16 a surrogate pair is one character of two units.
      size_t skip = std::min(unit, inLeft);
      if (unit == 2 && inLeft >= 4 && isSurrogatePair(in)) skip = 4;
      in += skip;
      inLeft -= skip;
      out += replacement;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Flush any shift state.
  char* o = buf;
  size_t oLeft = sizeof(scratch.bytes);
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  scratch.used = std::max(scratch.used, sizeof(scratch.bytes) - oLeft);
  out.append(buf, sizeof(scratch.bytes) - oLeft);
  return out;
}

// UTF-16LE bytes as UTF-16 units; the bytes are wiped.
std::u16string unitsOf(std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  wipeText(bytes);
  return out;
}

const std::string kQuestion8 = "?";
const std::string kQuestion16("?\0", 2);

}  // namespace

std::string cp949ToUtf8(const char* data, size_t n) {
  return convert("UTF-8", "CP949", data, n, 1, kQuestion8);
}
std::string cp949ToUtf8(const std::string& s) { return cp949ToUtf8(s.data(), s.size()); }

std::string utf8ToCp949(const char* data, size_t n) {
  // An unmappable character is skipped as a whole UTF-8 sequence.
  std::string out;
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    while (j < n && static_cast<unsigned char>(data[j]) < 0x80) ++j;
    out.append(data + i, j - i);
    if (j >= n) break;
    unsigned char c = static_cast<unsigned char>(data[j]);
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (j + len > n) len = n - j;
    std::string piece = convert("CP949", "UTF-8", data + j, len, len, kQuestion8);
    out += piece.empty() ? kQuestion8 : piece;
    i = j + len;
  }
  return out;
}
std::string utf8ToCp949(const std::string& s) { return utf8ToCp949(s.data(), s.size()); }

void wipeText(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
}

void wipeText(std::u16string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size() * sizeof(char16_t));
}

std::u16string cp949ToUtf16(const char* data, size_t n) {
  std::string bytes = convert("UTF-16LE", "CP949", data, n, 1, kQuestion16);
  return unitsOf(bytes);
}

std::string utf16ToCp949(const char16_t* data, size_t n) {
  std::string bytes(n * 2, '\0');
  for (size_t i = 0; i < n; ++i) {
    bytes[2 * i] = static_cast<char>(data[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(data[i] >> 8);
  }
  return convert("CP949", "UTF-16LE", bytes.data(), bytes.size(), 2, kQuestion8);
}

std::u16string utf8ToUtf16(const std::string& s) {
  std::string bytes = convert("UTF-16LE", "UTF-8", s.data(), s.size(), 1, kQuestion16);
  return unitsOf(bytes);
}

std::string utf16ToUtf8(const std::u16string& s) {
  std::string bytes(s.size() * 2, '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
  }
  return convert("UTF-8", "UTF-16LE", bytes.data(), bytes.size(), 2, kQuestion8);
}

}  // namespace host
