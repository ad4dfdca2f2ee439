/*
 * Keeps windows in a vector whose last element is on top, routes input to them and paints them.
 * Pushing and removing windows moves focus, the soft-key pane and the transition along and marks
 * the screen dirty; refresh later paints the marked area. Handlers may change the stack at almost
 * any step, so methods hold references and look positions up again after calling out. Windows
 * removed while an event is routed wait in a deferred list until the outermost event ends. Paints
 * that come too soon are merged into a pending rectangle that a timer or the next paint picks up.
 */
#include "ui/TWindowStack.h"

#include <cstdlib>

#include "base/TObjTString.h"
#include "base/TRef.h"
#include "base/TTimer.h"
#include "graphics/CZimGraphics.h"
#include "platform/ZimPlatform.h"
#include "ui/IAnimationManager.h"
#include "ui/ITouchEventReceiver.h"
#include "ui/ITransitionAnimator.h"
#include "ui/TApplication.h"
#include "ui/TComponentUi.h"
#include "ui/TNotificationHandler.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"

struct TWindowStackRecord {
  TRectangle area;
  // In screen coordinates; the -1 values stand for nothing to paint, here and in pending.
  TRectangle dirty{-1, -1, -1, -1};
  int surfaceIndex = 0;
  TRef softkeyPane;
  TRef transitionHolder;  // the animator when it is a TObject
  // Calls go through this pointer, while the holder above only keeps the object alive. An animator
  // that is not a TObject must outlive its use here.
  ITransitionAnimator* transition = nullptr;
  TRef deferred;  // TObjectVector of removed windows kept to the end of the event
  TWindowTransition defaultTransition;
  // Capture and grab are bare pointers, so forgetComponent has to be called before such a
  // component goes away.
  TComponent* capture = nullptr;
  TComponent* grab = nullptr;
  // Taken once, when the capture is set. A component that moves during a drag still gets positions
  // relative to where it stood at the start, so its own motion does not feed back into them.
  CZimPoint captureOrigin;
  CZimPoint grabOrigin;
  ITouchEventHook* hook = nullptr;
  TApplication* application = nullptr;
  TRef defaultPaneUi;
  bool canCloseLastWindow = true;
  bool hasThrottledPaint = false;
  uint32_t lastPaintTime = 0;
  TRectangle pending{-1, -1, -1, -1};
  bool pendingPresent = false;
  TRef repaintTimer;
  int eventDepth = 0;  // events being routed (they nest when a touch becomes a key)
};

namespace {

// A throttled paint 19 ms after the last one is put off; at 20 ms it runs.
constexpr uint32_t kThrottleMs = 20;
const char kKeyPressed[] = "TWindow.keyPressed";
const char kTouchDowned[] = "TWindow.touchDowned";

TWindowStack::TransitionAnimatorFactory g_transitionFactory = nullptr;

const TRectangle kNoRect(-1, -1, -1, -1);

bool propertyIs(TComponent* component, const char* key, const char* value) {
  // The cast is unchecked: only TObjTString values may be stored under these keys. A missing
  // property counts as not equal, so callers for whom missing means something else test for it
  // first.
  auto* text = static_cast<TObjTString*>(component->get(TString(key)));
  return text && text->getString() == TString(value);
}

void putText(TComponent* component, const char* key, const char* value) {
  if (TObjTString* text = new TObjTString(TString(value))) component->put(TString(key), text);
}

// Screen position of a component's top-left.
CZimPoint screenOrigin(TComponent* component) {
  CZimPoint at;
  component->getAbsolutePosition(at);
  return at;
}

bool isInside(TComponent* component, TComponent* subtree) {
  // The walk starts at the component itself, so a component counts as inside its own subtree; a
  // null component is inside nothing.
  for (TComponent* c = component; c; c = c->getParent())
    if (c == subtree) return true;
  return false;
}

}  // namespace

TWindowStack::TWindowStack(int surfaceIndex) : m_record(new TWindowStackRecord) {
  m_record->surfaceIndex = surfaceIndex;
  // Without graphics for the surface yet, the host's primary size serves as the area, and
  // getScreenRect falls back on it later.
  if (CZimGraphics* g = CZimGraphics::getGraphics(surfaceIndex, false))
    g->getScreenRect(m_record->area);
  else
    m_record->area = TRectangle(0, 0, host::primaryWidth(), host::primaryHeight());
  if (TSoftkeyPane* pane = new TSoftkeyPane()) {
    m_record->softkeyPane.assign(pane);
    pane->setLayoutMode(TContainer::LAYOUT_ROW);
    // Remembered before any window puts its own look on the pane, so windows without a look can
    // get this one back.
    m_record->defaultPaneUi.assign(pane->getUi());
  }
}

