#pragma once
// The framework's one-shot timer. Armed with a delay and a user value, it
// calls its runnable once on the UI thread; with invalidate-after set it then
// has the main window repaint what the callback marked dirty.
#include <cstdint>

#include "base/ITimer.h"
#include "base/TObject.h"

class TTimer : public TObject, public ITimer {
 public:
  explicit TTimer(bool invalidateAfter = true);
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  // Arms the timer (0 ms counts as 1). Arming a timer that is already
  // running keeps its countdown and only replaces the user value.
  void setTimer(int ms, void* userData);
  void resetTimer();
  void setRunnable(ITimer* runnable);
  bool isRunning() const;

  // The expiry step; platformCallback is what the platform timer list calls.
  static void _onTimer(TTimer* timer);
  static void platformCallback(uintptr_t id, void* owner);

 private:
  ITimer* m_runnable = nullptr;
  uint8_t m_running = 0;
  uint8_t m_invalidateAfter = 0;
  void* m_userData = nullptr;
  uintptr_t* m_handle = nullptr;
};
