#include "shell/MainWndProc.h"

#include <cstring>
#include <mutex>
#include <string>

#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "host/CodePage.h"
#include "platform/ZimPlatform.h"
#include "shell/TAppShell.h"
#include "ui/TApplication.h"
#include "ui/TWindowStack.h"
#include "ui/TZimFramework.h"

namespace {

// Keypad text arrives in a work buffer of this size, terminator included.
constexpr size_t kKeypadBufferSize = 2048;

// The screen's rotation and height, which turn stylus points on a rotated screen.
bool shellGraphicsRotated() { return CZimGraphics::isRotatedGraphics(); }
int shellScreenHeight() {
  CZimGraphics* screen = CZimGraphics::getGraphics(0, false);
  if (!screen) return 0;
  TRectangle r;
  screen->getScreenRect(r);
  return r.getHeight();
}

TApplication* currentApplication() {
  TAppShell* shell = TAppShell::getInstance();
  return shell ? shell->getApplication() : nullptr;
}

TWindowStack* windowStack(TApplication* app) {
  return app ? static_cast<TWindowStack*>(app->getMember(0)) : nullptr;
}

// The main window covers the physical portrait screen. A rotated screen shows
// its back-buffer pixel (x, y) at window column H - 1 - y, row x (H: the
// rotated screen's height), so an area of the screen is invalidated where it
// shows, and a paint rectangle is turned back before it reaches the stack.
// The rotated screen has no task bar: nothing moves down for it.
host::Rect windowRectOf(const TRectangle& r, int shiftDown) {
  if (shellGraphicsRotated()) {
    const int h = shellScreenHeight();
    return host::Rect{h - r.getY() - r.getHeight(), r.getX(), h - r.getY(), r.getX() + r.getWidth()};
  }
  TRectangle moved(r);
  moved.move(CZimPoint(0, shiftDown));
  return moved.toHostRect();
}

TRectangle screenRectOf(const host::Rect& r) {
  if (shellGraphicsRotated()) {
    const int h = shellScreenHeight();
    return TRectangle(r.top, h - r.right, r.bottom - r.top, r.right - r.left);
  }
  return TRectangle::fromHostRect(r);
}

void invalidateScreenRect(host::Window window, TApplication* app, int shiftDown) {
  TWindowStack* stack = windowStack(app);
  if (!stack) return;
  TRectangle r;
  stack->getScreenRect(r);
  host::Rect rect = windowRectOf(r, shiftDown);
  host::invalidateRect(window, &rect, false);
}

// Hands an event to the application and paints at once what it marked dirty.
host::LResult deliver(host::Window window, TEvent& event) {
  TApplication* app = currentApplication();
  if (!app) return 0;
  app->processEvent(event);
  shellPaintDirty(window);
  return 0;
}

// A message the shell does not handle itself goes to the application as an
// event whose type lies above the framework's own event types.
host::LResult forward(host::Window window, unsigned message, host::WParam wParam, host::LParam lParam) {
  if (TApplication* app = currentApplication()) {
    TEvent event;
    event.setMessageEvent(static_cast<unsigned>(TApplication::kForwardedMessageType) | message, wParam, lParam);
    if (app->processEvent(event)) return 1;
  }
  return host::defWindowProc(window, message, wParam, lParam);
}

// The keypad dialog's result becomes a keypad-text or keypad-closed key.
host::LResult keypadClosed(host::Window window, unsigned message, host::WParam wParam, host::LParam lParam,
                           ZimKeyValue keyValue) {
  if (!ZIMPL_isKeypadExecuted()) return host::defWindowProc(window, message, wParam, lParam);
  ZIMPL_setKeypadExecuted(0);
  TApplication* app = currentApplication();
  if (!app) return 0;
  TEvent event;
  event.setKeyEvent(TEvent::KEY_DOWN, keyValue, 0);
  app->processEvent(event);
  if (TWindowStack* stack = windowStack(app)) {
    TRectangle screen;
    stack->getScreenRect(screen);
    stack->addDirtyRect(screen);
  }
  return 0;
}

// Stores the copy-data record's UTF-16 text as CP949, cut to what the keypad
// buffer holds. Only the record's payload is read, up to its byte count.
void storeKeypadText(host::LParam lParam) {
  const auto* record = reinterpret_cast<const host::CopyData*>(lParam);
  std::string text;
  if (record && record->payload) {
    const auto* units = static_cast<const char16_t*>(record->payload);
    size_t count = record->bytes / sizeof(char16_t);
    size_t n = 0;
    while (n < count && units[n] != 0) ++n;
    text = host::utf16ToCp949(units, n);
  }
  // Cut at a character boundary so that no half of a two-byte character stays.
  size_t keep = 0;
  while (keep < text.size()) {
    size_t len = host::cp949CharLen(text.data() + keep, text.size() - keep);
    if (keep + len > kKeypadBufferSize - 1) break;
    keep += len;
  }
  size_t full = text.size();
  text.resize(keep);
  ZIMPL_setKeypadStr(text.c_str());
  // The text may be a password: leave no copy of it behind.
  text.resize(full);
  explicit_bzero(text.data(), text.size());
}

}  // namespace