TWindowStack::~TWindowStack() {
  // The timer goes first because it calls back into this stack.
  if (auto* timer = m_record->repaintTimer.as<TTimer>()) timer->resetTimer();
  m_record->repaintTimer.release();
  m_record->defaultPaneUi.release();
  if (auto* deferred = m_record->deferred.as<TObjectVector>()) {
    // A window may live on through references held elsewhere, so each one must stop naming this
    // stack before it is gone.
    for (int i = 0; i < deferred->size(); ++i) static_cast<TWindow*>(deferred->elementAt(i))->forgetStack(this);
    deferred->removeAll();
  }
  m_record->deferred.release();
  m_record->transitionHolder.release();
  m_record->transition = nullptr;
  if (auto* pane = m_record->softkeyPane.as<TSoftkeyPane>()) pane->setWindow(nullptr);
  m_record->softkeyPane.release();
  m_record->capture = m_record->grab = nullptr;
  // The windows go last, top first, each told it is no longer shown.
  for (int i = size() - 1; i >= 0; --i) {
    TWindow* window = getWindowAt(i);
    window->clearShownFlag();
    window->forgetStack(this);
  }
  removeAll();
  delete m_record;
}

void TWindowStack::setApplication(TApplication* application) { m_record->application = application; }

TApplication* TWindowStack::getApplication() const { return m_record->application; }

bool TWindowStack::canCloseLastWindow() const { return m_record->canCloseLastWindow; }

void TWindowStack::getScreenRect(TRectangle& out) const {
  if (CZimGraphics* g = getGraphics())
    g->getScreenRect(out);
  else
    out = m_record->area;
}

CZimGraphics* TWindowStack::getGraphics() const { return CZimGraphics::getGraphics(m_record->surfaceIndex, false); }

TSoftkeyPane* TWindowStack::getSoftkeyPane() const { return m_record->softkeyPane.as<TSoftkeyPane>(); }

TWindow* TWindowStack::getTopWindow() const { return getWindowAt(size() - 1); }

TWindow* TWindowStack::getWindowAt(int index) const { return static_cast<TWindow*>(elementAt(index)); }

// Touch capture, grab and hook.

void TWindowStack::setTouchCapture(TComponent* component) {
  m_record->capture = component;
  // A null component clears the origin as well as the pointer.
  m_record->captureOrigin = component ? screenOrigin(component) : CZimPoint();
}

bool TWindowStack::clearTouchCapture() {
  bool was = m_record->capture != nullptr;
  m_record->capture = nullptr;
  return was;
}

TComponent* TWindowStack::getTouchCapture() const { return m_record->capture; }

void TWindowStack::setTouchGrab(TComponent* component) {
  m_record->grab = component;
  m_record->grabOrigin = component ? screenOrigin(component) : CZimPoint();
}

bool TWindowStack::clearTouchGrab() {
  bool was = m_record->grab != nullptr;
  m_record->grab = nullptr;
  return was;
}

TComponent* TWindowStack::getTouchGrab() const { return m_record->grab; }

void TWindowStack::setTouchEventHook(ITouchEventHook* hook) { m_record->hook = hook; }

void TWindowStack::forgetComponent(TComponent* component) {
  if (!component) return;
  // Catches the component itself and its descendants. The test follows parent links, so it works
  // only while the subtree is still attached.
  if (isInside(m_record->capture, component)) m_record->capture = nullptr;
  if (isInside(m_record->grab, component)) m_record->grab = nullptr;
}

// Dirty rectangle.

void TWindowStack::addDirtyRect(const TRectangle& rect) { m_record->dirty.unite(rect); }

void TWindowStack::getDirtyRect(TRectangle& out) const { out = m_record->dirty; }

void TWindowStack::markAllDirty() {
  // Without graphics nothing is marked, and the dirty rectangle stays as it was.
  if (CZimGraphics* g = getGraphics()) g->getScreenRect(m_record->dirty);
}

void TWindowStack::clearDirtyRect() { m_record->dirty = kNoRect; }

// Transitions.

void TWindowStack::setTransitionAnimator(ITransitionAnimator* animator) {
  m_record->transitionHolder.assign(dynamic_cast<TObject*>(animator));
  m_record->transition = animator;
}

