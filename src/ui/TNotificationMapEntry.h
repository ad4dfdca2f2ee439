#pragma once
// One record of a handler's static notification map: the member function
// that takes the component events of a component id range and an event code.
// A record with a null function ends the map.
#include <cstdint>

class TEvent;
class TNotificationHandler;

// Answers non-zero when it handled the event. Pages store their own member
// functions here through static_cast to this type.
using TNotificationFunction = int (TNotificationHandler::*)(TEvent& event);

struct TNotificationMapEntry {
  TNotificationFunction handler;
  int32_t firstId;  // -1: any id (lastId is then not read)
  int32_t lastId;
  uint32_t eventCode;
};
