#include "host/BackendHeadless.h"

#include "host/MessageQueue.h"
#include "host/UiSockets.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace host {
namespace {

// The counter of the running headless backend (any thread reads it).
std::atomic<int> g_wakeCounter{-1};

void countWake() {
  const int fd = g_wakeCounter.load();
  const uint64_t one = 1;
  if (fd >= 0) {
    ssize_t written = ::write(fd, &one, sizeof one);
    (void)written;  // a full counter wakes all the same
  }
}

}  // namespace

BackendHeadless::~BackendHeadless() {
  if (wakeCounter_ < 0) return;
  MessageQueue::instance().setWaker(nullptr);
  g_wakeCounter.store(-1);
  ::close(wakeCounter_);
}

bool BackendHeadless::start() {
  clock_ = 0;
  presents_ = 0;
  raises_ = 0;
  // The waker runs only while a wait polls (an external wait): the wait
  // without sockets stays on the queue's condition variable.
  if (wakeCounter_ < 0) wakeCounter_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeCounter_ >= 0) {
    g_wakeCounter.store(wakeCounter_);
    MessageQueue::instance().setWaker(countWake);
  }
  return true;
}

void BackendHeadless::wait(std::optional<uint64_t>) {
  // Timers only fall due when the virtual clock is advanced, which happens
  // on this thread; so only a post from another thread, or a socket that
  // the UI thread watches, can end the wait.
  MessageQueue& queue = MessageQueue::instance();
  if (wakeCounter_ < 0 || uisockets::count() == 0) {
    queue.waitForPending();
    return;
  }
  if (!queue.beginExternalWait()) return;
  pollfd ready[1 + uisockets::kMaxWatched] = {{wakeCounter_, POLLIN, 0}};
  uisockets::Clock::time_point earliest;
  const int sockets = uisockets::fill(ready + 1, &earliest);
  if (::poll(ready, static_cast<nfds_t>(1 + sockets), uisockets::sooner(-1, earliest)) > 0 &&
      (ready[0].revents & POLLIN)) {
    uint64_t count = 0;
    ssize_t read = ::read(wakeCounter_, &count, sizeof count);
    (void)read;
  }
  queue.endExternalWait();
  uisockets::dispatch(ready + 1, sockets);
}

bool BackendHeadless::present(const Display&, const Rect&) {
  ++presents_;
  return true;
}

}  // namespace host