void shellPaintDirty(host::Window window) {
  TWindowStack* stack = windowStack(currentApplication());
  if (!stack || !window) return;
  TRectangle dirty;
  stack->getDirtyRect(dirty);
  if (dirty.isValid()) {
    host::Rect rect = windowRectOf(dirty, shellGlobals().taskBarHeight);
    host::invalidateRect(window, &rect, false);
    host::updateWindow(window);
  }
}

int shellKeyValue(host::WParam vk) {
  if (vk < 12 || vk > 115) return -1;
  switch (vk) {
    case host::VK_CLEAR:
    case host::VK_ESCAPE:
    case host::VK_DELETE:
      return ZIM_KEY_BACK;
    case host::VK_RETURN:
    case host::VK_SELECT:
      return ZIM_KEY_SELECT;
    case host::VK_END:
    case host::VK_F4:
      return ZIM_KEY_END;
    case host::VK_LEFT:
      return ZIM_KEY_LEFT;
    case host::VK_UP:
      return ZIM_KEY_UP;
    case host::VK_RIGHT:
      return ZIM_KEY_RIGHT;
    case host::VK_DOWN:
      return ZIM_KEY_DOWN;
    default:
      break;
  }
  if (vk >= host::VK_0 && vk <= host::VK_9) return static_cast<int>(ZIM_KEY_0 + (vk - host::VK_0));
  if (vk >= host::VK_NUMPAD0 && vk <= host::VK_NUMPAD9) return static_cast<int>(ZIM_KEY_0 + (vk - host::VK_NUMPAD0));
  return -1;
}

CZimPoint shellTouchPoint(host::LParam lParam, bool rotated, int screenHeight) {
  int low = static_cast<int>(lParam & 0xFFFF);
  int high = static_cast<int>((lParam >> 16) & 0xFFFF);
  if (!rotated) return CZimPoint(low, high);
  // The rotated back buffer shows its pixel (x, y) at screen column
  // height - 1 - y, so the last column maps to row 0 and column 0 to the
  // last row (height - low would land one row below the screen).
  if (screenHeight <= 0) return CZimPoint(high, -low);
  return CZimPoint(high, screenHeight - 1 - low);
}

