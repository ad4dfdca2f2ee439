#pragma once
// The main window's procedure: turns window messages into framework events
// for the application and paints what the window stack marked dirty.
#include "base/CZimPoint.h"
#include "host/Host.h"

// Timer id of the touch repeat, and its period.
constexpr uintptr_t kTouchRepeatTimerId = 999;
constexpr unsigned kTouchRepeatMs = 100;

// Posted to the main window to end the program the ordinary way (the window
// is destroyed, the loop then ends): used when the process is asked to stop.
constexpr unsigned kShellEndRequest = 0x8001;

// Paints at once what the current application's window stack marked dirty.
void shellPaintDirty(host::Window window);

host::LResult MainWndProc(host::Window window, unsigned message, host::WParam wParam, host::LParam lParam);

// The key value of a virtual key, or -1 when the key is swallowed.
int shellKeyValue(host::WParam virtualKey);

// The touch point of a stylus message's lParam. On rotated graphics the axes
// turn: x comes from the high word and y counts up from the screen's bottom.
CZimPoint shellTouchPoint(host::LParam lParam, bool rotated, int screenHeight);
