#pragma once
// Framework start and stop, reference-counted so that nested users share one
// start, and the framework's debug log.

// Returns the new start count.
int TZIM_Initialize();
int TZIM_Finalize();
// The current start count (0 when stopped).
int TZIM_getStartCount();

// Formats with the framework's formatter (at most 1023 bytes) and writes the
// text to the debug console as it is: no prefix, no added newline.
void TZIM_debugLog(const char* format, ...);
