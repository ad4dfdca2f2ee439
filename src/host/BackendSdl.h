#pragma once
// The SDL2 backend: the primary surface in a window (scaled by the setting
// "scale"), keyboard, mouse and focus turned into window messages.
#include "host/Backend.h"

#include <chrono>
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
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
  bool present(const Display& display, const Rect& rect) override;
  void showMain(bool show) override;
  void raise() override;

  // The virtual-key code of a key, 0 for keys that are not passed on.
  static unsigned virtualKey(int keycode, int scancode);

  static BackendSdl* running();
  static void setEventHook(EventHook hook);
  SDL_Window* window() const { return window_; }
  int scale() const { return scale_; }
  int presents() const { return presents_; }

 private:
  void handle(const SDL_Event& event);
  bool ensureTexture(const Display& display);
  void render();
  void closeMain();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  int scale_ = 1;
  int presents_ = 0;
  bool closed_ = false;
  uint32_t wakeEvent_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace host
