// The platform's keypad dialog: titles by kind, the limit, the starting text,
// number entry and the executed flag, over the headless host.
#include <gtest/gtest.h>

#include <string>

#include "host/CodePage.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/KeypadHost.h"
#include "platform/ZimKeypad.h"
#include "platform/ZimPlatform.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"

namespace {

// Everything goes to the default handling, so the window under the keypad adds no behaviour of its
// own to the results.
host::LResult quietProc(host::Window w, unsigned m, host::WParam wp, host::LParam lp) {
  return host::defWindowProc(w, m, wp, lp);
}

// The executed flag belongs to the process and not to the window, so it is cleared before and
// after each test; otherwise a keypad opened in one test would still count as executed in the
// next.
class ZimKeypadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = qevtest::startHeadlessWindow(folder_, u"MAIN", quietProc);
    ASSERT_NE(window_, nullptr);
    host::showWindow(window_, host::SW_SHOW);
    ZIMPL_setKeypadExecuted(0);
  }
  void TearDown() override {
    // A test may end with its keypad still open, as the digits test does, so it is cancelled while
    // the host is still running.
    host::headless::keypadCancel();
    host::shutdown();
    ZIMPL_setKeypadExecuted(0);
  }

  qevtest::TempProgramFolder folder_;
  host::Window window_ = nullptr;
};

// The kind alone does not decide the title: kind 3 gives the number title with 0x40000000 and the
// text title with 0x80000000, and kind 2 moves from number to text once 0x08000000 is added.
TEST_F(ZimKeypadTest, TitleFollowsTheKindAndTheInputFlags) {
  struct Case {
    int kind;
    uint32_t flags;
    const char* title;
  } cases[] = {
      {1, 0x80000000u, "비밀번호 입력"}, {5, 0x40000000u, "비밀번호 입력"}, {2, 0x40000000u, "숫자 입력"},
      {3, 0x40000000u, "숫자 입력"},     {3, 0x80000000u, "문자 입력"},     {2, 0x48000000u, "문자 입력"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ZIMPL_showOemKeypad(c.kind, 0, c.flags, 10, "", "abc"), 0);
    EXPECT_EQ(ZIMPL_isKeypadExecuted(), 1);
    EXPECT_EQ(host::headless::keypadTitle(), c.title) << c.kind << " " << c.flags;
    host::headless::keypadCancel();
    host::headless::pump();
  }
}

// A limit of 5000 appears as 1000 in the header, and a null starting text counts as 00 characters.
TEST_F(ZimKeypadTest, LimitIsCutToOneThousandAndNumberEntryTakesDigitsOnly) {
  ASSERT_EQ(ZIMPL_showOemKeypad(3, 0, 0x80000000u, 5000, "", nullptr), 0);
  EXPECT_EQ(host::headless::keypadHeader(), "문자 입력[00/1000]");
  host::headless::keypadCancel();

  ASSERT_EQ(ZIMPL_showOemKeypad(2, 0, kZimKeypadNumberFlags, 4, "", "9"), 0);
  // The starting "9" uses one of the four places, so 1, 2 and 3 are taken, the letters are skipped
  // and the 4 no longer fits: three accepted, giving "9123".
  EXPECT_EQ(host::headless::keypadType("a1b2가34"), 3);
  EXPECT_EQ(host::headless::keypadText(), "9123");
}

TEST_F(ZimKeypadTest, StartingTextIsResetAtEveryOpening) {
  ASSERT_EQ(ZIMPL_showOemKeypad(1, 0, 0x80000000u, 10, "", "secret"), 0);
  EXPECT_EQ(host::headless::keypadText(), "secret");
  host::headless::keypadCancel();
  ASSERT_EQ(ZIMPL_showOemKeypad(3, 0, 0x80000000u, 10, "", ""), 0);
  EXPECT_EQ(host::headless::keypadText(), "");
  host::headless::keypadCancel();
  ASSERT_EQ(ZIMPL_showOemKeypad(3, 0, 0x80000000u, 10, "", nullptr), 0);
  EXPECT_EQ(host::headless::keypadText(), "");
}

// With its only window destroyed the host has none in front, so the call must return -1 before it
// touches the flag or opens anything.
TEST_F(ZimKeypadTest, WithoutACurrentWindowNothingOpens) {
  host::destroyWindow(window_);
  ASSERT_EQ(host::getForegroundWindow(), nullptr);
  EXPECT_EQ(ZIMPL_showOemKeypad(3, 0, 0, 10, "", "x"), -1);
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);
  EXPECT_FALSE(host::isKeypadOpen());
}

}  // namespace
