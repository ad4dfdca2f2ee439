/*
 * Simulates a connection request by sleeping on the calling thread and then reporting a status.
 * Status and delay come from a script held in memory or, without one, from the settings, read
 * again at each request. The mutex guards the script fields, while the count of live handles is
 * atomic and needs no lock. Each handle is a heap record that its caller must release exactly
 * once.
 */
#include "host/ConnectionManager.h"

#include "host/Settings.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace host {

struct ConnectionRecord {
  uint32_t status = CONNMGR_STATUS_CONNECTED;
};

namespace {

std::mutex g_mutex;
bool g_scripted = false;
uint32_t g_status = CONNMGR_STATUS_CONNECTED;
uint32_t g_delayMs = 0;
std::atomic<int> g_open{0};

}  // namespace

bool establishConnectionSync(uint32_t timeoutMs, Connection* handle, uint32_t* status) {
  uint32_t scriptStatus;
  uint32_t delay;
  {
    // The lock covers only the choice of values and ends before the sleep, so a long wait does not
    // block a thread that changes the script.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_scripted) {
      scriptStatus = g_status;
      delay = g_delayMs;
    } else {
      scriptStatus = static_cast<uint32_t>(settingInt("connmgr_status", CONNMGR_STATUS_CONNECTED));
      long long d = settingInt("connmgr_delay_ms", 0);
      delay = d < 0 ? 0 : static_cast<uint32_t>(d);
    }
  }
  if (handle) *handle = nullptr;
  // A delay equal to the timeout is still in time: with a timeout of 500, a delay of 500 reports
  // the chosen status, while 501 sleeps 500 ms and reports waiting.
  bool timedOut = delay > timeoutMs;
  std::this_thread::sleep_for(std::chrono::milliseconds(timedOut ? timeoutMs : delay));
  uint32_t result = timedOut ? CONNMGR_STATUS_WAITINGCONNECTION : scriptStatus;
  if (status) *status = result;
  // Like the platform's manager, a handle is handed out whenever the request
  // was taken; the caller releases it when the status is not "connected".
  if (handle) {
    *handle = new ConnectionRecord{result};
    ++g_open;
  }
  return result == CONNMGR_STATUS_CONNECTED;
}

void releaseConnection(Connection handle) {
  if (!handle) return;
  delete handle;
  --g_open;
}

int openConnectionCount() { return g_open.load(); }

void scriptConnection(uint32_t status, uint32_t delayMs) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_scripted = true;
  g_status = status;
  g_delayMs = delayMs;
}

void clearConnectionScript() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_scripted = false;
  g_status = CONNMGR_STATUS_CONNECTED;
  g_delayMs = 0;
}

}  // namespace host
