// Ending the program and the free storage figure. Kept apart from the memory
// and string helpers so that only callers of GUPStd_exitApp link the message
// queue.
#include "gup/GupSystem.h"

#include "host/Host.h"
#include "host/Settings.h"

#include <algorithm>
#include <limits>

void GUPStd_exitApp(int code) {
  // Safe from any thread: the loop then takes MSG_QUIT with the code.
  host::postQuitMessage(code);
}

int GUPStd_getFreeSpace() {
  // A fixed figure; the setting lets a test run out of storage.
  const long long bytes = host::settingInt("free_space", 10000000);
  return static_cast<int>(std::clamp<long long>(bytes, 0, std::numeric_limits<int>::max()));
}
