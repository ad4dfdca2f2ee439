/*
 * Keeps periodic timers in one unsorted list keyed by window and id, and answers each question by
 * scanning it. set arms an entry, due picks the one to fire, and the caller passes its window and
 * id on to fired, without which the same timer stays due. The pointer from due leads into the
 * list, so it must not be kept across set, kill, killAll or clear.
 */
#include "host/TimerTable.h"

#include <algorithm>

namespace host {

TimerTable::Entry* TimerTable::find(Window window, uintptr_t id) {
  for (Entry& e : entries_)
    if (e.window == window && e.id == id) return &e;
  return nullptr;
}

uintptr_t TimerTable::set(Window window, uintptr_t id, uint32_t interval, TimerProc proc,
                          uint64_t now) {
  // A timer without a window and without an id gets a fresh id.
  if (!window && id == 0) {
    do {
      id = nextFreeId_++;
    } while (find(nullptr, id));
  }
  Entry* e = find(window, id);
  if (!e) {
    entries_.push_back(Entry{});
    e = &entries_.back();
    e->window = window;
    e->id = id;
  }
  e->interval = interval;
  e->proc = proc;
  e->deadline = now + interval;
  // Re-arming takes a new order too, so the timer goes behind others with the same deadline.
  e->order = order_++;
  return id != 0 ? id : 1;
}

bool TimerTable::kill(Window window, uintptr_t id) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.window == window && e.id == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void TimerTable::killAll(Window window) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.window == window; }),
                 entries_.end());
}

void TimerTable::clear() { entries_.clear(); }

const TimerTable::Entry* TimerTable::due(uint64_t now) const {
  const Entry* best = nullptr;
  for (const Entry& e : entries_) {
    if (e.deadline > now) continue;
    if (!best || e.deadline < best->deadline || (e.deadline == best->deadline && e.order < best->order))
      best = &e;
  }
  return best;
}

void TimerTable::fired(Window window, uintptr_t id, uint64_t now, bool catchUp) {
  Entry* e = find(window, id);
  if (!e) return;
  e->deadline += e->interval;
  // With interval 10, deadline 100 and now 135, catching up gives 110, which is still due, while
  // skipping gives 145.
  if (!catchUp && e->deadline <= now) e->deadline = now + e->interval;
}

std::optional<uint64_t> TimerTable::nextDeadline() const {
  std::optional<uint64_t> next;
  for (const Entry& e : entries_)
    if (!next || e.deadline < *next) next = e.deadline;
  return next;
}

// After re-arming with another procedure the old one no longer counts as live.
bool TimerTable::isLive(Window window, uintptr_t id, TimerProc proc) const {
  for (const Entry& e : entries_)
    if (e.window == window && e.id == id) return e.proc == proc;
  return false;
}

}  // namespace host