ITransitionAnimator* TWindowStack::getTransitionAnimator() {
  if (!m_record->transition && g_transitionFactory) setTransitionAnimator(g_transitionFactory(this));
  return m_record->transition;
}

void TWindowStack::setTransitionAnimatorFactory(TransitionAnimatorFactory factory) { g_transitionFactory = factory; }

// Reads the pointer directly rather than through getTransitionAnimator, so that merely asking does
// not create an animator.
bool TWindowStack::isTransitionRunning() { return m_record->transition && m_record->transition->isRunning(); }

void TWindowStack::getDefaultTransition(TWindowTransition& out) const { out = m_record->defaultTransition; }

const TWindowTransition& TWindowStack::chooseTransition(const TWindowTransition* given, TWindow* window, bool show,
                                                        TWindowTransition& scratch) const {
  // The caller's transition wins, then the window's own if it sets an effect for this direction,
  // then the stack's default. With a show effect of 3 and a hide effect of -1, a window uses its
  // own transition to appear and the default to leave. The result may refer to scratch, so callers
  // copy it.
  if (given) return *given;
  window->getTransition(scratch);
  if ((show ? scratch.showEffect : scratch.hideEffect) != -1) return scratch;
  return m_record->defaultTransition;
}

bool TWindowStack::topAnimationsRunning() {
  TWindow* top = getTopWindow();
  // May create the top window's manager on first use.
  IAnimationManager* manager = top ? top->getAnimationManager() : nullptr;
  return manager && manager->countActive() > 0;
}

// The pane follows the window that comes on top: its look, its window and
// its keys.
void TWindowStack::preparePaneFor(TWindow* window) {
  TSoftkeyPane* pane = getSoftkeyPane();
  if (!pane) return;
  TComponentUi* ui = window->getSoftkeyPaneUi();
  pane->setUi(ui ? ui : m_record->defaultPaneUi.as<TComponentUi>(), true);
  pane->setWindow(window);
}

// Windows.

int TWindowStack::pushWindow(TWindow* window, const TWindowTransition* transition) {
  // A null window changes nothing and returns the index of the top.
  if (!window) return size() - 1;
  // A window may be on the stack only once.
  if (indexOf(window) >= 0) return -1;
  // Keeps the window alive if it is refused below and taken off again.
  TRef hold(window);
  // Noted before the add, because afterwards the top is the new window.
  TRef previous(getTopWindow());
  TSoftkeyPane* pane = getSoftkeyPane();
  if (pane) {
    // Set up before the window is attached, so that a focus event handled during onAttached can
    // replace the window's keys with those of the focused component.
    pane->setWindow(window);
    pane->clear();
    pane->updateFromComponent(window);
    TComponentUi* ui = window->getSoftkeyPaneUi();
    pane->setUi(ui ? ui : m_record->defaultPaneUi.as<TComponentUi>(), true);
  }
  if (isTransitionRunning()) m_record->transition->stop();
  TWindowTransition scratch;
  // A copy, so that it no longer depends on scratch or on the window's stored transition while
  // handlers run.
  const TWindowTransition chosen = chooseTransition(transition, window, true, scratch);
  ITransitionAnimator* animator = chosen.showEffect != -1 ? getTransitionAnimator() : nullptr;
  // Has to happen before the add, while the screen still shows the old windows.
  if (animator) animator->captureFromFrame();

  // The window must be in the vector before onAttached, which asks the stack for its count and
  // top. The index is the place at this moment; a handler may change the stack afterwards.
  int index = add(window);
  if (window->onAttached(this)) {
    // The earlier top loses focus only once the new window has been accepted, so a refusal leaves
    // its focus alone.
    if (TWindow* before = previous.as<TWindow>(); before && before != window) before->setFocus(false, nullptr);
  } else {
    remove(window);
    index = -1;
    // The refused window must not stay the pane's window: it goes back to
    // the window on top.
    if (pane) {
      TWindow* top = getTopWindow();
      pane->setWindow(top);
      pane->clear();
      if (top) {
        preparePaneFor(top);
        TComponent* focused = top->getFocusedComponent(true);
        pane->updateFromComponent(focused ? focused : top);
      }
    }
  }
  if (index >= 0 && animator)
    animator->start(window, chosen.showEffect, chosen.duration, chosen.steps, chosen.option);
  if (pane) {
    pane->layoutByUi();
    pane->setUiLayoutDirty(false);
  }
  markAllDirty();
  return index;
}

