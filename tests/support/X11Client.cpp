/*
 * Finds an SDL window's X id and sends that window a close request over a separate Xlib
 * connection; if connecting failed, display_ stays null and sends do nothing.
 */
#include "support/X11Client.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace qevtest {

unsigned long x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

X11Client::X11Client(const std::string& display) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (!x) return;
  display_ = x;
  protocols_ = XInternAtom(x, "WM_PROTOCOLS", False);
  deleteWindow_ = XInternAtom(x, "WM_DELETE_WINDOW", False);
}

X11Client::~X11Client() {
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
}

void X11Client::sendClose(unsigned long window) {
  auto* x = static_cast<::Display*>(display_);
  if (!x) return;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = protocols_;
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(deleteWindow_);
  close.xclient.data.l[1] = CurrentTime;
  // With an empty mask the event goes to the client that created the window.
  XSendEvent(x, window, False, NoEventMask, &close);
  XSync(x, False);
}

}  // namespace qevtest
