// The message loop, windows, painting and timers of the window system.
#include "HostFixture.h"

#include "host/MessageQueue.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace host;
using namespace hosttest;

namespace {

// These tests run on a clock that moves only through headless::advance(), so timer deadlines are
// exact and need no real waiting. headless::pump() dispatches what is due and returns how many
// messages that was, which many checks rely on.
class HostTest : public HostFixture {};

TEST_F(HostTest, PostFromAnotherThreadWakesWaitMessage) {
  std::atomic<bool> waiting{false};
  std::thread poster([&] {
    while (!waiting.load()) std::this_thread::yield();
    // Give the UI thread the chance to block; the post must wake it either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(postMessage(window_, 0x400, 7, 9));
  });
  waiting = true;
  // If the wake-up were lost, the test would hang here instead of failing at a check.
  waitMessage();
  Message msg;
  ASSERT_TRUE(peekMessage(&msg, true));
  EXPECT_EQ(msg.window, window_);
  EXPECT_EQ(msg.message, 0x400u);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 9);
  poster.join();
}

TEST_F(HostTest, WaitMessageReturnsAtOnceWhenSomethingIsDue) {
  // Each of these must end the wait without any other thread.
  postMessage(window_, 0x401, 0, 0);
  waitMessage();
  // Each pump uses up the cause of the wait before it, so the next waitMessage() can return only
  // because of the new one.
  headless::pump();
  invalidateRect(window_, nullptr, false);
  waitMessage();
  headless::pump();
  setTimer(window_, 1, 100, nullptr);
  headless::advance(100);
  waitMessage();
  EXPECT_EQ(headless::pump(), 1);
  postQuitMessage(0);
  waitMessage();
}

// Quit is not queued in line but held back until no posted message is left, so even the message
// posted after it comes out first. The exit code travels in wParam, and removing the quit message
// leaves nothing behind.
TEST_F(HostTest, QuitComesAfterAlreadyQueuedMessagesAndKeepsItsCode) {
  postMessage(window_, 0x401, 1, 0);
  postQuitMessage(42);
  postMessage(window_, 0x401, 2, 0);
  Message msg;
  ASSERT_TRUE(peekMessage(&msg, true));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(peekMessage(&msg, true));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(peekMessage(&msg, false));  // peeking leaves it
  EXPECT_EQ(msg.message, MSG_QUIT);
  ASSERT_TRUE(peekMessage(&msg, true));
  EXPECT_EQ(msg.message, MSG_QUIT);
  EXPECT_EQ(static_cast<int>(msg.wParam), 42);
  EXPECT_FALSE(peekMessage(&msg, true));
}

TEST_F(HostTest, PumpStopsAtQuitAndLeavesIt) {
  postMessage(window_, 0x401, 0, 0);
  postQuitMessage(3);
  // Only the posted message is counted. The quit stays in place, so that a loop outside the pump
  // can still find it and end.
  EXPECT_EQ(headless::pump(), 1);
  Message msg;
  ASSERT_TRUE(peekMessage(&msg, false));
  EXPECT_EQ(msg.message, MSG_QUIT);
}

// Messages and timers hold a window handle, so whatever is pending for a window has to go with it.
// The calls on the old handle at the end must fail by their return value alone.
TEST_F(HostTest, DestroyingAWindowDropsItsMessagesAndTimers) {
  Window other = createWindow(u"TEST", u"", 0, 0, 10, 10);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(seenOf(MSG_CREATE).size(), 1u);
  postMessage(other, 0x402, 0, 0);
  setTimer(other, 5, 50, nullptr);
  ASSERT_TRUE(destroyWindow(other));
  EXPECT_EQ(seenOf(MSG_DESTROY).size(), 1u);
  // A surviving 50 ms timer would owe four messages by now.
  headless::advance(200);
  seen().clear();
  EXPECT_EQ(headless::pump(), 0);
  // A stale handle is refused, never followed.
  EXPECT_FALSE(destroyWindow(other));
  EXPECT_FALSE(invalidateRect(other, nullptr, false));
  EXPECT_EQ(sendMessage(other, 0x402, 0, 0), 0);
  EXPECT_EQ(setTimer(other, 1, 10, nullptr), 0u);
}

