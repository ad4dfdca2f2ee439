#include "host/BackendSdl.h"

#include "host/Display.h"
#include "host/Log.h"
#include "host/MessageQueue.h"
#include "host/Settings.h"
#include "host/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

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

BackendSdl::~BackendSdl() {
  MessageQueue::instance().setWaker(nullptr);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (g_running == this) {
    g_running = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
}

bool BackendSdl::start() {
  if (g_running) return false;
  start_ = std::chrono::steady_clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logSdl("cannot start video");
    return false;
  }
  g_running = this;
  g_wakeEvent = SDL_RegisterEvents(1);
  if (g_wakeEvent == static_cast<uint32_t>(-1)) g_wakeEvent = SDL_USEREVENT;
  wakeEvent_ = g_wakeEvent;
  scale_ = static_cast<int>(std::clamp<long long>(settingInt("scale", 1), 1, 8));
  const Display& d = Display::instance();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  window_ = SDL_CreateWindow("QEV", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, d.width() * scale_,
                             d.height() * scale_, SDL_WINDOW_HIDDEN);
  if (!window_) {
    logSdl("cannot create the window");
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    logSdl("cannot create a renderer");
    return false;
  }
  if (!ensureTexture(d)) return false;
  // Keys arrive as keys; text input (and the input method with it) is only
  // for whoever asks for it.
  SDL_StopTextInput();
  MessageQueue::instance().setWaker(pushWake);
  return true;
}

uint64_t BackendSdl::now() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start_).count());
}

bool BackendSdl::ensureTexture(const Display& d) {
  if (texture_ && textureWidth_ == d.width() && textureHeight_ == d.height()) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, d.width(),
                               d.height());
  if (!texture_) {
    logSdl("cannot create the screen texture");
    textureWidth_ = textureHeight_ = 0;
    return false;
  }
  if (textureWidth_ != 0) SDL_SetWindowSize(window_, d.width() * scale_, d.height() * scale_);
  textureWidth_ = d.width();
  textureHeight_ = d.height();
  // Start from what the surface holds now.
  SDL_UpdateTexture(texture_, nullptr, d.pixels(), d.pitchPixels() * 2);
  return true;
}

void BackendSdl::render() {
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool BackendSdl::present(const Display& d, const Rect& r) {
  if (!ensureTexture(d)) return false;
  SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
  const uint16_t* first = d.pixels() + static_cast<size_t>(r.top) * d.pitchPixels() + r.left;
  if (SDL_UpdateTexture(texture_, &area, first, d.pitchPixels() * 2) != 0) {
    logSdl("cannot update the screen");
    return false;
  }
  render();
  ++presents_;
  return true;
}

void BackendSdl::showMain(bool show) {
  if (show) {
    SDL_ShowWindow(window_);
    render();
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

void BackendSdl::pollInput() {
  SDL_Event ev;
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
          render();
          return;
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
