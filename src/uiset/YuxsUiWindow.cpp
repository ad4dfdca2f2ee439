/*
 * Gives a window's client container the screen height left over by the task bar and the soft-key
 * pane, and supplies a background for windows without their own. layout asks three static helpers,
 * which reach the screen, the graphics and the pane through the window's stack; without a stack
 * both bar heights count as 0. The single look value, the background, is stored, copied and
 * defined through one member table.
 */
#include "uiset/YuxsUiWindow.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "ui/TContainer.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiSoftkeyPane.h"
#include "widgets/LookProperties.h"

TBackground* YuxsUiWindow::getBackground(TComponent* component) {
  if (TBackground* own = TComponentUi::getBackground(component)) return own;
  return m_background.as<TBackground>();
}

TRectangle YuxsUiWindow::screenOf(TWindow* window) {
  TRectangle screen;
  if (TWindowStack* stack = window ? window->getWindowStack() : nullptr) stack->getScreenRect(screen);
  return screen;
}

int YuxsUiWindow::taskBarOf(TWindow* window) {
  if (!window || !window->isTaskBarShown()) return 0;
  TWindowStack* stack = window->getWindowStack();
  CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
  return graphics ? graphics->getTaskBarHeight() : 0;
}

int YuxsUiWindow::softkeyPaneOf(TWindow* window) {
  if (!window || !window->usesSoftkeyPane()) return 0;
  TWindowStack* stack = window->getWindowStack();
  TSoftkeyPane* pane = stack ? stack->getSoftkeyPane() : nullptr;
  // The height is kept by the pane's look, not by the pane; a look of another class counts as 0.
  auto* look = pane ? dynamic_cast<YuxsUiSoftkeyPane*>(pane->getUi()) : nullptr;
  return look ? look->getHeight() : 0;
}

int YuxsUiWindow::layout(TComponent* component) {
  auto* window = dynamic_cast<TWindow*>(component);
  TContainer* client = window ? window->getClientContainer() : nullptr;
  if (!client) return 0;
  const TRectangle S = screenOf(window);
  const int t = taskBarOf(window);
  const int p = softkeyPaneOf(window);
  // A screen 320 high with a task bar of 20 and a pane of 30 leaves y = 20 and a height of 270.
  client->setBounds(TRectangle(0, t, S.getWidth(), S.getHeight() - t - p));
  return 0;
}

std::span<const lookrecord::Member<YuxsUiWindow>> YuxsUiWindow::members() {
  static constexpr lookrecord::Member<YuxsUiWindow> kMembers[] = {
      lookrecord::bind(restab::kWindowLook.field("background"), &YuxsUiWindow::m_background),
  };
  return kMembers;
}

void YuxsUiWindow::storeField(const restab::LookField& f, lookrecord::Value& v) {
  lookrecord::store(this, members(), f, v);
}

int YuxsUiWindow::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kWindowLook, this); }

int YuxsUiWindow::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiWindow*>(target);
  if (!t) return 0;
  // The base clone is not called; the background is all that is copied here.
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiWindow::initProperties() {
  lookrecord::define(this, members());
  return true;
}
