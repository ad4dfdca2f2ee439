#pragma once
// How a window comes and goes: copied by value into windows and the stack.
#include <cstdint>

struct TWindowTransition {
  int32_t duration = 100;  // milliseconds
  int32_t steps = 10;      // frames
  uint8_t option = 0;      // the transition's last argument
  int32_t showEffect = -1; // effect when pushed; -1 none
  int32_t hideEffect = -1; // effect when removed; -1 none
};
