// The headless backend's injected input: the messages the sdl backend makes.
#include "HostFixture.h"

using namespace host;
using namespace hosttest;

namespace {

// Injects input through the headless calls and checks which messages reach the recording procedure
// of the fixture. An injected event becomes visible in seen() only after a pump has dispatched it,
// so each test injects, pumps and then reads the log.
class HeadlessTest : public HostFixture {
 protected:
  // Empties the log after copying the message numbers in order of arrival, so that a second call
  // in the same test reports only what came after the first.
  std::vector<unsigned> messages() {
    headless::pump();
    std::vector<unsigned> out;
    for (const Seen& s : seen()) out.push_back(s.message);
    seen().clear();
    return out;
  }
};

// key() makes a press and a release while keyDown() makes the press alone, hence three messages
// from two calls.
TEST_F(HeadlessTest, KeysBecomeKeyMessagesWithTheVirtualKey) {
  headless::key(VK_RETURN);
  headless::keyDown(VK_NUMPAD0 + 5);
  headless::pump();
  ASSERT_EQ(seen().size(), 3u);
  EXPECT_EQ(seen()[0].message, static_cast<unsigned>(MSG_KEYDOWN));
  EXPECT_EQ(seen()[0].wParam, static_cast<WParam>(VK_RETURN));
  EXPECT_EQ(seen()[0].window, window_);
  EXPECT_EQ(seen()[1].message, static_cast<unsigned>(MSG_KEYUP));
  EXPECT_EQ(seen()[1].wParam, static_cast<WParam>(VK_RETURN));
  EXPECT_EQ(seen()[2].wParam, static_cast<WParam>(VK_NUMPAD0 + 5));
}

TEST_F(HeadlessTest, StylusMovesOnlyWhilePressed) {
  headless::stylusMove(1, 1);
  headless::stylusUp(1, 1);  // no press: nothing
  EXPECT_TRUE(messages().empty());
  headless::stylusDown(10, 700);
  headless::stylusMove(12, 701);
  headless::stylusUp(12, 701);
  headless::stylusMove(13, 702);
  headless::pump();
  ASSERT_EQ(seen().size(), 3u);
  EXPECT_EQ(seen()[0].message, static_cast<unsigned>(MSG_LBUTTONDOWN));
  // The point is packed with x in the low 16 bits and y in the high 16, so (10, 700) is 700 *
  // 65536 + 10 = 45875210.
  EXPECT_EQ(seen()[0].lParam, makePointParam(10, 700));
  EXPECT_EQ(seen()[0].lParam & 0xFFFF, 10);
  EXPECT_EQ((seen()[0].lParam >> 16) & 0xFFFF, 700);
  EXPECT_EQ(seen()[1].message, static_cast<unsigned>(MSG_MOUSEMOVE));
  EXPECT_EQ(seen()[1].lParam, makePointParam(12, 701));
  EXPECT_EQ(seen()[2].message, static_cast<unsigned>(MSG_LBUTTONUP));
}

// Both limits are inclusive: 500 ms and 4 pixels still pair up, 501 ms or 5 pixels do not. The
// axes are compared separately, since (4, -4) passes although it lies more than 5 pixels away in a
// straight line.
TEST_F(HeadlessTest, SecondPressIsADoubleClickByTimeAndDistance) {
  struct Case {
    const char* name;
    uint32_t gapMs;
    int dx, dy;
    unsigned second;
  };
  const Case cases[] = {
      {"same place at once", 0, 0, 0, MSG_LBUTTONDBLCLK},
      {"at the time limit", 500, 0, 0, MSG_LBUTTONDBLCLK},
      {"too late", 501, 0, 0, MSG_LBUTTONDOWN},
      {"at the distance limit", 100, 4, -4, MSG_LBUTTONDBLCLK},
      {"too far across", 100, 5, 0, MSG_LBUTTONDOWN},
      {"too far down", 100, 0, 5, MSG_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::advance(10000);  // forget earlier clicks
    headless::stylusDown(100, 100);
    headless::stylusUp(100, 100);
    headless::advance(c.gapMs);
    headless::stylusDown(100 + c.dx, 100 + c.dy);
    headless::stylusUp(100 + c.dx, 100 + c.dy);
    std::vector<unsigned> want{MSG_LBUTTONDOWN, MSG_LBUTTONUP, c.second, MSG_LBUTTONUP};
    EXPECT_EQ(messages(), want);
  }
}

// A double click uses up its pair of presses. Without that, the third press at the same place and
// time would count as another double click.
TEST_F(HeadlessTest, AThirdPressStartsANewClick) {
  headless::doubleClick(50, 50);
  headless::stylusDown(50, 50);
  std::vector<unsigned> want{MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_LBUTTONDBLCLK, MSG_LBUTTONUP,
                             MSG_LBUTTONDOWN};
  EXPECT_EQ(messages(), want);
}

TEST_F(HeadlessTest, ActivationReachesTheWindow) {
  headless::activate(false);
  headless::activate(true);
  headless::pump();
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0].message, static_cast<unsigned>(MSG_ACTIVATE));
  EXPECT_EQ(seen()[0].wParam & 0xFFFF, static_cast<WParam>(WA_INACTIVE));
  EXPECT_EQ(seen()[1].wParam & 0xFFFF, static_cast<WParam>(WA_ACTIVE));
  EXPECT_EQ(getForegroundWindow(), window_);
}

TEST_F(HeadlessTest, InputGoesToTheShownWindowNotAHiddenHelper) {
  // window_ was made first and stays hidden, like a message-only window.
  Window main = createWindow(u"TEST", u"", 0, 0, 480, 800);
  showWindow(main, SW_SHOWNORMAL);
  // Creating a window already logs messages such as MSG_CREATE, which would spoil the count of
  // four below.
  seen().clear();
  headless::key(VK_DOWN);
  headless::stylusDown(1, 1);
  headless::activate(true);
  headless::pump();
  ASSERT_EQ(seen().size(), 4u);
  for (const Seen& s : seen()) EXPECT_EQ(s.window, main);
  EXPECT_EQ(getForegroundWindow(), main);
  // Once it has gone, input has nowhere to go.
  destroyWindow(main);
  // Destroying the window logged messages too.
  seen().clear();
  headless::key(VK_DOWN);
  headless::pump();
  EXPECT_TRUE(seenOf(MSG_KEYDOWN).empty());
}

TEST_F(HeadlessTest, InputGoesToTheForegroundWindow) {
  Window second = createWindow(u"TEST", u"", 0, 0, 10, 10);
  ASSERT_TRUE(setForegroundWindow(second));
  headless::key(VK_UP);
  headless::pump();
  ASSERT_FALSE(seen().empty());
  EXPECT_EQ(seen().back().window, second);
}

}  // namespace
