#pragma once
// The in-memory backend: no window system, a virtual clock that tests move
// (host/Headless.h), injected input, presents and raises counted.
#include "host/Backend.h"
#include "host/MessageQueue.h"

#include <atomic>

namespace host {

class BackendHeadless : public Backend {
 public:
  ~BackendHeadless() override;
  const char* name() const override { return "headless"; }
  bool start() override;
  uint64_t now() override { return clock_.load(); }
  bool virtualClock() const override { return true; }
  // Only posted messages can end the wait: nothing else moves here.
  // Sockets the UI thread watches end it as well, and so do their deadlines
  // (on the real clock).
  void wait(std::optional<uint64_t> deadline) override;
  bool waitsOnSockets() const override { return wake_.fd() >= 0; }
  bool present(const Display& display, const Rect& rect) override;
  void raise() override { ++raises_; }

  void advance(uint32_t ms) { clock_ += ms; }
  int presents() const { return presents_; }
  int raises() const { return raises_; }

 private:
  std::atomic<uint64_t> clock_{0};  // read by posting threads
  int presents_ = 0;
  int raises_ = 0;
  WakeCounter wake_;  // wakes a wait that polls sockets
};

}  // namespace host
