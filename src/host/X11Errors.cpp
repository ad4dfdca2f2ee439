/*
 * Puts one filter in front of the process's Xlib error handler and chains to the handler it
 * displaced.
 */
#include "host/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace host::x11 {
namespace {

XErrorHandler g_previous = nullptr;
bool g_installed = false;

int dropLateWake(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void dropLateWakeErrors() {
  // A second install would save dropLateWake as its own predecessor, which would then call itself
  // without end.
  if (g_installed) return;
  g_previous = XSetErrorHandler(dropLateWake);
  g_installed = true;
}

void restoreErrorHandler() {
  if (!g_installed) return;
  XSetErrorHandler(g_previous);
  g_previous = nullptr;
  g_installed = false;
}

}  // namespace host::x11