// Returns the index of the new top, or -1 when the stack is or becomes empty.
int TWindowStack::removeWindow(const TWindowTransition* transition, bool releaseNow) {
  if (size() == 0) return -1;
  // Both may point into the window that is about to go.
  clearTouchGrab();
  clearTouchCapture();
  // This reference carries the window through the focus and flag calls after it has left the
  // vector.
  TRef removedRef(getTopWindow());
  auto* removed = removedRef.as<TWindow>();
  {
    TEvent closing;
    closing.setComponentEvent(removed, ZIM_EVENT_WINDOW_CLOSING, 0);
    // Sent while the window is still on the stack, so its handler sees the stack as it was.
    removed->handleEvent(closing);
  }
  // The closing handler may have changed the stack: take this window off.
  int at = indexOf(removed);
  // The handler already took the window off, and that call did the remaining work.
  if (at < 0) return size() - 1;
  removeAt(at);
  // While an event is routed the window may still be running a handler, so
  // it is kept to the end of the event even when asked to go at once.
  if (!releaseNow || m_record->eventDepth > 0) {
    if (auto* deferred = TObjectVector::lazyCreate(m_record->deferred)) deferred->add(removed);
  }
  TSoftkeyPane* pane = getSoftkeyPane();
  if (pane) pane->clear();
  if (isTransitionRunning()) m_record->transition->stop();

  if (size() == 0) {
    removed->setFocus(false, nullptr);
    removed->clearShownFlag();
    // Runs after focus and flag are cleared, since the application may decide to quit here.
    if (m_record->application) m_record->application->quitIfNoWindows();
    markAllDirty();
    m_record->hook = nullptr;
    return -1;
  }
  TWindowTransition scratch;
  // The window that leaves chooses the hide effect, not the one that appears.
  const TWindowTransition chosen = chooseTransition(transition, removed, false, scratch);
  ITransitionAnimator* animator = chosen.hideEffect != -1 ? getTransitionAnimator() : nullptr;
  if (animator) animator->captureFromFrame();
  TRef newTopRef(getTopWindow());
  auto* newTop = newTopRef.as<TWindow>();
  if (pane) {
    // The pane belongs to the new top before the events below, so a focus gain they cause can
    // still update the keys.
    preparePaneFor(newTop);
    pane->layoutByUi();
    pane->setUiLayoutDirty(false);
    pane->updateFromComponent(newTop);
  }
  removed->setFocus(false, nullptr);
  {
    TEvent aboveClosed;
    aboveClosed.setComponentEvent(removed, ZIM_EVENT_WINDOW_ABOVE_CLOSED, 0);
    newTop->handleEvent(aboveClosed);
  }
  // The handler may have pushed or removed windows; a window that is no longer on top must not
  // take focus.
  if (getTopWindow() == newTop) newTop->setFocus(true, nullptr);
  removed->clearShownFlag();
  if (animator) animator->start(newTop, chosen.hideEffect, chosen.duration, chosen.steps, chosen.option);
  markAllDirty();
  m_record->hook = nullptr;
  return size() - 1;
}

// Takes a window out from under others. The top is refused, because removing it also needs the
// pane, focus and transition work of removeWindow.
bool TWindowStack::removeCoveredWindow(TWindow* window) {
  if (!window || window == getTopWindow() || indexOf(window) < 0) return false;
  TRef removedRef(window);
  {
    TEvent closing;
    closing.setComponentEvent(window, ZIM_EVENT_WINDOW_CLOSING, 0);
    window->handleEvent(closing);
  }
  // The closing handler may have changed the stack: take this window off.
  const int at = indexOf(window);
  // True here too: the closing handler has already removed the window, which is what was asked
  // for.
  if (at < 0) return true;
  // Only a capture or grab inside this window is dropped; a touch held by another window goes on.
  forgetComponent(window);
  removeAt(at);
  // Deferred whether or not an event is being routed, so outside routing the window is kept until
  // a later event ends.
  if (auto* deferred = TObjectVector::lazyCreate(m_record->deferred)) deferred->add(window);
  window->setFocus(false, nullptr);
  window->clearShownFlag();
  markAllDirty();
  return true;
}

void TWindowStack::removeAllWindows() {
  clearTouchGrab();
  clearTouchCapture();
  // Inside an event the windows must survive removeAll, as one of them may be running the handler
  // that called this. No closing events are sent here.
  auto* deferred = m_record->eventDepth > 0 ? TObjectVector::lazyCreate(m_record->deferred) : nullptr;
  for (int i = size() - 1; i >= 0; --i) {
    TWindow* window = getWindowAt(i);
    window->clearShownFlag();
    if (deferred) deferred->add(window);
  }
  removeAll();
  if (TSoftkeyPane* pane = getSoftkeyPane()) {
    // The pane must not keep pointing at a window that has just been let go.
    pane->setWindow(nullptr);
    pane->clear();
  }
  clearDirtyRect();
  m_record->hook = nullptr;
  if (m_record->application) m_record->application->quitIfNoWindows();
}

