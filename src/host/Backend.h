#pragma once
// A backend of the window system: where input comes from, how the UI thread
// waits, what the clock is and where the primary surface is shown.
#include "host/Host.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace host {

class Display;

class Backend {
 public:
  virtual ~Backend() = default;

  // Makes the backend named by the setting "backend" ("sdl" by default);
  // null for an unknown name.
  static std::unique_ptr<Backend> create(const std::string& name);

  virtual const char* name() const = 0;
  virtual bool start() = 0;
  // Milliseconds since start; the headless clock only moves when told to.
  virtual uint64_t now() = 0;
  // A virtual clock fires every period a timer passed; a real one skips
  // periods that a busy loop missed.
  virtual bool virtualClock() const = 0;
  // Turns input that has arrived into queued messages (UI thread).
  virtual void pollInput() {}
  // Blocks until a message is posted, input arrives or the deadline (in
  // now() milliseconds) is reached.
  virtual void wait(std::optional<uint64_t> deadline) = 0;
  // Whether wait also waits on the UI thread's watched sockets
  // (host/UiSockets.h) and runs their callbacks.
  virtual bool waitsOnSockets() const { return false; }
  // Shows part of the primary surface; false when that failed.
  virtual bool present(const Display& display, const Rect& rect) = 0;
  // Shows or hides the main window's on-screen form.
  virtual void showMain(bool) {}
  // Brings the main window to the front (asked for by another instance).
  virtual void raise() = 0;
};

}  // namespace host
