#pragma once
// Small actions bound to a component's keys without code: the component
// reader fills the table from the component's key table, and a component
// event first asks the behaviour for an action text, which the component runs
// (TComponent::runActionString) before the event goes on to the window.
// Keys are code | modifier << 8; for keys the modifier is the key event type
// (0 down, 1 up).
#include "base/TObject.h"
#include "base/TRef.h"
#include "base/TString.h"

class TEvent;

class TBehavior : public TObject {
 public:
  TBehavior();
  ~TBehavior() override;
  TBehavior(const TBehavior&) = delete;
  TBehavior& operator=(const TBehavior&) = delete;

  virtual void putAction(int code, const TString& text, int modifier);
  virtual void removeAction(int code, int modifier);
  // The action text of a component event into out; false when it has none.
  virtual bool getActionForEvent(const TEvent& event, TString& out);

  static int actionKey(int code, int modifier) { return (code & 0xFF) | (modifier << 8); }

 private:
  TRef m_table;
};
