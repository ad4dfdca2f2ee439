#pragma once
// The host layer's window system: one UI thread owns a message queue and the
// windows; other threads may only post. Message numbers, virtual-key codes and
// show commands keep the classic values that the shell switches on.
//
// Backends (setting "backend"): "sdl" shows the primary surface in an SDL2
// window and turns keyboard, mouse and focus into messages; "headless" keeps
// everything in memory, runs on a virtual clock and takes injected input
// (host/Headless.h).
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct WindowRecord;
using Window = WindowRecord*;  // null: no window
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

using WindowProc = LResult (*)(Window window, unsigned message, WParam wParam, LParam lParam);
// A timer procedure runs inside dispatch instead of a timer message.
using TimerProc = void (*)(Window window, unsigned message, uintptr_t id, uint32_t time);

// Window messages.
enum : unsigned {
  MSG_NULL = 0,
  MSG_CREATE = 1,
  MSG_DESTROY = 2,
  MSG_ACTIVATE = 6,
  MSG_PAINT = 15,
  MSG_QUIT = 18,
  MSG_ERASEBKGND = 20,
  MSG_CANCELMODE = 31,
  MSG_SETCURSOR = 32,
  MSG_WINDOWPOSCHANGED = 71,
  MSG_COPYDATA = 74,
  MSG_KEYPAD_CLOSED = 75,
  MSG_NCACTIVATE = 134,
  MSG_KEYDOWN = 256,
  MSG_KEYUP = 257,
  MSG_TIMER = 275,
  MSG_MOUSEMOVE = 512,
  MSG_LBUTTONDOWN = 513,
  MSG_LBUTTONUP = 514,
  MSG_LBUTTONDBLCLK = 515,
};

// Activation states in the low word of MSG_ACTIVATE's wParam.
enum : unsigned { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// Virtual-key codes.
enum : unsigned {
  VK_BACK = 8,
  VK_CLEAR = 12,
  VK_RETURN = 13,
  VK_ESCAPE = 27,
  VK_END = 35,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_SELECT = 41,
  VK_DELETE = 46,
  VK_0 = 48,
  VK_9 = 57,
  VK_NUMPAD0 = 96,
  VK_NUMPAD9 = 105,
  VK_F1 = 112,
  VK_F2 = 113,
  VK_F4 = 115,
};

// Show commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };

// System metrics: the virtual screen.
enum : int { SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79 };

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Message {
  Window window = nullptr;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  uint32_t time = 0;
};

struct PaintInfo {
  Rect paint;  // the rectangle to paint, in window coordinates
};

// The record of MSG_COPYDATA (lParam points at it).
struct CopyData {
  uintptr_t data = 0;
  uint32_t bytes = 0;
  const void* payload = nullptr;
};

// Packs a point into an LParam as x in bits 0-15 and y in bits 16-31.
inline LParam makePointParam(int x, int y) {
  return static_cast<LParam>(static_cast<uint32_t>((x & 0xFFFF) | ((y & 0xFFFF) << 16)));
}

// Starts the backend chosen by the settings (idempotent); false when it fails.
// Call it, and everything below but postMessage, on the UI thread.
bool initialize();
// Ends the backend: windows, timers and queued messages are dropped.
void shutdown();
// The running backend's name ("sdl", "headless"), empty before initialize().
std::string backendName();

// Windows.
bool registerClass(const std::u16string& className, WindowProc proc);
Window createWindow(const std::u16string& className, const std::u16string& title, int x, int y,
                    int width, int height);
bool destroyWindow(Window window);
// Finds a top-level window by class and title, in this process or in another
// running instance (then a proxy that only answers show and foreground). An
// empty class or title matches any; other instances are only looked for
// when both are given.
Window findWindow(const std::u16string& className, const std::u16string& title);
// True when the window exists (for another instance's window: when it
// acknowledged the request to come forward).
bool showWindow(Window window, int command);
bool isWindowVisible(Window window);
bool setForegroundWindow(Window window);
Window getForegroundWindow();
Window getDesktopWindow();
bool getWindowRect(Window window, Rect* out);
bool enableWindow(Window window, bool enable);
int getSystemMetrics(int index);

// Painting: invalidation collects a rectangle; updateWindow sends MSG_PAINT
// at once when something is invalid; the loop posts it otherwise.
bool invalidateRect(Window window, const Rect* rect, bool erase);
bool updateWindow(Window window);
void beginPaint(Window window, PaintInfo* info);
void endPaint(Window window, const PaintInfo* info);

// Messages. peekMessage never blocks; it answers, in this order, queued
// messages (posted and input), the quit request, a paint for a window with
// an invalid rectangle, then a due timer.
bool peekMessage(Message* out, bool remove);
// Waits until a message is queued, input arrives or a timer is due (never
// spins). Headless, timers fall due only through headless::advance, so only
// a post from another thread ends a wait there.
void waitMessage();
void translateMessage(const Message* msg);
LResult dispatchMessage(const Message* msg);
// Thread-safe; wakes the loop. False before initialize() and after shutdown().
bool postMessage(Window window, unsigned message, WParam wParam, LParam lParam);
// Calls the window procedure at once (UI thread).
LResult sendMessage(Window window, unsigned message, WParam wParam, LParam lParam);
LResult defWindowProc(Window window, unsigned message, WParam wParam, LParam lParam);
void postQuitMessage(int code);

// Timers: per window and id, periodic until killed; arming an id again
// restarts it. Intervals below the setting "min_timer_ms" (default 10) are
// raised to it.
uintptr_t setTimer(Window window, uintptr_t id, unsigned ms, TimerProc proc);
bool killTimer(Window window, uintptr_t id);

// Clock.
uint32_t tickCount();          // monotonic milliseconds since start
int64_t utcMillis();           // wall time, milliseconds since 1970-01-01 UTC
int localBiasMinutes();        // UTC minus local time, in minutes, no daylight saving
// Pins the wall clock: from now on utcMillis() answers utc plus the time the
// running backend's clock moves (the virtual clock headless), standing while
// no backend runs, and localBiasMinutes() answers biasMinutes when given.
// Tests pin through headless::setClock; the setting "clock_start" pins it
// for one run of the window system. unpinWallClock() returns to the system.
void pinWallClock(int64_t utc, std::optional<int> biasMinutes);
void unpinWallClock();
bool wallClockPinned();

// Display: the primary RGB565 surface (480 x 800, or 800 x 480 rotated).
uint16_t* primarySurface();
int primaryWidth();
int primaryHeight();
int primaryPitchPixels();
// Shows a rectangle of the primary surface (surface coordinates).
void present(const Rect& rect);
// Turns the screen to landscape (800 x 480) or back to portrait; the surface
// is cleared and the virtual-screen metrics follow.
void setPrimaryRotated(bool rotated);

// The task-bar stand-in, the window of class kTaskBarClass: its height comes
// from the setting "taskbar_height"; it can be shown and hidden like a window.
inline constexpr char16_t kTaskBarClass[] = u"HHTaskBar";
int taskBarHeight();
// Measures the task-bar window: bottom minus top of its rectangle. False when
// there is no such window or, with visibleOnly, while it is hidden.
bool measureTaskBar(bool visibleOnly, int& height);

}  // namespace host
