#pragma once
// A container that shows one of its children at a time, stepping to the
// next on a timer: the frame-by-frame animation area of a message box. It
// answers the container's class record.
#include "base/ITimer.h"
#include "ui/TContainer.h"

class TTimer;

class TAnimationPane : public TContainer, public ITimer {
 public:
  static constexpr int kDefaultInterval = 100;

  TAnimationPane();
  ~TAnimationPane() override;

  // Only the current frame is visible, filling the pane.
  bool paint(CZimGraphics* graphics) override;
  void onTimer(void* userData) override;

  void start();
  void stop();
  bool isRunning() const;
  int getFrameIndex() const { return m_frame; }
  int getInterval() const { return m_interval; }

 private:
  TTimer* m_timer = nullptr;
  int m_frame = 0;
  int m_interval = kDefaultInterval;
};
