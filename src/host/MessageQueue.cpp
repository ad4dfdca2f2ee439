/*
 * Carries messages, a quit request and a raise request from any thread to the UI thread, all under
 * one mutex. post, postQuit and requestRaise change the state and end in wakeAndUnlock, which
 * reaches a thread in waitForPending through the condition variable and one in a backend's own
 * wait through the waker. WakeCounter supplies such a waker by writing to an eventfd. Before open
 * and after close, new requests are refused.
 */
#include "host/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <sys/eventfd.h>
#include <unistd.h>

namespace host {

MessageQueue& MessageQueue::instance() {
  static MessageQueue queue;
  return queue;
}

void MessageQueue::open() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
  quit_ = false;
  quitCode_ = 0;
  raise_ = false;
  externalWait_ = false;
  wakeSent_ = false;
  open_ = true;
}

void MessageQueue::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = false;
  messages_.clear();
  quit_ = false;
  raise_ = false;
  waker_ = nullptr;
  externalWait_ = false;
  wakeSent_ = false;
  // waitForPending also tests open_, so this releases a thread that would otherwise sleep on with
  // an empty queue.
  cv_.notify_all();
}

bool MessageQueue::pendingLocked() const { return !messages_.empty() || quit_ || raise_; }

void MessageQueue::wakeAndUnlock(std::unique_lock<std::mutex>& lock) {
  // The waiting thread is woken once the lock is let go: woken while it is
  // held, it would only go to sleep again on the lock until then.
  Waker waker = nullptr;
  // One waker call serves a whole external wait: of three posts made during it, the first sets
  // wakeSent_ and the other two skip the waker. The count is raised under the lock so that
  // setWaker can wait for the call.
  if (externalWait_ && !wakeSent_ && waker_) {
    wakeSent_ = true;
    waker = waker_;
    ++wakersRunning_;
  }
  lock.unlock();
  cv_.notify_all();
  if (!waker) return;
  waker();
  lock.lock();
  const bool last = --wakersRunning_ == 0;
  lock.unlock();
  if (last) cv_.notify_all();
}

bool MessageQueue::post(const Message& msg) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!open_) return false;
  messages_.push_back(msg);
  wakeAndUnlock(lock);
  return true;
}

bool MessageQueue::take(Message* out, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (messages_.empty()) return false;
  if (out) *out = messages_.front();
  if (remove) messages_.pop_front();
  return true;
}

void MessageQueue::removeFor(Window window) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                 [window](const Message& m) { return m.window == window; }),
                  messages_.end());
}

void MessageQueue::postQuit(int code) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!open_) return;
  quit_ = true;
  quitCode_ = code;
  wakeAndUnlock(lock);
}

bool MessageQueue::takeQuit(Message* out, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!quit_) return false;
  if (out) {
    *out = Message{};
    out->message = MSG_QUIT;
    out->wParam = static_cast<WParam>(static_cast<intptr_t>(quitCode_));
  }
  if (remove) quit_ = false;
  return true;
}

void MessageQueue::requestRaise() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!open_) return;
  raise_ = true;
  wakeAndUnlock(lock);
}

bool MessageQueue::takeRaise() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool r = raise_;
  raise_ = false;
  return r;
}

bool MessageQueue::hasPending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pendingLocked();
}

void MessageQueue::waitForPending() {
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait(lock, [this] { return pendingLocked() || !open_; });
}

void MessageQueue::setWaker(Waker waker) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Swapped before the wait, so no later post picks up the old waker. A waker must not call this
  // itself: it would wait for its own count to fall.
  waker_ = waker;
  // A call that began before may still be under way on another thread.
  cv_.wait(lock, [this] { return wakersRunning_ == 0; });
}

bool MessageQueue::beginExternalWait() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Tested and set under one lock, so a post is either seen here or finds externalWait_ set and
  // calls the waker.
  if (pendingLocked() || !open_) return false;
  externalWait_ = true;
  wakeSent_ = false;
  return true;
}

void MessageQueue::endExternalWait() {
  std::lock_guard<std::mutex> lock(mutex_);
  externalWait_ = false;
  wakeSent_ = false;
}

namespace {

// The open counter's descriptor (any thread reads it in the waker).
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

bool WakeCounter::open() {
  if (fd_ >= 0) return true;
  fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd_ < 0) return false;
  g_wakeCounter.store(fd_);
  MessageQueue::instance().setWaker(countWake);
  return true;
}

void WakeCounter::close() {
  if (fd_ < 0) return;
  // Returns once no countWake call is running, so none can write to the descriptor after it is
  // closed.
  MessageQueue::instance().setWaker(nullptr);
  g_wakeCounter.store(-1);
  ::close(fd_);
  fd_ = -1;
}

void WakeCounter::drain() const {
  uint64_t count = 0;
  // One read resets the counter to zero however many wakes it holds; being non-blocking, it
  // returns at once when there are none.
  ssize_t read = ::read(fd_, &count, sizeof count);
  (void)read;
}

}  // namespace host
