#include "host/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/MemoryScan.h"

// "한글" in CP949 is B0 A1 ... : use the real bytes of the two syllables.
static const char kHangulCp949[] = "\xc7\xd1\xb1\xdb";  // 한글

TEST(CodePage, RoundTripsHangulAndAscii) {
  EXPECT_EQ(host::cp949ToUtf8(kHangulCp949), "한글");
  EXPECT_EQ(host::utf8ToCp949("한글 ok"), std::string(kHangulCp949) + " ok");
  EXPECT_EQ(host::cp949ToUtf16(kHangulCp949, 4), u"한글");
  std::u16string w = u"비밀번호 입력";
  EXPECT_EQ(host::cp949ToUtf8(host::utf16ToCp949(w.data(), w.size())), "비밀번호 입력");
  EXPECT_EQ(host::utf16ToUtf8(host::utf8ToUtf16("A가")), "A가");
}

TEST(CodePage, InvalidSequencesBecomeQuestionMarks) {
  // A lone lead byte at the end, and a pair that CP949 does not define.
  EXPECT_EQ(host::cp949ToUtf8("a\xc7", 2), "a?");
  EXPECT_EQ(host::cp949ToUtf8(std::string("\xff\xff" "b")), "??b");
  // Characters outside CP949 (an emoji, a Thai letter) become one '?' each.
  EXPECT_EQ(host::utf8ToCp949("x😀y\xe0\xb8\x81z"), "x?y?z");
  std::u16string wide = u"x😀y\u0e01z";
  EXPECT_EQ(host::utf16ToCp949(wide.data(), wide.size()), "x?y?z");
  // Truncated UTF-8 input.
  EXPECT_EQ(host::utf8ToCp949(std::string("a\xed\x95")), "a?");
  EXPECT_EQ(host::cp949ToUtf8("", 0), "");
  // At the edges of the byte classes and of the input: one '?' a sequence.
  const struct {
    std::string utf8, cp949;
  } edges[] = {
      {"a\x80" "b", "a?b"},      // the lowest byte above ASCII, alone
      {"a\xc0\x80" "b", "a?b"},  // the lowest two-byte lead, overlong
      {"a\xf0\x90\x80\x80", "a?"},  // the lowest four-byte character, last
  };
  for (const auto& e : edges) EXPECT_EQ(host::utf8ToCp949(e.utf8), e.cp949) << e.utf8;
  std::u16string pairLast = u"a😀";  // a surrogate pair ending the input
  EXPECT_EQ(host::utf16ToCp949(pairLast.data(), pairLast.size()), "a?");
}

TEST(CodePage, CharLength) {
  EXPECT_EQ(host::cp949CharLen(kHangulCp949, 4), 2u);
  EXPECT_EQ(host::cp949CharLen("a", 1), 1u);
  EXPECT_EQ(host::cp949CharLen("\xc7", 1), 1u);
}

// A text converted for drawing or measuring may be a personal value a label
// shows: once the caller has wiped its result, no copy is left in writable
// memory, neither the UTF-16 on the conversion's stack nor the bytes it
// went through. The text is read-only data, so every copy found is one the
// conversion made. Run deep below this frame (as the pages' calls are), so
// that the scan's own calls do not write over what a conversion left.
namespace {
__attribute__((noinline)) void convertDeep(const char* text) {
  volatile unsigned char depth[16 * 1024];
  depth[0] = 1;
  depth[sizeof depth - 1] = 1;
  std::u16string u = host::cp949ToUtf16(text, std::strlen(text));
  ASSERT_EQ(u.size(), std::strlen(text));
  host::wipeText(u);
  // The UTF-8 form is taken as a string: the test's own copy, wiped too.
  std::string utf8(text);
  std::u16string back = host::utf8ToUtf16(utf8);
  host::wipeText(back);
  host::wipeText(utf8);
  (void)depth[0];
}
}  // namespace

TEST(CodePage, AConvertedTextLeavesNoCopyOnceItsResultIsWiped) {
  if (!qevtest::inAFreshProcess()) return;
  static const char kText[] = "RRN5811203746128";
  ASSERT_TRUE(qevtest::findTextInWritableMemory(kText).empty());
  convertDeep(kText);
  const std::vector<qevtest::TextCopy> copies = qevtest::findTextInWritableMemory(kText);
  EXPECT_TRUE(copies.empty()) << copies.size() << " copies, the first at 0x" << std::hex
                              << (copies.empty() ? 0 : copies[0].at) << std::dec << " in characters of "
                              << (copies.empty() ? 0 : copies[0].unit) << " bytes";
}
