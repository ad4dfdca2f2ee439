#include "host/BackendSdl.h"

#include "host/Display.h"
#include "host/ImageDecode.h"
#include "host/Log.h"
#include "host/MessageQueue.h"
#include "host/Settings.h"
#include "host/UiSockets.h"
#include "host/WindowSystem.h"
#include "host/X11Errors.h"
#include "host/X11Wait.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {
namespace {

BackendSdl* g_running = nullptr;
BackendSdl::EventHook g_hook = nullptr;
uint32_t g_wakeEvent = 0;

void pushWake() {
  // Any thread; SDL_PushEvent is thread-safe and ends SDL_WaitEventTimeout.
  SDL_Event ev;
  SDL_zero(ev);
  ev.type = g_wakeEvent;
  SDL_PushEvent(&ev);
}

void logSdl(const char* what) { debugWrite(std::string("sdl: ") + what + ": " + SDL_GetError() + "\n"); }

// Why there is no display: the variables that name one could not be
// opened, or none names one.
std::string noDisplayReason() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    if (!named.empty()) named += ", ";
    named += std::string(name) + "=" + value;
  }
  if (named.empty()) return "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY names one)";
  return "the display could not be opened (" + named + ")";
}

// A row of RGB565 pixels into a 32-bit format with 8-bit channels at the
// given shifts: each channel widened as expand5 and expand6 widen it.
void widenRow(const uint16_t* in, uint32_t* out, int count, int redShift, int greenShift, int blueShift,
              uint32_t alpha) {
  int x = 0;
#if defined(__SSE2__)
  // In 16-bit lanes the widening never overflows (31 * 527 + 23 and
  // 63 * 259 + 33 stay below 2^15); the channels are then spread to 32 bits
  // and shifted into place.
  const __m128i zero = _mm_setzero_si128(), low5 = _mm_set1_epi16(31), low6 = _mm_set1_epi16(63);
  const __m128i mul5 = _mm_set1_epi16(527), add5 = _mm_set1_epi16(23);
  const __m128i mul6 = _mm_set1_epi16(259), add6 = _mm_set1_epi16(33);
  const __m128i rs = _mm_cvtsi32_si128(redShift), gs = _mm_cvtsi32_si128(greenShift),
                bs = _mm_cvtsi32_si128(blueShift), a = _mm_set1_epi32(static_cast<int>(alpha));
  for (; x + 8 <= count; x += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 11), mul5), add5), 6);
    const __m128i g =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(p, 5), low6), mul6), add6), 6);
    const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(p, low5), mul5), add5), 6);
    const __m128i lo = _mm_or_si128(_mm_or_si128(_mm_sll_epi32(_mm_unpacklo_epi16(r, zero), rs),
                                                 _mm_sll_epi32(_mm_unpacklo_epi16(g, zero), gs)),
                                    _mm_or_si128(_mm_sll_epi32(_mm_unpacklo_epi16(b, zero), bs), a));
    const __m128i hi = _mm_or_si128(_mm_or_si128(_mm_sll_epi32(_mm_unpackhi_epi16(r, zero), rs),
                                                 _mm_sll_epi32(_mm_unpackhi_epi16(g, zero), gs)),
                                    _mm_or_si128(_mm_sll_epi32(_mm_unpackhi_epi16(b, zero), bs), a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), hi);
  }
#endif
  for (; x < count; ++x) {
    const unsigned p = in[x];
    out[x] = expand5(p >> 11) << redShift | expand6((p >> 5) & 63) << greenShift | expand5(p & 31) << blueShift |
             alpha;
  }
}

}  // namespace

BackendSdl* BackendSdl::running() { return g_running; }

void BackendSdl::setEventHook(EventHook hook) { g_hook = hook; }

unsigned BackendSdl::virtualKey(int keycode, int scancode) {
  // Keypad digits by position, whatever NumLock says.
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_1: return VK_NUMPAD0 + 1;
    case SDL_SCANCODE_KP_2: return VK_NUMPAD0 + 2;
    case SDL_SCANCODE_KP_3: return VK_NUMPAD0 + 3;
    case SDL_SCANCODE_KP_4: return VK_NUMPAD0 + 4;
    case SDL_SCANCODE_KP_5: return VK_NUMPAD0 + 5;
    case SDL_SCANCODE_KP_6: return VK_NUMPAD0 + 6;
    case SDL_SCANCODE_KP_7: return VK_NUMPAD0 + 7;
    case SDL_SCANCODE_KP_8: return VK_NUMPAD0 + 8;
    case SDL_SCANCODE_KP_9: return VK_NUMPAD0 + 9;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    default: break;
  }
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return VK_0 + static_cast<unsigned>(keycode - SDLK_0);
  switch (keycode) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_END: return VK_END;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_F1: return VK_F1;
    case SDLK_F2: return VK_F2;
    case SDLK_F4: return VK_F4;
    default: return 0;
  }
}

