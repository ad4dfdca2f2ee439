// The platform timer list on the headless window system and its virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "host/Headless.h"
#include "host/Host.h"
#include "platform/ZimPlatform.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"

namespace {

// The callback gets no test object, so the calls are collected here by owner and cleared in SetUp.
std::vector<void*> g_calls;

void record(uintptr_t, void* owner) { g_calls.push_back(owner); }

host::LResult plainProc(host::Window w, unsigned m, host::WParam wp, host::LParam lp) {
  return host::defWindowProc(w, m, wp, lp);
}

// The timer list and the current window are state of the process, so both are reset around each
// test; the counts below rely on starting from an empty list.
class ZimPlatformTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = qevtest::startHeadlessWindow(folder_, u"TIMERS", plainProc);
    ASSERT_NE(window_, nullptr);
    ZIMPL_procSetCurrentHandle(window_);
    ZIMPL_timerInit();
    g_calls.clear();
  }
  void TearDown() override {
    ZIMPL_timerInit();
    ZIMPL_procSetCurrentHandle(nullptr);
    host::shutdown();
  }
  // Advancing moves only the virtual clock; pumping then delivers the messages that came due, so
  // callbacks run inside this call and no real time passes.
  void run(uint32_t ms) {
    host::headless::advance(ms);
    host::headless::pump();
  }

  qevtest::TempProgramFolder folder_;
  host::Window window_ = nullptr;
};

// Creating a timer sets the handle to 0, and the record is identified by the address of the handle
// variable, not by its value. The variable must therefore stay in place as long as its timer is
// used.
TEST_F(ZimPlatformTimerTest, ArmsOncePerSetAndReportsErrors) {
  uintptr_t handle = 99, stranger = 0;
  int owner = 0;
  ASSERT_EQ(ZIMPL_timerCreate(&handle, record), 0);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(ZIMPL_timerCount(), 1);
  ASSERT_NE(ZIMPL_timerFind(&handle), nullptr);
  EXPECT_EQ(ZIMPL_timerFind(&handle)->id, reinterpret_cast<uintptr_t>(&handle));
  EXPECT_EQ(ZIMPL_timerFind(&stranger), nullptr);

  EXPECT_EQ(ZIMPL_timerSet(&stranger, 50, &owner), -1);
  EXPECT_EQ(ZIMPL_timerSet(&handle, 50, &owner), 0);
  EXPECT_EQ(ZIMPL_timerSet(&handle, 500, &owner), -13);  // running: the countdown goes on
  // Nothing comes at 49 ms and one call at 50, which shows that the refused 500 did not replace
  // the first delay.
  run(49);
  EXPECT_TRUE(g_calls.empty());
  run(1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], &owner);
  run(500);  // one-shot: the native timer dies at its next tick
  EXPECT_EQ(g_calls.size(), 1u);

  // Creating the same handle again reuses its record.
  ASSERT_EQ(ZIMPL_timerCreate(&handle, record), 0);
  EXPECT_EQ(ZIMPL_timerCount(), 1);
}

// Kill stops the countdown but keeps the record, so the timer can be set again. Destroy also
// removes the record, which is why the count falls to 1 and a second destroy returns -1.
TEST_F(ZimPlatformTimerTest, KillAndDestroyStopAnArmedTimer) {
  uintptr_t a = 0, b = 0;
  ZIMPL_timerCreate(&a, record);
  ZIMPL_timerCreate(&b, record);
  EXPECT_EQ(ZIMPL_timerCount(), 2);
  ZIMPL_timerSet(&a, 20, &a);
  ZIMPL_timerSet(&b, 20, &b);
  EXPECT_EQ(ZIMPL_timerKill(&a), 0);
  EXPECT_EQ(ZIMPL_timerDestroy(&b), 0);
  EXPECT_EQ(ZIMPL_timerCount(), 1);
  EXPECT_EQ(ZIMPL_timerFind(&b), nullptr);
  EXPECT_EQ(ZIMPL_timerDestroy(&b), -1);
  run(100);
  EXPECT_TRUE(g_calls.empty());
  // A killed timer can be armed again.
  EXPECT_EQ(ZIMPL_timerSet(&a, 20, &a), 0);
  run(20);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(ZimPlatformTimerTest, CurrentWindowAndClock) {
  EXPECT_EQ(ZIMPL_procGetCurrentHandle(), window_);
  // With no window stored, the one in front is taken.
  ZIMPL_procSetCurrentHandle(nullptr);
  // A second window is brought to the front so that the answer differs from the fixture's window,
  // which was stored before.
  host::Window other = host::createWindow(u"TIMERS", u"", 0, 0, 10, 10);
  host::setForegroundWindow(other);
  EXPECT_EQ(ZIMPL_procGetCurrentHandle(), host::getForegroundWindow());
  EXPECT_EQ(ZIMPL_procGetCurrentHandle(), other);

  // Only the difference is checked, because the clock's starting value is not fixed here; unsigned
  // subtraction also holds if the counter wraps.
  uint32_t before = ZIMPL_timeGetCurrentMsec();
  host::headless::advance(25);
  EXPECT_EQ(ZIMPL_timeGetCurrentMsec() - before, 25u);
}

}  // namespace
