#include "host/UiSockets.h"

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <utility>

namespace host::uisockets {
namespace {

struct Entry {
  int fd = -1;
  Clock::time_point deadline;
  Ready ready;
};

// UI thread only (and the fork handler below).
Entry g_entries[kMaxWatched];
int g_count = 0;
std::atomic<std::thread::id> g_owner{};  // the UI thread while the window system runs
Clock::time_point g_lastLook{};          // the last poll over the watched sockets

// A loop that looks without waiting (a peek after each message) polls the
// sockets at most this often; a wait polls them at once.
constexpr std::chrono::milliseconds kLookEvery{1};

// A process forked from this one (a test's child) shares the parent's
// sockets: its copy of their callbacks is dropped uncalled, so that the
// child never reads a reply meant for the parent.
void forgetInChild() {
  for (int i = 0; i < g_count; ++i) g_entries[i] = Entry{};
  g_count = 0;
}

void registerForkHandler() {
  static const bool once = [] {
    ::pthread_atfork(nullptr, nullptr, &forgetInChild);
    return true;
  }();
  (void)once;
}

bool onOwner() { return g_owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

// Takes entry i out (the last one moves into its place); its callback.
Ready takeAt(int i) {
  Ready ready = std::move(g_entries[i].ready);
  if (i != g_count - 1) g_entries[i] = std::move(g_entries[g_count - 1]);
  g_entries[g_count - 1] = Entry{};
  --g_count;
  return ready;
}

}  // namespace

bool onWaitingThread() { return g_owner.load(std::memory_order_relaxed) != std::thread::id{} && onOwner(); }

bool watch(int fd, Clock::time_point deadline, Ready ready) {
  if (fd < 0 || !ready || !onWaitingThread() || g_count >= kMaxWatched) return false;
  g_entries[g_count++] = Entry{fd, deadline, std::move(ready)};
  return true;
}

bool unwatch(int fd) {
  if (!onOwner()) return false;
  for (int i = 0; i < g_count; ++i) {
    if (g_entries[i].fd != fd) continue;
    Ready dropped = takeAt(i);  // let go of here, after the set is whole again
    return true;
  }
  return false;
}

int count() { return onOwner() ? g_count : 0; }

int fill(pollfd* out, Clock::time_point* earliest) {
  Clock::time_point first = Clock::time_point::max();
  for (int i = 0; i < g_count; ++i) {
    out[i] = pollfd{g_entries[i].fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (g_entries[i].deadline < first) first = g_entries[i].deadline;
  }
  if (earliest) *earliest = first;
  return g_count;
}

int sooner(int timeoutMs, Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  const int until = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 0x7FFFFFFF));
  return timeoutMs < 0 ? until : std::min(timeoutMs, until);
}

void dispatch(const pollfd* fds, int n) {
  // The callbacks are taken out first and run afterwards: one may watch a
  // new socket or unwatch another.
  std::pair<Ready, short> due[kMaxWatched];
  int dueCount = 0;
  const Clock::time_point now = Clock::now();
  g_lastLook = now;
  for (int k = 0; k < n; ++k) {
    const short revents = fds[k].revents;
    for (int i = 0; i < g_count; ++i) {
      if (g_entries[i].fd != fds[k].fd) continue;
      if (revents != 0 || g_entries[i].deadline <= now) due[dueCount++] = {takeAt(i), revents};
      break;
    }
  }
  for (int i = 0; i < dueCount; ++i) {
    Ready ready = std::move(due[i].first);
    ready(due[i].second);
  }
}

bool look() {
  if (g_count == 0 || !onOwner()) return false;
  if (Clock::now() - g_lastLook < kLookEvery) return false;
  pollfd fds[kMaxWatched];
  const int n = fill(fds, nullptr);
  if (::poll(fds, static_cast<nfds_t>(n), 0) < 0) return false;
  bool due = false;
  const Clock::time_point now = Clock::now();
  for (int i = 0; i < n; ++i) due = due || fds[i].revents != 0 || g_entries[i].deadline <= now;
  g_lastLook = now;
  if (!due) return false;
  dispatch(fds, n);
  return true;
}

void begin(bool waits) {
  registerForkHandler();
  g_owner.store(waits ? std::this_thread::get_id() : std::thread::id{});
}

void end() {
  g_owner.store(std::thread::id{});
  // Handed back to their callers, which take them elsewhere.
  while (g_count > 0) {
    Ready ready = takeAt(g_count - 1);
    ready(0);
  }
}

}  // namespace host::uisockets
