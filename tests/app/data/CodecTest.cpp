/*
 * Checks the two text conversions used on service traffic: XML replies from UTF-8 to the Korean
 * code page, and the percent encoding of strings. Both come in a form that writes to a caller's
 * buffer and returns a length or -1, and in one that returns a string, empty on error. The tests
 * fix the exact bytes produced, what happens to input that cannot be converted, and the smallest
 * output accepted. The host's own code page conversion serves as the reference for Hangul.
 */
#include "app/data/ReplyEncoding.h"
#include "host/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Converts through an output of exactly the documented size, kept on the heap
// so that a sanitized build sees any access past either buffer.
std::string convert(const std::string& text, int* result = nullptr) {
  std::unique_ptr<char[]> in(new char[text.size()]);
  text.copy(in.get(), text.size());
  const int size = static_cast<int>(text.size()) + kXmlToEucKrExtra;
  std::unique_ptr<char[]> out(new char[size]);
  const int n = convertXmlToEucKr(in.get(), static_cast<int>(text.size()), out.get(), size);
  if (result) *result = n;
  // Built from the returned length and not up to a terminator, so a zero byte inside the text is
  // kept and compared.
  return n < 0 ? std::string("<error>") : std::string(out.get(), n);
}

// Encodes one code point by hand, so the input does not depend on the code under test. For 0xAC00
// the three-byte branch gives 0xE0 | 0xA = EA, then B0, then 80.
std::string utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Stops before the closing mark, because the converter puts this text in place of all that
// precedes the first ?> and keeps the mark itself.
const std::string kEucKr = "<?xml version=\"1.0\" encoding=\"euc-kr\"";

}  // namespace

