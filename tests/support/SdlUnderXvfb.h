#pragma once
// The SDL backend in a real window on a virtual X display (XvfbServer), for
// the tests of what only a real window shows.
#include <functional>
#include <string>

#include "support/TempProgramFolder.h"

namespace qevtest {

// Starts the host on the SDL backend (X11 driver, scale 1) on the display;
// true when it runs.
bool startSdlHost(const TempProgramFolder& folder, const std::string& display);
// Runs the checks in a child process and expects them to pass there: the X
// and SDL libraries keep allocations to the end, which a leak checker would
// count against the test program. The child has 60 seconds.
void runInChild(const std::function<void()>& checks);

}  // namespace qevtest