host::LResult MainWndProc(host::Window window, unsigned message, host::WParam wParam, host::LParam lParam) {
  // Where the stylus went down; (0, 0) when it is not resting.
  static CZimPoint pressPoint(0, 0);
  ShellGlobals& globals = shellGlobals();

  switch (message) {
    case host::MSG_CREATE:
      return 0;

    case host::MSG_DESTROY:
      host::postQuitMessage(0);
      return 0;

    case host::MSG_ACTIVATE: {
      TApplication* app = currentApplication();
      unsigned state = static_cast<unsigned>(wParam & 0xFFFF);
      if (app && state == host::WA_INACTIVE) {
        globals.inactive = 1;
        app->onDeactivate(-1, -1);
        host::sendMessage(host::getDesktopWindow(), host::MSG_PAINT, 0, 0);
        if (globals.taskBar) {
          host::enableWindow(globals.taskBar, true);
          host::showWindow(globals.taskBar, host::SW_SHOW);
        }
      } else if (app && (state == host::WA_ACTIVE || state == host::WA_CLICKACTIVE)) {
        globals.inactive = 0;
        host::showWindow(window, host::SW_SHOW);
        app->onActivate(-1, -1);
        invalidateScreenRect(window, app, globals.taskBarHeight);
      }
      return host::defWindowProc(window, message, wParam, lParam);
    }

    case host::MSG_PAINT: {
      if (globals.inactive) {
        // Nothing is drawn while another program is in front; the paint
        // request is settled so that it does not come back at once.
        return host::defWindowProc(window, message, wParam, lParam);
      }
      {
        std::lock_guard<std::recursive_mutex> lock(globals.paintLock);
        host::PaintInfo paint;
        host::beginPaint(window, &paint);
        TApplication* app = currentApplication();
        if (TWindowStack* stack = windowStack(app)) {
          stack->addDirtyRect(screenRectOf(paint.paint));
          app->repaint();
        }
        host::endPaint(window, &paint);
      }
      return host::defWindowProc(window, message, wParam, lParam);
    }

    case host::MSG_ERASEBKGND:
      return 0;

    case host::MSG_CANCELMODE:
      invalidateScreenRect(window, currentApplication(), 0);
      return host::defWindowProc(window, message, wParam, lParam);

    case host::MSG_SETCURSOR:
    case host::MSG_WINDOWPOSCHANGED:
    case host::MSG_NCACTIVATE:
      return host::defWindowProc(window, message, wParam, lParam);

    case host::MSG_COPYDATA:
      storeKeypadText(lParam);
      return keypadClosed(window, message, wParam, lParam, ZIM_KEY_KEYPAD_TEXT);

    case host::MSG_KEYPAD_CLOSED:
      return keypadClosed(window, message, wParam, lParam, ZIM_KEY_KEYPAD_CLOSED);

    case host::MSG_KEYDOWN:
    case host::MSG_KEYUP: {
      int key = shellKeyValue(wParam);
      if (key < 0) return 0;
      TEvent event;
      event.setKeyEvent(message == host::MSG_KEYDOWN ? TEvent::KEY_DOWN : TEvent::KEY_UP,
                        static_cast<ZimKeyValue>(key), 0);
      return deliver(window, event);
    }

    case host::MSG_TIMER: {
      if (wParam != kTouchRepeatTimerId) return forward(window, message, wParam, lParam);
      TZIM_debugLog("TOUCH_REPEAT\n");
      TEvent event;
      event.setTouchEvent(ZIM_TOUCH_REPEAT, pressPoint);
      return deliver(window, event);
    }

    case host::MSG_MOUSEMOVE:
    case host::MSG_LBUTTONDOWN:
    case host::MSG_LBUTTONUP:
    case host::MSG_LBUTTONDBLCLK: {
      CZimPoint point = shellTouchPoint(lParam, shellGraphicsRotated(), shellScreenHeight());
      ZimTouchAction action = message == host::MSG_LBUTTONDOWN ? ZIM_TOUCH_PRESS
                              : message == host::MSG_MOUSEMOVE ? ZIM_TOUCH_MOVE
                              : message == host::MSG_LBUTTONUP ? ZIM_TOUCH_RELEASE
                                                               : ZIM_TOUCH_DOUBLE_CLICK;
      if (action == ZIM_TOUCH_PRESS) {
        pressPoint = point;
        host::setTimer(window, kTouchRepeatTimerId, kTouchRepeatMs, nullptr);
      } else {
        pressPoint = CZimPoint(0, 0);
        host::killTimer(window, kTouchRepeatTimerId);
      }
      TEvent event;
      event.setTouchEvent(action, point);
      return deliver(window, event);
    }

    case kShellEndRequest:
      host::destroyWindow(window);
      return 0;

    default:
      return forward(window, message, wParam, lParam);
  }
}
