#include "host/BackendHeadless.h"

#include "host/MessageQueue.h"

namespace host {

bool BackendHeadless::start() {
  clock_ = 0;
  presents_ = 0;
  raises_ = 0;
  return true;
}

void BackendHeadless::wait(std::optional<uint64_t>) {
  // Timers only fall due when the virtual clock is advanced, which happens
  // on this thread; so only a post from another thread can end the wait.
  MessageQueue::instance().waitForPending();
}

bool BackendHeadless::present(const Display&, const Rect&) {
  ++presents_;
  return true;
}

}  // namespace host