int TWindowStack::replaceTopWindow(TWindow* window, const TWindowTransition* transition) {
  // Without a new window the top would go with nothing in its place.
  if (size() == 0 || !window || indexOf(window) >= 0) return -1;
  // Held to the end of the method, so the old window outlives the push of the new one even outside
  // an event.
  TRef old(getTopWindow());
  old.as<TWindow>()->clearShownFlag();
  clearTouchGrab();
  clearTouchCapture();
  // Taken off before the push, so pushWindow sees the window below as the previous top. The old
  // window gets no closing event.
  removeAt(size() - 1);
  if (m_record->eventDepth > 0) {
    if (auto* deferred = TObjectVector::lazyCreate(m_record->deferred)) deferred->add(old.get());
  }
  m_record->hook = nullptr;
  return pushWindow(window, transition);
}

void TWindowStack::releaseDeferredWindows() {
  // Dropping these references may destroy windows, so this must not run while a handler of one is
  // active; processEvent waits for the outermost event.
  if (auto* deferred = m_record->deferred.as<TObjectVector>()) deferred->removeAll();
}

// Routing.

bool TWindowStack::touchGatePasses(TWindow* window, int action) {
  // A press opens the window's gate and a release passes once and closes it. Press, move, release
  // all pass and a later move is turned away. A window attached between press and release starts
  // closed and gets neither move nor release, while a window without the property lets everything
  // through.
  if (isTouchPress(action)) {
    putText(window, kTouchDowned, "TRUE");
    return true;
  }
  bool passes = !window->get(TString(kTouchDowned)) || propertyIs(window, kTouchDowned, "TRUE");
  if (passes && action == ZIM_TOUCH_RELEASE) putText(window, kTouchDowned, "FALSE");
  return passes;
}

bool TWindowStack::processEvent(TEvent& event) {
  if (size() == 0) return false;
  // Input during a transition is discarded, not queued.
  if (isTransitionRunning()) return false;
  TWindow* top = getTopWindow();
  if (topAnimationsRunning() && top->getAnimationManager()->blocksInput()) {
    event.setFlags(event.getFlags() | TEvent::FLAG_MARKED);
    return false;
  }
  // The top window lives to the end of the event whatever its handlers do.
  TRef holdTop(top);
  // A touch that becomes a key comes back into this method and raises the depth to 2, so the inner
  // call does not release windows the outer one still uses.
  ++m_record->eventDepth;
  bool result = false;
  bool dropped = false;
  if (event.getType() == TEvent::TOUCH_EVENT) {
    result = routeTouch(event);
  } else {
    if (event.getType() == TEvent::KEY_EVENT) {
      if (event.getSubType() == TEvent::KEY_DOWN) {
        putText(top, kKeyPressed, "TRUE");
      } else if (top->get(TString(kKeyPressed)) && !propertyIs(top, kKeyPressed, "TRUE")) {
        dropped = true;
      } else if (event.getSubType() == TEvent::KEY_UP) {
        putText(top, kKeyPressed, "FALSE");
      }
    }
    if (!dropped) {
      result = top->processKeyEvent(event);
      // The notification handler is the last resort, asked only for events the window left
      // unhandled.
      if (!result) {
        if (TNotificationHandler* handler = top->getNotificationHandler()) {
          TRef holdHandler(handler);
          result = handler->handleUnroutedEvent(event);
        }
      }
    }
  }
  --m_record->eventDepth;
  // Only the outermost event lets go of removed windows. A dropped key leaves them for the next
  // event.
  if (m_record->eventDepth == 0 && !dropped) releaseDeferredWindows();
  return result;
}

