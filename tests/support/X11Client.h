#pragma once
// What the window tests do as another X client would: the window's X id,
// and the window manager's close sent to it. Apart from the tests' own
// files, whose names clash with Xlib's.
#include <string>

struct SDL_Window;

namespace qevtest {

// The X window behind an SDL window (0 when it is not on X11).
unsigned long x11WindowOf(SDL_Window* window);

// A connection of its own to the display, opened (and the atoms it sends
// looked up) beforehand, so that a send is one round trip.
class X11Client {
 public:
  explicit X11Client(const std::string& display);
  ~X11Client();
  X11Client(const X11Client&) = delete;
  X11Client& operator=(const X11Client&) = delete;

  bool open() const { return display_ != nullptr; }
  // Sends WM_DELETE_WINDOW to the window and waits until the server has
  // passed it on.
  void sendClose(unsigned long window);

 private:
  void* display_ = nullptr;
  unsigned long protocols_ = 0, deleteWindow_ = 0;
};

}  // namespace qevtest