int BackendSdl::fittingScale(int wanted, int width, int height, int areaWidth, int areaHeight) {
  int scale = std::max(1, wanted);
  while (scale > 1 && (static_cast<long long>(width) * scale > areaWidth ||
                       static_cast<long long>(height) * scale > areaHeight))
    --scale;
  return scale;
}

BackendSdl::~BackendSdl() {
  MessageQueue::instance().setWaker(nullptr);
  wake_.close();
  if (window_) SDL_DestroyWindow(window_);
  if (g_running == this) {
    g_running = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    x11::restoreErrorHandler();
  }
}

bool BackendSdl::start() {
  if (g_running) return false;
  start_ = std::chrono::steady_clock::now();
  // The window's surface is filled in software; left alone, SDL would put a
  // GPU renderer (and with it a whole OpenGL stack) behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Before SDL's X driver starts: it keeps this handler as the one it
  // passes errors on to (X11Errors.h).
  x11::dropLateWakeErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    x11::restoreErrorHandler();
    logSdl(noDisplayReason().c_str());
    return false;
  }
  g_running = this;
  // SDL falls back to drivers that show nothing when no display is there; a
  // window nobody can see is not a start.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    debugWrite("sdl: " + noDisplayReason() + "\n");
    return false;
  }
  g_wakeEvent = SDL_RegisterEvents(1);
  if (g_wakeEvent == static_cast<uint32_t>(-1)) g_wakeEvent = SDL_USEREVENT;
  wakeEvent_ = g_wakeEvent;
  wantedScale_ = static_cast<int>(std::clamp<long long>(settingInt("scale", 1), 1, 8));
  const Display& d = Display::instance();
  window_ = SDL_CreateWindow("QEV", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, d.width(), d.height(),
                             SDL_WINDOW_HIDDEN);
  if (!window_) {
    logSdl("cannot create the window");
    return false;
  }
  fitWindow(d);
  // Keys arrive as keys; text input (and the input method with it) is only
  // for whoever asks for it.
  SDL_StopTextInput();
  // Through X11 the UI thread waits for the connection's socket and a
  // counter of its own: a message posted from another thread then wakes it
  // with one write, where SDL's wake-up would send an event to the window
  // through the X server and back.
  x11Display_ = x11::displayOf(window_);
  x11Socket_ = x11Display_ ? x11::socketOf(x11Display_) : -1;
  if (x11Socket_ < 0 || !wake_.open()) MessageQueue::instance().setWaker(pushWake);
  return true;
}

uint64_t BackendSdl::now() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start_).count());
}

void BackendSdl::fitWindow(const Display& d) {
  if (shownWidth_ == d.width() && shownHeight_ == d.height()) return;
  int scale = wantedScale_;
  // Only a larger scale than 1 is cut to the screen's usable area (asking
  // for it is a round trip to the display server).
  if (scale > 1) {
    int index = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &area) == 0 && area.w > 0 && area.h > 0) {
      scale = fittingScale(wantedScale_, d.width(), d.height(), area.w, area.h);
      if (scale < wantedScale_)
        debugWrite("sdl: scale " + std::to_string(wantedScale_) +
                   " does not fit the screen; the window takes scale " + std::to_string(scale) + "\n");
    }
  }
  scale_ = scale;
  shownWidth_ = d.width();
  shownHeight_ = d.height();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != d.width() * scale_ || h != d.height() * scale_)
    SDL_SetWindowSize(window_, d.width() * scale_, d.height() * scale_);
}

