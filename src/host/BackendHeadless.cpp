#include "host/BackendHeadless.h"

#include "host/MessageQueue.h"
#include "host/UiSockets.h"

#include <poll.h>

namespace host {

BackendHeadless::~BackendHeadless() = default;

bool BackendHeadless::start() {
  clock_ = 0;
  presents_ = 0;
  raises_ = 0;
  // The waker runs only while a wait polls (an external wait): the wait
  // without sockets stays on the queue's condition variable.
  wake_.open();
  return true;
}

void BackendHeadless::wait(std::optional<uint64_t>) {
  // Timers only fall due when the virtual clock is advanced, which happens
  // on this thread; so only a post from another thread, or a socket that
  // the UI thread watches, can end the wait.
  MessageQueue& queue = MessageQueue::instance();
  if (wake_.fd() < 0 || uisockets::count() == 0) {
    queue.waitForPending();
    return;
  }
  if (!queue.beginExternalWait()) return;
  pollfd ready[1 + uisockets::kMaxWatched] = {{wake_.fd(), POLLIN, 0}};
  uisockets::Clock::time_point earliest;
  const int sockets = uisockets::fill(ready + 1, &earliest);
  if (::poll(ready, static_cast<nfds_t>(1 + sockets), uisockets::sooner(-1, earliest)) > 0 &&
      (ready[0].revents & POLLIN))
    wake_.drain();
  queue.endExternalWait();
  uisockets::dispatch(ready + 1, sockets);
}

bool BackendHeadless::present(const Display&, const Rect&) {
  ++presents_;
  return true;
}

}  // namespace host
