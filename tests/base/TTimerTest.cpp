// TTimer on the headless window system's virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/ITimer.h"
#include "base/TTimer.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "platform/ZimPlatform.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"

namespace {

// Update rectangles in the order they were painted; SetUp empties the list for each test.
std::vector<host::Rect> g_paints;

host::LResult paintingProc(host::Window w, unsigned m, host::WParam wp, host::LParam lp) {
  if (m == host::MSG_PAINT) {
    host::PaintInfo info;
    host::beginPaint(w, &info);
    g_paints.push_back(info.paint);
    host::endPaint(w, &info);
    return 0;
  }
  return host::defWindowProc(w, m, wp, lp);
}

struct Recorder : ITimer {
  void onTimer(void* userData) override {
    // Recorded before the hook runs, so a hook that looks at calls already finds the current one.
    calls.push_back(userData);
    if (then) then(userData);
  }
  std::vector<void*> calls;
  std::function<void(void*)> then;
};

bool g_hasDirty = false;
// The rectangle is x, y, width and height. It is filled in either way; only the return value says
// whether anything is dirty.
bool testDirtyRect(int rect[4]) {
  rect[0] = 5;
  rect[1] = 6;
  rect[2] = 7;
  rect[3] = 8;
  return g_hasDirty;
}

// Only the addresses matter: they serve as distinct user data.
int a = 0, b = 0;

class TTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = qevtest::startHeadlessWindow(folder_, u"TIMERS", paintingProc);
    ASSERT_NE(window_, nullptr);
    ZIMPL_procSetCurrentHandle(window_);
    ZIMPL_timerInit();
    // Lets the new window's first paint happen now, so that clearing the list leaves only paints a
    // test causes.
    host::headless::pump();
    g_paints.clear();
    g_hasDirty = false;
  }
  void TearDown() override {
    // Provider and current window are global, so they are reset before the host goes down and
    // cannot reach the next test.
    ZIMPL_setDirtyRectProvider(nullptr);
    ZIMPL_procSetCurrentHandle(nullptr);
    host::shutdown();
  }
  // Moving the clock alone does not deliver the callbacks; the pump afterwards dispatches what
  // became due.
  void run(uint32_t ms) {
    host::headless::advance(ms);
    host::headless::pump();
  }

  qevtest::TempProgramFolder folder_;
  host::Window window_ = nullptr;
  Recorder recorder_;
};

TEST_F(TTimerTest, ArmingARunningTimerKeepsItsCountdown) {
  TTimer timer;
  timer.setRunnable(&recorder_);
  timer.setTimer(100, &a);
  run(60);
  // Armed again at 60 ms: the new interval is ignored but the user data is replaced, so the one
  // call comes at 100 ms with b.
  timer.setTimer(500, &b);
  EXPECT_TRUE(timer.isRunning());
  run(39);
  EXPECT_TRUE(recorder_.calls.empty());
  run(1);
  EXPECT_EQ(recorder_.calls, std::vector<void*>{&b});
  EXPECT_FALSE(timer.isRunning());
  run(1000);  // one call per arming
  EXPECT_EQ(recorder_.calls.size(), 1u);
}

TEST_F(TTimerTest, ReArmingInsideTheCallbackTakesTheNewInterval) {
  TTimer timer;
  timer.setRunnable(&recorder_);
  int rounds = 0;
  recorder_.then = [&](void*) {
    // The timer no longer counts as running inside its callback, so this arming starts a fresh
    // countdown: due at 100 + 300 = 400 ms. Only the first round arms again.
    if (++rounds == 1) timer.setTimer(300, &b);
  };
  timer.setTimer(100, &a);
  run(100);
  run(299);
  EXPECT_EQ(recorder_.calls, std::vector<void*>{&a});
  run(1);
  EXPECT_EQ(recorder_.calls, (std::vector<void*>{&a, &b}));
}

