// The keypad dialog on the headless backend: the byte-limit filter, the
// header, the answers that go to the window that opened it, and its picture.
#include "host/KeypadHost.h"
#include "host/KeypadText.h"

#include "host/CodePage.h"
#include "host/Text.h"
#include "HostFixture.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The painted dialog read back from the surface: the edit's lines and caret,
// what the input method composes, the header's font and the soft keys.
namespace {

constexpr uint16_t kWhitePixel = 0xFFFF, kBlackPixel = 0x0000;
constexpr uint16_t kHeaderPixel = 0x19CB, kBarPixel = 0x3186, kPressedPixel = 0x528A;

class KeypadPaintTest : public KeypadDialogTest {
 protected:
  void SetUp() override {
    KeypadDialogTest::SetUp();
    editFont_ = createFont("Times New Romans", 30, FONT_BOLD);
    titleFont_ = createFont("DEFAULT", 39, FONT_BOLD);
    ASSERT_GE(editFont_, 0);
    ASSERT_GE(titleFont_, 0);
    ASSERT_TRUE(fontMetrics(editFont_, &m_));
    l_ = KeypadDialog::layout(primaryWidth(), primaryHeight());
  }
  void TearDown() override {
    releaseFont(editFont_);
    releaseFont(titleFont_);
    KeypadDialogTest::TearDown();
  }

  static uint16_t at(int x, int y) { return primarySurface()[y * primaryPitchPixels() + x]; }
  static int width(int font, const std::string& utf8) {
    const std::u16string u = utf8ToUtf16(utf8);
    return textWidth(font, u.data(), u.size());
  }
  int width(const std::string& utf8) const { return width(editFont_, utf8); }
  // The room of an edit line between its margins.
  int lineWidth() const { return l_.edit.right - l_.edit.left - 16; }
  int lineTop(int line) const { return l_.edit.top + 8 + line * (m_.height + 4); }

  // The fewest letters (no space) whose advances add up to exactly w.
  static std::string filling(int font, int w) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<int> count(static_cast<size_t>(w) + 1, -1);
    std::vector<char> last(static_cast<size_t>(w) + 1, 0);
    count[0] = 0;
    for (int s = 1; s <= w; ++s)
      for (char c : letters) {
        const int a = width(font, std::string(1, c));
        if (a <= 0 || a > s || count[static_cast<size_t>(s - a)] < 0) continue;
        if (count[static_cast<size_t>(s)] < 0 || count[static_cast<size_t>(s - a)] + 1 < count[static_cast<size_t>(s)]) {
          count[static_cast<size_t>(s)] = count[static_cast<size_t>(s - a)] + 1;
          last[static_cast<size_t>(s)] = c;
        }
      }
    std::string out;
    for (int s = w; s > 0 && count[static_cast<size_t>(s)] > 0; s -= width(font, std::string(1, last[static_cast<size_t>(s)])))
      out += last[static_cast<size_t>(s)];
    EXPECT_EQ(width(font, out), w) << "no letters fill " << w << " pixels";
    return out;
  }

  void show(const std::string& text, int limit = 200, const std::string& composing = "") {
    ASSERT_TRUE(openKeypad(request(text, limit)));
    KeypadDialog::instance().setComposition(composing);
    headless::pump();
  }

  // The caret: two black columns from the line's top down the font's
  // height, nothing right of it and nothing under it.
  ::testing::AssertionResult caretAt(int x, int line) const {
    const int top = lineTop(line);
    for (int y = top; y < top + m_.height; ++y)
      if (at(x, y) != kBlackPixel || at(x + 1, y) != kBlackPixel)
        return ::testing::AssertionFailure() << "no caret at " << x << "," << y;
    if (at(x + 2, top) != kWhitePixel) return ::testing::AssertionFailure() << "ink right of the caret";
    if (at(x, top + m_.height) != kWhitePixel) return ::testing::AssertionFailure() << "the caret runs on";
    return ::testing::AssertionSuccess();
  }

  int editFont_ = -1, titleFont_ = -1;
  FontMetrics m_;
  KeypadDialog::Layout l_;
};

