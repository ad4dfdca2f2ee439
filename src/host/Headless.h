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

// The wall clock of a test: a local date and time in a zone utcOffsetMinutes
// east of UTC (Seoul, the services' zone, is +540; localBiasMinutes() then
// answers -utcOffsetMinutes). Usage:
//   host::headless::setClock({.year = 2027, .month = 1, .day = 31, .hour = 23, .minute = 59});
struct ClockStart {
  int year = 2027;  // 1970 to 2099
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's length
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetMinutes = 540;  // -840 to +840
};
// Sets the wall clock that utcMillis(), TTimeSpan::now and getLocalTimeMillis
// read to that moment; from then on it moves exactly as advance() moves the
// virtual clock (before host::initialize() it waits for the start). It may
// be called again at any time and holds until clearClock() (the test
// helper tests/support/TestClock.h clears it at the end of a test). False,
// with a log line and the clock unchanged, for a field out of range.
bool setClock(const ClockStart& start);
// Back to the system clock and zone.
void clearClock();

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
// Called after every present of the primary surface, on either backend, with
// the rectangle shown (surface coordinates): what the screen shows then is
// one frame. Null stops it.
using PresentObserver = void (*)(const Rect& shown, void* context);
void setPresentObserver(PresentObserver observer, void* context);
// How many times another instance brought this one forward since start.
int raiseCount();

}  // namespace host::headless
