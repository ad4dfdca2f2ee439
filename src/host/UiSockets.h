#pragma once
// Sockets that the UI thread's idle wait watches beside its messages: a
// caller on the UI thread hands one over with a callback, and the UI thread
// runs the callback once the socket is ready, at its deadline, or when the
// window system stops. The host only waits and calls back; what is read (or
// handed elsewhere) is the caller's business, and the callback must not
// block. A socket is watched here or elsewhere, never in both places.
#include <chrono>
#include <functional>

struct pollfd;

namespace host::uisockets {

using Clock = std::chrono::steady_clock;
// revents: what poll said of the socket; 0 at the deadline, when the window
// system stops or when the UI thread can wait no more.
using Ready = std::function<void(short revents)>;

// At most this many sockets are watched at once.
constexpr int kMaxWatched = 16;

// Whether the calling thread is the UI thread of a running window system
// whose wait can take sockets (any thread).
bool onWaitingThread();
// UI thread: watches fd until it is ready (readable, hung up or failed) or
// the deadline; false when it cannot (not the UI thread, or the set full).
bool watch(int fd, Clock::time_point deadline, Ready ready);
// UI thread: the socket watched no more, its callback dropped uncalled;
// false when it was not watched.
bool unwatch(int fd);
// UI thread: how many are watched.
int count();

// For the backends' waits (UI thread): the watched sockets into out (room
// for kMaxWatched), their number; *earliest gets the earliest deadline.
int fill(pollfd* out, Clock::time_point* earliest);
// A poll's timeout (milliseconds, -1 for none) cut to end by deadline.
int sooner(int timeoutMs, Clock::time_point deadline);
// After the poll over what fill gave: runs the callbacks of the sockets
// that are ready or past their deadline (each watched no more before its
// callback runs, so a callback may watch and unwatch).
void dispatch(const pollfd* fds, int n);
// A look that does not wait (the message loop's peek): true when a callback
// ran.
bool look();

// The window system's start (waits: whether its backend's wait takes
// sockets) and stop, on the UI thread; at the stop every watched socket's
// callback runs with 0.
void begin(bool waits);
void end();

}  // namespace host::uisockets
