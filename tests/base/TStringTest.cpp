#include "base/TString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TCppSysHeapScope.h"

namespace {

// Two CP949 characters, "한글".
const char kHangul[] = "\xC7\xD1\xB1\xDB";

std::string text(const TString& s) { return std::string(s.c_str(), static_cast<size_t>(s.length())); }

TEST(TString, EmptyForms) {
  TString none, null(static_cast<const char*>(nullptr)), blank(""), zero('\0');
  for (const TString* s : {&none, &null, &blank, &zero}) {
    EXPECT_EQ(s->length(), 0);
    EXPECT_TRUE(s->isEmpty());
    ASSERT_NE(s->c_str(), nullptr);
    EXPECT_STREQ(s->c_str(), "");
    EXPECT_EQ(s->c_str(), none.c_str());  // the one shared empty buffer
  }
  EXPECT_EQ(text(TString('x')), "x");
}

TEST(TString, CapacityBuckets) {
  struct Case {
    int length, capacity;
  } cases[] = {{1, 32}, {32, 32}, {33, 64}, {64, 64}, {65, 128}, {200, 256},
               {256, 256}, {257, 512}, {300, 512}, {511, 512}, {512, 512}, {600, 600}};
  for (const auto& c : cases) {
    std::string bytes(static_cast<size_t>(c.length), 'a');
    TString s(bytes.c_str());
    EXPECT_EQ(s.length(), c.length);
    EXPECT_EQ(s.capacity(), c.capacity) << "length " << c.length;
    EXPECT_EQ(s.c_str()[c.length], 0);
  }
}

TEST(TString, CopiesShareAndWritesUnshare) {
  TString a("abc");
  TString b(a);
  EXPECT_EQ(a.c_str(), b.c_str());
  b += "def";
  EXPECT_EQ(text(a), "abc");
  EXPECT_EQ(text(b), "abcdef");

  TString c = a;
  c = "xyz";  // assignment from bytes never writes into a shared buffer
  EXPECT_EQ(text(a), "abc");
  EXPECT_EQ(text(c), "xyz");

  TString d = a;
  char* p = d.getBuffer(3);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, a.c_str());
  p[0] = 'Z';
  EXPECT_EQ(text(a), "abc");
  EXPECT_EQ(text(d), "Zbc");

  TString e = a;
  e.assignData("12345", 5);
  EXPECT_EQ(text(a), "abc");
  EXPECT_EQ(text(e), "12345");
}

TEST(TString, CopyFromNeverWritesIntoASharedBuffer) {
  TString a("original");
  TString b(a);
  b.copyFrom(TString("new"));
  EXPECT_EQ(text(a), "original");
  EXPECT_EQ(text(b), "new");

  // An own buffer takes short text in place and long text in a block of its own.
  TString own("short");
  const char* before = own.c_str();
  own.copyFrom(TString("tiny"));
  EXPECT_EQ(own.c_str(), before);
  EXPECT_EQ(text(own), "tiny");
  std::string longer(100, 'q');
  TString source(longer.c_str());
  own.copyFrom(source);
  EXPECT_EQ(text(own), longer);
  EXPECT_EQ(own.capacity(), source.capacity());
  EXPECT_NE(own.c_str(), source.c_str());

  TString empty;
  empty.copyFrom(TString("fresh"));
  EXPECT_EQ(text(empty), "fresh");
}

TEST(TString, ManyHoldersDoNotWrap) {
  TString original("kept");
  {
    std::vector<TString> copies(70000, original);
    EXPECT_EQ(copies.back().c_str(), original.c_str());
    EXPECT_EQ(text(copies[65535]), "kept");
  }
  EXPECT_EQ(text(original), "kept");
  TString after(original);
  after += "!";
  EXPECT_EQ(text(original), "kept");
}

TEST(TString, AppendInPlaceAndAcrossBuckets) {
  TString s("ab");
  const char* before = s.c_str();
  s += 'c';
  s += "d";
  s += TString("e");
  EXPECT_EQ(s.c_str(), before);  // still fits capacity 32
  EXPECT_EQ(text(s), "abcde");
  s += "";
  s += static_cast<const char*>(nullptr);
  s += '\0';
  s += TString();
  EXPECT_EQ(text(s), "abcde");
  std::string tail(40, 'z');
  s += tail.c_str();
  EXPECT_EQ(s.length(), 45);
  EXPECT_EQ(s.capacity(), 64);
  s += s;  // appending itself
  EXPECT_EQ(text(s), "abcde" + tail + "abcde" + tail);

  TString empty;
  TString other("shared");
  empty += other;  // appending to the empty string assigns
  EXPECT_EQ(empty.c_str(), other.c_str());
}

