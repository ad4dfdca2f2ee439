/*
 * Implements a top-level window whose content lives in an inner client container, while the window
 * itself deals with its stack, handler, flags and input. The stack calls onAttached after adding
 * the window, which records the stack, sizes and focuses the window and announces it. From then on
 * repaints go to the stack as dirty rectangles, component events go to the notification handler,
 * and a back key that nothing consumed closes the top window. Without a stack, repaints and back
 * keys have no effect.
 */
#include "ui/TWindow.h"

#include "base/TObjTString.h"
#include "ui/IAnimationManager.h"
#include "ui/TComponentUi.h"
#include "ui/TNotificationHandler.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindowStack.h"

struct TWindow::Record {
  // The handler, the stack and the behavior handler are bare pointers without a reference, so each
  // must be reset before its object goes away; forgetStack does this for the stack.
  TNotificationHandler* handler = nullptr;
  TWindowStack* stack = nullptr;
  IBehaviorHandler* behaviorHandler = nullptr;
  TRef clientContainer;
  uint32_t flags = WFLAG_TASK_BAR_SHOWN;
  TWindowTransition transition;
  TRef softkeyPaneUi;
  TRef animationHolder;  // the manager when it is a TObject
  IAnimationManager* animationManager = nullptr;
};

namespace {

TWindow::AnimationManagerFactory g_animationFactory = nullptr;

// TWindowStack.cpp reads and writes these two properties under the same texts, so both files must
// change together.
const char kKeyPressed[] = "TWindow.keyPressed";
const char kTouchDowned[] = "TWindow.touchDowned";

}  // namespace

TWindow::TWindow() : m_windowRecord(new Record) {
  TContainer::setFocusable(true);
  TContainer::setWindow(this);
  setFlag(FLAG_OPTION, false);
  setOptionFlag64(true);
  // Made now so that the client is in place before a caller adds content.
  getClientContainer();
}

TWindow::~TWindow() {
  // The children leave while this window can still answer for its stack.
  m_windowRecord->stack = nullptr;
  // The base version is named because the window's own override would empty the client and leave
  // the client itself attached. The record has to exist still, as a leaving child may ask the
  // window for its stack.
  TContainer::removeAllChildren();
  m_windowRecord->animationHolder.release();
  m_windowRecord->animationManager = nullptr;
  m_windowRecord->softkeyPaneUi.release();
  m_windowRecord->clientContainer.release();
  delete m_windowRecord;
  m_windowRecord = nullptr;
}

void TWindow::forgetStack(TWindowStack* stack) {
  // The comparison protects a window that has since moved to another stack: the old stack's
  // farewell must not erase the new one.
  if (m_windowRecord->stack == stack) m_windowRecord->stack = nullptr;
}

uint32_t TWindow::getWindowFlags() const { return m_windowRecord->flags; }

void TWindow::setWindowFlag(uint32_t flag, bool on) {
  if (on)
    m_windowRecord->flags |= flag;
  else
    m_windowRecord->flags &= ~flag;
}

TNotificationHandler* TWindow::getNotificationHandler() { return m_windowRecord->handler; }

void TWindow::setNotificationHandler(TNotificationHandler* handler) { m_windowRecord->handler = handler; }

TWindowStack* TWindow::getWindowStack() { return m_windowRecord->stack; }

bool TWindow::usesSoftkeyPane() { return (m_windowRecord->flags & WFLAG_USES_SOFTKEY_PANE) != 0; }

void TWindow::setUsesSoftkeyPane(bool uses) { setWindowFlag(WFLAG_USES_SOFTKEY_PANE, uses); }

bool TWindow::isTaskBarShown() { return (m_windowRecord->flags & WFLAG_TASK_BAR_SHOWN) != 0; }

void TWindow::setTaskBarShown(bool shown) { setWindowFlag(WFLAG_TASK_BAR_SHOWN, shown); }

bool TWindow::isDimBackground() { return false; }

void TWindow::setDimBackground(bool) {}

TComponentUi* TWindow::getSoftkeyPaneUi() { return m_windowRecord->softkeyPaneUi.as<TComponentUi>(); }

void TWindow::setSoftkeyPaneUi(TComponentUi* ui) { m_windowRecord->softkeyPaneUi.assign(ui); }

