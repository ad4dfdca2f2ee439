// Ending the program and the free storage figure. Kept apart from the memory
// and string helpers so that only callers of GUPStd_exitApp link the message
// queue.
#include "gup/GupSystem.h"

#include "host/Host.h"

void GUPStd_exitApp(int code) {
  // Safe from any thread: the loop then takes MSG_QUIT with the code.
  host::postQuitMessage(code);
}

int GUPStd_getFreeSpace() { return 10000000; }
