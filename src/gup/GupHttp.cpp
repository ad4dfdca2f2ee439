// HTTP/1.0 requests on worker threads.
#include "gup/GupHttp.h"

#include "gup/GupError.h"
#include "host/Settings.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <new>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kLines = 12;
constexpr int kLineSize = 1024;
constexpr int kMaxHost = 255;

// One request. Before sending, line 0 holds the request line and lines 1 to
// lineCount - 1 the header lines; after sending they hold the response head
// byte for byte. The slot table and a running worker share the record: the
// worker keeps its own record alive, so closing an id never pulls it from
// under the worker, and a new request in the same slot is a new record.
struct TGupHttpConnection {
  int id = 0;
  int socket = -1;  // -1 after close
  GupHeaderCallback headerCallback = nullptr;
  GupReadableCallback readableCallback = nullptr;
  void* readableUserData = nullptr;
  char url[GUP_HTTP_MAX_URL + 1] = {};
  sockaddr_in server = {};
  void* headerUserData = nullptr;
  unsigned lineCount = 1;
  unsigned column = 0;
  char lines[kLines][kLineSize] = {};
  char body[GUP_HTTP_MAX_BODY] = {};
  unsigned bodyLength = 0;
  char method[8] = {};

  uint64_t generation = 0;  // distinguishes successive records of one slot
  int fd = -1;              // the socket, closed when the record goes
  int timeoutMs = GUP_HTTP_DEFAULT_TIMEOUT_MS;
  bool sent = false;
  std::atomic<bool> headRead{false};
  std::atomic<bool> closed{false};

  ~TGupHttpConnection() {
    if (fd >= 0) ::close(fd);
    // Booking requests carry personal values in their URL and replies.
    explicit_bzero(url, sizeof(url));
    explicit_bzero(lines, sizeof(lines));
    explicit_bzero(body, sizeof(body));
  }
};

using Record = std::shared_ptr<TGupHttpConnection>;

// Worker threads are kept for the next request instead of being made anew
// for each one. A request never waits for a busy worker: when none is idle, a
// new thread is started. Idle workers sleep on a condition variable; at most
// one per slot is kept.
class WorkerPool {
 public:
  static WorkerPool& instance() {
    static WorkerPool* pool = new WorkerPool;  // lives to the end of the process
    return *pool;
  }

  bool run(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool spawn = idle_ <= jobs_.size();
    jobs_.push_back(std::move(job));
    if (!spawn) {
      lock.unlock();
      cv_.notify_one();  // after unlocking: the woken worker need not wait for the lock
      return true;
    }
    try {
      std::thread([this] { loop(); }).detach();
    } catch (const std::system_error&) {
      jobs_.pop_back();
      return false;
    }
    return true;
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      while (jobs_.empty()) {
        if (idle_ >= GUP_HTTP_MAX_REQUESTS) return;
        ++idle_;
        cv_.wait(lock);
        --idle_;
      }
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      job = nullptr;  // drops the record before the worker sleeps
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  size_t idle_ = 0;
};

std::mutex g_mutex;
Record g_slots[GUP_HTTP_MAX_REQUESTS];
int g_used = 0;
uint64_t g_nextGeneration = 1;

Record find(int id) {
  if (id < 1 || id > GUP_HTTP_MAX_REQUESTS) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_slots[id - 1];
}

// True while the slot of the record's id still holds this very record.
bool isCurrent(const TGupHttpConnection& r) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Record& s = g_slots[r.id - 1];
  return s && s->generation == r.generation && !r.closed.load();
}

struct UrlParts {
  std::string host;
  int port = 80;
  std::string path;
};

bool parseUrl(const char* url, UrlParts& out) {
  const char* p = url;
  if (strncasecmp(p, "http://", 7) == 0) p += 7;
  size_t hostLen = std::strcspn(p, ":/");
  if (hostLen == 0 || hostLen > kMaxHost) return false;
  out.host.assign(p, hostLen);
  p += hostLen;
  out.port = 0;
  if (*p == ':') {
    ++p;
    long port = 0;
    while (*p >= '0' && *p <= '9') {
      port = port * 10 + (*p - '0');
      if (port > 65535) return false;
      ++p;
    }
    out.port = static_cast<int>(port);
    p += std::strcspn(p, "/");
  }
  if (out.port == 0) out.port = 80;
  out.path = p;  // from the "/" after the host; empty without one
  return true;
}