bool BackendSdl::show(const Display& d, const Rect& r) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) {
    logSdl("cannot reach the window's surface");
    return false;
  }
  const int s = scale_;
  // The window may not have taken a new size yet: only what it holds.
  const int x0 = std::max(r.left, 0), y0 = std::max(r.top, 0);
  const int x1 = std::min({r.right, d.width(), target->w / s}), y1 = std::min({r.bottom, d.height(), target->h / s});
  if (x1 <= x0 || y1 <= y0) return true;
  SDL_Rect shown{x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s};
  if (target->format->BytesPerPixel == 4) {
    // The usual case: at scale 1 into 8-bit channels, each channel widened
    // by arithmetic; otherwise three small table lookups per pixel, rows
    // repeated for the scale.
    if (toWindowFormat_ != target->format->format) {
      const SDL_PixelFormat* f = target->format;
      for (unsigned v = 0; v < 32; ++v) {
        toWindowRed_[v] = SDL_MapRGB(f, static_cast<uint8_t>(expand5(v)), 0, 0);
        toWindowBlue_[v] = SDL_MapRGB(f, 0, 0, static_cast<uint8_t>(expand5(v)));
      }
      for (unsigned v = 0; v < 64; ++v) toWindowGreen_[v] = SDL_MapRGB(f, 0, static_cast<uint8_t>(expand6(v)), 0);
      toWindowFormat_ = target->format->format;
      // The arithmetic serves only where it gives every table entry.
      redShift_ = f->Rshift;
      greenShift_ = f->Gshift;
      blueShift_ = f->Bshift;
      alphaBits_ = f->Amask;
      wideChannels_ = redShift_ <= 24 && greenShift_ <= 24 && blueShift_ <= 24;
      for (unsigned v = 0; v < 64 && wideChannels_; ++v) {
        wideChannels_ = toWindowGreen_[v] == (expand6(v) << greenShift_ | alphaBits_) &&
                        (v >= 32 || (toWindowRed_[v] == (expand5(v) << redShift_ | alphaBits_) &&
                                     toWindowBlue_[v] == (expand5(v) << blueShift_ | alphaBits_)));
      }
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
      logSdl("cannot lock the window's surface");
      return false;
    }
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * s * 4;
    for (int y = y0; y < y1; ++y) {
      const uint16_t* in = d.pixels() + static_cast<size_t>(y) * d.pitchPixels();
      auto* row = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * s * target->pitch +
                  static_cast<size_t>(x0) * s * 4;
      auto* out = reinterpret_cast<uint32_t*>(row);
      if (s == 1 && wideChannels_) {
        widenRow(in + x0, out, x1 - x0, redShift_, greenShift_, blueShift_, alphaBits_);
        continue;
      }
      for (int x = x0; x < x1; ++x) {
        const unsigned p = in[x];
        const uint32_t v = toWindowRed_[p >> 11] | toWindowGreen_[(p >> 5) & 63] | toWindowBlue_[p & 31];
        for (int k = 0; k < s; ++k) *out++ = v;
      }
      for (int k = 1; k < s; ++k) std::memcpy(row + static_cast<size_t>(k) * target->pitch, row, rowBytes);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  } else {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(d.pixels()), d.width(),
                                                             d.height(), 16, d.pitchPixels() * 2,
                                                             SDL_PIXELFORMAT_RGB565);
    if (!source) {
      logSdl("cannot wrap the screen");
      return false;
    }
    SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect to = shown;
    int rc = s == 1 ? SDL_BlitSurface(source, &from, target, &to) : SDL_BlitScaled(source, &from, target, &to);
    SDL_FreeSurface(source);
    if (rc != 0) {
      logSdl("cannot convert the screen");
      return false;
    }
  }
  if (SDL_UpdateWindowSurfaceRects(window_, &shown, 1) != 0) {
    logSdl("cannot update the window");
    return false;
  }
  return true;
}

bool BackendSdl::present(const Display& d, const Rect& r) {
  fitWindow(d);
  if (!show(d, r)) return false;
  ++presents_;
  return true;
}

void BackendSdl::showMain(bool visible) {
  if (visible) {
    SDL_ShowWindow(window_);
    const Display& d = Display::instance();
    show(d, Rect{0, 0, d.width(), d.height()});
  } else {
    SDL_HideWindow(window_);
  }
}

