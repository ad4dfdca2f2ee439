#pragma once
// The UI thread's message queue. Any thread may post; the UI thread takes.
// Besides posted messages it keeps the quit request and the raise request of
// another instance, and it wakes a waiting UI thread: through its own
// condition variable, and through a waker that a backend installs when it
// waits elsewhere (SDL's event queue).
#include "host/Host.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace host {

class MessageQueue {
 public:
  static MessageQueue& instance();

  // Accept posts from now on / drop everything and refuse further posts.
  void open();
  void close();

  bool post(const Message& msg);
  bool take(Message* out, bool remove);
  // Drops queued messages for a window that is going away.
  void removeFor(Window window);

  void postQuit(int code);
  bool takeQuit(Message* out, bool remove);

  // From any thread: another instance asked to bring this one forward.
  void requestRaise();
  bool takeRaise();

  // Something is queued: a message, the quit request or a raise request.
  bool hasPending();

  // Blocks until something is pending (the headless backend's wait).
  void waitForPending();

  // For a backend that blocks in its own event wait: beginExternalWait
  // answers false when something is already pending (then do not block);
  // otherwise posts call the waker until endExternalWait.
  // setWaker returns once no call of the waker it replaces is running on
  // another thread: after setWaker(nullptr) what the waker uses (SDL's
  // window) may go.
  using Waker = void (*)();
  void setWaker(Waker waker);
  bool beginExternalWait();
  void endExternalWait();

 private:
  bool pendingLocked() const;
  // Wakes the waiting thread (and the backend's waker) and lets go of the lock.
  void wakeAndUnlock(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Message> messages_;
  bool open_ = false;
  bool quit_ = false;
  int quitCode_ = 0;
  bool raise_ = false;
  Waker waker_ = nullptr;
  bool externalWait_ = false;
  bool wakeSent_ = false;
  int wakersRunning_ = 0;
};

// An eventfd that a backend's wait polls beside its other descriptors:
// while it is open it is the queue's waker, so that a post from any thread
// wakes that wait with one write. One is open at a time (the running
// backend's).
class WakeCounter {
 public:
  WakeCounter() = default;
  WakeCounter(const WakeCounter&) = delete;
  WakeCounter& operator=(const WakeCounter&) = delete;
  ~WakeCounter() { close(); }
  // Makes the counter and installs its waker; false when none can be made
  // (the queue's waker is then left as it was). Open already: true.
  bool open();
  // The waker taken back (once no call of it runs) and the counter closed.
  void close();
  int fd() const { return fd_; }
  // Takes the count after a poll found the counter readable.
  void drain() const;

 private:
  int fd_ = -1;
};

}  // namespace host