TContainer* TWindow::getClientContainer() {
  if (!m_windowRecord->clientContainer) {
    TContainer* client = new TContainer();
    if (!client) return nullptr;
    // Keys and touches reach the content only through a focusable client.
    client->setFocusable(true);
    m_windowRecord->clientContainer.assign(client);
    // The base version again: the override would insert the client into itself.
    TContainer::insertChild(TContainer::getChildCount(), client);
  }
  return m_windowRecord->clientContainer.as<TContainer>();
}

bool TWindow::isCloseOnOutsideTouch() { return (m_windowRecord->flags & WFLAG_CLOSE_ON_OUTSIDE_TOUCH) != 0; }

void TWindow::setCloseOnOutsideTouch(bool close) { setWindowFlag(WFLAG_CLOSE_ON_OUTSIDE_TOUCH, close); }

void TWindow::setTransition(const TWindowTransition& transition) { m_windowRecord->transition = transition; }

void TWindow::getTransition(TWindowTransition& out) { out = m_windowRecord->transition; }

bool TWindow::coversRect(const TRectangle& rect) {
  TRectangle b;
  getBounds(b);
  // Shared edges count as covered: bounds 0,0 to 320,240 cover a strip 0,0 to 320,20.
  return b.getX() <= rect.getX() && b.getY() <= rect.getY() && b.getRight() >= rect.getRight() &&
         b.getBottom() >= rect.getBottom();
}

bool TWindow::isShown() { return (m_windowRecord->flags & WFLAG_SHOWN) != 0; }

bool TWindow::paintWindow(CZimGraphics* graphics, const TRectangle&) { return TContainer::paint(graphics); }

bool TWindow::clearShownFlag() {
  setWindowFlag(WFLAG_SHOWN, false);
  return true;
}

bool TWindow::onAttached(TWindowStack* stack) {
  m_windowRecord->stack = stack;
  if (!stack) return false;
  // A window with automatic bounds fills the stack's screen; others keep the bounds they were
  // given.
  if (isAutoBounds()) {
    TRectangle screen;
    stack->getScreenRect(screen);
    setBounds(screen);
  }
  setWindowFlag(WFLAG_SHOWN, true);
  setFocus(isFocusable(), nullptr);
  // Both gates start closed, so a key up or touch release whose press went to an earlier window is
  // not acted on by this one. The stack opens them on the next press.
  put(TString(kKeyPressed), new TObjTString(TString("FALSE")));
  put(TString(kTouchDowned), new TObjTString(TString("FALSE")));
  // Handlers may push or remove windows: the two windows are held meanwhile.
  TRef self(this);
  // Counted before any handler runs. With three windows this one is at index 2 and the one it
  // covers at 1, and that index still holds if a handler pushes more on top.
  int count = stack->getWindowCount();
  if (TWindow* top = stack->getTopWindow()) {
    TRef hold(top);
    TEvent attached;
    attached.setComponentEvent(this, ZIM_EVENT_WINDOW_ATTACHED, 0);
    top->handleEvent(attached);
  }
  if (count >= 2) {
    if (TWindow* below = stack->getWindowAt(count - 2)) {
      TRef hold(below);
      TEvent covered;
      covered.setComponentEvent(this, ZIM_EVENT_WINDOW_COVERED, 0);
      below->handleEvent(covered);
    }
  }
  return true;
}

bool TWindow::handleEvent(TEvent& event) {
  // Only focus gained by this window's own focused component moves the soft keys; other events go
  // straight to the handler.
  if (event.getSubType() == ZIM_EVENT_FOCUS_GAINED && event.getComponent() &&
      event.getComponent() == getFocusedComponent(true)) {
    TWindowStack* stack = m_windowRecord->stack;
    if (!stack) return false;
    if (stack->getTopWindow() == this) {
      if (TSoftkeyPane* pane = stack->getSoftkeyPane()) {
        // Climbs to the nearest ancestor, the component itself included, that has soft-key texts
        // or components. If there is none, the pane is given null.
        TComponent* from = event.getComponent();
        while (from && !from->hasSoftkeyTexts() && !from->hasSoftkeyComponents()) from = from->getParent();
        pane->updateFromComponent(from);
      }
    }
  }
  // A window may take its handler from elsewhere (a sub-menu: its menu's).
  TNotificationHandler* handler = getNotificationHandler();
  if (!handler) return false;
  // The handler is held because its own code may drop the last other reference to it.
  TRef hold(handler);
  return handler->handleNotification(event);
}

void TWindow::setFocusable(bool) { TContainer::setFocusable(true); }

