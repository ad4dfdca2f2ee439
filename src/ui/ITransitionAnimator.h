#pragma once
// What the window stack needs of the screen transition player: the frame
// capture before a window change, start, stop and the running test. Events
// are dropped and the dirty rectangle waits while a transition runs.
class TWindow;

class ITransitionAnimator {
 public:
  virtual ~ITransitionAnimator() = default;
  virtual bool isRunning() = 0;
  virtual void stop() = 0;
  // Copies the current screen as the frame the transition starts from.
  virtual void captureFromFrame() = 0;
  virtual void start(TWindow* window, int effect, int duration, int steps, int option) = 0;
};
