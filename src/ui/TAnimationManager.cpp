/*
 * Owns the animations of a window and drives them from one timer. createAnimation puts an
 * animation in the list, and registerAnimation attaches it to the stack's screen and starts the
 * timer if it is idle. Each tick steps and draws the running animations, ends those that are done
 * and sets the timer again while work remains. The background picture is shared between managers,
 * but whether it is prepared is tracked per manager. After the last animation the stack is
 * repainted in full.
 */
#include "ui/TAnimationManager.h"

#include "base/TObjectVector.h"
#include "base/TTimer.h"
#include "graphics/CZimGraphics.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationKind0.h"
#include "ui/TAnimationKind1.h"
#include "ui/TAnimationKind10.h"
#include "ui/TAnimationKind11.h"
#include "ui/TAnimationKind2.h"
#include "ui/TAnimationKind3.h"
#include "ui/TAnimationKind4.h"
#include "ui/TAnimationKind5.h"
#include "ui/TAnimationKind6.h"
#include "ui/TAnimationKind7.h"
#include "ui/TAnimationKind8.h"
#include "ui/TAnimationKind9.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

// The shared background image, the rotation state and size it was made
// for, and the number of managers that use it.
struct SharedBackground {
  CZimGraphics* image = nullptr;
  bool rotated = false;
  int managers = 0;
};
SharedBackground g_background;

void releaseBackground() {
  if (g_background.image) g_background.image->release();
  g_background.image = nullptr;
}

IAnimationManager* makeManager(TWindow* window, TWindowStack* stack) { return new TAnimationManager(window, stack); }

}  // namespace

TAnimationManager::TAnimationManager(TWindow* window, TWindowStack* stack)
    : m_window(window), m_stack(stack), m_timer(new TTimer(true)) {
  // The manager holds its own reference to the timer, which the destructor gives back.
  m_timer->addRef();
  m_timer->setRunnable(this);
  // The shared background (a screen-sized image) is made by the first
  // animation that needs it, through getOffscreenGraphics: most windows never
  // animate, and a screen of pixels is not made for them.
  ++g_background.managers;
}

TAnimationManager::~TAnimationManager() {
  // The timer is stopped before anything is torn down, so that no tick reaches a half-destroyed
  // manager.
  m_timer->resetTimer();
  m_timer->release();
  if (auto* list = m_animations.as<TObjectVector>()) {
    // An animation may live on through a reference held elsewhere, so its pointer to this manager
    // is cleared.
    for (int i = 0; i < list->size(); ++i) static_cast<TAnimation*>(list->elementAt(i))->forgetManager();
  }
  m_animations.release();
  // The last manager to go frees the shared picture.
  if (--g_background.managers <= 0) {
    g_background.managers = 0;
    releaseBackground();
  }
}

void TAnimationManager::install() { TWindow::setAnimationManagerFactory(&makeManager); }

// Returns a borrowed pointer, or null if no picture could be made. A later call may release the
// picture and make a new one when the screen's size or rotation has changed, so callers should
// fetch it again instead of keeping it.
CZimGraphics* TAnimationManager::getOffscreenGraphics() {
  CZimGraphics* screen = CZimGraphics::getGraphics(0, false);
  // Without a screen there is no size to compare, so the existing picture, possibly null, is
  // returned as it is.
  if (!screen) return g_background.image;
  TRectangle screenRect;
  screen->getScreenRect(screenRect);
  const bool rotated = CZimGraphics::isRotatedGraphics();
  if (g_background.image) {
    TRectangle have;
    g_background.image->getScreenRect(have);
    if (rotated == g_background.rotated && have.getWidth() == screenRect.getWidth() &&
        have.getHeight() == screenRect.getHeight())
      return g_background.image;
    releaseBackground();
  }
  g_background.image = CZimGraphics::getGraphics(screenRect.getWidth(), screenRect.getHeight());
  // This reference belongs to g_background and is dropped in releaseBackground.
  if (g_background.image) g_background.image->addRef();
  g_background.rotated = rotated;
  return g_background.image;
}

