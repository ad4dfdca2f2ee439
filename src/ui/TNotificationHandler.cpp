/*
 * Matches a component event against the table that getNotificationMap supplies and calls the
 * member functions found there. The other virtuals are defaults that decline, so a subclass
 * overrides just what it handles.
 */
#include "ui/TNotificationHandler.h"

#include "ui/TComponent.h"

TNotificationHandler::TNotificationHandler() = default;

TNotificationHandler::~TNotificationHandler() = default;

bool TNotificationHandler::handleNotification(TEvent& event) {
  const TNotificationMapEntry* entry = getNotificationMap();
  TComponent* component = event.getComponent();
  if (!entry || !component) return false;
  const int id = static_cast<int>(component->getId());
  const uint32_t code = static_cast<uint32_t>(event.getSubType());
  for (; entry->handler; ++entry) {
    const bool inRange = entry->firstId == -1 || (entry->firstId <= id && id <= entry->lastId);
    if (!inRange || entry->eventCode != code) continue;
    // A zero answer lets the search go on, so several entries may see one event and their order
    // matters.
    if ((this->*(entry->handler))(event) != 0) return true;
  }
  return false;
}

bool TNotificationHandler::handleUnroutedEvent(TEvent&) { return false; }

const TNotificationMapEntry* TNotificationHandler::getNotificationMap() { return nullptr; }

bool TNotificationHandler::closeWindowOnBack(TWindow*) { return false; }
