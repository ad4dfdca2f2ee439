#pragma once
// Inside the host layer: the calendar arithmetic of the pinned wall clock and
// the setting "clock_start", which the window system applies at its start.
#include <cstdint>
#include <string>

namespace host {

// Calendar fields taken as UTC to milliseconds since 1970-01-01; false when
// a field is out of range (years 1970 to 2099, days within their month,
// hours 0-23, minutes and seconds 0-59).
bool civilToMillis(int year, int month, int day, int hour, int minute, int second, int64_t* out);
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a 'T' may stand
// for the blank) to local calendar fields taken as UTC; false otherwise.
bool parseClockStart(const std::string& text, int64_t* localMillis);

// At a start of the window system: pins the wall clock to the setting
// "clock_start" (local time in the host's zone) unless a test pinned it.
void applyClockStartSetting();
// At a stop, while the run is still there: lets go of a pin that came from
// the setting and brings a test's pin up to the end of the run.
void noteWindowSystemStop();

}  // namespace host
