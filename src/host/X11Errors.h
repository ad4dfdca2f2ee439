#pragma once
// The X error handler of the SDL backend. SDL wakes its waiting event loop
// from other threads with an event sent to the window over a second X
// connection; a wake sent just as the window goes (the program ending while
// an HTTP worker or a timer posts) can reach the server after the window is
// destroyed. The server answers BadWindow, and Xlib's default handler ends
// the program with status 1 when the connection closes. That error alone is
// harmless and is dropped; every other error goes to the handler that was
// there before (SDL's safety net and Xlib's default).
namespace host::x11 {

// Installs the handler for the whole process (once; SDL then keeps it as the
// handler it passes errors on to).
void dropLateWakeErrors();
// Puts back the handler that was there before (after SDL has closed its
// connections).
void restoreErrorHandler();

}  // namespace host::x11