bool TWindowStack::routeTouch(TEvent& event) {
  if (size() == 0) return false;
  const int action = event.getSubType();
  const CZimPoint point = event.getPoint();
  // Gives null when there is no hook or when the hook does not also receive touches; it is then
  // skipped.
  auto* receiver = dynamic_cast<ITouchEventReceiver*>(m_record->hook);
  // A new press ends whatever the previous touch left behind, so it is routed by position again.
  if (action == ZIM_TOUCH_PRESS) {
    clearTouchGrab();
    clearTouchCapture();
  }
  // The grab outranks the capture, and either one gets the touch wherever the point lies.
  TComponent* target = m_record->grab ? m_record->grab : m_record->capture;
  if (target) {
    const CZimPoint origin = m_record->grab ? m_record->grabOrigin : m_record->captureOrigin;
    TRef holdTarget(target);
    // The target's window need not be the top one, and it may be removed by the handlers that run
    // below.
    TRef holdWindow(target->getWindow());
    TWindow* window = holdWindow.as<TWindow>();
    if (!window || !touchGatePasses(window, action)) return false;
    // A copy keeps the caller's event in screen coordinates. With the origin at 20,30, a touch at
    // 50,70 reaches the target as 30,40.
    TEvent copy = event;
    copy.setTouchEvent(static_cast<ZimTouchAction>(action), CZimPoint(point.x - origin.x, point.y - origin.y));
    if (receiver) receiver->onTouchEvent(copy);
    bool handled = target->processTouchEvent(copy);
    if (handled) {
      // The target may have rewritten the copy in place: a component event goes to the target's
      // window, a key starts over in processEvent and so reaches the top window.
      if (copy.getType() == TEvent::COMPONENT_EVENT)
        window->handleEvent(copy);
      else if (copy.getType() == TEvent::KEY_EVENT)
        processEvent(copy);
    }
    return handled;
  }
  TWindow* top = getTopWindow();
  TSoftkeyPane* pane = getSoftkeyPane();
  // The pane is tried before the window because it is painted over it.
  if (pane && top->usesSoftkeyPane() && pane->isActive()) {
    TRectangle paneBounds;
    pane->getBounds(paneBounds);
    const CZimPoint at = screenOrigin(pane);
    // The touch point is in screen coordinates, so the bounds have to be moved to the pane's
    // screen position before the test.
    paneBounds.moveTo(at);
    if (paneBounds.contains(point)) {
      TRef holdPane(pane);
      event.setTouchEvent(static_cast<ZimTouchAction>(action), CZimPoint(point.x - at.x, point.y - at.y));
      TWindow* paneWindow = pane->getWindow();
      if (!paneWindow || !touchGatePasses(paneWindow, action)) return false;
      if (!pane->processTouchEvent(event)) return false;
      // A touched soft key becomes a key event and is routed like any other key. The touch counts
      // as handled whatever comes of that key.
      if (event.getType() == TEvent::KEY_EVENT) processEvent(event);
      return true;
    }
  }
  TRectangle bounds;
  top->getBounds(bounds);
  if (bounds.contains(point)) {
    event.setTouchEvent(static_cast<ZimTouchAction>(action),
                        CZimPoint(point.x - bounds.getX(), point.y - bounds.getY()));
    // The receiver sees the touch even if the gate then turns it away.
    if (receiver) receiver->onTouchEvent(event);
    if (!touchGatePasses(top, action)) return false;
    return top->processTouchEvent(event);
  }
  // Closes on a release outside only if the press was outside too. A press inside opened the gate,
  // so that release passes, closes the gate and leaves the window standing; a press outside left
  // it closed and the window goes.
  if (top->isCloseOnOutsideTouch() && action == ZIM_TOUCH_RELEASE && !touchGatePasses(top, action))
    removeWindow(nullptr, false);
  return false;
}

// Painting.

void TWindowStack::paintPane(CZimGraphics* graphics, const TRectangle& clip) {
  TSoftkeyPane* pane = getSoftkeyPane();
  if (!pane) return;
  graphics->setClip(clip);
  pane->paint(graphics);
}

