#pragma once
// The start of the host on the headless backend that most fixtures share:
// settings.ini of the program folder says "backend = headless" (and any
// further lines), the settings are read again and the host starts.
#include <string>

#include "host/Host.h"
#include "support/TempProgramFolder.h"

namespace qevtest {

// True when the host runs; a failed step is reported as a test failure.
bool startHeadless(const TempProgramFolder& folder, const std::string& settings = "");
// The same with a main window of its own class (480 x 800, the size of the
// virtual screen); null when something failed.
host::Window startHeadlessWindow(const TempProgramFolder& folder, const std::u16string& windowClass,
                                 host::WindowProc proc, const std::string& settings = "");

}  // namespace qevtest
