// The connection manager stand-in: a scripted delay within the wait still
// connects; one that passes it reports the wait, and both hand out a handle.
#include "host/ConnectionManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionManager, ADelayUpToTheWaitConnects) {
  const int open = host::openConnectionCount();
  const struct {
    uint32_t delay, wait;
    bool connected;
    uint32_t status;
  } cases[] = {
      {0, 0, true, host::CONNMGR_STATUS_CONNECTED},
      {40, 40, true, host::CONNMGR_STATUS_CONNECTED},  // exactly the wait
      {41, 40, false, host::CONNMGR_STATUS_WAITINGCONNECTION},
  };
  for (const auto& c : cases) {
    host::scriptConnection(host::CONNMGR_STATUS_CONNECTED, c.delay);
    host::Connection handle = nullptr;
    uint32_t status = 0;
    EXPECT_EQ(host::establishConnectionSync(c.wait, &handle, &status), c.connected) << c.delay << "/" << c.wait;
    EXPECT_EQ(status, c.status) << c.delay << "/" << c.wait;
    ASSERT_NE(handle, nullptr);
    host::releaseConnection(handle);
  }
  host::clearConnectionScript();
  EXPECT_EQ(host::openConnectionCount(), open);
}

}  // namespace
