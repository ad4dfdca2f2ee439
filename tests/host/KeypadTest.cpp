// The keypad dialog on the headless backend: the byte-limit filter, the
// header, and the answers that go to the window that opened it.
#include "host/KeypadHost.h"
#include "host/KeypadText.h"

#include "host/CodePage.h"
#include "HostFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace host;
using hosttest::seen;
using hosttest::seenOf;

namespace {

std::string cp(const std::string& utf8) { return utf8ToCp949(utf8); }

TEST(KeypadText, TypingKeepsTheByteLimitInWholeCharacters) {
  struct Case {
    int limit;
    bool digitsOnly;
    const char* before;  // UTF-8, already typed
    const char* typed;   // UTF-8, one character
    bool taken;
  } cases[] = {
      {10, false, "123456789", "A", true},
      {10, false, "123456789", "가", false},  // two bytes would make 11
      {10, false, "12345678", "가", true},
      {10, false, "1234567890", "A", false},
      {10, false, "", "\t", false},       // control characters
      {10, false, "", "\xF0\x9F\x98\x80", false},  // no CP949 form
      {10, true, "12", "a", false},
      {10, true, "12", "7", true},
      {0, false, "", "A", false},
      {10, false, "", " ", true},                   // the lowest character that is no control
      {10, false, "", "\xF0\x90\x80\x80", false},  // U+10000, the first beyond 16 bits: no CP949 form
      {10, true, "", "0", true},
      {10, true, "", "9", true},
  };
  for (const Case& c : cases) {
    KeypadText text;
    text.reset(c.limit, c.digitsOnly);
    ASSERT_EQ(text.typeUtf8(c.before), static_cast<int>(std::u16string(utf8ToUtf16(c.before)).size()));
    int before = text.bytes();
    EXPECT_EQ(text.typeUtf8(c.typed) == 1, c.taken) << c.before << " + " << c.typed;
    EXPECT_LE(text.bytes(), c.limit);
    if (!c.taken) {
      EXPECT_EQ(text.bytes(), before);
    }
  }
}

TEST(KeypadText, LimitsAboveOneThousandAreCut) {
  EXPECT_EQ(KeypadText::clampLimit(5000), 1000);
  EXPECT_EQ(KeypadText::clampLimit(1000), 1000);
  EXPECT_EQ(KeypadText::clampLimit(-3), 0);
  KeypadText text;
  text.reset(5000, false);
  EXPECT_EQ(text.limit(), 1000);
  EXPECT_EQ(text.typeUtf8(std::string(1200, 'x')), 1000);
}

TEST(KeypadText, StartingTextIsCutAtItsLastWholeCharacter) {
  KeypadText text;
  text.reset(9, false);
  std::string start = cp("abcdefgh가");  // 10 bytes
  text.setCp949(start.data(), start.size());
  EXPECT_EQ(text.cp949(), "abcdefgh");

  text.reset(10, true);
  std::string mixed = cp("1a2가3");
  text.setCp949(mixed.data(), mixed.size());
  EXPECT_EQ(text.cp949(), "123");

  // Only the n bytes given are read, and a terminator ends the text early,
  // also right behind a lead byte.
  text.reset(10, false);
  text.setCp949("abcdef", 3);
  EXPECT_EQ(text.cp949(), "abc");
  const char cut[] = {'a', 'b', '\xB0', '\0', 'c', 'd'};
  text.setCp949(cut, sizeof cut);
  EXPECT_EQ(text.cp949(), "ab");
}

TEST(KeypadText, BackspaceRemovesWholeCharacters) {
  KeypadText text;
  text.reset(20, false);
  text.typeUtf8("a가가");
  ASSERT_EQ(text.bytes(), 5);
  EXPECT_TRUE(text.backspace());
  EXPECT_EQ(text.cp949(), cp("a가"));
  EXPECT_TRUE(text.backspace());
  EXPECT_TRUE(text.backspace());
  EXPECT_FALSE(text.backspace());
  EXPECT_EQ(text.characters(), 0);
}

TEST(KeypadHeader, TitleThenTwoDigitCounterAtMostTwentyFourCharacters) {
  EXPECT_EQ(cp949ToUtf8(KeypadDialog::formatHeader(cp("문자 입력"), 3, 10)), "문자 입력[03/10]");
  EXPECT_EQ(cp949ToUtf8(KeypadDialog::formatHeader(cp("숫자 입력"), 0, 1000)), "숫자 입력[00/1000]");
  std::string longTitle = cp("가나다라마바사아자차카타파하가나다라마바");  // 20 characters
  EXPECT_EQ(cp949ToUtf8(KeypadDialog::formatHeader(longTitle, 12, 20)), "가나다라마바사아자차카타파하가나다라마바[12/");
}

// A second recording window stands for another window in front.
class KeypadDialogTest : public hosttest::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    showWindow(window_, SW_SHOW);
    hosttest::reaction() = copyPayload;
    payloads().clear();
  }
  void TearDown() override {
    headless::keypadCancel();
    headless::pump();
    HostFixture::TearDown();
  }

  // The copy-data record lives only while it is sent: take its text then.
  static std::vector<std::u16string>& payloads() {
    static std::vector<std::u16string> p;
    return p;
  }
  static LResult copyPayload(Window w, unsigned m, WParam wp, LParam lp) {
    if (m == MSG_COPYDATA) {
      const auto* record = reinterpret_cast<const CopyData*>(lp);
      EXPECT_EQ(record->bytes, KeypadDialog::kAnswerBytes);
      payloads().emplace_back(static_cast<const char16_t*>(record->payload));
    }
    return defWindowProc(w, m, wp, lp);
  }

  KeypadRequest request(const std::string& initialUtf8, int limit = 20) {
    KeypadRequest r;
    r.owner = window_;
    r.titleCp949 = cp("문자 입력");
    r.limit = limit;
    r.initialCp949 = cp(initialUtf8);
    return r;
  }

  std::vector<unsigned> ownerMessages() {
    std::vector<unsigned> out;
    for (const auto& s : seen())
      if (s.window == window_ && (s.message == MSG_ACTIVATE || s.message == MSG_COPYDATA ||
                                  s.message == MSG_KEYPAD_CLOSED))
        out.push_back(s.message == MSG_ACTIVATE ? (s.wParam == WA_INACTIVE ? 600 : 601) : s.message);
    return out;
  }
};

