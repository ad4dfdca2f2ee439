#pragma once
// The timers of the UI thread: per (window, id), periodic until killed.
// Expiry is looked up lazily by the message loop, so a timer has at most one
// message outstanding and a slow loop never finds a pile of them.
#include "host/Host.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace host {

class TimerTable {
 public:
  struct Entry {
    Window window = nullptr;
    uintptr_t id = 0;
    uint32_t interval = 0;
    TimerProc proc = nullptr;
    uint64_t deadline = 0;
    uint64_t order = 0;  // arming order, breaks ties between equal deadlines
  };

  // Arms (or re-arms, restarting the countdown) the timer; answers the id.
  uintptr_t set(Window window, uintptr_t id, uint32_t interval, TimerProc proc, uint64_t now);
  bool kill(Window window, uintptr_t id);
  void killAll(Window window);
  void clear();

  // The timer with the earliest deadline that is due at now, or null.
  const Entry* due(uint64_t now) const;
  // Moves a fired timer to its next period. With catchUp the periods that
  // have passed are fired one by one (the virtual clock); without, a late
  // timer skips them and counts its next period from now.
  void fired(Window window, uintptr_t id, uint64_t now, bool catchUp);
  std::optional<uint64_t> nextDeadline() const;
  bool isLive(Window window, uintptr_t id, TimerProc proc) const;

 private:
  Entry* find(Window window, uintptr_t id);

  std::vector<Entry> entries_;
  uint64_t order_ = 0;
  uintptr_t nextFreeId_ = 0x10000;
};

}  // namespace host
