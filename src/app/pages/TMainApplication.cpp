/*
 * Ends the program when the end key goes down, ahead of the framework's own handling.
 */
#include "app/pages/TMainApplication.h"

bool TMainApplication::processEvent(TEvent& event) {
  // Only the press counts; the key's release goes on to the framework.
  if (event.getType() == TEvent::KEY_EVENT && event.getSubType() == TEvent::KEY_DOWN &&
      event.getKeyValue() == ZIM_KEY_END) {
    terminate();
    return true;
  }
  return TApplication::processEvent(event);
}
