// The data connection through the host's connection manager.
#include "gup/GupConnection.h"

#include "gup/GupError.h"
#include "host/ConnectionManager.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct ConnectionState {
  host::Connection handle = nullptr;
  GupConnectCallback callback = nullptr;
  void* userData = nullptr;
  int status = 0;
};

std::mutex g_mutex;
ConnectionState g_state;

// The connection manager's status as a GupError. A status outside the table
// is a failure: only "connected" means the connection stands.
int statusToError(uint32_t status) {
  switch (status) {
    case host::CONNMGR_STATUS_UNKNOWN: return -1;
    case host::CONNMGR_STATUS_CONNECTED: return 0;
    case host::CONNMGR_STATUS_DISCONNECTED: return -2;
    case host::CONNMGR_STATUS_CONNECTIONFAILED: return -8;
    case host::CONNMGR_STATUS_CONNECTIONCANCELED: return -9;
    case host::CONNMGR_STATUS_CONNECTIONDISABLED: return -10;
    case host::CONNMGR_STATUS_NOPATHTODESTINATION: return -7;
    case host::CONNMGR_STATUS_WAITINGFORPATH: return -3;
    case host::CONNMGR_STATUS_WAITINGFORPHONE: return -5;
    case host::CONNMGR_STATUS_WAITINGCONNECTION: return -11;
    case host::CONNMGR_STATUS_WAITINGFORRESOURCE: return -4;
    case host::CONNMGR_STATUS_WAITINGFORNETWORK: return -6;
    case host::CONNMGR_STATUS_WAITINGDISCONNECTION: return -13;
    case host::CONNMGR_STATUS_WAITINGCONNECTIONABORT: return -12;
    default: return -1;
  }
}

}  // namespace

int GUPNet_connect(GupConnectCallback callback, void* userData) {
  if (!callback) return GUP_ERR_FAILED;
  // One establish at a time: the lock is held across the synchronous wait.
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state.callback = callback;
  g_state.userData = userData;
  g_state.status = 0;
  if (g_state.handle) return GUP_ERR_ALREADY_HELD;

  host::Connection handle = nullptr;
  uint32_t status = host::CONNMGR_STATUS_UNKNOWN;
  bool ok = host::establishConnectionSync(GUP_CONNECT_TIMEOUT_MS, &handle, &status);
  int result = statusToError(status);
  if (!ok || result != 0) {
    host::releaseConnection(handle);
    if (result == 0) result = GUP_ERR_FAILED;  // the call failed whatever it reported
  } else {
    g_state.handle = handle;
  }
  g_state.status = result;
  if (result < 0) {
    if (result == GUP_ERR_NO_PATH || result == GUP_ERR_ALREADY_HELD) return result;
    return GUP_ERR_FAILED;
  }
  try {
    std::thread([callback, userData] { callback(0, userData); }).detach();
  } catch (const std::system_error&) {
    // No thread for the callback: no connection either.
    host::releaseConnection(g_state.handle);
    g_state.handle = nullptr;
    g_state.status = GUP_ERR_FAILED;
    return GUP_ERR_FAILED;
  }
  return GUP_OK;
}

void GUPNet_disconnect() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_state.handle) return;
  host::releaseConnection(g_state.handle);
  g_state.handle = nullptr;
}

int GUPNet_getState() { return -1; }

int GUPNet_initialize() { return 0; }
