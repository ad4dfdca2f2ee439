#pragma once
// Which of the three supported handset models this is, and the phone's own
// number.

// Model index 0 to 3: 1 "SCH-M830", 2 "SCH-M490", 3 "SCH-M710"; 0 for any
// other or no profile.
int GUPDev_getModelIndex();
// The model name of an index (static text); "SCH-M830" outside 1 to 3.
const char* GUPDev_getModelName(int index);
// Writes the phone number (at most 31 single-byte characters and a NUL) into
// the caller's 32-byte buffer and returns the buffer; the buffer is left
// unchanged when no number is known.
char* GUPDev_getPhoneNumber(char* buffer);