bool resolve(const std::string& host, int port, sockaddr_in& out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<uint16_t>(port));
  if (host.find_first_not_of("0123456789.") == std::string::npos)
    return inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1;
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return false;
  out.sin_addr = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr;
  freeaddrinfo(list);
  return true;
}

// Blocking connect, send and receive, each bounded by the socket's time-outs
// (on Linux the send time-out also bounds connect).
bool connectWithTimeout(int fd, const sockaddr_in& addr, int timeoutMs) {
  timeval tv = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv)) != 0)
    return false;
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
}

bool sendRequest(TGupHttpConnection& r) {
  size_t total = 0;
  for (unsigned i = 0; i < r.lineCount; ++i) total += std::strlen(r.lines[i]);
  if (r.lineCount > 1) total += 2;
  total += r.bodyLength;
  if (total > static_cast<size_t>(GUP_HTTP_MAX_BODY)) return false;  // nothing sent

  char text[GUP_HTTP_MAX_BODY + 2];
  size_t n = 0;
  for (unsigned i = 0; i < r.lineCount; ++i) {
    size_t len = std::strlen(r.lines[i]);
    std::memcpy(text + n, r.lines[i], len);
    n += len;
  }
  if (r.lineCount > 1) {
    std::memcpy(text + n, "\r\n", 2);
    n += 2;
  }
  std::memcpy(text + n, r.body, r.bodyLength);
  n += r.bodyLength;
  std::memcpy(text + n, "\r\n", 2);
  n += 2;

  size_t off = 0;
  while (off < n) {
    ssize_t s = ::send(r.fd, text + off, n - off, MSG_NOSIGNAL);
    if (s < 0 && errno == EINTR) continue;
    if (s <= 0) return false;
    off += static_cast<size_t>(s);
  }
  return true;
}

// Reads the head into the lines, up to and including the blank line. The
// bytes are looked at with a peek and only the head's own bytes are taken
// from the socket, so the first body byte is still there for the caller.
bool readHead(TGupHttpConnection& r) {
  r.lineCount = 0;
  r.column = 0;
  std::memset(r.lines, 0, sizeof(r.lines));
  char buf[2048];
  for (;;) {
    ssize_t n = ::recv(r.fd, buf, sizeof(buf), MSG_PEEK);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ssize_t used = 0;
    bool done = false;
    bool tooLong = false;
    while (used < n) {
      char c = buf[used];
      // A line keeps room for its NUL; a 13th line does not fit.
      if (r.lineCount >= kLines || r.column >= kLineSize - 1) {
        tooLong = true;
        break;
      }
      ++used;
      r.lines[r.lineCount][r.column] = c;
      if (c == '\n') {
        if (r.column == 1 && r.lines[r.lineCount][0] == '\r') {
          done = true;
          break;
        }
        ++r.lineCount;
        r.column = 0;
      } else {
        ++r.column;
      }
    }
    if (tooLong) return false;
    // Take exactly the bytes looked at.
    ssize_t taken = 0;
    while (taken < used) {
      ssize_t t = ::recv(r.fd, buf, static_cast<size_t>(used - taken), 0);
      if (t < 0 && errno == EINTR) continue;
      if (t <= 0) return false;
      taken += t;
    }
    if (done) return true;
  }
}

void deliver(const Record& r, int status) {
  // A request closed in the meantime is nobody's any more: its id may already
  // name a new request.
  if (!isCurrent(*r)) return;
  r->headerCallback(r->id, r->fd, status, r->headerUserData);
}

void work(Record r) {
  if (!connectWithTimeout(r->fd, r->server, r->timeoutMs) || !sendRequest(*r)) {
    deliver(r, GUP_ERR_FAILED);
    return;
  }
  if (!readHead(*r)) {
    deliver(r, GUP_ERR_FAILED);
    return;
  }
  r->headRead = true;
  deliver(r, GUP_OK);
}

// The value of the first response header line that starts with name
// (case-sensitive), without leading blanks and colons, up to CR or LF, cut to
// size - 1 characters.
void headerValue(const TGupHttpConnection& r, const char* name, char* out, size_t size) {
  out[0] = '\0';
  size_t nameLen = std::strlen(name);
  for (unsigned i = 1; i < r.lineCount && i < kLines; ++i) {
    if (std::strncmp(r.lines[i], name, nameLen) != 0) continue;
    const char* p = r.lines[i] + nameLen;
    while (*p == ' ' || *p == ':') ++p;
    size_t n = 0;
    while (p[n] && p[n] != '\r' && p[n] != '\n' && n + 1 < size) {
      out[n] = p[n];
      ++n;
    }
    out[n] = '\0';
    return;
  }
}

}  // namespace