// True means the area is painted or has been put off; false means it was not painted, for want of
// windows, graphics or an overlap with the screen.
bool TWindowStack::paint(const TRectangle& rect, bool present, bool throttle) {
  if (size() == 0) return false;
  // A layout may run code that changes the stack: each window is held while
  // it lays out, and the stack is counted again afterwards.
  for (int i = 0; i < size(); ++i) {
    TRef holdWindow(getWindowAt(i));
    auto* window = holdWindow.as<TWindow>();
    TContainer* client = window->getClientContainer();
    if (client && client->isLayoutDirty()) window->doLayout();
  }
  const int count = size();
  if (count == 0) return false;
  // Finds the highest window that covers the whole rectangle, since nothing under it can show.
  // With three windows, where index 1 covers it and the dialog at 2 does not, painting starts at
  // 1. If none covers it, it starts at 0.
  int start = 0;
  for (int i = count - 1; i >= 1; --i) {
    if (getWindowAt(i)->coversRect(rect)) {
      start = i;
      break;
    }
  }
  CZimGraphics* graphics = CZimGraphics::getGraphics(m_record->surfaceIndex, true);
  if (!graphics) return false;
  TRectangle screen;
  graphics->getScreenRect(screen);
  TRectangle clip;
  if (!TRectangle::intersect(clip, rect, screen)) return false;

  const uint32_t now = ZIMPL_timeGetCurrentMsec();
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF6 to 4 is 14 ms, so that
  // paint is put off.
  if (throttle && m_record->hasThrottledPaint && now - m_record->lastPaintTime < kThrottleMs) {
    m_record->pending.unite(clip);
    // Once a delayed paint asked to be presented, the merged one is presented as well.
    m_record->pendingPresent = m_record->pendingPresent || present;
    auto* timer = m_record->repaintTimer.as<TTimer>();
    if (!timer) {
      timer = new TTimer(false);
      if (timer) {
        m_record->repaintTimer.assign(timer);
        timer->setRunnable(this);
      }
    }
    if (timer) timer->setTimer(static_cast<int>(kThrottleMs), nullptr);
    return true;
  }
  // Only throttled paints set the time, so a direct paint does not delay the next throttled one.
  if (throttle) {
    m_record->hasThrottledPaint = true;
    m_record->lastPaintTime = now;
  }
  // A paint held back by the throttle is painted with this one.
  if (m_record->pending.isValid()) {
    TRectangle widened = clip;
    widened.unite(m_record->pending);
    TRectangle::intersect(clip, widened, screen);
    present = present || m_record->pendingPresent;
  }
  // Emptied before the windows paint, so that anything put off meanwhile is kept for later.
  m_record->pending = kNoRect;
  m_record->pendingPresent = false;
  // This paint has taken over what the timer was set for.
  if (auto* timer = m_record->repaintTimer.as<TTimer>()) timer->resetTimer();

  // Windows are painted while they are held: a look may run code that
  // changes the stack.
  TRef holdGraphics(graphics);
  graphics->reset();
  graphics->setClip(clip);
  TSoftkeyPane* pane = getSoftkeyPane();
  const int taskBarHeight = graphics->getTaskBarHeight();
  const TRectangle taskBarStrip(0, 0, screen.getWidth(), taskBarHeight);
  TRectangle overlap;
  const bool clipMeetsTaskBar = taskBarHeight > 0 && TRectangle::intersect(overlap, clip, taskBarStrip);
  // The size is read anew at each step because painting a window may change the stack.
  for (int i = start; i < size(); ++i) {
    TRef holdWindow(getWindowAt(i));
    auto* window = holdWindow.as<TWindow>();
    TWindow* below = i > 0 ? getWindowAt(i - 1) : nullptr;
    if (window->isDimBackground()) {
      // When painting starts at a dimming window, the loop has skipped the one below. In touch
      // mode that one is painted first, so the dim colour has a picture to lie on.
      if (TApplication::isTouchMode() && i == start && below) {
        below->paintWindow(graphics, clip);
        // Painting a window may leave another clip behind, so it is set again before more is
        // drawn.
        graphics->setClip(clip);
      }
      if (below) {
        if (!below->isTaskBarShown())
          graphics->setTaskBarVisible(false);
        else if (!window->isTaskBarShown() && clipMeetsTaskBar)
          graphics->setTaskBarVisible(true);
      }
      // A dialog without soft keys leaves those of the window below visible. They are painted
      // before the fill so that they are dimmed with the rest.
      if (pane && below && !window->usesSoftkeyPane() && below->usesSoftkeyPane()) {
        pane->updateFromComponent(below->getFocusedComponent(true));
        paintPane(graphics, clip);
      }
      TColor color, dimColor;
      uint8_t dimAlpha = 0;
      // The colour and alpha are saved and put back, so the dim style does not leak into the
      // window painted next.
      graphics->getColor(color);
      const uint8_t alpha = graphics->getAlpha();
      graphics->getDimStyle(dimColor, dimAlpha);
      graphics->setClip(clip);
      graphics->setColor(dimColor);
      graphics->setAlpha(dimAlpha);
      graphics->fillRect(clip);
      graphics->setColor(color);
      graphics->setAlpha(alpha);
    }
    window->paintWindow(graphics, clip);
    graphics->setClip(clip);
  }
  // Asked again because painting may have changed the stack or emptied it.
  TWindow* top = getTopWindow();
  if (top && pane && top->usesSoftkeyPane() && pane->isActive()) paintPane(graphics, clip);
  if (top) {
    // Comes after the loop so that the top window has the last word on the task bar.
    if (!top->isTaskBarShown())
      graphics->setTaskBarVisible(false);
    else if (clipMeetsTaskBar)
      graphics->setTaskBarVisible(true);
  }
  // The whole screen painted: it holds a frame of these windows again.
  if (clip == screen) CZimGraphics::markPictureCurrent();
  if (present) graphics->present(clip);
  return true;
}

