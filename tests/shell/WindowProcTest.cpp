// The main window's procedure on the headless backend: keys, touches and the
// touch repeat, keypad results, activation and painting, forwarded messages.
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/TEvent.h"
#include "base/TClass.h"
#include "base/TClassRegistry.h"
#include "base/TColor.h"
#include "base/TString.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "host/Headless.h"
#include "host/UiTasks.h"
#include "host/Host.h"
#include "platform/ZimPlatform.h"
#include "shell/MainWndProc.h"
#include "shell/TAppShell.h"
#include "shell/TMainWindow.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"
#include "ui/TApplication.h"
#include "ui/TWindowStack.h"

namespace {

using shelltest::RecordingApp;
using shelltest::Seen;

// Type 0 is a key event; subtype 0 is the press and 1 the release.
Seen keyDown(int key) { return Seen{0, 0, key}; }
// Type 1 is a touch, with action 0 for press, 1 for move, 2 for release and 3 for repeat. The
// point is packed with x in the low 16 bits and y above them: (30, 40) gives 40 * 65536 + 30 =
// 2621470.
Seen touch(int action, int x, int y) { return Seen{1, action, (x & 0xFFFF) | (y << 16)}; }

class WindowProcTest : public shelltest::ShellFixture {
 protected:
  // Moves the headless clock on, then pumps, so that timer messages that have come due reach the
  // window procedure.
  void run(uint32_t ms) {
    host::headless::advance(ms);
    host::headless::pump();
  }
  // The byte count is passed apart from the text so that a test can announce less than the string
  // holds. The record may live on the stack because the send is handled before it returns; callers
  // check the result without pumping.
  void sendCopyData(const std::u16string& text, uint32_t bytes) {
    host::CopyData record;
    record.bytes = bytes;
    record.payload = text.data();
    host::sendMessage(window_, host::MSG_COPYDATA, 0, reinterpret_cast<host::LParam>(&record));
  }
};

TEST_F(WindowProcTest, StartRegistersTheWidgetClasses) {
  // The registry was filled by the shell's start in SetUp; nothing here registers a class.
  ASSERT_NE(TClass::getRegistry(), nullptr);
  EXPECT_NE(TClass::getRegistry()->get(TString("TLabel")), nullptr);
  EXPECT_NE(TClass::getRegistry()->get(TString("StdReaderLabel")), nullptr);
}

TEST_F(WindowProcTest, KeyTable) {
  // Several virtual keys may share one key value: 96 and 48 both give 48, and 115 and 35 both give
  // 2.
  struct Case {
    unsigned vk;
    int key;  // -1: swallowed
  } cases[] = {
      {96, 48}, {105, 57}, {48, 48}, {57, 57}, {115, 2}, {35, 2}, {41, 9},  {13, 9},  {46, 3},   {12, 3},
      {27, 3},  {37, 7},   {38, 5},  {39, 8},  {40, 6},  {8, -1}, {112, -1}, {113, -1}, {116, -1}, {11, -1},
  };
  for (const Case& c : cases) {
    // Emptied on each turn, so the single event expected below belongs to this key alone.
    app_->events.clear();
    host::headless::keyDown(c.vk);
    host::headless::pump();
    if (c.key < 0) {
      EXPECT_TRUE(app_->events.empty()) << "vk " << c.vk;
      // Swallowed outright: not even the default processing sees it.
      EXPECT_EQ(MainWndProc(window_, host::MSG_KEYDOWN, c.vk, 0), 0);
      EXPECT_TRUE(app_->events.empty()) << "vk " << c.vk;
    } else {
      ASSERT_EQ(app_->events.size(), 1u) << "vk " << c.vk;
      EXPECT_EQ(app_->events[0], keyDown(c.key)) << "vk " << c.vk;
    }
  }
  app_->events.clear();
  host::headless::keyUp(host::VK_UP);
  host::headless::pump();
  ASSERT_EQ(app_->events.size(), 1u);
  // A release goes through the same table as a press: the up key, 38, gives 5 again, now with
  // subtype 1.
  EXPECT_EQ(app_->events[0], (Seen{0, 1, 5}));
}

TEST_F(WindowProcTest, HeldStylusRepeatsAtThePressPointUntilItMoves) {
  host::headless::stylusDown(30, 40);
  host::headless::pump();
  // 350 ms of holding gives three repeats after the press, each carrying the press point.
  run(350);
  std::vector<Seen> expected = {touch(0, 30, 40), touch(3, 30, 40), touch(3, 30, 40), touch(3, 30, 40)};
  EXPECT_EQ(app_->events, expected);

  app_->events.clear();
  host::headless::stylusMove(31, 40);
  host::headless::pump();
  // One pixel of movement is enough to end the repeat: another 500 ms adds nothing to the move
  // event.
  run(500);
  expected = {touch(1, 31, 40)};
  EXPECT_EQ(app_->events, expected);

  app_->events.clear();
  host::headless::stylusUp(31, 40);
  host::headless::pump();
  run(300);
  expected = {touch(2, 31, 40)};
  EXPECT_EQ(app_->events, expected);
}

// Turned, the new x is the old y, and the new y is height - 1 - old x: (10, 20) with height 480
// gives (20, 469). With height 0 the 1 is not taken off, so the last row expects -10 and not -11.
TEST(ShellTouchPoint, RotationTable) {
  struct Case {
    int x, y;
    bool rotated;
    int height;
    int wantX, wantY;
  } cases[] = {
      {10, 20, false, 800, 10, 20}, {479, 799, false, 800, 479, 799}, {10, 20, true, 480, 20, 469},
      {0, 0, true, 480, 0, 479},    {479, 799, true, 480, 799, 0},    {10, 20, true, 0, 20, -10},
  };
  for (const Case& c : cases) {
    CZimPoint p = shellTouchPoint(host::makePointParam(c.x, c.y), c.rotated, c.height);
    EXPECT_EQ(p.getX(), c.wantX) << c.x << "," << c.y << " rotated " << c.rotated;
    EXPECT_EQ(p.getY(), c.wantY) << c.x << "," << c.y << " rotated " << c.rotated;
  }
}

// Text arriving while the keypad is marked as executed raises key 256, and a close without text
// raises 257. The text is stored in the two-byte Korean encoding: five UTF-16 units, sent as 10
// bytes, become 7 bytes here.
TEST_F(WindowProcTest, KeypadResultsBecomeKeys256And257) {
  ZIMPL_setKeypadExecuted(1);
  std::u16string text = u"\uC548\uB155 hi";  // two Hangul syllables and Latin
  sendCopyData(text, static_cast<uint32_t>(text.size() * 2));
  ASSERT_EQ(app_->events.size(), 1u);
  EXPECT_EQ(app_->events[0], keyDown(256));
  EXPECT_EQ(keypadText(), "\xBE\xC8\xB3\xE7 hi");
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);

