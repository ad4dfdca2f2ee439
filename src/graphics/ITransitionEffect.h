#pragma once
// One screen-transition effect: composes the shown frame of step s of S out
// of the new and the old full-screen RGB565 frames (w x h, no row padding).
#include <cstdint>

class ITransitionEffect {
 public:
  virtual ~ITransitionEffect() = default;
  virtual void apply(uint16_t* shown, const uint16_t* next, const uint16_t* old, int w, int h, int s,
                     int steps) = 0;
};
