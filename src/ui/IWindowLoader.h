#pragma once
// What a window's behaviour handler does for the window-opening actions: load
// a window by resource id (the resource reader implements it).
#include "base/IObject.h"

class TComponent;

class IWindowLoader : public IBehaviorHandler {
 public:
  // The component the id names (callers check that it is a window), or null.
  virtual TComponent* loadWindow(int id, bool useCache) = 0;
};
