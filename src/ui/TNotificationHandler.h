#pragma once
// The receiver of a window's component events (the pages of the
// application). The base walks the handler's static notification map.
#include "base/TEvent.h"
#include "base/TObject.h"
#include "ui/TNotificationMapEntry.h"

class TWindow;

class TNotificationHandler : public TObject {
 public:
  TNotificationHandler();
  ~TNotificationHandler() override;

  // Runs the map entries that name the event's component id and code, in
  // order, until one answers non-zero (true); false when none does, without
  // a map, or for an event without component.
  virtual bool handleNotification(TEvent& event);
  // An event that the top window did not handle; false here.
  virtual bool handleUnroutedEvent(TEvent& event);
  // The handler's map, ended by an entry with a null function; none here.
  virtual const TNotificationMapEntry* getNotificationMap();
  // An unconsumed back key is about to take `window` (whose handler this is)
  // off the stack. A handler that owns the window may close it its own way
  // and answer true; false (here) lets the window remove itself.
  virtual bool closeWindowOnBack(TWindow* window);
};