  app_->events.clear();
  // The text above took the mark away, so it has to be set again for the close message to count.
  ZIMPL_setKeypadExecuted(1);
  host::sendMessage(window_, host::MSG_KEYPAD_CLOSED, 0, 0);
  ASSERT_EQ(app_->events.size(), 1u);
  EXPECT_EQ(app_->events[0], keyDown(257));

  // Not marked as executed: the text is kept, no event is raised.
  app_->events.clear();
  sendCopyData(u"later", 10);
  host::sendMessage(window_, host::MSG_KEYPAD_CLOSED, 0, 0);
  EXPECT_TRUE(app_->events.empty());
  EXPECT_EQ(keypadText(), "later");

  // Only the record's byte count is read.
  sendCopyData(u"abcdef", 6);
  // Six bytes are three UTF-16 units, so the rest of the string is left out.
  EXPECT_EQ(keypadText(), "abc");
}

TEST_F(WindowProcTest, OverlongKeypadTextIsCutAndTerminated) {
  std::u16string latin(3000, u'a');
  sendCopyData(latin, static_cast<uint32_t>(latin.size() * 2));
  // The stored text holds at most 2047 bytes and a terminator. The reading buffer in keypadText is
  // larger, so the cut is not made there.
  EXPECT_EQ(keypadText(), std::string(2047, 'a'));

  // 1024 two-byte characters: the last whole one that fits ends the text.
  std::u16string hangul(1024, u'\uAC00');
  sendCopyData(hangul, static_cast<uint32_t>(hangul.size() * 2));
  std::string got = keypadText();
  // All 1024 characters would need 2048 bytes, one too many; 1023 of them take 2046, and the odd
  // byte left over is not filled with half a character.
  ASSERT_EQ(got.size(), 2046u);
  EXPECT_EQ(got.substr(2044), "\xB0\xA1");
}

// The recorder marks the area while it handles the key; the shell must then repaint once, with
// exactly that area, and leave no dirty area behind.
TEST_F(WindowProcTest, EventsPaintWhatTheyMarkedDirty) {
  app_->dirtyOnEvent = TRectangle(10, 20, 30, 40);
  host::headless::keyDown(host::VK_RETURN);
  host::headless::pump();
  ASSERT_EQ(app_->repaints.size(), 1u);
  EXPECT_EQ(app_->repaints[0], TRectangle(10, 20, 30, 40));
  TRectangle after;
  app_->getWindowStack()->getDirtyRect(after);
  EXPECT_FALSE(after.isValid());
}

TEST_F(WindowProcTest, WorkPostedFromAnotherThreadPaintsWhatItMarkedDirty) {
  // A request completion arrives as a posted task; what it marks dirty is
  // painted at once, as after input.
  ASSERT_TRUE(host::initUiTasks());
  // The other thread only posts; the task itself runs in the pump below, so the window stack is
  // touched on the test's own thread. The join makes sure the task is queued before the pump looks
  // for it.
  std::thread([this] {
    host::postTask([this] { app_->getWindowStack()->addDirtyRect(TRectangle(4, 8, 16, 32)); });
  }).join();
  host::headless::pump();
  ASSERT_EQ(app_->repaints.size(), 1u);
  EXPECT_EQ(app_->repaints[0], TRectangle(4, 8, 16, 32));
  TRectangle after;
  app_->getWindowStack()->getDirtyRect(after);
  EXPECT_FALSE(after.isValid());
}

