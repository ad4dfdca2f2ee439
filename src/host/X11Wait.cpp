/*
 * Asks Xlib about the connection behind an SDL window, handing the display around as void* so that
 * the header needs no X types; without SDL's X11 driver each function gives a neutral answer.
 */
#include "host/X11Wait.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host::x11 {

void* displayOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the caller's version from the structure and fails without it.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.display;
#else
  (void)window;
#endif
  return nullptr;
}

int socketOf(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  return display ? ConnectionNumber(static_cast<::Display*>(display)) : -1;
#else
  (void)display;
  return -1;
#endif
}

bool eventsWaiting(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto* x = static_cast<::Display*>(display);
  XFlush(x);
  // Counted after the flush, because the flush itself may move events from the socket into the
  // queue.
  return XEventsQueued(x, QueuedAlready) > 0;
#else
  (void)display;
  return false;
#endif
}

unsigned long nextRequest(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  return NextRequest(static_cast<::Display*>(display));
#else
  (void)display;
  return 0;
#endif
}

int eventsHeld(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  return XQLength(static_cast<::Display*>(display));
#else
  (void)display;
  return 0;
#endif
}

}  // namespace host::x11
