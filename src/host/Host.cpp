// The window-system calls of the host layer, on top of the running
// WindowSystem. Before initialize() and after shutdown() they fail quietly.
#include "host/Host.h"

#include "host/Display.h"
#include "host/Headless.h"
#include "host/MessageQueue.h"
#include "host/SingleInstance.h"
#include "host/WindowSystem.h"

#include <chrono>

namespace host {
namespace {

// Looked up at each call, because initialize() and shutdown() change the answer; null while
// nothing runs.
WindowSystem* ws() { return WindowSystem::current(); }

// The zero point of tickCount() while no window system supplies a tick.
const auto g_processStart = std::chrono::steady_clock::now();

}  // namespace

bool initialize() { return WindowSystem::start(); }

void shutdown() { WindowSystem::stop(); }

std::string backendName() { return ws() ? ws()->backend().name() : std::string(); }

bool registerClass(const std::u16string& className, WindowProc proc) {
  return ws() && ws()->registerClass(className, proc);
}

Window createWindow(const std::u16string& className, const std::u16string& title, int x, int y, int width,
                    int height) {
  return ws() ? ws()->create(className, title, x, y, width, height) : nullptr;
}

bool destroyWindow(Window window) { return ws() && ws()->destroy(window); }

Window findWindow(const std::u16string& className, const std::u16string& title) {
  return ws() ? ws()->find(className, title) : nullptr;
}

bool showWindow(Window window, int command) {
  WindowRecord* w = ws() ? ws()->lookup(window) : nullptr;
  if (!w) return false;
  bool show = command != SW_HIDE;
  // A proxy stands for a window of another instance: showing it sends that instance a request to
  // come forward and answers whether this succeeded, and hiding it is refused.
  if (w->kind == WindowRecord::Kind::Proxy) return show ? SingleInstance::sendRaise(w->peerAddress) : false;
  if (w->kind == WindowRecord::Kind::Desktop) return true;
  w->visible = show;
  if (show) ws()->noteShown(w);
  // The first normal window shown while nothing is in the foreground takes the foreground; later
  // ones must ask through setForegroundWindow().
  if (show && !ws()->foreground() && w->kind == WindowRecord::Kind::Normal) ws()->setForeground(w);
  ws()->showMainForm(w, show);
  return true;
}

bool isWindowVisible(Window window) {
  WindowRecord* w = ws() ? ws()->lookup(window) : nullptr;
  return w && w->visible;
}

bool setForegroundWindow(Window window) {
  WindowRecord* w = ws() ? ws()->lookup(window) : nullptr;
  if (!w) return false;
  if (w->kind == WindowRecord::Kind::Proxy) return SingleInstance::sendRaise(w->peerAddress);
  // The desktop and other special windows cannot take the foreground.
  if (w->kind != WindowRecord::Kind::Normal) return false;
  ws()->setForeground(w);
  return true;
}

Window getForegroundWindow() { return ws() ? ws()->foreground() : nullptr; }

Window getDesktopWindow() { return ws() ? ws()->desktop() : nullptr; }

bool getWindowRect(Window window, Rect* out) {
  WindowRecord* w = ws() ? ws()->lookup(window) : nullptr;
  // On failure the caller's rectangle is left untouched; a proxy fails like an unknown window.
  if (!w || !out || w->kind == WindowRecord::Kind::Proxy) return false;
  *out = w->rect;
  return true;
}

bool enableWindow(Window window, bool enable) {
  WindowRecord* w = ws() ? ws()->lookup(window) : nullptr;
  if (!w) return false;
  w->enabled = enable;
  return true;
}

int getSystemMetrics(int index) {
  switch (index) {
    case SM_CXVIRTUALSCREEN:
      return Display::instance().width();
    case SM_CYVIRTUALSCREEN:
      return Display::instance().height();
    default:
      return 0;
  }
}

bool invalidateRect(Window window, const Rect* rect, bool erase) {
  return ws() && ws()->invalidate(window, rect, erase);
}

bool updateWindow(Window window) { return ws() && ws()->update(window); }

void beginPaint(Window window, PaintInfo* info) {
  WindowRecord* w = ws() ? ws()->lookup(window) : nullptr;
  // Cleared before the window is checked, so the caller gets an empty rectangle even for an
  // unknown window.
  if (info) *info = PaintInfo{};
  if (!w) return;
  // The erase flag and the rectangle are read before validate(), which ends the invalid state. The
  // erase message goes out last, so an area that the window procedure invalidates while erasing
  // stays pending for a further paint.
  bool erase = w->erase;
  if (info) info->paint = w->invalid ? w->invalidRect : Rect{};
  ws()->validate(w);
  if (erase) ws()->send(window, MSG_ERASEBKGND, 0, 0);
}

// Nothing is left to do, as beginPaint() has already validated the window.
void endPaint(Window, const PaintInfo*) {}

bool peekMessage(Message* out, bool remove) { return ws() && ws()->peek(out, remove); }

void waitMessage() {
  if (ws()) ws()->wait();
}

void translateMessage(const Message*) {}

LResult dispatchMessage(const Message* msg) { return ws() && msg ? ws()->dispatch(*msg) : 0; }

bool postMessage(Window window, unsigned message, WParam wParam, LParam lParam) {
  // Any thread: only the queue and the clock are touched here.
  Message m{window, message, wParam, lParam, tickCount()};
  return MessageQueue::instance().post(m);
}

LResult sendMessage(Window window, unsigned message, WParam wParam, LParam lParam) {
  return ws() ? ws()->send(window, message, wParam, lParam) : 0;
}

// Paint is the one message with a default action; the others are just answered with 0.
LResult defWindowProc(Window window, unsigned message, WParam, LParam) {
  if (message == MSG_PAINT) {
    // An unhandled paint must still validate, or it would come back forever.
    if (WindowRecord* w = ws() ? ws()->lookup(window) : nullptr) ws()->validate(w);
  }
  return 0;
}

// Goes straight to the queue, without asking whether a window system runs.
void postQuitMessage(int code) { MessageQueue::instance().postQuit(code); }

uintptr_t setTimer(Window window, uintptr_t id, unsigned ms, TimerProc proc) {
  return ws() ? ws()->setTimer(window, id, ms, proc) : 0;
}

bool killTimer(Window window, uintptr_t id) { return ws() && ws()->killTimer(window, id); }

// The window system's own clock comes first, so that headless ticks follow the virtual clock. The
// fallback keeps the low 32 bits of the milliseconds and wraps to 0 after about 49.7 days;
// unsigned subtraction of two ticks still gives the right span across one wrap.
uint32_t tickCount() {
  using namespace std::chrono;
  uint32_t tick = 0;
  if (WindowSystem::currentTick(&tick)) return tick;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - g_processStart).count());
}

