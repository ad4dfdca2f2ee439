#pragma once
// What the SDL backend needs of the window's X connection to wait for it and
// for a wake-up of its own at once: SDL's own wake-up from another thread is
// an event sent to the window through the X server, a round trip through
// another process for every message posted to the UI thread.
struct SDL_Window;

namespace host::x11 {

// The window's X connection when SDL drives it through X11, else null.
void* displayOf(SDL_Window* window);
// The connection's socket.
int socketOf(void* display);
// Sends what is buffered for the server and answers whether the connection
// has read events that are not taken yet (then the socket must not be
// waited for: they are not on it any more). It never waits, but through XCB
// it reads what the socket already holds (one receive when it holds none).
bool eventsWaiting(void* display);
// Marks of the connection that change whenever it may have read from its
// socket since: the number its next request will take (every read the X
// library makes outside taking events is for the answer to a request, or
// while writing one), and the events it holds untaken. Neither reads.
unsigned long nextRequest(void* display);
int eventsHeld(void* display);

}  // namespace host::x11