// The list holds the reference, so the returned pointer is borrowed. A null target, an unknown
// kind or a failed insertion gives null.
TAnimation* TAnimationManager::createAnimation(int kind, TComponent* target, bool removeWhenDone) {
  if (!target) return nullptr;
  TAnimation* animation = nullptr;
  switch (kind) {
    case 0: animation = new TAnimationKind0(this, target, removeWhenDone); break;
    case 1: animation = new TAnimationKind1(this, target, removeWhenDone); break;
    case 2: animation = new TAnimationKind2(this, target, removeWhenDone); break;
    case 3: animation = new TAnimationKind3(this, target, removeWhenDone); break;
    case 4: animation = new TAnimationKind4(this, target, removeWhenDone); break;
    case 5: animation = new TAnimationKind5(this, target, removeWhenDone); break;
    case 6: animation = new TAnimationKind6(this, target, removeWhenDone); break;
    case 7: animation = new TAnimationKind7(this, target, removeWhenDone); break;
    case 8: animation = new TAnimationKind8(this, target, removeWhenDone); break;
    case 9: animation = new TAnimationKind9(this, target, removeWhenDone); break;
    case 10: animation = new TAnimationKind10(this, target, removeWhenDone); break;
    case 11: animation = new TAnimationKind11(this, target, removeWhenDone); break;
    default: return nullptr;
  }
  TObjectVector* list = TObjectVector::lazyCreate(m_animations);
  if (!animation || !list || list->add(animation) < 0) {
    if (animation) {
      // Nobody holds the new object yet; taking and dropping one reference destroys it through the
      // usual path.
      animation->addRef();
      animation->release();
    }
    return nullptr;
  }
  return animation;
}

// Decides who presents: with true each animation presents its own area, with false the tick
// presents the united area once.
void TAnimationManager::setSelfPresenting(bool selfPresenting) { m_selfPresenting = selfPresenting ? 1 : 0; }

void TAnimationManager::setBlocksInput(bool blocks) { m_blocksInput = blocks ? 1 : 0; }

bool TAnimationManager::blocksInput() { return m_blocksInput != 0; }

int TAnimationManager::countActive() {
  int active = 0;
  for (int i = 0; i < getAnimationCount(); ++i) active += getAnimationAt(i)->getState() != TAnimation::STATE_IDLE;
  return active;
}

int TAnimationManager::getAnimationCount() const {
  auto* list = m_animations.as<TObjectVector>();
  return list ? list->size() : 0;
}

TAnimation* TAnimationManager::getAnimationAt(int index) const {
  auto* list = m_animations.as<TObjectVector>();
  return list ? static_cast<TAnimation*>(list->elementAt(index)) : nullptr;
}

bool TAnimationManager::removeAnimation(TAnimation* animation) {
  auto* list = m_animations.as<TObjectVector>();
  // Only an idle animation may be taken out, so one in the middle of a run keeps its place in the
  // list.
  if (!list || !animation || animation->getState() != TAnimation::STATE_IDLE) return false;
  return list->remove(animation);
}

bool TAnimationManager::registerAnimation(TAnimation* animation) {
  auto* list = m_animations.as<TObjectVector>();
  // Accepts only animations that are in this manager's list.
  if (!list || !animation || list->indexOf(animation) < 0 || !m_stack) return false;
  if (!animation->attach(m_stack->getGraphics())) return false;
  // A running timer is left alone: an animation that joins later shares its ticks and does not
  // delay the others.
  if (!m_timer->isRunning()) m_timer->setTimer(m_tickPeriod, nullptr);
  return true;
}

void TAnimationManager::paintBackground() {
  CZimGraphics* background = getOffscreenGraphics();
  TWindow* top = m_stack ? m_stack->getTopWindow() : nullptr;
  // The prepared flag stays unset here, so the next tick tries again.
  if (!background || !top) return;
  // The targets of idle animations are hidden as well. They stay hidden through layout and
  // painting, so the picture holds what lies beneath them, and get their visibility back
  // afterwards.
  for (int i = 0; i < getAnimationCount(); ++i) getAnimationAt(i)->hideTarget(false);
  TContainer* client = top->getClientContainer();
  if (client && client->isLayoutDirty()) top->doLayout();
  TRectangle bounds;
  top->getBounds(bounds);
  background->setClip(bounds);
  top->paintWindow(background, bounds);
  for (int i = 0; i < getAnimationCount(); ++i) getAnimationAt(i)->restoreTarget();
  m_backgroundPrepared = 1;
}