// Text exactly as wide as the line stays on it, one character more wraps:
// {text, the caret's x, its line}.
TEST_F(KeypadPaintTest, ALineExactlyFillingTheEditDoesNotWrap) {
  const int line = lineWidth(), left = l_.edit.left + 8, end = left + line;
  const int hangul = width("가");
  ASSERT_GT(hangul, 0);
  const std::string letters = filling(editFont_, line);
  const std::string spaced = filling(editFont_, line - width(" words")) + " word";
  const std::string word = filling(editFont_, line - width("W")) + "W";  // ends wider than a space
  std::string hangulLine = filling(editFont_, line - 10 * hangul);
  for (int i = 0; i < 10; ++i) hangulLine += "가";
  const struct {
    const char* what;
    std::string text;
    int caretX, line;
  } cases[] = {
      {"letters exactly filling", letters, end, 0},
      {"one letter more wraps it", letters + "l", left + width("l"), 1},
      {"Hangul ending the line exactly", hangulLine, end, 0},
      {"one Hangul character more", hangulLine + "가", left + hangul, 1},
      {"a word after a space exactly filling", spaced + "s", end, 0},
      {"one letter more carries the word over whole", spaced + "sx", left + width("wordsx"), 1},
      {"a word as long as the line carried over whole", " " + word, end, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    show(c.text);
    EXPECT_TRUE(caretAt(c.caretX, c.line));
    headless::keypadCancel();
    headless::pump();
  }
}

// What the input method composes shows underlined behind the text as far as
// the limit has room for it: {typed, composing, characters shown}.
TEST_F(KeypadPaintTest, TheCompositionShowsUnderlinedWhereTheLimitHasRoom) {
  const int hangul = width("가");
  const struct {
    const char* typed;
    const char* composing;
    int shown;
  } cases[] = {
      {"12345678", "가", 1},   // exactly the two bytes left
      {"123456789", "가", 0},  // one byte left
      {"1234567", "가나", 1},
      {"123456", "가나", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " + " + c.composing);
    show(c.typed, 10, c.composing);
    const int from = l_.edit.left + 8 + width(c.typed);
    const int baseline = lineTop(0) + m_.ascent;
    int inked = 0;
    for (int y = lineTop(0); y < lineTop(0) + m_.height; ++y)
      for (int x = l_.edit.left + 8; x < from; ++x) inked += at(x, y) != kWhitePixel;
    EXPECT_GT(inked, 0) << "the typed text is drawn";
    EXPECT_TRUE(caretAt(from + c.shown * hangul, 0));
    for (int k = 0; k < c.shown; ++k) {
      const int x = from + k * hangul;
      EXPECT_EQ(at(x, baseline + 2), kBlackPixel) << k;
      EXPECT_EQ(at(x + hangul - 1, baseline + 3), kBlackPixel) << k;
      EXPECT_EQ(at(x + hangul / 2, baseline + 4), kWhitePixel) << k;
    }
    if (c.shown == 0) {
      EXPECT_EQ(at(from + hangul / 2, baseline + 2), kWhitePixel);
    }
    headless::keypadCancel();
    headless::pump();
  }
}

// The header takes the title font while the line fits between its margins
// and the edit's smaller font from one pixel more: {the line's width in the
// title font, title font kept}.
TEST_F(KeypadPaintTest, TheHeaderKeepsTheTitleFontWhileItFits) {
  const std::string counter = "[00/20]";
  const int room = primaryWidth() - 16;
  const struct {
    int wide;
    bool titleFont;
  } cases[] = {{room, true}, {room + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wide);
    KeypadRequest r = request("");
    r.titleCp949 = filling(titleFont_, c.wide - width(titleFont_, counter));
    ASSERT_LE(r.titleCp949.size() + counter.size(), 24u);
    ASSERT_TRUE(openKeypad(r));
    headless::pump();
    // The title font's line starts at the margin; the smaller one is centred
    // further in.
    int leftmost = primaryWidth();
    for (int y = l_.header.top; y < l_.header.bottom; ++y)
      for (int x = 0; x < primaryWidth(); ++x)
        if (at(x, y) != kHeaderPixel) leftmost = std::min(leftmost, x);
    EXPECT_EQ(leftmost < 8 + 8, c.titleFont) << leftmost;
    headless::keypadCancel();
    headless::pump();
  }
}

// A soft key held down shows lighter, the other stays; the divider between
// them stops 8 pixels short of the bar's top and bottom.
TEST_F(KeypadPaintTest, TheSoftKeyHeldDownShowsLighter) {
  const int y = (l_.ok.top + l_.ok.bottom) / 2, w = primaryWidth();
  show("t");
  EXPECT_EQ(at(l_.cancel.left, l_.cancel.top + 7), kBarPixel);
  EXPECT_EQ(at(l_.cancel.left, l_.cancel.top + 8), kPressedPixel);
  EXPECT_EQ(at(l_.cancel.left, l_.cancel.bottom - 9), kPressedPixel);
  EXPECT_EQ(at(l_.cancel.left, l_.cancel.bottom - 8), kBarPixel);
  const struct {
    int x;
    uint16_t ok, cancel;
  } presses[] = {{l_.ok.left + 20, kPressedPixel, kBarPixel}, {l_.cancel.right - 20, kBarPixel, kPressedPixel}};
  for (const auto& p : presses) {
    headless::advance(1000);  // no double click
    headless::stylusDown(p.x, y);
    headless::pump();
    EXPECT_EQ(at(l_.ok.left + 2, l_.ok.top + 2), p.ok) << p.x;
    EXPECT_EQ(at(w - 3, l_.cancel.bottom - 3), p.cancel) << p.x;
    headless::stylusMove(p.x, l_.edit.top + 10);  // leaves the key: nothing
    headless::stylusUp(p.x, l_.edit.top + 10);
    headless::pump();
    EXPECT_EQ(at(l_.ok.left + 2, l_.ok.top + 2), kBarPixel);
  }
}

// The whole dialog: a header too long for the screen cut at its right edge,
// wrapped lines, the composition underlined and the caret behind it.
TEST_F(KeypadPaintTest, TheDialogAsItShows) {
  KeypadRequest r = request("이번 주말에 볼 영화를 고르고 좌석을 예매합니다 Keypad wrapping", 200);
  r.titleCp949 = cp("가나다라마바사아자차카타파하가");
  ASSERT_TRUE(openKeypad(r));
  KeypadDialog::instance().setComposition("나");
  headless::pump();
  EXPECT_GT(width(cp949ToUtf8(KeypadDialog::instance().headerCp949())), primaryWidth()) << "runs past the edge";
  EXPECT_TRUE(qevtest::matchesGolden("keypad_dialog_480x800", primarySurface(), primaryWidth(), primaryHeight(),
                                     primaryPitchPixels()));
}

}  // namespace
