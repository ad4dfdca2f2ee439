#pragma once
// The SDL2 backend: the primary surface in a window (scaled by the setting
// "scale", as far as the screen holds it), keyboard, mouse and focus turned
// into window messages. The surface is converted into the window's own
// surface; no GPU renderer is loaded. Without a display to show the window
// on, the start fails.
#include "host/Backend.h"
#include "host/MessageQueue.h"

#include <array>
#include <chrono>
#include <cstdint>

#include <vector>

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace host {

class BackendSdl : public Backend {
 public:
  // A hook that sees every SDL event first (the keypad overlay's text
  // input); answering true consumes the event.
  using EventHook = bool (*)(const SDL_Event& event);

  BackendSdl() = default;
  ~BackendSdl() override;

  const char* name() const override { return "sdl"; }
  bool start() override;
  uint64_t now() override;
  bool virtualClock() const override { return false; }
  void pollInput() override;
  void wait(std::optional<uint64_t> deadline) override;
  // Through X11 only: SDL's own wait takes no sockets.
  bool waitsOnSockets() const override { return wake_.fd() >= 0; }
  bool present(const Display& display, const Rect& rect) override;
  void showMain(bool show) override;
  void raise() override;

  // The virtual-key code of a key, 0 for keys that are not passed on.
  static unsigned virtualKey(int keycode, int scancode);
  // The largest scale up to wanted (at least 1) at which a width x height
  // picture fits an area of areaWidth x areaHeight.
  static int fittingScale(int wanted, int width, int height, int areaWidth, int areaHeight);

  static BackendSdl* running();
  static void setEventHook(EventHook hook);
  SDL_Window* window() const { return window_; }
  int scale() const { return scale_; }
  int presents() const { return presents_; }

 private:
  void handle(const SDL_Event& event);
  // Sizes the window for the surface (a turned screen turns the window).
  void fitWindow(const Display& display);
  // Converts part of the surface into the window and shows it.
  bool show(const Display& display, const Rect& rect);
  void closeMain();
  // Whether what the last wait found of the X connection still holds.
  bool stillQuiet();

  SDL_Window* window_ = nullptr;
  int shownWidth_ = 0, shownHeight_ = 0;  // the surface size the window is sized for
  int wantedScale_ = 1;                   // the setting
  int scale_ = 1;                         // what fits the screen
  // RGB565 to the window surface's 32-bit pixel format, made for that format:
  // the pixel is its red, green and blue entries or'ed (a 32-bit format maps
  // each channel to its own bits), 512 bytes in place of a 256 KiB table.
  std::array<uint32_t, 32> toWindowRed_{};
  std::array<uint32_t, 64> toWindowGreen_{};
  std::array<uint32_t, 32> toWindowBlue_{};
  uint32_t toWindowFormat_ = 0;
  // Where the window format's channels are 8 bits wide (the usual case),
  // the same values come from widening each channel by arithmetic, which
  // runs eight pixels at a time: the channels' shifts and the alpha bits.
  bool wideChannels_ = false;
  int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
  uint32_t alphaBits_ = 0;
  int presents_ = 0;
  bool closed_ = false;
  uint32_t wakeEvent_ = 0;
  // Waiting through X11: the window's connection, its socket and the
  // counter that posts from other threads write to (-1: SDL's own wait).
  void* x11Display_ = nullptr;
  int x11Socket_ = -1;
  WakeCounter wake_;
  // What the last wait found of the connection: no event held and nothing on
  // its socket, when its next request was to be quietRequest_. Until it sends
  // a request or takes an event in, a look at it (SDL's pump of its events,
  // two or three reads of the socket that find nothing) is left out: a reply
  // handled between two waits costs no look. A loop that goes on without
  // waiting still looks at least every kQuietFor.
  static constexpr std::chrono::microseconds kQuietFor{1000};
  bool quiet_ = false;
  unsigned long quietRequest_ = 0;
  std::chrono::steady_clock::time_point quietAt_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace host
