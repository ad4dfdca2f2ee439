#pragma once
// The stack of shown windows, bottom to top, between the window procedure and
// the components. It routes keys to the top window and touches through the
// grab, the capture, the soft-key pane and the window under the stylus; it
// collects the dirty rectangle that components report and paints windows
// bottom-up, dimming what lies under a dialog; it starts screen transitions
// when windows come and go.
//
// A window taken off the stack lives at least until the event that took it
// off has ended: the stack holds a reference to the windows and components
// an event is delivered to for the whole delivery.
#include "base/CZimPoint.h"
#include "base/ITimer.h"
#include "base/TEvent.h"
#include "base/TObjectVector.h"
#include "base/TRectangle.h"
#include "ui/TWindowTransition.h"

class CZimGraphics;
class IAnimationManager;
class ITouchEventHook;
class ITransitionAnimator;
class TApplication;
class TComponent;
class TComponentUi;
class TSoftkeyPane;
class TWindow;
struct TWindowStackRecord;

class TWindowStack : public TObjectVector, public ITimer {
 public:
  explicit TWindowStack(int surfaceIndex = 0);
  ~TWindowStack() override;
  TWindowStack(const TWindowStack&) = delete;
  TWindowStack& operator=(const TWindowStack&) = delete;

  void setApplication(TApplication* application);
  TApplication* getApplication() const;
  bool canCloseLastWindow() const;
  // The screen rectangle of the stack's surface.
  void getScreenRect(TRectangle& out) const;
  // The surface graphics; null when the surface has none.
  CZimGraphics* getGraphics() const;
  TSoftkeyPane* getSoftkeyPane() const;

  // The top window (null when empty) and the window at an index.
  TWindow* getTopWindow() const;
  TWindow* getWindowAt(int index) const;
  int getWindowCount() const { return size(); }

  // Touch capture and grab: the component that receives the following
  // touches, the grab before the capture. Each keeps the screen position of
  // its component's top-left.
  void setTouchCapture(TComponent* component);
  bool clearTouchCapture();
  TComponent* getTouchCapture() const;
  void setTouchGrab(TComponent* component);
  bool clearTouchGrab();
  TComponent* getTouchGrab() const;
  void setTouchEventHook(ITouchEventHook* hook);
  // A component leaving the tree: the capture or grab on it or inside its
  // subtree is cleared, so that no touch reaches a detached component.
  void forgetComponent(TComponent* component);

  // The dirty rectangle: the union of the areas waiting for repaint, in
  // screen coordinates; (-1, -1, -1, -1) when nothing waits.
  void addDirtyRect(const TRectangle& rect);
  void getDirtyRect(TRectangle& out) const;
  void markAllDirty();
  void clearDirtyRect();

  // Pushes a window on top (null transition: the window's own, else the
  // default); answers its index. A null window answers the top index; a
  // window that is already on the stack is refused with -1.
  virtual int pushWindow(TWindow* window, const TWindowTransition* transition);
  // Removes the top window; answers the new top index (-1 when empty or
  // when there was nothing to remove). Without releaseNow the window is kept
  // until the current event ends.
  virtual int removeWindow(const TWindowTransition* transition, bool releaseNow);
  // Removes a window below the top one (a covered dialog whose time is up):
  // it gets the closing event and leaves without a transition; the top
  // window, its focus and the soft-key pane stay as they are, and the
  // release is deferred as for removeWindow. False for the top window and
  // for one not on the stack.
  bool removeCoveredWindow(TWindow* window);
  virtual void removeAllWindows();
  // Replaces the top window without events for it; -1 on an empty stack,
  // for a null window and for one already on the stack.
  virtual int replaceTopWindow(TWindow* window, const TWindowTransition* transition);
  void releaseDeferredWindows();

  // Routes one event; false when nothing took it.
  virtual bool processEvent(TEvent& event);
  // Paints a screen area; false when nothing was painted.
  virtual bool paint(const TRectangle& rect, bool present, bool throttle);
  // Paints the dirty rectangle and clears it.
  virtual bool refresh(bool present, bool throttle);
  // Shows a screen area of the top window moved by (dx, dy) at once: the
  // pixels already painted there are moved, only what the move exposes is
  // painted, and the area is presented. The caller answers for the move:
  // everything the window paints in the area moves with it (one opaque
  // picture dragged below what stays in place). False, with nothing done,
  // where the painted pixels cannot be trusted to be the area's frame (a
  // repaint waits there, the window is not on top, a transition or an
  // animation runs, the screen turned, the soft-key pane lies over it, the
  // move is as large as the area): the caller then repaints as usual.
  bool scrollArea(TWindow* window, const TRectangle& area, int dx, int dy);

  // The throttle's repaint timer.
  void onTimer(void* userData) override;

  // The screen transition player; the stack holds a reference when it is a
  // TObject. The factory makes one on first use when none was set.
  void setTransitionAnimator(ITransitionAnimator* animator);
  ITransitionAnimator* getTransitionAnimator();
  using TransitionAnimatorFactory = ITransitionAnimator* (*)(TWindowStack* stack);
  static void setTransitionAnimatorFactory(TransitionAnimatorFactory factory);
  bool isTransitionRunning();

  void getDefaultTransition(TWindowTransition& out) const;

 private:
  bool routeTouch(TEvent& event);
  bool touchGatePasses(TWindow* window, int action);
  bool inputBlocked(TEvent& event);
  bool topAnimationsRunning();
  const TWindowTransition& chooseTransition(const TWindowTransition* given, TWindow* window, bool show,
                                            TWindowTransition& scratch) const;
  void preparePaneFor(TWindow* window);
  void paintPane(CZimGraphics* graphics, const TRectangle& clip);

  TWindowStackRecord* m_record;
};