TEST(TString, Substring) {
  TString s("abcdef");
  EXPECT_EQ(s.substring(0, 6).c_str(), s.c_str());  // whole range shares
  struct Case {
    int start, end;
    const char* expected;
  } cases[] = {{2, 1, ""}, {-5, 2, "ab"}, {1, 3, "bc"}, {4, 100, "ef"},
               {6, 7, ""}, {9, 12, ""}, {3, 3, ""}, {0, -1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(text(s.substring(c.start, c.end)), c.expected) << c.start << "," << c.end;
  }
  EXPECT_EQ(text(s.substring(3)), "def");
  EXPECT_EQ(text(s), "abcdef");
}

TEST(TString, SubstringMbcsKeepsTwoByteCharacters) {
  TString hangul(kHangul);
  TString mixed("a\xC7\xD1" "b");  // a, 한, b
  struct Case {
    const TString* source;
    int start, end;
    const char* expected;
  } cases[] = {
      {&hangul, 1, 4, "\xB1\xDB"},     // start moves forward to the second character
      {&hangul, 0, 3, "\xC7\xD1"},     // end moves back before the cut character
      {&hangul, 0, 4, kHangul},
      {&hangul, 1, 3, ""},             // nothing whole in range
      {&hangul, 0, 1, ""},             // a lone lead byte
      {&mixed, 1, 3, "\xC7\xD1"},
      {&mixed, 2, 4, "b"},
      {&mixed, 0, 2, "a"},
      {&mixed, -3, 99, "a\xC7\xD1" "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(c.source->substringMbcs(c.start, c.end)), c.expected) << c.start << "," << c.end;
  }
  // A lead byte at the very end has no follower: it is left out.
  TString cut("ab\xC7");
  EXPECT_EQ(text(cut.substringMbcs(0, 3)), "ab");
  // 0x80 is the first lead byte, 0x7F the last one-byte character.
  TString low("\x80" "ab");
  EXPECT_EQ(text(low.substringMbcs(0, 1)), "");
  EXPECT_EQ(text(low.substringMbcs(0, 2)), "\x80" "a");
  EXPECT_EQ(text(low.substringMbcs(1, 3)), "b");  // start moves past the follower
  TString high("\x7F" "ab");
  EXPECT_EQ(text(high.substringMbcs(0, 1)), "\x7F");
  EXPECT_EQ(text(high.substringMbcs(1, 3)), "ab");
}

TEST(TString, CompareIgnoreCase) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"MixedCase", "MIXEDCASE", 0},
      {"true", "TRUE", 0},
      {"ab", "abc", -1},
      {"abcd", "ab", 2},
      {"{", "[", 0},                        // '{' - 32 == '['
      {"a", "b", 'A' - 'B'},
      {"\xC7", "\xC7", 0},
      {"\xC7", "a", static_cast<signed char>(0xC7) - 'A'},  // high bytes compare as negative
      {"", "", 0},
      // The folded range at its ends: '`' (96) is not folded, 'a' (97) and
      // DEL (127) are, 0x80 is not.
      {"`", "@", '`' - '@'},
      {"a", "A", 0},
      {"\x7F", "_", 0},
      {"\x80", "`", static_cast<signed char>(0x80) - '`'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TString(c.a).compareIgnoreCase(c.b), c.expected) << c.a << " / " << c.b;
  }
  EXPECT_EQ(TString("x").compareIgnoreCase(nullptr), 1);
}

TEST(TString, CompareAndEquality) {
  TString s("abc");
  EXPECT_EQ(s.compare("abc"), 0);
  EXPECT_LT(s.compare("abd"), 0);
  EXPECT_EQ(s.compare(nullptr), 1);
  EXPECT_TRUE(s == "abc");
  EXPECT_TRUE(s != "ab");
  EXPECT_TRUE(s == TString("abc"));
  EXPECT_FALSE(s == TString("abcd"));
  EXPECT_TRUE(TString() == static_cast<const char*>(nullptr));
}

TEST(TString, IndexOfAndCharAt) {
  TString s("a.b.\xC7");
  EXPECT_EQ(s.indexOf('.'), 1);
  EXPECT_EQ(s.indexOf('.', 2), 3);
  EXPECT_EQ(s.indexOf('.', -4), 1);
  EXPECT_EQ(s.indexOf('x'), -1);
  EXPECT_EQ(s.indexOf('.', 50), -1);
  EXPECT_EQ(s.indexOf(0xC7), 4);
  EXPECT_EQ(s.charAt(4), static_cast<int8_t>(0xC7));
  EXPECT_EQ(s.charAt(-1), 0);
  EXPECT_EQ(s.charAt(5), 0);
}

TEST(TString, ReplaceAll) {
  struct Case {
    const char* source;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},  // the replacement is not rescanned
      {"a-b-c", "-", "", "abc"},
      {"xyx", "x", "\xC7\xD1", "\xC7\xD1y\xC7\xD1"},
      {"abab", "ab", "b", "bb"},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(TString(c.source).replaceAll(c.from, c.to)), c.expected) << c.source;
  }
  TString s("none here");
  EXPECT_EQ(s.replaceAll("z", "y").c_str(), s.c_str());  // no match shares
  EXPECT_EQ(s.replaceAll("", "y").c_str(), s.c_str());
}