TEST_F(HostTest, WindowsAreFoundByClassAndTitle) {
  Window titled = createWindow(u"TEST", u"Titled", 0, 0, 10, 10);
  EXPECT_EQ(findWindow(u"TEST", u"Titled"), titled);
  EXPECT_EQ(findWindow(u"TEST", u"Other"), nullptr);
  EXPECT_EQ(findWindow(u"NONE", u""), nullptr);
  EXPECT_FALSE(registerClass(u"TEST", recordingProc));  // already there
  EXPECT_EQ(createWindow(u"UNREGISTERED", u"", 0, 0, 1, 1), nullptr);
  // The metrics describe the 480 x 800 screen, not any window on it.
  EXPECT_EQ(getSystemMetrics(SM_CXVIRTUALSCREEN), 480);
  EXPECT_EQ(getSystemMetrics(SM_CYVIRTUALSCREEN), 800);
  Rect r;
  ASSERT_TRUE(getWindowRect(titled, &r));
  EXPECT_EQ(r.right, 10);
  // The desktop takes every message and does nothing.
  EXPECT_EQ(sendMessage(getDesktopWindow(), MSG_PAINT, 0, 0), 0);
  EXPECT_TRUE(seen().empty() || seen().back().window != getDesktopWindow());
}

// When there is no bar, measureTaskBar() returns false and leaves the output alone, which is why
// the -1 survives both calls.
TEST_F(HostTest, NoTaskBarByDefault) {
  EXPECT_EQ(findWindow(u"HHTaskBar", u""), nullptr);
  EXPECT_EQ(taskBarHeight(), 0);
  int height = -1;
  EXPECT_FALSE(measureTaskBar(false, height));
  EXPECT_FALSE(measureTaskBar(true, height));
  EXPECT_EQ(height, -1);
}

// The fixture writes this line before it calls initialize(), so the bar exists from the start of
// the test.
class TaskBarTest : public HostFixture {
  std::string settings() const override { return "taskbar_height = 26\n"; }
};

