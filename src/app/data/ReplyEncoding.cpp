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

namespace {

// n bytes (0 to 64) from a to b, exactly: nothing past b + n is written.
inline void copyExactly(char* b, const unsigned char* a, size_t n) {
  if (n >= 16) {
    for (size_t k = 0; k + 16 < n; k += 16) std::memcpy(b + k, a + k, 16);
    std::memcpy(b + n - 16, a + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(b, a, 8);
    std::memcpy(b + n - 8, a + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(b, a, 4);
    std::memcpy(b + n - 4, a + n - 4, 4);
  } else {
    for (size_t k = 0; k < n; ++k) b[k] = static_cast<char>(a[k]);
  }
}

bool convertBlocks(const unsigned char* in, size_t length, size_t& i, size_t stop, char* out, size_t& o,
                   size_t limit);

#if defined(__SSE2__)
inline uint64_t mask64(__m128i a, __m128i b, __m128i c, __m128i d) {
  return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) |
         static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16 |
         static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32 |
         static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
}
#endif

}  // namespace

bool convertUtf8Units(const char* text, size_t length, size_t& iRef, size_t stop, char* out, size_t& oRef,
                      size_t limit) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  return convertBlocks(in, length, iRef, stop, out, oRef, limit);
}

namespace {

bool convertBlocks(const unsigned char* in, size_t length, size_t& iRef, size_t stop, char* out, size_t& oRef,
                   size_t limit) {
  const char* text = reinterpret_cast<const char*>(in);
  size_t i = iRef, o = oRef;
  auto done = [&](bool result) {
    iRef = i;
    oRef = o;
    return result;
  };
  // In place (out is the text) the output never overtakes the input: every
  // block below is read before anything of it is written, and nothing is
  // written past what has been read.
  const bool inPlace = out == text;
  if (stop > length) stop = length;
  // The units one by one, up to a place (the careful form, for the ends of
  // the text and the bytes that are not whole three-byte sequences).
  auto units = [&](size_t until) {
    while (i < until) {
      const unsigned char c = in[i];
      if (c < 0x80) {
        // The run of ASCII bytes from here, eight at a time, copied at once.
        size_t end = i + 1;
        for (uint64_t w; end + 8 <= until; end += 8) {
          std::memcpy(&w, in + end, 8);
          if (w & 0x8080808080808080ull) break;
        }
        while (end < until && in[end] < 0x80) ++end;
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
  };
#if defined(__SSE2__)
  // Blocks of 64 bytes (and the next sixteen, which a last group may reach
  // into). A block of ASCII only is copied whole. In a block whose other
  // bytes are all whole sequences of three (a lead byte E0 to EF and two
  // bytes 80 to BF), the run of ASCII bytes before each sequence is copied
  // at once and the sequence looked up (a syllable gives its two bytes,
  // anything else nothing); any other block goes unit by unit. The copies
  // are 32 bytes long whatever the run is: what they write past the run is
  // written over by what follows, and the last one stays within 32 bytes of
  // the output's end, which lies 32 bytes or more before the block's end
  // (in place) or inside the output (otherwise).
  const __m128i leadBits = _mm_set1_epi8(static_cast<char>(0xF0)), leadValue = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i belowLead = _mm_set1_epi8(static_cast<char>(0xBF));
  while (i + 112 <= stop && o + 112 <= limit) {
    __m128i v[5];
    for (int k = 0; k < 5; ++k) v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 16 * k));
    const uint64_t high = mask64(v[0], v[1], v[2], v[3]);
    if (!high) {
      if (!inPlace || o != i)
        for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 16 * k), v[k]);
      i += 64;
      o += 64;
      continue;
    }
    // Lead bytes of any kind (C0 and above: above BF as signed bytes) and
    // those of three-byte sequences.
    auto leadsOf = [&](auto test) { return mask64(test(v[0]), test(v[1]), test(v[2]), test(v[3])); };
    const uint64_t anyLead = leadsOf([&](__m128i x) { return _mm_cmpgt_epi8(x, belowLead); }) & high;
    const uint64_t leads =
        leadsOf([&](__m128i x) { return _mm_cmpeq_epi8(_mm_and_si128(x, leadBits), leadValue); });
    const uint64_t follows = high & ~anyLead;
    // The two bytes after the block, for sequences that reach past it.
    const unsigned after = static_cast<unsigned>(_mm_movemask_epi8(v[4])) & 3;
    const unsigned afterLead = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v[4], belowLead))) & 3;
    const unsigned wantAfter = static_cast<unsigned>(leads >> 62) | static_cast<unsigned>(leads >> 63);
    const bool whole = anyLead == leads && follows == ((leads << 1) | (leads << 2)) &&
                       (after & ~afterLead & wantAfter) == wantAfter;
    if (!whole || (inPlace && i - o < 32)) {
      if (!units(i + 64)) return done(false);
      continue;
    }
    // The block is read where it stands: everything written lies 32 bytes
    // or more behind what is still to be read.
    const unsigned char* b = in + i;
    auto copyRun = [&](size_t from, size_t run) {
      for (size_t k = 32; k < run; k += 32) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from + k)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + k + 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from + k + 16)));
      }
    };
    size_t pos = 0;
    for (uint64_t m = leads; m; m &= m - 1) {
      const size_t p = static_cast<size_t>(__builtin_ctzll(m));
      const size_t run = p - pos;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + pos)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 16),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + pos + 16)));
      if (run > 32) copyRun(pos, run);
      o += run;
      const unsigned syllable = ((b[p] & 0x0Fu) << 12 | (b[p + 1] & 0x3Fu) << 6 | (b[p + 2] & 0x3Fu)) - 0xAC00u;
      const bool isSyllable = syllable < static_cast<unsigned>(cp949::kSyllables);
      const uint16_t code = cp949::kHangul[isSyllable ? syllable : 0];
      out[o] = static_cast<char>(code >> 8);
      out[o + 1] = static_cast<char>(code & 0xFF);
      o += isSyllable ? 2 : 0;
      pos = p + 3;
    }
    if (pos < 64) {
      const size_t run = 64 - pos;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + pos)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 16),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + pos + 16)));
      if (run > 32) copyRun(pos, run);
      o += run;
      pos = 64;
    }
    i += pos;
  }
#endif
  return done(units(stop));
}

}  // namespace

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
