#include "app/data/ReplyEncoding.h"

#include "base/Cp949Text.h"

#include <array>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert(cp949::kHangul[0] == 0xB0A1 && cp949::kHangul[cp949::kSyllables - 1] == 0xC652);

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"euc-kr\"";
constexpr int kDeclarationLength = sizeof kDeclaration - 1;
static_assert(kDeclarationLength == 37 && kDeclarationLength + 1 == kXmlToEucKrExtra);

// Offset of the first "?>" in the text, or -1.
int findDeclarationEnd(const char* text, int length) {
  for (int i = 0; i + 1 < length; ++i)
    if (text[i] == '?' && text[i + 1] == '>') return i;
  return -1;
}

bool isUnreserved(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

uint16_t utf8HangulToCp949(uint8_t b0, uint8_t b1, uint8_t b2) {
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  const int cp = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
  if (cp < 0xAC00 || cp >= 0xAC00 + cp949::kSyllables) return 0;
  return cp949::kHangul[cp - 0xAC00];
}

bool convertUtf8Units(const char* text, size_t length, size_t& i, size_t stop, char* out, size_t& o,
                      size_t limit) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  // In place (out is the text) the output never overtakes the input, and
  // every store below is kept behind what is still to be read.
  const bool inPlace = out == text;
  if (stop > length) stop = length;
#if defined(__SSE2__)
  // While sixteen more bytes fit: sixteen bytes are stored at once and the
  // ASCII ones among them kept; the groups of three from the first other
  // byte on then go as below (the loop after this one takes over near
  // either end).
  while (i + 16 <= stop && o + 16 <= limit) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(chunk));
    const int ascii = high ? __builtin_ctz(high) : 16;
    if (!inPlace || o + 16 <= i + static_cast<size_t>(ascii)) {
      if (!inPlace || o != i) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), chunk);
    } else if (o != i) {
      std::memmove(out + o, in + i, static_cast<size_t>(ascii));
    }
    i += static_cast<size_t>(ascii);
    o += static_cast<size_t>(ascii);
    if (!high) continue;
    // The groups of three from here, and the lone ASCII bytes between them
    // (the blanks between words), while three bytes remain before the stop
    // and the output has room for two more: o grows no more than i does, so
    // that holds while i is below room.
    const size_t room = i + (limit - 2 - o);
    while (i + 3 <= stop && i < room) {
      if (in[i] < 0x80) {
        if (in[i + 1] < 0x80) break;
        out[o++] = static_cast<char>(in[i++]);
        continue;
      }
      // As utf8HangulToCp949, deciding on the bytes alone (every syllable
      // has a code), so that the next group need not wait for the table.
      const unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
      const unsigned syllable = ((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F)) - 0xAC00;
      i += 3;
      if (((b0 & 0xF0) << 16 | (b1 & 0xC0) << 8 | (b2 & 0xC0)) != 0xE08080 ||
          syllable >= static_cast<unsigned>(cp949::kSyllables))
        continue;
      const uint16_t code = cp949::kHangul[syllable];
      out[o] = static_cast<char>(code >> 8);
      out[o + 1] = static_cast<char>(code & 0xFF);
      o += 2;
    }
    if (i < stop && in[i] >= 0x80) break;
  }
#endif
  while (i < stop) {
    const unsigned char c = in[i];
    if (c < 0x80) {
      // The run of ASCII bytes from here, eight at a time, copied at once.
      size_t end = i + 1;
      for (uint64_t w; end + 8 <= stop; end += 8) {
        std::memcpy(&w, in + end, 8);
        if (w & 0x8080808080808080ull) break;
      }
      while (end < stop && in[end] < 0x80) ++end;
      if (o + (end - i) > limit) return false;
      if (o != i || !inPlace) std::memmove(out + o, in + i, end - i);
      o += end - i;
      i = end;
      continue;
    }
    // A group of three bytes; one cut short by the end of the text is
    // dropped rather than read past the end, and the conversion ends there.
    if (length - i < 3) {
      i = length;
      break;
    }
    const uint16_t code = utf8HangulToCp949(c, in[i + 1], in[i + 2]);
    i += 3;
    if (!code) continue;
    if (o + 2 > limit) return false;
    out[o++] = static_cast<char>(code >> 8);
    out[o++] = static_cast<char>(code & 0xFF);
  }
  return true;
}

int convertXmlToEucKr(const char* text, int length, char* output, int outputSize) {
  if (!output || outputSize < 1) return -1;
  output[0] = '\0';
  if (!text || length < 1) return -1;
  size_t o = 0;
  int from = findDeclarationEnd(text, length);
  if (from >= 0) {
    if (kDeclarationLength + 1 > outputSize) return -1;
    std::memcpy(output, kDeclaration, kDeclarationLength);
    o = kDeclarationLength;
  } else {
    from = 0;
  }
  size_t i = static_cast<size_t>(from);
  // Room for the NUL after the text.
  if (!convertUtf8Units(text, static_cast<size_t>(length), i, static_cast<size_t>(length), output, o,
                        static_cast<size_t>(outputSize) - 1)) {
    output[0] = '\0';
    return -1;
  }
  output[o] = '\0';
  return static_cast<int>(o);
}

TString convertXmlToEucKr(const char* text, int length) {
  TString result;
  if (!text || length < 1 || length > TString::kMaxLength - kXmlToEucKrExtra) return result;
  std::string buffer(static_cast<size_t>(length) + kXmlToEucKrExtra, '\0');
  const int n = convertXmlToEucKr(text, length, buffer.data(), static_cast<int>(buffer.size()));
  if (n > 0) result.assignData(buffer.data(), n);
  return result;
}

int urlEncode(const char* input, char* output, int outputSize) {
  if (!output || outputSize < 1) return input ? -1 : 0;
  output[0] = '\0';
  if (!input) return 0;
  static constexpr char kHex[] = "0123456789ABCDEF";
  int o = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(input); *p; ++p) {
    const int need = isUnreserved(*p) ? 1 : 3;
    if (o + need >= outputSize) {
      output[0] = '\0';
      return -1;
    }
    if (need == 1) {
      output[o++] = static_cast<char>(*p);
    } else {
      output[o++] = '%';
      output[o++] = kHex[*p >> 4];
      output[o++] = kHex[*p & 15];
    }
  }
  output[o] = '\0';
  return o;
}

TString urlEncode(const char* input) {
  TString result;
  if (!input) return result;
  const size_t length = std::strlen(input);
  if (length > static_cast<size_t>(TString::kMaxLength / 3)) return result;
  std::string buffer(length * 3 + 1, '\0');
  const int n = urlEncode(input, buffer.data(), static_cast<int>(buffer.size()));
  if (n > 0) result.assignData(buffer.data(), n);
  return result;
}