TEST_F(WindowProcTest, NoPaintingWhileInactiveAndAFullRepaintOnReturn) {
  host::headless::activate(false);
  host::headless::pump();
  EXPECT_EQ(app_->deactivations, 1);
  // Both ways to a paint are tried while inactive: the system's, by invalidating the whole window,
  // and the shell's own, by an event that marks an area dirty.
  host::invalidateRect(window_, nullptr, false);
  host::updateWindow(window_);
  app_->dirtyOnEvent = TRectangle(0, 0, 5, 5);
  host::headless::keyDown(host::VK_LEFT);
  host::headless::pump();
  EXPECT_TRUE(app_->repaints.empty());

  // Drops the 5 by 5 area left by the key, so the full-screen rectangle expected below must come
  // from the activation.
  app_->getWindowStack()->clearDirtyRect();
  host::headless::activate(true);
  host::headless::pump();
  EXPECT_EQ(app_->activations, 1);
  ASSERT_EQ(app_->repaints.size(), 1u);
  EXPECT_EQ(app_->repaints[0], TRectangle(0, 0, host::primaryWidth(), host::primaryHeight()));
}

TEST_F(WindowProcTest, ForwardedMessagesCarryTheirOwnType) {
  for (unsigned message : {0u, 3u, 0x0400u}) {
    app_->events.clear();
    host::sendMessage(window_, message, 7, 9);
    ASSERT_EQ(app_->events.size(), 1u) << message;
    // The message number is combined into the type, while the two parameters, 7 and 9, pass
    // through as subtype and data.
    EXPECT_EQ(app_->events[0], (Seen{TApplication::kForwardedMessageType | static_cast<int>(message), 7, 9}));
  }
}

TEST_F(WindowProcTest, EndRequestDestroysTheWindowAndQuits) {
  host::sendMessage(window_, kShellEndRequest, 0, 0);
  host::Message msg;
  // SetUp's pump has already emptied the queue, so the first message found must be the quit, with
  // exit code 0.
  ASSERT_TRUE(host::peekMessage(&msg, true));
  EXPECT_EQ(msg.message, host::MSG_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
}

}  // namespace

// A touch on the rotated screen lands on the back-buffer pixel that the
// screen shows there.
TEST(ShellTouchPoint, RotatedTouchHitsThePixelShownThere) {
  qevtest::TempProgramFolder home;
  ASSERT_TRUE(qevtest::startHeadless(home));
  CZimGraphics::getGraphics(0, true);
  CZimGraphics::setRotateGraphics(true, false);
  CZimGraphics* g = CZimGraphics::getGraphics(0, false);
  ASSERT_NE(g, nullptr);
  struct { int x, y; } points[] = {{0, 0}, {799, 0}, {0, 479}, {799, 479}, {123, 45}};
  for (auto p : points) {
    // Wipes the screen memory directly, so a white pixel can only come from this turn's present.
    // Rows are a pitch apart, which need not equal the width.
    std::fill(host::primarySurface(), host::primarySurface() + host::primaryPitchPixels() * host::primaryHeight(), 0);
    g->setClip(TRectangle(0, 0, 800, 480));
    g->setColor(TColor(0x000000));
    g->fillRect(TRectangle(0, 0, 800, 480));
    g->setColor(TColor(0xFFFFFF));
    g->fillRect(TRectangle(p.x, p.y, 1, 1));
    g->present(TRectangle(0, 0, 800, 480));
    int found = 0;
    for (int sy = 0; sy < host::primaryHeight(); ++sy)
      for (int sx = 0; sx < host::primaryWidth(); ++sx)
        if (host::primarySurface()[sy * host::primaryPitchPixels() + sx] == 0xFFFF) {
          ++found;
          // The way back for (123, 45): it shows at screen column 480 - 1 - 45 = 434, row 123, and
          // the touch there gives x = 123 and y = 480 - 1 - 434 = 45.
          CZimPoint hit = shellTouchPoint(host::makePointParam(sx, sy), true, 480);
          EXPECT_EQ(hit.getX(), p.x) << "screen " << sx << "," << sy;
          EXPECT_EQ(hit.getY(), p.y) << "screen " << sx << "," << sy;
        }
    // Without this count a frame that showed no white pixel would pass, since the checks in the
    // loop would not run.
    EXPECT_EQ(found, 1);
  }
  // The rotation is static state shared with other tests, so it is turned back before the graphics
  // and the host go.
  CZimGraphics::setRotateGraphics(false, false);
  CZimGraphics::destroy();
  host::shutdown();
}
