/*
 * Finds the action text bound to a component event by turning the event into the same integer key
 * that putAction stored it under. Events that carry no key are refused.
 */
#include "ui/TBehavior.h"

#include "base/TEvent.h"
#include "base/TIntStringHash.h"
#include "base/ZimCodes.h"

TBehavior::TBehavior() { m_table = new TIntStringHash(); }

TBehavior::~TBehavior() = default;

void TBehavior::putAction(int code, const TString& text, int modifier) {
  if (auto* table = m_table.as<TIntStringHash>()) table->put(actionKey(code, modifier), text);
}

void TBehavior::removeAction(int code, int modifier) {
  if (auto* table = m_table.as<TIntStringHash>()) table->removeKey(actionKey(code, modifier));
}

bool TBehavior::getActionForEvent(const TEvent& event, TString& out) {
  auto* table = m_table.as<TIntStringHash>();
  if (table == nullptr || event.getType() != TEvent::COMPONENT_EVENT) return false;
  int key;
  if (event.getSubType() == ZIM_EVENT_SELECT) {
    // A selection is looked up as a press of the select key, so one binding also serves a
    // selection made by touch.
    key = actionKey(ZIM_KEY_SELECT, TEvent::KEY_DOWN);
  } else if (event.getSubType() == ZIM_EVENT_RAW_INPUT) {
    const auto* raw = reinterpret_cast<const TEvent*>(event.getArgument());
    if (raw == nullptr || raw->getType() != TEvent::KEY_EVENT) return false;
    // Code 5 with modifier 1 gives 5 | 256 = 261, apart from the press of the same key at 5.
    key = actionKey(raw->getKeyValue(), raw->getSubType());
  } else {
    return false;
  }
  return table->get(key, out);
}