TEST_F(KeypadDialogTest, OkHandsTheTextToTheOwnerAfterItIsActiveAgain) {
  int presents = headless::presentCount();
  ASSERT_TRUE(openKeypad(request("ab")));
  headless::pump();
  EXPECT_EQ(ownerMessages(), (std::vector<unsigned>{600}));
  EXPECT_GT(headless::presentCount(), presents);
  EXPECT_EQ(headless::keypadHeader(), "문자 입력[02/20]");

  EXPECT_EQ(headless::keypadType("가"), 1);
  EXPECT_EQ(headless::keypadHeader(), "문자 입력[04/20]");
  ASSERT_TRUE(headless::keypadOk());
  EXPECT_FALSE(isKeypadOpen());
  headless::pump();
  EXPECT_EQ(ownerMessages(), (std::vector<unsigned>{600, 601, MSG_COPYDATA}));
  ASSERT_EQ(payloads().size(), 1u);
  EXPECT_EQ(payloads()[0], u"ab가");
  EXPECT_EQ(getForegroundWindow(), window_);
}

TEST_F(KeypadDialogTest, TheAnswerGoesToTheOwnerNotToTheWindowInFront) {
  Window other = createWindow(u"TEST", u"", 0, 0, 100, 100);
  ASSERT_TRUE(openKeypad(request("")));
  headless::pump();
  setForegroundWindow(other);
  ASSERT_TRUE(headless::keypadAnswer("x"));
  headless::pump();
  EXPECT_EQ(seenOf(MSG_COPYDATA).size(), 1u);
  for (const auto& s : seenOf(MSG_COPYDATA)) EXPECT_EQ(s.window, window_);
  EXPECT_EQ(payloads(), (std::vector<std::u16string>{u"x"}));
}

TEST_F(KeypadDialogTest, KeysEditAcceptAndCancelWithoutReachingTheOwner) {
  ASSERT_TRUE(openKeypad(request("abc")));
  headless::pump();
  seen().clear();
  headless::key(VK_BACK);
  headless::key(VK_UP);
  headless::pump();
  EXPECT_EQ(headless::keypadText(), "ab");
  EXPECT_TRUE(seenOf(MSG_KEYDOWN).empty());

  headless::key(VK_ESCAPE);
  headless::pump();
  auto closed = seenOf(MSG_KEYPAD_CLOSED);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].wParam, reinterpret_cast<WParam>(window_));
  EXPECT_TRUE(seenOf(MSG_COPYDATA).empty());

  ASSERT_TRUE(openKeypad(request("abc")));
  headless::pump();
  headless::key(VK_RETURN);
  headless::pump();
  EXPECT_EQ(payloads(), (std::vector<std::u16string>{u"abc"}));
}

