#pragma once
// The portable layer's HTTP/1.0 client: a table of at most 12 requests, each
// over a new TCP connection. GUPNet_httpSend starts the connect and the
// sending without blocking; a worker thread finishes them, reads the
// response head and hands it to the caller's header callback; the
// caller asks for the status and the length and reads the body with
// GUPNet_recv on that thread, then closes the id. No keep-alive, redirects,
// chunked transfer or TLS.
//
// A request sent whole from the UI thread of a running host is watched by
// that thread's idle wait instead; a reply that is whole in the socket when
// it shows is read there, the header callback running on the UI thread
// (where GUPNet_recv answers -19 rather than wait: the caller then waits
// with GUPNet_waitReadable), and anything else goes to a worker as above.
//
// Bounds: the response head is at most 12 lines of at most 1023 bytes (a
// longer one fails the request); each request has one deadline, the setting
// "http_timeout_ms" (default 15000) after it was sent, that bounds the
// connect, the sending, the head and the body together; a "Content-Length"
// above the setting "http_max_body" (default 8 MiB) is refused.
//
// The worker takes the head from the socket together with what follows it;
// GUPNet_recv hands out those first body bytes before it reads the socket
// again, so the body is read with GUPNet_recv only. When the header callback
// has taken the whole body ("Content-Length") and returned, the worker shuts
// the connection down; the id is still to be closed.
//
// Workers are kept for later requests. A process forked from this one (and
// not exec'd: a test's child) starts with no workers and wake-ups of its
// own; requests of the parent still under way are not carried over (nor
// are those that the parent's UI thread watches).

// status 0: the head has been read; -1: the request failed. Runs on the
// worker thread (or the UI thread, above), which ends when it returns. A request closed before its head
// arrived gets no callback.
using GupHeaderCallback = void (*)(int id, int socket, int status, void* userData);
// status 0: the socket is readable; -1: the wait failed or timed out.
using GupReadableCallback = void (*)(int socket, int status, void* userData);

constexpr int GUP_HTTP_MAX_REQUESTS = 12;
constexpr int GUP_HTTP_MAX_URL = 1023;
constexpr int GUP_HTTP_MAX_BODY = 2048;
constexpr int GUP_HTTP_DEFAULT_TIMEOUT_MS = 15000;
constexpr long long GUP_HTTP_DEFAULT_MAX_BODY = 8LL * 1024 * 1024;

// A new request for an absolute "http://host[:port]/path?query" URL: id 1 to
// 12; -9 null url; -1 table full, URL too long or no memory.
int GUPNet_httpCreate(const char* url);
// Appends the header line "name: value"; 0; -2 id < 0; -9 null name or value;
// -1 unknown id, no line left or the line too long.
int GUPNet_httpAddHeader(int id, const char* name, const char* value);
// Sets the method (at most 7 characters) and the body (0 to 2048 bytes); 0;
// -2 id < 0; -9 null method or body; -1 unknown id or body too long.
int GUPNet_httpSetRequest(int id, const char* method, const void* body, int length);
// Resolves the host, opens the socket and starts the worker; 0 started; -2
// id < 0; -9 null callback; -1 unknown id, already sent, bad URL, host not
// resolvable, no worker or no socket (no callback follows then). A send
// that fails has put nothing of the request on the wire.
int GUPNet_httpSend(int id, GupHeaderCallback callback, void* userData);
// 200, 400 or 404 from the status line; -1 for another code, an unknown id or
// no head read; -2 id < 0.
int GUPNet_httpGetStatus(int id);
// The "Content-Length" value (0 when absent or empty); -1 unknown id, no
// head read, a malformed value or one above "http_max_body"; -2 id < 0.
int GUPNet_httpGetContentLength(int id);
// Why the request failed so far: 0 it has not; -1 the connect, the sending
// or a receive failed or the peer closed; -3 (GUP_ERR_REFUSED) the request
// text or the response head broke the bounds above, so that sending it again
// fails the same way; -4 (GUP_ERR_TIMED_OUT) the deadline passed. -1 also
// for an unknown id; -2 id < 0.
int GUPNet_httpGetError(int id);
// Bytes received (0: the peer closed); waits at most until the request's
// deadline; -2 socket < 0; -9 length < 0 or null buffer; -1 any other error,
// the deadline passed or socket 0. -19 (would block) only for a socket of no
// request in the table.
int GUPNet_recv(int socket, void* buffer, int length);
// Waits on a thread of its own (up to the request's deadline) until the
// request's socket is readable and calls back; 0; -2 bad socket or no request
// with it; -9 null callback.
int GUPNet_waitReadable(int socket, GupReadableCallback callback, void* userData);
// Shuts the connection down and frees the id; a worker still running keeps
// its own record until it ends and makes no callback. 0; -2 id < 0; -1
// unknown id.
int GUPNet_httpClose(int id);
