/*
 * Tests that a connect reports its outcome as a return value and, on success, also through one
 * callback from another thread. Each test passes a Calls record as the callback's user data;
 * onConnect fills it under its mutex and waitFor blocks on it. The held connection and the
 * scripted outcome outlive a test body, so TearDown drops both; otherwise the next connect could
 * get -10 instead of a new connection.
 */
#include "gup/GupConnection.h"
#include "host/ConnectionManager.h"
#include "support/ProcessTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>


namespace {

struct Calls {
  std::mutex mutex;
  std::condition_variable cv;
  int count = 0;
  // 99 is a status no test expects, so a record the callback never reached cannot pass for
  // success, which is 0.
  int status = 99;
  std::thread::id thread;

  bool waitFor(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    // The count is tested under the lock, so a callback that ran before the wait began still
    // counts; after 10 seconds the result is false instead of a hang.
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return count >= n; });
  }
};

void onConnect(int status, void* userData) {
  auto* c = static_cast<Calls*>(userData);
  std::lock_guard<std::mutex> lock(c->mutex);
  ++c->count;
  c->status = status;
  c->thread = std::this_thread::get_id();
  // Notified with the lock still held: the waiter cannot leave waitFor and destroy its Calls while
  // cv is in use here.
  c->cv.notify_all();
}

class GupConnectionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    GUPNet_disconnect();
    host::clearConnectionScript();
  }
};

TEST_F(GupConnectionTest, EstablishCallsBackOnAnotherThreadAndHoldsTheConnection) {
  Calls calls;
  ASSERT_EQ(GUPNet_connect(onConnect, &calls), 0);
  ASSERT_TRUE(calls.waitFor(1));
  EXPECT_EQ(calls.status, 0);
  EXPECT_NE(calls.thread, std::this_thread::get_id());
  EXPECT_EQ(host::openConnectionCount(), 1);

  // Held: -10 and no callback for the second caller.
  Calls second;
  EXPECT_EQ(GUPNet_connect(onConnect, &second), -10);

  GUPNet_disconnect();
  EXPECT_EQ(host::openConnectionCount(), 0);
  GUPNet_disconnect();  // nothing held: nothing happens
  Calls third;
  ASSERT_EQ(GUPNet_connect(onConnect, &third), 0);
  ASSERT_TRUE(third.waitFor(1));
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(calls.count, 1);
}

TEST_F(GupConnectionTest, StatusTable) {
  struct Case {
    uint32_t status;
    int result;
  } cases[] = {
      {0x00, -1}, {0x10, 0},  {0x20, -1}, {0x21, -1}, {0x22, -1}, {0x23, -10}, {0x24, -7},
      {0x25, -1}, {0x26, -1}, {0x40, -1}, {0x41, -1}, {0x42, -1}, {0x80, -1},  {0x81, -1},
      {0x27, -1},  // outside the table: not a connection
      {0x11, -1},
  };
  // Only 0x10 connects; 0x23 and 0x24 have results of their own, and the rest, listed or not, give
  // -1.
  for (const Case& c : cases) {
    host::scriptConnection(c.status, 0);
    Calls calls;
    int r = GUPNet_connect(onConnect, &calls);
    EXPECT_EQ(r, c.result) << std::hex << c.status;
    if (r == 0) {
      // The record lives for one pass, so the callback has to be over before the pass ends.
      EXPECT_TRUE(calls.waitFor(1));
      EXPECT_EQ(calls.status, 0);
      EXPECT_EQ(host::openConnectionCount(), 1);
      GUPNet_disconnect();
    } else {
      EXPECT_EQ(host::openConnectionCount(), 0) << "a failed establish holds nothing";
      EXPECT_EQ(calls.count, 0);
    }
  }
}

TEST_F(GupConnectionTest, ScriptedDelayStillEstablishesAndNullCallbackFails) {
  host::scriptConnection(host::CONNMGR_STATUS_CONNECTED, 30);
  Calls calls;
  EXPECT_EQ(GUPNet_connect(onConnect, &calls), 0);
  EXPECT_TRUE(calls.waitFor(1));
  GUPNet_disconnect();
  EXPECT_EQ(GUPNet_connect(nullptr, nullptr), -1);
  EXPECT_EQ(GUPNet_getState(), -1);
  EXPECT_EQ(GUPNet_initialize(), 0);
}

// Without a thread for the callback the establish fails as a result (the
// connection let go), never as an exception through the caller.
TEST_F(GupConnectionTest, NoThreadForTheCallbackFailsTheEstablish) {
  // The child's verdict comes back as a number: 0 when the connect failed and nothing stayed open,
  // 1 when not, and 100 is reported below as an exception.
  const int said = qevtest::process::inAChildWithoutThreads([] {
    Calls calls;
    const int r = GUPNet_connect(onConnect, &calls);
    return r < 0 && host::openConnectionCount() == 0 ? 0 : 1;
  });
  if (said == qevtest::process::kNoThreadsHere) GTEST_SKIP() << "threads cannot be withheld from a process here";
  EXPECT_EQ(said, 0) << (said == 100 ? "it threw" : "it did not fail");
}

}  // namespace