TEST_F(KeypadDialogTest, SoftKeysAnswerOnlyWhenTheTapEndsOnThem) {
  KeypadDialog::Layout l = KeypadDialog::layout(primaryWidth(), primaryHeight());
  int okX = (l.ok.left + l.ok.right) / 2, y = (l.ok.top + l.ok.bottom) / 2;
  int cancelX = (l.cancel.left + l.cancel.right) / 2;
  ASSERT_TRUE(openKeypad(request("t")));
  headless::pump();

  headless::stylusDown(okX, y);  // slides off the key: nothing
  headless::stylusMove(okX, l.edit.top + 10);
  headless::stylusUp(okX, l.edit.top + 10);
  headless::pump();
  EXPECT_TRUE(isKeypadOpen());

  headless::advance(1000);  // no double click
  headless::stylusDown(cancelX, y);
  headless::stylusUp(cancelX, y);
  headless::pump();
  EXPECT_FALSE(isKeypadOpen());
  EXPECT_EQ(seenOf(MSG_KEYPAD_CLOSED).size(), 1u);

  ASSERT_TRUE(openKeypad(request("t")));
  headless::pump();
  headless::advance(1000);
  headless::stylusDown(okX, y);
  headless::stylusUp(okX, y);
  headless::pump();
  EXPECT_EQ(payloads(), (std::vector<std::u16string>{u"t"}));
}

TEST_F(KeypadDialogTest, EveryOpeningStartsFromItsOwnTextAndNothingStaysAfterClosing) {
  KeypadRequest secret = request("1234");
  secret.password = true;
  ASSERT_TRUE(openKeypad(secret));
  headless::keypadType("56");
  headless::keypadCancel();
  EXPECT_EQ(headless::keypadText(), "");

  ASSERT_TRUE(openKeypad(request("")));
  EXPECT_EQ(headless::keypadText(), "");
  EXPECT_EQ(headless::keypadHeader(), "문자 입력[00/20]");
  headless::keypadCancel();
  headless::pump();
}

// A word carried over to the next line, with a wide character behind it,
// still fits that line: no ink (nor the caret) goes past the right margin.
TEST_F(KeypadDialogTest, WrappedLinesStayInsideTheEdit) {
  ASSERT_TRUE(openKeypad(request("", 200)));
  headless::pump();
  KeypadDialog::Layout l = KeypadDialog::layout(primaryWidth(), primaryHeight());
  for (int n = 40; n <= 80; ++n) {
    // A space, a run of narrow letters, then two-byte characters.
    std::string text = " " + std::string(static_cast<size_t>(n), 'l') + "\xea\xb0\x80\xea\xb0\x80";
    ASSERT_TRUE(openKeypad(request(text, 200)));
    headless::pump();
    const uint16_t* pixels = primarySurface();
    int pitch = primaryPitchPixels();
    int inked = 0;
    for (int y = l.edit.top; y < l.edit.bottom; ++y)
      for (int x = l.edit.right - 6; x < l.edit.right; ++x) inked += pixels[y * pitch + x] != 0xFFFF;
    EXPECT_EQ(inked, 0) << n << " letters";
  }
}

// Taps on the first and last pixels of the soft keys and just beside them:
// {x, y, 1 accepted, 2 cancelled, 0 still open}.
TEST_F(KeypadDialogTest, SoftKeysReachToTheirEdgesAndNoFurther) {
  const int w = primaryWidth(), h = primaryHeight();
  KeypadDialog::Layout l = KeypadDialog::layout(w, h);
  const int y = (l.ok.top + l.ok.bottom) / 2;
  const struct {
    int x, y, answer;
  } taps[] = {
      {0, y, 1},          {w / 2 - 1, y, 1}, {w / 2, y, 2}, {w - 1, y, 2},
      {10, l.ok.top, 1},  {10, h - 1, 1},    {10, l.ok.top - 1, 0},
  };
  for (const auto& t : taps) {
    payloads().clear();
    seen().clear();
    ASSERT_TRUE(openKeypad(request("t")));
    headless::pump();
    headless::advance(1000);  // no double click
    headless::stylusDown(t.x, t.y);
    headless::stylusUp(t.x, t.y);
    headless::pump();
    EXPECT_EQ(payloads().size(), t.answer == 1 ? 1u : 0u) << t.x << "," << t.y;
    EXPECT_EQ(seenOf(MSG_KEYPAD_CLOSED).size(), t.answer == 2 ? 1u : 0u) << t.x << "," << t.y;
    EXPECT_EQ(isKeypadOpen(), t.answer == 0) << t.x << "," << t.y;
  }
}