TEST_F(TaskBarTest, TaskBarStandInCanBeMeasuredShownAndHidden) {
  Window bar = findWindow(u"HHTaskBar", u"");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(isWindowVisible(bar));
  Rect r;
  ASSERT_TRUE(getWindowRect(bar, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 480);
  EXPECT_EQ(r.bottom, 26);
  EXPECT_EQ(taskBarHeight(), 26);
  int height = 0;
  EXPECT_TRUE(measureTaskBar(true, height));
  EXPECT_EQ(height, 26);
  EXPECT_TRUE(showWindow(bar, SW_HIDE));
  EXPECT_FALSE(isWindowVisible(bar));
  // Hidden, it is still measured unless only a shown bar counts.
  height = 0;
  EXPECT_FALSE(measureTaskBar(true, height));
  EXPECT_TRUE(measureTaskBar(false, height));
  EXPECT_EQ(height, 26);
  EXPECT_TRUE(enableWindow(bar, true));
  EXPECT_TRUE(showWindow(bar, SW_SHOW));
  EXPECT_TRUE(isWindowVisible(bar));
}

// Painting.

Rect g_painted;
// Both paint globals outlive a test, so a test that counts paints sets this to zero first.
int g_paints = 0;

// Records the area and number of paints. Since recordingProc returns whatever the reaction
// returns, other messages have to be passed on to defWindowProc here or they would lose their
// default handling.
LResult paintingReaction(Window w, unsigned m, WParam wp, LParam lp) {
  if (m != MSG_PAINT) return defWindowProc(w, m, wp, lp);
  PaintInfo info;
  beginPaint(w, &info);
  g_painted = info.paint;
  ++g_paints;
  endPaint(w, &info);
  return 0;
}

// Two invalid areas merge into the smallest rectangle around both: left min(10, 100) = 10, top
// min(20, 5) = 5, right max(30, 120) = 120, bottom max(40, 25) = 40. One paint covers them.
TEST_F(HostTest, UpdatePaintsTheUnionAtOnceAndOnlyWhenInvalid) {
  reaction() = paintingReaction;
  g_paints = 0;
  EXPECT_TRUE(updateWindow(window_));
  EXPECT_EQ(g_paints, 0);  // nothing invalid
  Rect a{10, 20, 30, 40}, b{100, 5, 120, 25};
  invalidateRect(window_, &a, false);
  invalidateRect(window_, &b, false);
  updateWindow(window_);
  ASSERT_EQ(g_paints, 1);
  EXPECT_EQ(g_painted.left, 10);
  EXPECT_EQ(g_painted.top, 5);
  EXPECT_EQ(g_painted.right, 120);
  EXPECT_EQ(g_painted.bottom, 40);
  // Painted means valid: neither an update nor the loop paints again.
  updateWindow(window_);
  EXPECT_EQ(headless::pump(), 0);
  EXPECT_EQ(g_paints, 1);
}

// Right and bottom edges are exclusive. The first rectangle is cut from 600 to 480 and from 900 to
// 800, while one that starts at x = 480 or y = 800 has no pixel inside the window and leaves
// nothing to paint.
TEST_F(HostTest, InvalidationIsClippedToTheWindowAndNullMeansAll) {
  reaction() = paintingReaction;
  Rect beyond{400, 780, 600, 900};
  invalidateRect(window_, &beyond, false);
  updateWindow(window_);
  EXPECT_EQ(g_painted.right, 480);
  EXPECT_EQ(g_painted.bottom, 800);
  // Nothing left after clipping, or nothing to begin with: no paint.
  const Rect empty[] = {{500, 0, 600, 10}, {480, 0, 600, 10}, {0, 800, 10, 900}, {10, 10, 10, 20}, {10, 10, 20, 10}};
  for (const Rect& r : empty) {
    g_paints = 0;
    invalidateRect(window_, &r, false);
    updateWindow(window_);
    EXPECT_EQ(g_paints, 0) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  invalidateRect(window_, nullptr, true);
  updateWindow(window_);
  EXPECT_EQ(g_painted.left, 0);
  EXPECT_EQ(g_painted.bottom, 800);
  // The log covers the whole test, so a count of one also shows that the earlier invalidations,
  // made without the erase flag, sent no erase message.
  EXPECT_EQ(seenOf(MSG_ERASEBKGND).size(), 1u);  // asked for, sent by beginPaint
}

// A paint message is made only once the queue is empty. The posted message therefore comes first
// although the invalidation was made before it, and several invalidations can gather into one
// paint.
TEST_F(HostTest, TheLoopPaintsWhatWasInvalidatedAfterQueuedMessages) {
  reaction() = paintingReaction;
  g_paints = 0;
  Rect a{1, 2, 3, 4};
  invalidateRect(window_, &a, false);
  postMessage(window_, 0x403, 0, 0);
  EXPECT_EQ(headless::pump(), 2);
  ASSERT_EQ(g_paints, 1);
  EXPECT_EQ(g_painted.right, 3);
  ASSERT_GE(seen().size(), 2u);
  EXPECT_EQ(seen()[0].message, 0x403u);
  EXPECT_EQ(seen()[1].message, static_cast<unsigned>(MSG_PAINT));
}

// If the default procedure left the area invalid, the loop would go on producing paint messages
// for it. The count of one shows that it stops.
TEST_F(HostTest, AnUnhandledPaintIsValidatedByTheDefaultProcedure) {
  invalidateRect(window_, nullptr, false);
  EXPECT_EQ(headless::pump(), 1);  // recordingProc passes it to defWindowProc
}

// Timers.

TEST_F(HostTest, PeriodicTimerFiresOncePerPeriodInOrder) {
  ASSERT_NE(setTimer(window_, 7, 100, nullptr), 0u);
  // Missed periods are not merged: deadlines at 100, 200 and 300 give three messages in a single
  // pump. The next is due at 400, so 399 yields nothing.
  headless::advance(350);
  EXPECT_EQ(headless::pump(), 3);
  auto timers = seenOf(MSG_TIMER);
  ASSERT_EQ(timers.size(), 3u);
  for (const Seen& t : timers) EXPECT_EQ(t.wParam, 7u);
  headless::advance(49);
  EXPECT_EQ(headless::pump(), 0);
  headless::advance(1);  // 400
  EXPECT_EQ(headless::pump(), 1);
}

// Each message carries its own deadline as its time, not the 300 the clock shows when it is read.
// Timer 2 is due at 150 and 300, and at the shared deadline of 300 timer 1 comes first.
TEST_F(HostTest, TimersFireInDeadlineOrderWithTheirTimes) {
  setTimer(window_, 1, 100, nullptr);
  setTimer(window_, 2, 150, nullptr);
  headless::advance(300);
  std::vector<std::pair<uintptr_t, uint32_t>> order;
  Message msg;
  while (peekMessage(&msg, true)) order.push_back({msg.wParam, msg.time});
  std::vector<std::pair<uintptr_t, uint32_t>> want{{1, 100}, {2, 150}, {1, 200}, {1, 300}, {2, 300}};
  EXPECT_EQ(order, want);
}

TEST_F(HostTest, ReArmingRestartsTheCountdownWithTheNewInterval) {
  setTimer(window_, 1, 100, nullptr);
  headless::advance(80);
  setTimer(window_, 1, 200, nullptr);  // restarts at 80: due at 280
  headless::advance(190);              // 270
  EXPECT_EQ(headless::pump(), 0);
  headless::advance(10);
  EXPECT_EQ(headless::pump(), 1);
}

// Killing a timer also cancels the periods it already owes. By 500 ms a 100 ms timer owes five
// messages, but the handler kills it on the first, so the pump dispatches just one.
TEST_F(HostTest, KilledTimerStopsAndKillingInTheHandlerStopsTheRest) {
  setTimer(window_, 1, 100, nullptr);
  EXPECT_TRUE(killTimer(window_, 1));
  EXPECT_FALSE(killTimer(window_, 1));
  headless::advance(500);
  EXPECT_EQ(headless::pump(), 0);

  setTimer(window_, 2, 100, nullptr);
  reaction() = [](Window w, unsigned m, WParam wp, LParam) -> LResult {
    if (m == MSG_TIMER) killTimer(w, wp);
    return 0;
  };
  headless::advance(500);
  EXPECT_EQ(headless::pump(), 1);
}

// An interval of 0 is raised to the default minimum of 10 ms: nothing at 9, one message at 10.
// Without a minimum, a zero interval would be due again and again at the same instant.
TEST_F(HostTest, IntervalsBelowTheMinimumAreRaised) {
  setTimer(window_, 1, 0, nullptr);
  headless::advance(9);
  EXPECT_EQ(headless::pump(), 0);
  headless::advance(1);
  EXPECT_EQ(headless::pump(), 1);
}

class MinTimerTest : public HostFixture {
  std::string settings() const override { return "min_timer_ms = 30\n"; }
};

// The 1 ms interval is raised to 30, which gives deadlines at 30, 60 and 90 within the 100 ms.
TEST_F(MinTimerTest, TheMinimumIsASetting) {
  setTimer(window_, 1, 1, nullptr);
  headless::advance(100);
  EXPECT_EQ(headless::pump(), 3);
}

std::vector<std::pair<Window, uintptr_t>> g_procCalls;
void timerProc(Window w, unsigned m, uintptr_t id, uint32_t) {
  EXPECT_EQ(m, static_cast<unsigned>(MSG_TIMER));
  g_procCalls.push_back({w, id});
}

// Fetching a timer message has no effect by itself; the callback runs in dispatchMessage(), and
// the window procedure is then left out.
TEST_F(HostTest, TimerProcIsCalledInsideDispatchNotTheWindow) {
  g_procCalls.clear();
  setTimer(window_, 3, 100, timerProc);
  headless::advance(100);
  Message msg;
  ASSERT_TRUE(peekMessage(&msg, true));
  EXPECT_EQ(msg.message, static_cast<unsigned>(MSG_TIMER));
  EXPECT_TRUE(g_procCalls.empty());  // not before dispatch
  dispatchMessage(&msg);
  ASSERT_EQ(g_procCalls.size(), 1u);
  EXPECT_EQ(g_procCalls[0].first, window_);
  EXPECT_EQ(g_procCalls[0].second, 3u);
  EXPECT_TRUE(seenOf(MSG_TIMER).empty());
  // A window-less timer gets an id of its own.
  uintptr_t id = setTimer(nullptr, 0, 50, timerProc);
  EXPECT_NE(id, 0u);
  // The clock now stands at 150. Timer 3 is next due at 200, so the last recorded call can only be
  // that of the window-less timer.
  headless::advance(50);
  headless::pump();
  EXPECT_EQ(g_procCalls.back().second, id);
}

// The message names a real function in lParam, but no timer 9 was ever set with it. Dispatch must
// not call an address just because a message carries it.
TEST_F(HostTest, AForgedTimerMessageCallsNothing) {
  g_procCalls.clear();
  Message forged{window_, MSG_TIMER, 9, reinterpret_cast<LParam>(&timerProc), 0};
  dispatchMessage(&forged);
  EXPECT_TRUE(g_procCalls.empty());
}

TEST_F(HostTest, PresentsAreCountedAndClipped) {
  int before = headless::presentCount();
  present(Rect{0, 0, primaryWidth(), primaryHeight()});
  present(Rect{-10, -10, 0, 0});  // nothing left after clipping
  EXPECT_EQ(headless::presentCount(), before + 1);
  EXPECT_EQ(primaryWidth(), 480);
  EXPECT_EQ(primaryHeight(), 800);
  // Rows may be longer in memory than on screen, so a pixel is found at pitch * y + x and not at
  // width * y + x.
  EXPECT_GE(primaryPitchPixels(), primaryWidth());
  ASSERT_NE(primarySurface(), nullptr);
  // Writing the very last pixel touches the end of the surface, where a buffer allocated too small
  // would be overrun.
  primarySurface()[primaryPitchPixels() * (primaryHeight() - 1) + primaryWidth() - 1] = 0xFFFF;
}

TEST_F(HostTest, RotationTurnsTheSurfaceAndTheMetrics) {
  setPrimaryRotated(true);
  EXPECT_EQ(primaryWidth(), 800);
  EXPECT_EQ(primaryHeight(), 480);
  EXPECT_GE(primaryPitchPixels(), 800);
  EXPECT_EQ(getSystemMetrics(SM_CXVIRTUALSCREEN), 800);
  EXPECT_EQ(getSystemMetrics(SM_CYVIRTUALSCREEN), 480);
  primarySurface()[primaryPitchPixels() * 479 + 799] = 0xFFFF;
  int before = headless::presentCount();
  // Clipped to 700..800 by 400..480, which still has area only if clipping uses the rotated size:
  // on a screen 480 wide nothing would be left.
  present(Rect{700, 400, 900, 500});
  EXPECT_EQ(headless::presentCount(), before + 1);
  setPrimaryRotated(false);
  EXPECT_EQ(primaryWidth(), 480);
  EXPECT_EQ(getSystemMetrics(SM_CYVIRTUALSCREEN), 800);
}

// Does without the fixture because it controls start and stop itself. Each round leaves a window,
// a timer and a message behind on purpose, and the next round must find none of them: the class
// can be registered again and the clock is back at 0.
TEST(HostLifecycle, InitializeAndShutdownRepeatAndCallsOutsideFailQuietly) {
  qevtest::TempProgramFolder folder;
  folder.write("settings.ini", "backend = headless\n");
  reloadSettings();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(initialize());
    EXPECT_TRUE(initialize());  // idempotent
    ASSERT_TRUE(registerClass(u"LIFE", hosttest::recordingProc));
    Window w = createWindow(u"LIFE", u"Life", 0, 0, 1, 1);
    ASSERT_NE(w, nullptr);
    setTimer(w, 1, 10, nullptr);
    postMessage(w, 0x400, 0, 0);
    EXPECT_EQ(tickCount(), 0u);
    shutdown();
  }
  Message msg;
  EXPECT_FALSE(peekMessage(&msg, true));
  EXPECT_FALSE(postMessage(nullptr, 0x400, 0, 0));
  EXPECT_EQ(findWindow(u"LIFE", u"Life"), nullptr);
  waitMessage();  // must not block
}

TEST(HostLifecycle, PostingThreadsOutliveAShutdown) {
  // Workers post (and so read the clock) whenever their reply is ready,
  // also while the UI thread shuts the window system down.
  qevtest::TempProgramFolder folder;
  folder.write("settings.ini", "backend = headless\n");
  reloadSettings();
  std::atomic<bool> stop{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < 3; ++t)
    posters.emplace_back([&] {
      while (!stop.load()) {
        // The result is ignored, since a post may fall between a shutdown and the next start, when
        // it is refused.
        postMessage(nullptr, 0x400, 0, 0);
        tickCount();
      }
    });
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(initialize());
    shutdown();
  }
  stop = true;
  for (std::thread& t : posters) t.join();
}