int GUPNet_httpCreate(const char* url) {
  if (!url) return GUP_ERR_BAD_ARGUMENT;
  if (std::strlen(url) > GUP_HTTP_MAX_URL) return GUP_ERR_FAILED;
  std::lock_guard<std::mutex> lock(g_mutex);
  int slot = -1;
  for (int i = 0; i < GUP_HTTP_MAX_REQUESTS; ++i) {
    if (!g_slots[i]) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return GUP_ERR_FAILED;
  Record r;
  try {
    r = std::make_shared<TGupHttpConnection>();
  } catch (const std::bad_alloc&) {
    return GUP_ERR_FAILED;
  }
  r->id = slot + 1;
  r->generation = g_nextGeneration++;
  std::strcpy(r->url, url);
  g_slots[slot] = r;
  ++g_used;
  return r->id;
}

int GUPNet_httpAddHeader(int id, const char* name, const char* value) {
  if (id < 0) return GUP_ERR_BAD_ID;
  if (!name || !value) return GUP_ERR_BAD_ARGUMENT;
  Record r = find(id);
  if (!r || r->sent) return GUP_ERR_FAILED;
  if (r->lineCount >= kLines) return GUP_ERR_FAILED;
  size_t nameLen = std::strlen(name);
  size_t valueLen = std::strlen(value);
  if (nameLen + 2 + valueLen + 2 >= kLineSize) return GUP_ERR_FAILED;
  char* line = r->lines[r->lineCount];
  std::memcpy(line, name, nameLen);
  std::memcpy(line + nameLen, ": ", 2);
  std::memcpy(line + nameLen + 2, value, valueLen);
  std::memcpy(line + nameLen + 2 + valueLen, "\r\n", 3);  // with the NUL
  ++r->lineCount;
  return GUP_OK;
}

int GUPNet_httpSetRequest(int id, const char* method, const void* body, int length) {
  if (id < 0) return GUP_ERR_BAD_ID;
  if (!method || (!body && length > 0)) return GUP_ERR_BAD_ARGUMENT;
  Record r = find(id);
  if (!r || r->sent) return GUP_ERR_FAILED;
  if (length < 0 || length > GUP_HTTP_MAX_BODY) return GUP_ERR_FAILED;
  if (std::strlen(method) >= sizeof(r->method)) return GUP_ERR_BAD_ARGUMENT;
  int n;
  if (std::strcmp(method, "GET") == 0) {
    UrlParts parts;
    std::string path;
    if (parseUrl(r->url, parts)) path = parts.path;
    n = std::snprintf(r->lines[0], kLineSize, "GET %s HTTP/1.0\r\n", path.c_str());
  } else {
    n = std::snprintf(r->lines[0], kLineSize, "%s / HTTP/1.0\r\n", method);
  }
  if (n < 0 || n >= kLineSize) {
    r->lines[0][0] = '\0';
    return GUP_ERR_FAILED;  // the request line would not fit
  }
  std::strcpy(r->method, method);
  if (length > 0) std::memcpy(r->body, body, static_cast<size_t>(length));
  r->bodyLength = static_cast<unsigned>(length);
  return GUP_OK;
}

int GUPNet_httpSend(int id, GupHeaderCallback callback, void* userData) {
  if (id < 0) return GUP_ERR_BAD_ID;
  if (!callback) return GUP_ERR_BAD_ARGUMENT;
  Record r = find(id);
  if (!r || r->sent) return GUP_ERR_FAILED;
  r->headerCallback = callback;
  r->headerUserData = userData;
  UrlParts parts;
  if (!parseUrl(r->url, parts) || !resolve(parts.host, parts.port, r->server)) return GUP_ERR_FAILED;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return GUP_ERR_FAILED;
  long long timeout = host::settingInt("http_timeout_ms", GUP_HTTP_DEFAULT_TIMEOUT_MS);
  if (timeout < 1 || timeout > 24LL * 3600 * 1000) timeout = GUP_HTTP_DEFAULT_TIMEOUT_MS;
  r->timeoutMs = static_cast<int>(timeout);
  {
    // Other threads look records up by their socket under the lock.
    std::lock_guard<std::mutex> lock(g_mutex);
    r->fd = fd;
    r->socket = fd;
  }
  r->sent = true;
  if (!WorkerPool::instance().run([r] { work(r); })) {
    // No worker: the socket goes again, so that a later send does not leak it.
    std::lock_guard<std::mutex> lock(g_mutex);
    r->socket = -1;
    r->fd = -1;
    ::close(fd);
    r->sent = false;
    return GUP_ERR_FAILED;
  }
  return GUP_OK;
}

int GUPNet_httpGetStatus(int id) {
  if (id < 0) return GUP_ERR_BAD_ID;
  Record r = find(id);
  if (!r || !r->headRead) return GUP_ERR_FAILED;
  const char* line = r->lines[0];
  const char* blank = std::strchr(line, ' ');
  if (!blank) return GUP_ERR_FAILED;
  ++blank;
  char code[12];
  size_t n = 0;
  while (blank[n] && blank[n] != ' ' && n < sizeof(code) - 1) {
    code[n] = blank[n];
    ++n;
  }
  code[n] = '\0';
  if (n == 0) return GUP_ERR_FAILED;
  int value = 0;
  for (size_t i = 0; i < n && code[i] >= '0' && code[i] <= '9'; ++i) value = value * 10 + (code[i] - '0');
  if (value == 200 || value == 400 || value == 404) return value;
  return GUP_ERR_FAILED;
}

int GUPNet_httpGetContentLength(int id) {
  if (id < 0) return GUP_ERR_BAD_ID;
  Record r = find(id);
  if (!r || !r->headRead) return GUP_ERR_FAILED;
  char value[16];
  headerValue(*r, "Content-Length", value, sizeof(value));
  if (value[0] == '\0') return 0;
  if (value[0] < '0' || value[0] > '9') return GUP_ERR_FAILED;
  long long length = 0;
  for (const char* p = value; *p >= '0' && *p <= '9'; ++p) length = length * 10 + (*p - '0');
  long long max = host::settingInt("http_max_body", GUP_HTTP_DEFAULT_MAX_BODY);
  if (max < 0 || max > 0x7FFFFFFF) max = GUP_HTTP_DEFAULT_MAX_BODY;
  if (length > max) return GUP_ERR_FAILED;
  return static_cast<int>(length);
}

int GUPNet_recv(int socket, void* buffer, int length) {
  if (socket < 0) return GUP_ERR_BAD_ID;
  if (length < 0 || (!buffer && length > 0)) return GUP_ERR_BAD_ARGUMENT;
  if (socket == 0) return GUP_ERR_FAILED;
  for (;;) {
    ssize_t n = ::recv(socket, buffer, static_cast<size_t>(length), 0);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // On our blocking sockets this is the receive time-out: a failure.
      int flags = fcntl(socket, F_GETFL, 0);
      return (flags >= 0 && (flags & O_NONBLOCK)) ? GUP_ERR_WOULD_BLOCK : GUP_ERR_FAILED;
    }
    return GUP_ERR_FAILED;
  }
}

