/*
 * Ties the window stack to the platform. The constructor creates the stack, holds it as member 0
 * and gives it a pointer back to the application; repaints, paints and events are then passed on
 * to it and answer false when there is none. The touch mode and quit-on-empty switches belong to
 * the whole process, not to one application object.
 */
#include "ui/TApplication.h"

#include "graphics/CZimGraphics.h"
#include "platform/ZimPlatform.h"
#include "ui/TWindowStack.h"

namespace {
uint8_t g_touchMode = 1;
uint8_t g_quitOnEmpty = 1;
}  // namespace

TApplication::TApplication() {
  g_touchMode = 1;
  TWindowStack* stack = new TWindowStack(0);
  m_members[0].assign(stack);
  stack->setApplication(this);
}

TApplication::~TApplication() {
  // An application that goes without being stopped leaves no address behind
  // for the platform's timers to reach.
  if (ZIMPL_getCurrentAppAddress() == this) ZIMPL_setCurrentAppAddress(nullptr);
  // The stack may live on through other references, so its pointer back is cleared before this one
  // is dropped.
  if (TWindowStack* stack = getWindowStack()) stack->setApplication(nullptr);
  m_members[0].assign(nullptr);
}

TWindowStack* TApplication::getWindowStack() { return static_cast<TWindowStack*>(m_members[0].get()); }

bool TApplication::repaint() {
  TWindowStack* stack = getWindowStack();
  return stack && stack->refresh(true, false);
}

bool TApplication::paintRect(const TRectangle& rect) {
  TWindowStack* stack = getWindowStack();
  return stack && stack->paint(rect, true, false);
}

void TApplication::onActivate(int, int) {
  if (TWindowStack* stack = getWindowStack()) {
    TRectangle screen;
    stack->getScreenRect(screen);
    // This only marks the screen as dirty; the painting is left to a later repaint.
    stack->addDirtyRect(screen);
  }
}

void TApplication::onDeactivate(int, int) {}

void TApplication::start() { ZIMPL_setCurrentAppAddress(this); }

void TApplication::stop() { ZIMPL_setCurrentAppAddress(nullptr); }

TObject* TApplication::getMember(int index) { return index == 0 ? m_members[0].get() : nullptr; }

void TApplication::quitIfNoWindows() {
  TWindowStack* stack = getWindowStack();
  if (g_quitOnEmpty && stack && stack->size() == 0) terminate();
}

bool TApplication::processEvent(TEvent& event) {
  int type = event.getType();
  // A forwarded window message never gets past this test: message 15 arrives as 0x10000 | 15 =
  // 0x1000F, far above 3.
  if (type < 0 || type > 3) return false;
  TWindowStack* stack = getWindowStack();
  return stack && stack->processEvent(event);
}

void TApplication::setQuitOnEmpty(bool quit) { g_quitOnEmpty = quit ? 1 : 0; }

bool TApplication::isQuitOnEmpty() { return g_quitOnEmpty != 0; }

void TApplication::terminate() { ZIMPL_procTerminate(); }

bool TApplication::isTouchMode() { return g_touchMode != 0; }

TString TApplication::getAppName() { return TString(); }

void TApplication::setRotateGraphics(bool rotate, bool copy) { CZimGraphics::setRotateGraphics(rotate, copy); }

bool TApplication::isRotatedGraphics() { return CZimGraphics::isRotatedGraphics(); }
