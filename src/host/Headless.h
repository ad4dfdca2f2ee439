#pragma once
// Test controls of the headless backend: a virtual clock and injected input.
// Injected input is queued as the messages the sdl backend would produce.
#include "host/Host.h"

#include <string>

namespace host::headless {

// Moves the virtual clock forward; due timers become due in order: the loop
// then takes one timer message per period passed, in deadline order, each
// with its deadline as the message time (timer procedures run at dispatch).
void advance(uint32_t ms);
// Runs the message loop until the queue is empty and no timer is due;
// returns the number of messages dispatched. Stops at MSG_QUIT (left queued).
int pump();

void keyDown(unsigned vk);
void keyUp(unsigned vk);
void key(unsigned vk);  // down then up
void stylusDown(int x, int y);
void stylusMove(int x, int y);
void stylusUp(int x, int y);
void doubleClick(int x, int y);
void activate(bool active);

// How many times the primary surface was presented since start.
int presentCount();
// How many times another instance brought this one forward since start.
int raiseCount();

}  // namespace host::headless