TEST_F(TTimerTest, ResetOrDestructionBeforeExpiryMeansNoCall) {
  TTimer timer;
  timer.setRunnable(&recorder_);
  timer.setTimer(100, &a);
  run(50);
  timer.resetTimer();
  EXPECT_FALSE(timer.isRunning());

  // Taken as a baseline because the timer above may be counted too; only the difference matters.
  int before = ZIMPL_timerCount();
  auto* armed = new TTimer();
  EXPECT_EQ(ZIMPL_timerCount(), before + 1);
  armed->setRunnable(&recorder_);
  armed->setTimer(100, &b);
  // Destroyed while armed: it must leave the count and never reach the recorder.
  delete armed;
  EXPECT_EQ(ZIMPL_timerCount(), before);

  run(500);
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(TTimerTest, ZeroMillisecondsFiresAfterTheShortestInterval) {
  TTimer timer;
  timer.setRunnable(&recorder_);
  timer.setTimer(0, &a);
  run(0);
  EXPECT_TRUE(recorder_.calls.empty());
  // Zero is raised to the host's smallest interval, 10 ms unless the setting says otherwise.
  run(static_cast<uint32_t>(host::settingInt("min_timer_ms", 10)));
  EXPECT_EQ(recorder_.calls, std::vector<void*>{&a});
}

TEST_F(TTimerTest, InvalidatesWhatTheCallbackMarkedDirty) {
  ZIMPL_setDirtyRectProvider(&testDirtyRect);
  recorder_.then = [](void*) { g_hasDirty = true; };
  // The constructor flag decides whether a callback is followed by invalidation. The quiet timer's
  // callback also sets the dirty flag, yet nothing is painted.
  TTimer painting(true), quiet(false);
  painting.setRunnable(&recorder_);
  quiet.setRunnable(&recorder_);

  quiet.setTimer(20, &a);
  run(20);
  EXPECT_EQ(recorder_.calls.size(), 1u);
  EXPECT_TRUE(g_paints.empty());

  painting.setTimer(20, &b);
  run(20);
  ASSERT_EQ(g_paints.size(), 1u);
  EXPECT_EQ(g_paints[0].left, 5);
  EXPECT_EQ(g_paints[0].top, 6);
  // Width and height become edges: 5 + 7 = 12 and 6 + 8 = 14.
  EXPECT_EQ(g_paints[0].right, 12);
  EXPECT_EQ(g_paints[0].bottom, 14);
}

TEST_F(TTimerTest, ArmsOnTheMainWindowAndAFailedArmingIsNotRunning) {
  host::Window other = host::createWindow(u"TIMERS", u"", 0, 0, 10, 10);
  // Puts another window in front, to show that arming uses the handle set in SetUp and not the
  // foreground window.
  host::setForegroundWindow(other);
  TTimer timer;
  timer.setRunnable(&recorder_);
  timer.setTimer(30, &a);
  host::destroyWindow(other);  // the timer lives on the main window
  run(30);
  EXPECT_EQ(recorder_.calls.size(), 1u);

  host::Window dead = host::createWindow(u"TIMERS", u"", 0, 0, 10, 10);
  host::destroyWindow(dead);
  // With a destroyed window as current handle the arming fails, and the timer must not claim to be
  // running.
  ZIMPL_procSetCurrentHandle(dead);
  timer.setTimer(30, &b);
  EXPECT_FALSE(timer.isRunning());
}

// A timer without a runnable calls its own onTimer.
struct SelfTimer : TTimer {
  void onTimer(void* userData) override { seen = userData; }
  void* seen = nullptr;
};

TEST_F(TTimerTest, WithoutARunnableItsOwnOnTimerRuns) {
  SelfTimer timer;
  // No setRunnable call comes first, so the override receives the user data itself.
  timer.setTimer(10, &a);
  run(10);
  EXPECT_EQ(timer.seen, &a);
}

}  // namespace