// A waker that takes its time, as SDL's can on a loaded machine (it sends
// an X event to the window).
std::atomic<bool> g_wakerBegan{false}, g_wakerDone{false};
// The two flags mark the start and the end of the call, so a test can tell whether it is still
// running.
void slowWaker() {
  g_wakerBegan = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  g_wakerDone = true;
}

// The post runs the waker on its own thread, and only while an external wait is open. Once the
// waker has begun, its 200 ms sleep keeps it busy, so setWaker(nullptr) must block until it is
// over; returning early would leave g_wakerDone false at the check.
TEST(HostLifecycle, RemovingTheWakerWaitsForACallUnderWay) {
  // The SDL backend removes its waker before its window goes: a call begun
  // on another thread must be over by then, or it would use the gone window.
  MessageQueue& queue = MessageQueue::instance();
  queue.open();
  queue.setWaker(slowWaker);
  ASSERT_TRUE(queue.beginExternalWait());
  std::thread poster([&] { queue.post(Message{nullptr, 0x400, 0, 0, 0}); });
  while (!g_wakerBegan.load()) std::this_thread::yield();
  queue.endExternalWait();
  queue.setWaker(nullptr);
  EXPECT_TRUE(g_wakerDone.load());
  poster.join();
  queue.close();
}

TEST(HostLifecycle, UnknownBackendFails) {
  qevtest::TempProgramFolder folder;
  folder.write("settings.ini", "backend = teletype\n");
  setenv("QEV_BACKEND", "teletype", 1);
  reloadSettings();
  EXPECT_FALSE(initialize());
  EXPECT_EQ(backendName(), "");
  // The environment belongs to the whole process, so the changed value would otherwise reach later
  // tests.
  setenv("QEV_BACKEND", "headless", 1);
  reloadSettings();
}

}  // namespace