int GUPNet_waitReadable(int socket, GupReadableCallback callback, void* userData) {
  if (socket < 0) return GUP_ERR_BAD_ID;
  if (!callback) return GUP_ERR_BAD_ARGUMENT;
  Record r;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const Record& s : g_slots) {
      if (s && s->socket == socket) {
        r = s;
        break;
      }
    }
  }
  if (!r) return GUP_ERR_BAD_ID;
  r->readableCallback = callback;
  r->readableUserData = userData;
  try {
    std::thread([r, socket, callback, userData] {
      pollfd pfd = {r->fd, POLLIN, 0};
      int rc;
      do {
        rc = poll(&pfd, 1, r->timeoutMs);
      } while (rc < 0 && errno == EINTR);
      callback(socket, rc == 1 ? GUP_OK : GUP_ERR_FAILED, userData);
    }).detach();
  } catch (const std::system_error&) {
    return GUP_ERR_FAILED;
  }
  return GUP_OK;
}

int GUPNet_httpClose(int id) {
  if (id < 0) return GUP_ERR_BAD_ID;
  Record r;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (id < 1 || id > GUP_HTTP_MAX_REQUESTS || !g_slots[id - 1]) return GUP_ERR_FAILED;
    r = std::move(g_slots[id - 1]);
    g_slots[id - 1].reset();
    --g_used;
    r->closed = true;
    // Shutting down wakes a worker that waits on the socket; the descriptor
    // itself is closed with the record, after the worker has let go of it.
    if (r->socket >= 0) {
      ::shutdown(r->socket, SHUT_RDWR);
      r->socket = -1;
    }
  }
  return GUP_OK;
}
