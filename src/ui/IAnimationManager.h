#pragma once
// What the window and the window stack need of a window's component
// animations: how many run, and whether they hold back input while they do.
class TWindow;

class IAnimationManager {
 public:
  virtual ~IAnimationManager() = default;
  virtual int countActive() = 0;
  virtual bool blocksInput() = 0;
};