uint16_t* primarySurface() { return Display::instance().pixels(); }
int primaryWidth() { return Display::instance().width(); }
int primaryHeight() { return Display::instance().height(); }
int primaryPitchPixels() { return Display::instance().pitchPixels(); }

namespace {
// The context pointer is only stored and handed back, so it must stay valid until another observer
// or null is set.
headless::PresentObserver g_presentObserver = nullptr;
void* g_presentContext = nullptr;
}  // namespace

void headless::setPresentObserver(PresentObserver observer, void* context) {
  g_presentObserver = observer;
  g_presentContext = context;
}

void present(const Rect& rect) {
  if (!ws()) return;
  // On a 480 x 800 surface, 470,790 to 500,820 becomes 470,790 to 480,800. When nothing is left
  // clip() answers an all-zero rectangle, so testing the width alone is enough to skip the
  // present.
  Rect r = Display::instance().clip(rect);
  if (r.right <= r.left) return;
  ws()->backend().present(Display::instance(), r);
  // Runs on the caller's thread after the backend has shown the area, and gets the clipped
  // rectangle rather than the requested one.
  if (g_presentObserver) g_presentObserver(r, g_presentContext);
}

// The row length changes with the rotation, so drawing code must ask for the pitch again: pixel
// index 800 is x 320, y 1 in portrait but x 0, y 1 in landscape.
void setPrimaryRotated(bool rotated) {
  if (rotated)
    Display::instance().resize(Display::kScreenHeight, Display::kScreenWidth);
  else
    Display::instance().reset();
}

int taskBarHeight() { return ws() ? ws()->taskBarHeight() : 0; }

bool measureTaskBar(bool visibleOnly, int& height) {
  // The empty title matches any title and also keeps the search inside this process.
  Window bar = findWindow(kTaskBarClass, u"");
  Rect r;
  // The checks run in this order so that a missing bar is never queried; height is written only on
  // success, and a caller's preset value survives a false answer.
  if (!bar || (visibleOnly && !isWindowVisible(bar)) || !getWindowRect(bar, &r)) return false;
  height = r.bottom - r.top;
  return true;
}

}  // namespace host
