// Wall clock and time zone of the host. The monotonic tick count belongs to
// the backend (the headless backend runs on a virtual clock).
//
// The wall clock may be pinned (tests, a demonstration run): it then answers
// the pinned time plus what the running backend's clock has moved since, so
// that headless it moves exactly with headless::advance. Between two runs of
// the window system a pinned clock stands: a new run continues from the
// moment the last one ended.
#include "host/Clock.h"

#include "host/Headless.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Settings.h"
#include "host/WindowSystem.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace host {
namespace {

struct Pin {
  bool on = false;
  bool fromSetting = false;
  std::optional<int> bias;   // minutes, UTC minus local
  int64_t value = 0;         // the wall clock at the base reading
  uint64_t baseNow = 0;      // the backend clock at that reading
  uint64_t generation = 0;   // the run of that reading; 0: no run
};

std::mutex g_pinLock;
Pin g_pin;

int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Brings the pin's base to the present reading (lock held).
int64_t readPinned() {
  uint64_t now = 0, generation = 0;
  if (!WindowSystem::currentClock(&now, &generation)) {
    g_pin.generation = 0;
    return g_pin.value;
  }
  // A new run's clock counts from its start.
  const uint64_t base = generation == g_pin.generation ? g_pin.baseNow : 0;
  if (now >= base) g_pin.value += static_cast<int64_t>(now - base);
  g_pin.baseNow = now;
  g_pin.generation = generation;
  return g_pin.value;
}

void pin(int64_t utc, std::optional<int> biasMinutes, bool fromSetting) {
  std::lock_guard<std::mutex> lock(g_pinLock);
  g_pin = Pin{};
  g_pin.on = true;
  g_pin.fromSetting = fromSetting;
  g_pin.bias = biasMinutes;
  g_pin.value = utc;
  uint64_t now = 0, generation = 0;
  if (WindowSystem::currentClock(&now, &generation)) {
    g_pin.baseNow = now;
    g_pin.generation = generation;
  }
}

int systemBiasMinutes() {
  // glibc's `timezone` is the standard-time offset west of UTC in seconds;
  // daylight saving is deliberately not applied.
  tzset();
  return static_cast<int>(timezone / 60);
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

int64_t utcMillis() {
  {
    std::lock_guard<std::mutex> lock(g_pinLock);
    if (g_pin.on) return readPinned();
  }
  return systemMillis();
}

int localBiasMinutes() {
  {
    std::lock_guard<std::mutex> lock(g_pinLock);
    if (g_pin.on && g_pin.bias) return *g_pin.bias;
  }
  return systemBiasMinutes();
}

void pinWallClock(int64_t utc, std::optional<int> biasMinutes) { pin(utc, biasMinutes, false); }

void unpinWallClock() {
  std::lock_guard<std::mutex> lock(g_pinLock);
  g_pin = Pin{};
}

bool wallClockPinned() {
  std::lock_guard<std::mutex> lock(g_pinLock);
  return g_pin.on;
}

bool civilToMillis(int year, int month, int day, int hour, int minute, int second, int64_t* out) {
  if (year < 1970 || year > 2099 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  int64_t days = 0;
  for (int y = 1970; y < year; ++y) days += isLeap(y) ? 366 : 365;
  for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
  days += day - 1;
  *out = ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
  return true;
}

bool parseClockStart(const std::string& text, int64_t* localMillis) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char sep = 0;
  int used = 0;
  const char* s = text.c_str();
  if (std::sscanf(s, "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10) return false;
  if (text.size() > 10) {
    int more = 0;
    sep = text[10];
    if (sep != ' ' && sep != 'T') return false;
    if (std::sscanf(s + 11, "%2d:%2d%n", &hour, &minute, &more) != 2 || more != 5) return false;
    size_t end = 16;
    if (text.size() > end) {
      if (std::sscanf(s + 16, ":%2d%n", &second, &more) != 1 || more != 3) return false;
      end = 19;
    }
    if (text.size() != end) return false;
  }
  return civilToMillis(year, month, day, hour, minute, second, localMillis);
}

void applyClockStartSetting() {
  if (wallClockPinned()) return;
  std::string text = setting("clock_start");
  if (text.empty()) return;
  int64_t local = 0;
  if (!parseClockStart(text, &local)) {
    debugWrite("host: clock_start \"" + text + "\" is not YYYY-MM-DD[ HH:MM[:SS]]; the system clock runs\n");
    return;
  }
  pin(local + static_cast<int64_t>(systemBiasMinutes()) * 60000, std::nullopt, true);
  debugWrite("host: the wall clock starts at " + text + " (clock_start)\n");
}

void noteWindowSystemStop() {
  std::lock_guard<std::mutex> lock(g_pinLock);
  if (g_pin.fromSetting) g_pin = Pin{};
  if (g_pin.on) readPinned();  // the time of this run counts, up to its end
}

namespace headless {

bool setClock(const ClockStart& start) {
  int64_t local = 0;
  if (start.utcOffsetMinutes < -840 || start.utcOffsetMinutes > 840 ||
      !civilToMillis(start.year, start.month, start.day, start.hour, start.minute, start.second, &local)) {
    debugWrite("headless: setClock was given a date or time out of range; the clock is unchanged\n");
    return false;
  }
  pin(local - static_cast<int64_t>(start.utcOffsetMinutes) * 60000, -start.utcOffsetMinutes, false);
  return true;
}

void clearClock() { unpinWallClock(); }

}  // namespace headless

}  // namespace host
