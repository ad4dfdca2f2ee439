/*
 * Prepares the background for a zooming dialog before the zoom of the base class runs. attach
 * paints the window below, the dimming and the softkey pane on the screen, copies the result into
 * the shared background and tells the manager that it is ready. The first draw then shows that
 * picture across the whole screen. The stack's dirty area is cleared at the start, after attaching
 * and at the end.
 */
#include "ui/TAnimationKind8.h"

#include <cstring>

#include "base/TClassRegistry.h"
#include "graphics/CZimGraphics.h"
#include "ui/TAnimationManager.h"
#include "ui/TContainer.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

// Whether the window is a dialog. Dialogs are a widget class, which this
// layer knows only by its registered record.
bool isDialog(TWindow* window) {
  // Without a registry or a registered record the answer is false, and the window below is not
  // painted.
  TClassRegistry* registry = TClass::getRegistry();
  const TClass* dialog = registry ? registry->get(TString("TDialog")) : nullptr;
  return dialog && (window->getClass() == dialog || window->isKindOf(dialog));
}

}  // namespace

TAnimationKind8::TAnimationKind8(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimationKind0(manager, target, removeWhenDone) {}

TWindow* TAnimationKind8::dialogWindow() const {
  TComponent* target = getTarget();
  if (!target) return nullptr;
  // The target may be the window itself or a component inside one.
  if (auto* window = dynamic_cast<TWindow*>(target)) return window;
  return target->getWindow();
}

bool TAnimationKind8::onStart() {
  TWindow* window = dialogWindow();
  TWindowStack* stack = window ? window->getWindowStack() : nullptr;
  // A window that is not on its stack cannot start the zoom.
  if (!stack || stack->indexOf(window) < 0) return false;
  TAnimationKind0::onStart();
  stack->clearDirtyRect();
  return true;
}

bool TAnimationKind8::attach(CZimGraphics* screen) {
  TWindow* window = dialogWindow();
  TWindowStack* stack = window ? window->getWindowStack() : nullptr;
  TAnimationManager* manager = getManager();
  if (!screen || !stack || !manager) return false;
  const int at = stack->indexOf(window);
  // Index 0 is the bottom window and -1 means not found; neither has a window below.
  TWindow* below = at > 0 ? stack->getWindowAt(at - 1) : nullptr;
  CZimGraphics* background = TAnimationManager::getOffscreenGraphics();
  // Only a dialog shows the window below it, dimmed, behind the zoom.
  if (below && background && isDialog(window) && !manager->isBackgroundPrepared()) {
    TRectangle screenRect;
    screen->getScreenRect(screenRect);
    TContainer* client = below->getClientContainer();
    // Pending layout is done first, or the window would be painted with outdated positions.
    if (client && client->isLayoutDirty()) below->doLayout();
    screen->setClip(screenRect);
    below->paintWindow(screen, screenRect);
    screen->setClip(screenRect);
    screen->setTaskBarVisible(window->isTaskBarShown());
    if (window->isDimBackground()) screen->dimRect(screenRect, false);
    // Painted after the dimming, so the pane keeps its full brightness.
    TSoftkeyPane* pane = stack->getSoftkeyPane();
    if (pane && window->usesSoftkeyPane()) {
      screen->setClip(screenRect);
      pane->paint(screen);
    }
    const Plane from = planeOf(screen);
    const Plane to = planeOf(background);
    // The copy is one block of 16-bit pixels, so both planes need the same size; 240 by 320 makes
    // 153600 bytes.
    if (from.valid() && to.valid() && from.width == to.width && from.height == to.height)
      std::memcpy(to.pixels, from.pixels, static_cast<size_t>(from.width) * from.height * sizeof(uint16_t));
    // Keeps the manager from painting the top window into the background at its first tick, which
    // would replace this picture.
    manager->setBackgroundPrepared(true);
    m_paintedBelow = true;
  }
  if (TComponent* target = getTarget()) target->layoutByUi();
  const bool attached = TAnimation::attach(screen);
  stack->clearDirtyRect();
  return attached;
}

void TAnimationKind8::draw(CZimGraphics* screen, bool selfPresent) {
  // The first frame shows the whole screen as the dialog will stand over
  // it (the window below dimmed), not only the dialog's own rectangle over
  // the picture from before.
  if (isFirstDraw() && m_paintedBelow && screen) {
    TRectangle whole;
    screen->getScreenRect(whole);
    restoreBackground(screen, whole);
    // Passes false because the whole screen is presented once, right after.
    TAnimationKind0::draw(screen, false);
    screen->present(whole);
    return;
  }
  TAnimationKind0::draw(screen, selfPresent);
}

void TAnimationKind8::drawFinal(CZimGraphics* screen, bool selfPresent) {
  TAnimation::drawFinal(screen, selfPresent);
  if (TWindow* window = dialogWindow())
    if (TWindowStack* stack = window->getWindowStack()) stack->clearDirtyRect();
}