void TWindow::setEnabled(bool) { TContainer::setEnabled(true); }

void TWindow::setOptionFlag(bool) { setFlag(FLAG_OPTION, false); }

void TWindow::repaint() {
  if (!m_windowRecord->stack) return;
  TRectangle b;
  getBounds(b);
  m_windowRecord->stack->addDirtyRect(b);
}

void TWindow::repaintRect(const TRectangle& rect) {
  if (!m_windowRecord->stack) return;
  TRectangle b;
  getBounds(b);
  TRectangle clipped;
  // A window at 10,10 of size 100 by 100 asked to repaint 0,0 of size 20 by 20 marks only 10,10 of
  // size 10 by 10.
  if (TRectangle::intersect(clipped, rect, b)) m_windowRecord->stack->addDirtyRect(clipped);
}

bool TWindow::processKeyEvent(TEvent& event) {
  if (animationsBlockInput()) {
    // The stack puts the same mark on events it turns away for running animations.
    event.setFlags(event.getFlags() | TEvent::FLAG_MARKED);
    return false;
  }
  if (isFocused() && TContainer::processKeyEvent(event)) {
    // A child may have turned the key into a component event in place. The handler then gets it,
    // but its answer is ignored and the key counts as handled.
    if (event.getType() == TEvent::COMPONENT_EVENT) handleEvent(event);
    return true;
  }
  if (event.getType() == TEvent::KEY_EVENT && event.getSubType() == TEvent::KEY_DOWN &&
      event.getKeyValue() == ZIM_KEY_BACK) {
    TWindowStack* stack = m_windowRecord->stack;
    if (!stack) return false;
    // If the last window must stay, a single window leaves the back key unhandled; with two or
    // more, closing goes on.
    if (!stack->canCloseLastWindow() && stack->getWindowCount() <= 1) return false;
    if (TNotificationHandler* handler = getNotificationHandler()) {
      TRef hold(handler);
      // A handler that returns true has dealt with the back key itself, and the window is not
      // removed here.
      if (handler->closeWindowOnBack(this)) return true;
    }
    // This takes off the top window, which is this one as long as keys are routed to the top.
    // Despite the request to release at once, the stack keeps the window until the event being
    // routed has ended.
    stack->removeWindow(nullptr, true);
    return true;
  }
  return false;
}

// Reports success without writing the rectangle, so the caller's bounds stay as they are.
bool TWindow::computeAutoBounds(TRectangle&) { return true; }

int TWindow::add(TComponent* child) {
  TContainer* client = getClientContainer();
  return client ? client->add(child) : -1;
}

bool TWindow::insertChild(int index, TComponent* child) {
  TContainer* client = getClientContainer();
  return client && client->insertChild(index, child);
}

bool TWindow::removeChild(TComponent* child) {
  TContainer* client = getClientContainer();
  return client && client->removeChild(child);
}

bool TWindow::removeChildAt(int index) {
  TContainer* client = getClientContainer();
  return client && client->removeChildAt(index);
}

bool TWindow::removeAllChildren() {
  TContainer* client = getClientContainer();
  return client && client->removeAllChildren();
}

IBehaviorHandler* TWindow::getBehaviorHandler() { return m_windowRecord->behaviorHandler; }

void TWindow::setBehaviorHandler(IBehaviorHandler* handler) { m_windowRecord->behaviorHandler = handler; }

IAnimationManager* TWindow::getAnimationManager() {
  // A factory that returns null is asked again at the next call, because only a non-null manager
  // ends the search.
  if (!m_windowRecord->animationManager && m_windowRecord->stack && g_animationFactory)
    setAnimationManager(g_animationFactory(this, m_windowRecord->stack));
  return m_windowRecord->animationManager;
}

void TWindow::setAnimationManager(IAnimationManager* manager) {
  // A manager that is not a TObject leaves the holder empty; it is then used by bare pointer and
  // must outlive its use here.
  m_windowRecord->animationHolder.assign(dynamic_cast<TObject*>(manager));
  m_windowRecord->animationManager = manager;
}

void TWindow::setAnimationManagerFactory(AnimationManagerFactory factory) { g_animationFactory = factory; }

bool TWindow::animationsBlockInput() {
  // Even this question may create the manager, if the window is on a stack and a factory is set.
  IAnimationManager* manager = getAnimationManager();
  return manager && manager->countActive() > 0 && manager->blocksInput();
}