void BackendSdl::raise() {
  SDL_ShowWindow(window_);
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void BackendSdl::closeMain() {
  // Closing the window also ends in SDL_QUIT: the main window goes once.
  if (closed_) return;
  closed_ = true;
  WindowSystem* ws = WindowSystem::current();
  if (Window main = ws ? ws->mainWindow() : nullptr) ws->destroy(main);
}

bool BackendSdl::stillQuiet() {
  if (!quiet_) return false;
  quiet_ = x11::nextRequest(x11Display_) == quietRequest_ && x11::eventsHeld(x11Display_) == 0 &&
           std::chrono::steady_clock::now() - quietAt_ < kQuietFor;
  return quiet_;
}

void BackendSdl::pollInput() {
  SDL_Event ev;
  if (stillQuiet()) {
    // Nothing new can have come from the connection: only what SDL queued
    // itself (its own calls' events, another thread's pushes).
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(ev);
    return;
  }
  while (SDL_PollEvent(&ev)) handle(ev);
}

void BackendSdl::wait(std::optional<uint64_t> deadline) {
  MessageQueue& queue = MessageQueue::instance();
  if (!queue.beginExternalWait()) return;
  int timeout = -1;
  if (deadline) {
    uint64_t t = now();
    timeout = *deadline <= t ? 0 : static_cast<int>(std::min<uint64_t>(*deadline - t, INT_MAX));
  }
  if (wake_.fd() >= 0) {
    // The window system took SDL's events just before; events that the
    // connection has read since are not on its socket any more. What wakes
    // the wait is taken by the window system's next look. The sockets the
    // UI thread watches are waited on too, to their earliest deadline. While
    // the last wait's finding holds, the connection holds nothing read.
    if (stillQuiet() || !x11::eventsWaiting(x11Display_)) {
      pollfd ready[2 + uisockets::kMaxWatched] = {{x11Socket_, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
      uisockets::Clock::time_point earliest;
      const int sockets = uisockets::fill(ready + 2, &earliest);
      if (sockets > 0) timeout = uisockets::sooner(timeout, earliest);
      const int woken = ::poll(ready, static_cast<nfds_t>(2 + sockets), timeout);
      if (woken > 0 && (ready[1].revents & POLLIN)) wake_.drain();
      // The connection held nothing before the poll and its socket nothing
      // after: until it sends a request or takes an event, the loop's looks
      // at it would find nothing.
      quiet_ = woken >= 0 && ready[0].revents == 0;
      if (quiet_) {
        quietRequest_ = x11::nextRequest(x11Display_);
        quietAt_ = std::chrono::steady_clock::now();
      }
      queue.endExternalWait();
      if (sockets > 0) uisockets::dispatch(ready + 2, sockets);
      return;
    }
    quiet_ = false;
    queue.endExternalWait();
    return;
  }
  SDL_Event ev;
  int got = timeout < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, timeout);
  queue.endExternalWait();
  if (got) handle(ev);
}

void BackendSdl::handle(const SDL_Event& ev) {
  if (ev.type == wakeEvent_) return;
  if (g_hook && g_hook(ev)) return;
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      unsigned vk = virtualKey(ev.key.keysym.sym, ev.key.keysym.scancode);
      if (vk == 0) return;
      bool down = ev.type == SDL_KEYDOWN;
      LParam lp = down ? (ev.key.repeat ? static_cast<LParam>(0x40000001) : 1) : static_cast<LParam>(0xC0000001u);
      ws->postInput(down ? MSG_KEYDOWN : MSG_KEYUP, vk, lp);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) return;
      int rawX = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
      int rawY = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
      const Display& d = Display::instance();
      int x = std::clamp(rawX / scale_, 0, d.width() - 1);
      int y = std::clamp(rawY / scale_, 0, d.height() - 1);
      unsigned msg = MSG_NULL;
      StylusTracker& stylus = ws->stylus();
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        msg = stylus.press(x, y, now());
        SDL_CaptureMouse(SDL_TRUE);
      } else if (ev.type == SDL_MOUSEBUTTONUP) {
        msg = stylus.release(x, y);
        SDL_CaptureMouse(SDL_FALSE);
      } else {
        msg = stylus.move(x, y);
      }
      if (msg != MSG_NULL) ws->postInput(msg, msg == MSG_LBUTTONUP ? 0 : 1, makePointParam(x, y));
      return;
    }
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ws->setForeground(ws->mainWindow());
          ws->postInput(MSG_ACTIVATE, WA_ACTIVE, 0);
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ws->postInput(MSG_ACTIVATE, WA_INACTIVE, 0);
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const Display& d = Display::instance();
          show(d, Rect{0, 0, d.width(), d.height()});
          return;
        }
        case SDL_WINDOWEVENT_CLOSE:
          closeMain();
          return;
        default:
          return;
      }
    case SDL_QUIT:
      closeMain();
      return;
    default:
      return;
  }
}

}  // namespace host