TEST(TString, RemoveConcatAndNumbers) {
  TString s("abcdef");
  struct Case {
    int start, count;
    const char* expected;
  } cases[] = {{1, 2, "adef"}, {-2, 1, "bcdef"}, {4, 99, "abcd"}, {2, -1, "abcdef"}, {9, 1, "abcdef"}};
  for (const auto& c : cases) EXPECT_EQ(text(s.remove(c.start, c.count)), c.expected);

  EXPECT_EQ(text(TString("ab") + TString("cd")), "abcd");
  EXPECT_EQ(text("x" + TString("y")), "xy");
  EXPECT_EQ(text(TString("y") + static_cast<const char*>(nullptr)), "y");
  EXPECT_EQ(text(TString("p").concat(TString("q"))), "pq");

  EXPECT_EQ(text(TString::valueOf(-42)), "-42");
  EXPECT_EQ(TString("123abc").toInt(), 123);
  EXPECT_EQ(TString().toInt(), 0);
}

TEST(TString, GetBufferAndAssignData) {
  TString s("hello");
  char* p = s.getBuffer(3);  // own buffer, large enough: unchanged
  EXPECT_EQ(p, s.c_str());
  EXPECT_EQ(s.length(), 5);

  TString t("hi");
  p = t.getBuffer(100);  // too small: a new buffer of 100 bytes keeping "hi"
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(t.length(), 100);
  EXPECT_EQ(t.capacity(), 128);
  EXPECT_EQ(std::string(p, 2), "hi");
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[100], 0);

  TString empty;
  p = empty.getBuffer(4);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, TString().c_str());  // never the shared empty buffer

  TString u;
  u.assignData("a\0b", 3);  // bytes as given, zero included
  EXPECT_EQ(u.length(), 3);
  EXPECT_EQ(u.c_str()[2], 'b');
  EXPECT_EQ(u.c_str()[3], 0);
  u.assignData(u.c_str() + 2, 1);  // from its own characters
  EXPECT_EQ(text(u), "b");
  u.assignData(nullptr, 4);
  EXPECT_TRUE(u.isEmpty());
}

TEST(TString, SystemHeapBuffersLiveAcrossScopes) {
  TString outside;
  {
    TCppSysHeapScope scope(true);
    TString inside("made in the system heap");
    outside = inside;
  }
  EXPECT_EQ(text(outside), "made in the system heap");
}

// A refreshable text reaches every string that shares it and no other one;
// a holder that writes leaves it; characters read before stay readable.
TEST(TString, RefreshableTextReachesItsHoldersOnly) {
  TString source("first");
  TString shared = TString::makeRefreshable(source);
  EXPECT_TRUE(shared.isRefreshable());
  EXPECT_FALSE(source.isRefreshable());
  TString copy = shared;
  TString writer = shared;
  writer += "!";  // its own buffer now
  EXPECT_FALSE(writer.isRefreshable());
  const char* before = copy.c_str();

  ASSERT_TRUE(shared.refreshShared(TString(kHangul)));
  EXPECT_EQ(text(shared), kHangul);
  EXPECT_EQ(text(copy), kHangul);
  EXPECT_EQ(copy.length(), 4);
  EXPECT_EQ(text(writer), "first!");
  EXPECT_EQ(text(source), "first");
  EXPECT_STREQ(before, "first");

  // Writing through a holder, even the only one, never touches the shared text.
  TString alone = TString::makeRefreshable(TString("abc"));
  alone.getBuffer(3)[0] = 'x';
  EXPECT_EQ(text(alone), "xbc");
  EXPECT_FALSE(alone.isRefreshable());
  TString target = TString::makeRefreshable(TString("abc"));
  TString follower = target;
  target.copyFrom(TString("zz"));
  EXPECT_EQ(text(follower), "abc");

  // The empty text gets a buffer of its own: other empty strings stay empty.
  TString empty = TString::makeRefreshable(TString());
  TString emptyCopy = empty;
  ASSERT_TRUE(empty.refreshShared(TString("full")));
  EXPECT_EQ(text(emptyCopy), "full");
  EXPECT_TRUE(TString().isEmpty());
  EXPECT_TRUE(TString("").isEmpty());
  ASSERT_TRUE(empty.refreshShared(TString()));
  EXPECT_TRUE(emptyCopy.isEmpty());

  // Plain strings refuse.
  TString plain("plain");
  TString plainCopy = plain;
  EXPECT_FALSE(plain.refreshShared(TString("other")));
  EXPECT_FALSE(TString().refreshShared(TString("other")));
  EXPECT_EQ(text(plainCopy), "plain");
}

}  // namespace
