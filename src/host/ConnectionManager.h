#pragma once
// The connection manager stand-in: establishes the data connection
// synchronously with a bounded wait and releases it. By default every
// establish succeeds at once. Tests (or the settings "connmgr_status" and
// "connmgr_delay_ms", decimal) script the status the next establishes report and how
// long they take.
#include <cstdint>

namespace host {

// Connection statuses, with the connection manager's values.
enum : uint32_t {
  CONNMGR_STATUS_UNKNOWN = 0x00,
  CONNMGR_STATUS_CONNECTED = 0x10,
  CONNMGR_STATUS_DISCONNECTED = 0x20,
  CONNMGR_STATUS_CONNECTIONFAILED = 0x21,
  CONNMGR_STATUS_CONNECTIONCANCELED = 0x22,
  CONNMGR_STATUS_CONNECTIONDISABLED = 0x23,
  CONNMGR_STATUS_NOPATHTODESTINATION = 0x24,
  CONNMGR_STATUS_WAITINGFORPATH = 0x25,
  CONNMGR_STATUS_WAITINGFORPHONE = 0x26,
  CONNMGR_STATUS_WAITINGCONNECTION = 0x40,
  CONNMGR_STATUS_WAITINGFORRESOURCE = 0x41,
  CONNMGR_STATUS_WAITINGFORNETWORK = 0x42,
  CONNMGR_STATUS_WAITINGDISCONNECTION = 0x80,
  CONNMGR_STATUS_WAITINGCONNECTIONABORT = 0x81,
};

struct ConnectionRecord;
using Connection = ConnectionRecord*;  // null: none

// Establishes a connection, waiting at most timeoutMs. Returns true with a
// handle when the status is CONNMGR_STATUS_CONNECTED; otherwise false, with a
// handle or null. A wait that passes timeoutMs reports
// CONNMGR_STATUS_WAITINGCONNECTION. The status is always written.
bool establishConnectionSync(uint32_t timeoutMs, Connection* handle, uint32_t* status);
// Releases a handle of establishConnectionSync; null is ignored.
void releaseConnection(Connection handle);
// Handles not yet released.
int openConnectionCount();

// Scripts the status and the delay of the following establishes (overrides
// the settings); clearConnectionScript returns to the settings.
void scriptConnection(uint32_t status, uint32_t delayMs);
void clearConnectionScript();

}  // namespace host
