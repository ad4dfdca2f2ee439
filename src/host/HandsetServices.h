#pragma once
// Services of the handset that the pages call and a desktop does not have:
// starting another application and playing a named system sound. Each is
// answered as the handset answers when the service is not there, with a
// line in the debug log.
#include <cstdint>

namespace host {

// Asks for the named sound ("PageChangeSound"); nothing plays here. Returns
// at once.
void playSound(const char* name);
// Asks the handset to start the application with this identifier (the
// three further arguments are its start parameters, 0 from every caller).
// Null: no application was started (always, on this host).
void* launchApplication(const char* identifier, uintptr_t a = 0, uintptr_t b = 0, uintptr_t c = 0);

}  // namespace host