bool TWindowStack::refresh(bool present, bool throttle) {
  // A copy, because the mark is cleared before the paint uses the rectangle. While a transition or
  // animation runs, the mark is left for a later refresh.
  TRectangle dirty = m_record->dirty;
  if (!dirty.isValid() || isTransitionRunning() || topAnimationsRunning()) return false;
  // The mark is taken before painting: what a layout marks while the paint
  // runs stays for the next refresh.
  clearDirtyRect();
  return paint(dirty, present, throttle);
}

// Shifts pixels already on the screen and paints only the strips that come free. False means the
// scroll was not done; once the pixels have moved the answer is true, even if a strip could not be
// painted.
bool TWindowStack::scrollArea(TWindow* window, const TRectangle& area, int dx, int dy) {
  if (size() == 0 || !window || window != getTopWindow() || isTransitionRunning() || topAnimationsRunning() ||
      CZimGraphics::isPictureTurned())
    return false;
  CZimGraphics* graphics = CZimGraphics::getGraphics(m_record->surfaceIndex, false);
  if (!graphics) return false;
  TRectangle screen, shown, overlap;
  graphics->getScreenRect(screen);
  if (!TRectangle::intersect(shown, area, screen)) return false;
  // At least one row and column must remain: in an area 200 wide a shift of 199 is accepted, one
  // of 200 is not.
  if (std::abs(dx) >= shown.getWidth() || std::abs(dy) >= shown.getHeight()) return false;
  // The pixels there are the area's last frame only while no repaint waits
  // for any of them.
  if (TRectangle::intersect(overlap, m_record->dirty, shown) ||
      TRectangle::intersect(overlap, m_record->pending, shown))
    return false;
  TSoftkeyPane* pane = getSoftkeyPane();
  if (pane && window->usesSoftkeyPane() && pane->isActive()) {
    TRectangle paneBounds;
    pane->getBounds(paneBounds);
    paneBounds.moveTo(screenOrigin(pane));
    // The pane's pixels lie on top and would be dragged along with the content.
    if (TRectangle::intersect(overlap, paneBounds, shown)) return false;
  }
  TRef holdGraphics(graphics);
  if (!graphics->scrollPixels(shown, dx, dy)) return false;
  // What the move exposes: the rows it brings in, then the columns beside
  // the rows it kept.
  const int rows = std::abs(dy), columns = std::abs(dx);
  // With the area at 0,40 of size 200 by 100, dx 5 and dy 10, the rows are 0,40 of 200 by 10 and
  // the columns 0,50 of 5 by 90. Starting the columns below the new rows avoids painting the
  // corner twice.
  const int rowsAt = dy > 0 ? shown.getY() : shown.getBottom() - rows;
  const int columnsAt = dx > 0 ? shown.getX() : shown.getRight() - columns;
  const int keptAt = dy > 0 ? shown.getY() + rows : shown.getY();
  bool painted = true;
  // Neither presented nor throttled: a strip put off would leave stale pixels beside the moved
  // ones.
  if (rows > 0) painted = paint(TRectangle(shown.getX(), rowsAt, shown.getWidth(), rows), false, false);
  if (painted && columns > 0)
    painted = paint(TRectangle(columnsAt, keptAt, columns, shown.getHeight() - rows), false, false);
  if (!painted) {
    // The moved pixels stand; the whole area is painted as usual instead.
    addDirtyRect(shown);
    return true;
  }
  // One present for the whole area shows the moved pixels and the new strips together.
  graphics->present(shown);
  return true;
}

void TWindowStack::onTimer(void*) {
  // The pending rectangle is kept, and the next paint that runs takes it in.
  if (isTransitionRunning() || topAnimationsRunning()) return;
  // A copy, since paint takes the rectangle by reference and resets the pending one.
  TRectangle pending = m_record->pending;
  if (!pending.isValid()) return;
  // Still throttled, so a timer that comes before the interval is over puts the paint off once
  // more.
  paint(pending, m_record->pendingPresent, true);
}