// The title keeps at most 31 bytes in whole characters: {title, kept}.
TEST_F(KeypadDialogTest, TheTitleKeepsThirtyOneBytesInWholeCharacters) {
  const std::string hangul15 = cp("가나다라마바사아자차카타파하가");  // 30 bytes
  const struct {
    std::string title, kept;
  } cases[] = {
      {"a" + hangul15, "a" + hangul15},                          // exactly 31 bytes
      {"ab" + hangul15, "ab" + hangul15.substr(0, 28)},          // 32: the last character goes whole
      {std::string(31, 'x') + "y", std::string(31, 'x')},
      {"ab\xB0", "ab"},                                        // a lead byte without its follower
  };
  for (const auto& c : cases) {
    KeypadRequest r = request("");
    r.titleCp949 = c.title;
    ASSERT_TRUE(openKeypad(r));
    headless::pump();
    EXPECT_EQ(KeypadDialog::instance().titleCp949(), c.kept) << c.title.size();
    headless::keypadCancel();
    headless::pump();
  }
}

TEST(KeypadLayout, ScreensUpTo240PixelsWideGetTheSmallBars) {
  EXPECT_EQ(KeypadDialog::layout(240, 320).header.bottom, 42);
  EXPECT_EQ(KeypadDialog::layout(240, 320).ok.top, 290);
  EXPECT_EQ(KeypadDialog::layout(241, 320).header.bottom, 84);
  EXPECT_EQ(KeypadDialog::layout(241, 320).ok.top, 260);
}

TEST_F(KeypadDialogTest, RefusesAnOwnerThatIsNotALiveWindow) {
  KeypadRequest r = request("");
  r.owner = nullptr;
  EXPECT_FALSE(openKeypad(r));
  Window gone = createWindow(u"TEST", u"", 0, 0, 10, 10);
  destroyWindow(gone);
  r.owner = gone;
  EXPECT_FALSE(openKeypad(r));
  EXPECT_FALSE(isKeypadOpen());
  EXPECT_FALSE(headless::keypadOk());
}

TEST_F(KeypadDialogTest, AnOwnerGoneBeforeTheAnswerHearsNothing) {
  Window owner = createWindow(u"TEST", u"", 0, 0, 10, 10);
  KeypadRequest r = request("z");
  r.owner = owner;
  ASSERT_TRUE(openKeypad(r));
  headless::pump();
  destroyWindow(owner);
  seen().clear();
  EXPECT_TRUE(headless::keypadOk());
  headless::pump();
  EXPECT_TRUE(seenOf(MSG_COPYDATA).empty());
}

}  // namespace

namespace {

TEST_F(KeypadDialogTest, DestroyingTheDialogWindowCountsAsCancel) {
  ASSERT_TRUE(openKeypad(request("q")));
  headless::pump();
  destroyWindow(KeypadDialog::instance().window());
  EXPECT_FALSE(isKeypadOpen());
  EXPECT_EQ(seenOf(MSG_KEYPAD_CLOSED).size(), 1u);
  // A new opening makes a new window.
  ASSERT_TRUE(openKeypad(request("r")));
  headless::pump();
  ASSERT_TRUE(headless::keypadOk());
  headless::pump();
  EXPECT_EQ(payloads(), (std::vector<std::u16string>{u"r"}));
}

TEST_F(KeypadDialogTest, ADialogOpenAtShutdownIsForgotten) {
  ASSERT_TRUE(openKeypad(request("old")));
  headless::pump();
  shutdown();
  EXPECT_FALSE(isKeypadOpen());
  EXPECT_FALSE(headless::keypadOk());

  ASSERT_TRUE(initialize());
  ASSERT_TRUE(registerClass(u"TEST", hosttest::recordingProc));
  window_ = createWindow(u"TEST", u"", 0, 0, 480, 800);
  showWindow(window_, SW_SHOW);
  EXPECT_FALSE(isKeypadOpen());
  ASSERT_TRUE(openKeypad(request("new")));
  headless::pump();
  ASSERT_TRUE(headless::keypadOk());
  headless::pump();
  EXPECT_EQ(payloads(), (std::vector<std::u16string>{u"new"}));
}

}  // namespace
