#pragma once
// Plays a screen transition for a window stack: keeps the screen as it was
// before a window change, lets the stack paint the new screen, and then
// shows one composed frame per timer tick until the new screen stands, when
// the new top window gets the transition-done event.
#include "base/ITimer.h"
#include "base/TObject.h"
#include "ui/ITransitionAnimator.h"

class TTimer;
class TTransition;
class TWindowStack;

class TTransitionAnimator : public TObject, public ITimer, public ITransitionAnimator {
 public:
  explicit TTransitionAnimator(TWindowStack* stack);
  ~TTransitionAnimator() override;

  // Makes window stacks create their animator through this class.
  static void install();

  void captureFromFrame() override;
  // Refused (nothing happens) for too few steps; the window is not used.
  void start(TWindow* window, int effect, int duration, int steps, int elastic) override;
  void stop() override;
  bool isRunning() override;
  void onTimer(void* userData) override;

  TTransition* getTransition() const { return m_transition; }
  // The timer period of the running transition in milliseconds.
  int getPeriod() const;

 private:
  // The screen size of the stack; the frames follow it.
  bool syncFrameSize(int& width, int& height);
  void renderFrame();

  TTransition* m_transition;
  TTimer* m_timer = nullptr;
  TWindowStack* m_stack;
  // The screen had turned when the old frame was to be kept: it held no
  // frame of its windows, so the transition shows the new screen from its
  // first frame to its last.
  bool m_oldFrameMissing = false;
  bool m_newScreenOnly = false;
};
