#pragma once
// The operation of a touch hook: it sees every touch the window stack routes
// while it is installed (TWindowStack::setTouchEventHook), before the target.
#include "base/IObject.h"

class TEvent;

class ITouchEventReceiver : public ITouchEventHook {
 public:
  virtual void onTouchEvent(TEvent& event) = 0;
};
