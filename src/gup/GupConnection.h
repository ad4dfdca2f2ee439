#pragma once
// The data connection of the portable layer: establishes it through the
// connection manager (waiting up to 15000 ms), reports success on a thread of
// its own and releases it on request.

// Called with status 0 on the notify thread after a successful establish.
using GupConnectCallback = void (*)(int status, void* userData);

constexpr unsigned GUP_CONNECT_TIMEOUT_MS = 15000;

// 0 established (the callback follows on another thread); -7 no path to the
// destination; -10 a connection is already held or the connection is
// disabled; -1 null callback or any other failure.
int GUPNet_connect(GupConnectCallback callback, void* userData);
// Releases the held connection, if any.
void GUPNet_disconnect();
// Always -1: this layer reports no state.
int GUPNet_getState();
// Per-thread set-up of the network layer; 0.
int GUPNet_initialize();