CZimGraphics* TAnimationManager::getBackgroundUnderTargets() {
  if (!m_backgroundPrepared) {
    TWindow* top = m_stack ? m_stack->getTopWindow() : nullptr;
    // paintBackground paints the top window, so a manager bound to another window gets null
    // instead of the wrong picture.
    if (!top || (m_window && top != m_window)) return nullptr;
    paintBackground();
  }
  return getOffscreenGraphics();
}

void TAnimationManager::endAllUndrawn() {
  for (int i = 0; i < getAnimationCount(); ++i) {
    // The reference keeps the animation alive while finish runs and while it is taken off the
    // list.
    TRef animationRef(getAnimationAt(i));
    auto* animation = animationRef.as<TAnimation>();
    if (animation->m_state != TAnimation::STATE_RUNNING) continue;
    // Set before finish, so that a callback already sees the animation as idle.
    animation->m_state = TAnimation::STATE_IDLE;
    animation->finish();
    if (animation->isRemoveWhenDone()) {
      // The list may have shifted, so the scan starts again from the front; animations already
      // ended are idle and are skipped.
      if (auto* list = m_animations.as<TObjectVector>(); list && list->remove(animation)) i = -1;
    }
  }
  m_timer->resetTimer();
  m_backgroundPrepared = 0;
}

void TAnimationManager::onTimer(void*) {
  // A callback may drop the last outside reference to the manager, so it holds itself until the
  // tick is over.
  TRef hold(this);
  // A window that has left its stack has no screen to draw on any more: its
  // animations end where they are, so that none stays running.
  const bool onStack = m_stack && (!m_window || (m_window->getWindowStack() == m_stack && m_stack->indexOf(m_window) >= 0));
  CZimGraphics* screen = onStack ? m_stack->getGraphics() : nullptr;
  if (!screen) {
    endAllUndrawn();
    return;
  }
  if (!m_backgroundPrepared) paintBackground();
  // The invalid rectangle means that no bounds have been collected yet.
  TRectangle united(-1, -1, -1, -1);
  int running = 0;
  for (int i = 0; i < getAnimationCount(); ++i) {
    TRef animationRef(getAnimationAt(i));
    auto* animation = animationRef.as<TAnimation>();
    if (!m_selfPresenting) {
      TRectangle bounds;
      // Collected before the state check, so idle animations add their area too.
      animation->getTargetBounds(bounds);
      if (!united.isValid())
        united = bounds;
      else
        united.unite(bounds);
    }
    if (animation->getState() != TAnimation::STATE_RUNNING) continue;
    if (animation->step()) {
      animation->drawFrame(screen, m_selfPresenting != 0);
      ++running;
      continue;
    }
    animation->drawFinal(screen, m_selfPresenting != 0);
    animation->finish();
    // The callback may have changed the list.
    if (animation->isRemoveWhenDone()) {
      // Looked up again instead of using i, since the callback may have moved or removed the
      // entry.
      const int at = getAnimationCount() > 0 ? m_animations.as<TObjectVector>()->indexOf(animation) : -1;
      if (at >= 0) {
        m_animations.as<TObjectVector>()->removeAt(at);
        // Removing entry 2 while i is 2 moves entry 3 into its place; stepping i back lets the
        // loop visit it.
        if (at <= i) --i;
      }
    }
  }
  if (!m_selfPresenting && united.isValid()) {
    TRectangle screenRect, shown;
    screen->getScreenRect(screenRect);
    // The area is cut to the screen, and nothing is presented if it lies wholly outside.
    if (TRectangle::intersect(shown, united, screenRect)) screen->present(shown);
  }
  // An animation started from a callback during this tick keeps the run going.
  if (running > 0 || countActive() > 0) {
    m_timer->setTimer(m_tickPeriod, nullptr);
    return;
  }
  m_timer->resetTimer();
  // Makes the next run paint a fresh background, as the window may have changed by then.
  m_backgroundPrepared = 0;
  // m_stack cannot be null here, because without a stack there is no screen and the tick has
  // already returned.
  m_stack->markAllDirty();
  m_stack->refresh(true, false);
  m_stack->clearDirtyRect();
}
