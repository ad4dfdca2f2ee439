// Wall clock and time zone of the host. The monotonic tick count belongs to
// the backend (the headless backend runs on a virtual clock).
#include "host/Host.h"

#include <chrono>
#include <ctime>

namespace host {

int64_t utcMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int localBiasMinutes() {
  // glibc's `timezone` is the standard-time offset west of UTC in seconds;
  // daylight saving is deliberately not applied.
  tzset();
  return static_cast<int>(timezone / 60);
}

}  // namespace host