TEST(ConvertXmlToEucKr, EveryHangulSyllableMatchesIconv) {
  std::string all;
  for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) all += utf8Of(cp);
  const std::string expected = host::utf8ToCp949(all);
  // The range holds 0xD7A3 - 0xAC00 + 1 = 11172 syllables of two bytes each. This fixed width is
  // what lets the loop below find a syllable's code at twice its offset.
  ASSERT_EQ(expected.size(), 2u * 11172);
  ASSERT_EQ(expected.find('?'), std::string::npos);
  EXPECT_EQ(convert(all), expected);

  for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) {
    const std::string u = utf8Of(cp);
    const uint16_t code = utf8HangulToCp949(u[0], u[1], u[2]);
    const size_t i = 2 * (cp - 0xAC00);
    ASSERT_EQ(code, (uint8_t(expected[i]) << 8) | uint8_t(expected[i + 1])) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(ConvertXmlToEucKr, AsciiIsCopied) {
  // Zero is tried separately with an explicit length. In rising order > comes before ?, so the
  // closing mark of a declaration never appears and nothing is dropped.
  std::string ascii;
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  EXPECT_EQ(convert(ascii), ascii);
  EXPECT_EQ(convert(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(ConvertXmlToEucKr, OnlyHangulSyllablesHaveCodes) {
  const char32_t outside[] = {0xABFF, 0xD7A4, 0xD7BF, 0x3131, 0x4E2D, 0xFFFD, 0x0800};
  for (char32_t cp : outside) {
    const std::string u = utf8Of(cp);
    EXPECT_EQ(utf8HangulToCp949(u[0], u[1], u[2]), 0) << std::hex << static_cast<uint32_t>(cp);
  }
  // Not UTF-8 at all: a stray lead or continuation byte in the group.
  EXPECT_EQ(utf8HangulToCp949(0xEA, 0x30, 0x80), 0);
  EXPECT_EQ(utf8HangulToCp949(0xEA, 0xB0, 0xC0), 0);
  EXPECT_EQ(utf8HangulToCp949(0xFA, 0xB0, 0x80), 0);
}

TEST(ConvertXmlToEucKr, Cases) {
  // A byte of 0x80 or more takes the two after it as a group of three, whatever they are. So C2 B7
  // x vanishes as one group, and after F0 9F 98 the remaining 80 swallows the letters a and b
  // before the next syllable is read properly.
  const struct {
    const char* what;
    std::string text;
    std::string out;
  } cases[] = {
      {"declaration rewritten",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\xED\x95\x9C</a>",
       kEucKr + "?>\r\n<a>\xC7\xD1</a>"},
      {"no declaration: from the first byte", "<a b=\"1\">x</a>", "<a b=\"1\">x</a>"},
      {"text before the first ?> dropped", "junk<b>?>c?>d", kEucKr + "?>c?>d"},
      {"first syllable", "\xEA\xB0\x80", "\xB0\xA1"},
      {"last syllable", "\xED\x9E\xA3", "\xC6\x52"},
      {"extension-area syllable", "\xEA\xB0\x82", "\x81\x41"},
      {"middle dot takes the next byte", "a\xC2\xB7xb", "ab"},
      {"other 3-byte characters dropped", "a\xE4\xB8\xAD\xE3\x84\xB1z", "az"},
      {"4-byte character: its last byte takes two more with it",
       "\xF0\x9F\x98\x80" "ab\xEA\xB0\x80" "c", "\xB0\xA1" "c"},
      {"group cut short by the end", "ab\xEA\xB0", "ab"},
      {"lone high byte at the end", "ab\xEA", "ab"},
      {"lone ?", "?", "?"},
      {"?> at the very end", "<?xml?>", kEucKr + "?>"},
  };
  for (const auto& c : cases) EXPECT_EQ(convert(c.text), c.out) << c.what;
}

TEST(ConvertXmlToEucKr, RefusesBadArgumentsAndSmallOutputs) {
  // Filled beforehand, so an empty string afterwards proves that a refusal writes the terminator.
  char out[64] = "untouched";
  EXPECT_EQ(convertXmlToEucKr(nullptr, 5, out, sizeof out), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(convertXmlToEucKr("abc", 0, out, sizeof out), -1);
  EXPECT_EQ(convertXmlToEucKr("abc", -3, out, sizeof out), -1);
  EXPECT_EQ(convertXmlToEucKr("abc", 3, nullptr, 10), -1);

  // Exactly enough room, then one byte too little: refused, output empty.
  EXPECT_EQ(convertXmlToEucKr("abc", 3, out, 4), 3);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(convertXmlToEucKr("abc", 3, out, 3), -1);
  EXPECT_STREQ(out, "");
  // The new declaration is 37 bytes and ?> adds two, giving 39; with the terminator the output
  // needs 40, so 39 is refused.
  EXPECT_EQ(convertXmlToEucKr("?>", 2, out, 2 + kXmlToEucKrExtra), 39);
  EXPECT_EQ(convertXmlToEucKr("?>", 2, out, 39), -1);
  // The limit concerns what is written, not the input's length: four bytes come in, three go out,
  // and the terminator makes four.
  EXPECT_EQ(convertXmlToEucKr("a\xEA\xB0\x80", 4, out, 4), 3);
  EXPECT_EQ(convertXmlToEucKr("a\xEA\xB0\x80", 4, out, 3), -1);
}

TEST(ConvertXmlToEucKr, StringForm) {
  const std::string reply = "<?xml version=\"1.0\"?><t>\xEC\x98\x81\xED\x99\x94</t>";
  const TString s = convertXmlToEucKr(reply.data(), static_cast<int>(reply.size()));
  EXPECT_EQ(std::string(s.c_str(), s.length()), kEucKr + "?><t>" + host::utf8ToCp949("영화") + "</t>");
  // The string form has no error code; where the buffer form returns -1 it gives an empty string.
  EXPECT_TRUE(convertXmlToEucKr(nullptr, 3).isEmpty());
  EXPECT_TRUE(convertXmlToEucKr("abc", 0).isEmpty());
}

TEST(UrlEncode, Cases) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"azAZ09-._", "azAZ09-._"},
      {"ab+c/d==", "ab%2Bc%2Fd%3D%3D"},
      {"a b&c?d%~*", "a%20b%26c%3Fd%25%7E%2A"},
      {"\xB0\xA1\xFF\x01", "%B0%A1%FF%01"},
  };
  for (const auto& c : cases) {
    // Three bytes for each input byte is the worst case, plus the terminator. The filling of x
    // makes a missing terminator show up in the comparison.
    std::vector<char> out(3 * c.in.size() + 1, 'x');
    EXPECT_EQ(urlEncode(c.in.c_str(), out.data(), static_cast<int>(out.size())),
              static_cast<int>(c.out.size()));
    EXPECT_EQ(std::string(out.data()), c.out);
    EXPECT_EQ(std::string(urlEncode(c.in.c_str()).c_str()), c.out);
  }
}

TEST(UrlEncode, RefusesSmallOutputsAndNull) {
  char out[8] = "xxxxxxx";
  EXPECT_EQ(urlEncode(nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(urlEncode(nullptr).isEmpty());
  // The five characters ab%2B and the terminator fill six bytes exactly; with five the call fails
  // and leaves an empty string, not a shortened one.
  EXPECT_EQ(urlEncode("ab+", out, 6), 5);
  EXPECT_STREQ(out, "ab%2B");
  EXPECT_EQ(urlEncode("ab+", out, 5), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(urlEncode("a", out, 0), -1);
}
