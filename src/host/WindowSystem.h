#pragma once
// The running window system: the windows, the timers, the backend and the
// message loop's order of business. One exists between initialize() and
// shutdown(); everything here belongs to the UI thread except the queue.
#include "host/Backend.h"
#include "host/StylusTracker.h"
#include "host/TimerTable.h"
#include "host/WindowRecord.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

class WindowSystem {
 public:
  explicit WindowSystem(std::unique_ptr<Backend> backend);
  ~WindowSystem();

  // The running window system, or null.
  static WindowSystem* current();
  static bool start();
  static void stop();
  // Any thread: the running system's tick into out; false when none runs.
  // A shutdown waits until readers have let go of the system it ends.
  static bool currentTick(uint32_t* out);
  // Any thread: the running system's backend clock (milliseconds since it
  // started) and the number of the start that made it (each start counts
  // one up); false when none runs.
  static bool currentClock(uint64_t* now, uint64_t* generation);

  Backend& backend() { return *backend_; }
  uint64_t now() { return backend_->now(); }
  uint32_t tick() { return static_cast<uint32_t>(backend_->now()); }

  // Windows. lookup answers the record of a live handle, else null.
  WindowRecord* lookup(Window window) const;
  bool registerClass(const std::u16string& className, WindowProc proc);
  Window create(const std::u16string& className, const std::u16string& title, int x, int y, int width,
                int height);
  bool destroy(Window window);
  Window find(const std::u16string& className, const std::u16string& title);
  Window desktop() const { return desktop_; }
  Window foreground() const;
  void setForeground(Window window) { foreground_ = window; }
  // The window that stands for the program on screen (the first one shown).
  Window mainWindow() const;
  void noteShown(WindowRecord* w);
  // Where keys and stylus input go.
  Window inputTarget() const;
  void showMainForm(WindowRecord* w, bool show);

  // Painting.
  bool invalidate(Window window, const Rect* rect, bool erase);
  bool update(Window window);
  void validate(WindowRecord* w);

  // The message loop.
  bool peek(Message* out, bool remove);
  void wait();
  LResult dispatch(const Message& msg);
  LResult send(Window window, unsigned message, WParam wParam, LParam lParam);
  // Queues an input message for the input target (UI thread).
  void postInput(unsigned message, WParam wParam, LParam lParam);

  // Timers.
  uintptr_t setTimer(Window window, uintptr_t id, unsigned ms, TimerProc proc);
  bool killTimer(Window window, uintptr_t id);

  StylusTracker& stylus() { return stylus_; }
  int taskBarHeight() const { return taskBarHeight_; }

 private:
  bool startUp();
  bool readyLocked();
  WindowRecord* firstInvalid() const;
  WindowRecord* addRecord(WindowRecord::Kind kind, const std::u16string& className,
                          const std::u16string& title);

  std::unique_ptr<Backend> backend_;
  std::vector<std::unique_ptr<WindowRecord>> records_;
  std::map<std::u16string, WindowProc> classes_;
  TimerTable timers_;
  StylusTracker stylus_;
  Window desktop_ = nullptr;
  Window foreground_ = nullptr;
  Window main_ = nullptr;
  uint32_t minTimerMs_ = 10;
  int taskBarHeight_ = 0;
};

}  // namespace host
