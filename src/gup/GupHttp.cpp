// HTTP/1.0 requests on worker threads.
#include "gup/GupHttp.h"

#include "gup/GupError.h"
#include "host/Settings.h"
#include "host/UiSockets.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kLines = 12;
constexpr int kLineSize = 1024;
constexpr int kMaxHost = 255;
constexpr int kInputSize = 4096;
// The request line: a method of up to 7 characters, a blank, the path of a
// URL of up to GUP_HTTP_MAX_URL characters and " HTTP/1.0\r\n" with its NUL.
// It has a buffer of its own, since a long path with a short host does not
// fit a head line.
constexpr int kRequestLineSize = 8 + GUP_HTTP_MAX_URL + 12;

using Clock = std::chrono::steady_clock;

// One request. Before sending, the request line stands for line 0 and lines
// 1 to lineCount - 1 hold the header lines; after sending they hold the response head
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
  char requestLine[kRequestLineSize] = {};
  char body[GUP_HTTP_MAX_BODY] = {};
  unsigned bodyLength = 0;
  char method[8] = {};

  uint64_t generation = 0;  // distinguishes successive records of one slot
  int fd = -1;              // the socket, closed when the record goes
  Clock::time_point deadline;  // of the whole request, from the connect on
  bool sent = false;
  std::atomic<bool> uiWatched{false};  // handed to the UI thread's wait
  bool oversized = false;   // the request text does not fit: nothing is sent
  size_t sentBytes = 0;     // of the request text
  int sendErrno = 0;        // a send that failed on the caller's thread
  unsigned linesUsed = 1;   // lines written so far (for clearing and wiping)
  // Bytes received past the response head; GUPNet_recv hands them out first.
  char input[kInputSize];   // not zero-filled: only [inputBegin, inputEnd) is read
  unsigned inputBegin = 0;
  unsigned inputEnd = 0;
  unsigned inputUsed = 0;   // the most of it ever filled (for wiping)
  bool primed = false;      // input holds the reply's first bytes, taken before the head is read
  std::atomic<long long> bodyTaken{0};  // body bytes handed out by GUPNet_recv
  std::atomic<bool> headRead{false};
  std::atomic<bool> closed{false};
  std::atomic<bool> shutDown{false};
  std::atomic<int> error{GUP_OK};

  ~TGupHttpConnection() {
    if (fd >= 0) ::close(fd);
    // Booking requests carry personal values in their URL and replies.
    explicit_bzero(url, sizeof(url));
    explicit_bzero(requestLine, sizeof(requestLine));
    explicit_bzero(lines, sizeof(lines[0]) * std::min<unsigned>(linesUsed, kLines));
    explicit_bzero(body, bodyLength);
    explicit_bzero(input, inputUsed);
  }
};

using Record = std::shared_ptr<TGupHttpConnection>;

// The request table's lock (the table is below).
std::mutex g_mutex;

// Worker threads are kept for the next request instead of being made anew
// for each one. A request never waits for a busy worker: when fewer are
// idle than there is work waiting for them, a new thread is started; at most
// one idle worker per slot is kept.
//
// Idle workers sleep in epoll_wait. A job is handed over either at once
// (an eventfd wakes one worker) or, for a request that is on its way, with
// its socket: the worker is woken by the socket itself when the reply (or
// the connect, or a failure) is there, or at the request's deadline. The
// second way wakes no thread for the hand-over: the reply's arrival is the
// only wake-up. Idle workers look at the deadlines at least once a second.
//
// A request sent whole from the UI thread of a running host is not handed
// to the pool at all: the UI thread's own idle wait watches its socket
// (host/UiSockets.h), and when the reply is already whole there (so that
// reading it cannot block) the UI thread reads it itself, by the same path
// a worker takes, and the completion goes through the UI queue as before.
// Socket I/O is otherwise the workers' alone; this read of bytes already
// there (it cannot block) is the one exception, taken because every reply
// through a worker costs a second wake-up (the worker's, then the UI
// thread's), which on one processor is one context switch more a request
// than a program that reads on the thread that waits. Only what is not
// whole at once (a connect not made yet, a reply in pieces, a trickle, a
// stall, the deadline) comes here, handed over by the UI thread, and no
// socket is watched by both. Workers do not look at their sockets without
// sleeping after a job either (as they once did for quick replies): the
// quick replies are the UI thread's now, and for the rest such a look
// mostly cost its processor time.
//
// Without epoll or eventfd, every job goes the first way on a condition
// variable.
class WorkerPool {
 public:
  static WorkerPool& instance() {
    static WorkerPool* pool = [] {
      auto* p = new WorkerPool;  // lives to the end of the process
      ::pthread_atfork(&beforeFork, &afterForkInParent, &afterForkInChild);
      return p;
    }();
    return *pool;
  }

  WorkerPool() { openWakeUps(); }

 private:
  // A process forked from this one (a test's child) has none of the
  // workers: without this it would count the parent's idle workers as its
  // own and hand its jobs to threads that are not there, over the parent's
  // epoll and eventfd. The child starts with an empty pool of its own; the
  // locks are held across the fork so that none is copied held by a worker.
  static void beforeFork() {
    g_mutex.lock();
    instance().mutex_.lock();
  }
  static void afterForkInParent() {
    instance().mutex_.unlock();
    g_mutex.unlock();
  }
  static void afterForkInChild() {
    WorkerPool& p = instance();
    if (p.epoll_ >= 0) ::close(p.epoll_);
    if (p.event_ >= 0) ::close(p.event_);
    p.jobs_.clear();
    p.waiting_.clear();
    p.sleepers_.clear();
    p.idle_ = 0;
    p.workers_ = 0;
    // Waiters of the parent may be recorded in it; none are here.
    new (&p.cv_) std::condition_variable;
    p.openWakeUps();
    p.mutex_.unlock();
    g_mutex.unlock();
  }
  void openWakeUps() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    event_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event ev = {};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = kJobToken;
    if (epoll_ < 0 || event_ < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, event_, &ev) != 0) {
      if (epoll_ >= 0) ::close(epoll_);
      if (event_ >= 0) ::close(event_);
      epoll_ = event_ = -1;
    }
  }

 public:
  bool run(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!startIfNeeded(lock)) {
      jobs_.pop_back();
      return false;
    }
    return true;
  }

  // True once the pool has a worker (one is started when there is none);
  // false when none can be started. From then on a job handed over is never
  // refused: when no further worker can be started it waits for one of the
  // workers there are. A request asks before anything of it is sent.
  bool ready() {
    std::unique_lock<std::mutex> lock(mutex_);
    return workers_ > 0 || startWorker();
  }

  // Runs the job once fd is readable (writable too when writable is set),
  // has hung up or failed, or at the deadline.
  bool runWhenReady(int fd, bool writable, Clock::time_point deadline, std::function<void()> job) {
    if (epoll_ < 0) return run(std::move(job));
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t key = nextKey_++;
    // A sleeping worker wakes by its own time-out at the latest; a deadline
    // before the soonest of them makes one look again (a worker started
    // for this job looks by itself).
    const bool early = !sleepers_.empty() && deadline < *sleepers_.begin();
    waiting_.emplace(key, Waiting{fd, deadline, std::move(job)});
    if (!startIfNeeded(lock)) {
      waiting_.erase(key);
      return false;
    }
    // Watched from here on without the lock, so that a worker coming back
    // from its last job does not wait for it (and need waking) meanwhile.
    lock.unlock();
    epoll_event ev = {};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT | (writable ? EPOLLOUT : 0u);
    ev.data.u64 = key;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
      // Not watchable: handed over at once instead (unless a worker took it
      // at its deadline meanwhile).
      lock.lock();
      auto it = waiting_.find(key);
      if (it == waiting_.end()) return true;
      jobs_.push_back(std::move(it->second.job));
      waiting_.erase(it);
      lock.unlock();
      wakeOne();
      return true;
    }
    if (early) wakeOne();
    return true;
  }

 private:
  static constexpr uint64_t kJobToken = ~uint64_t{0};
  static constexpr std::chrono::seconds kLongestSleep{1};

  struct Waiting {
    int fd;
    Clock::time_point deadline;
    std::function<void()> job;
  };

  // Starts a worker unless enough are idle for the work waiting; false when
  // none could be started and there is none to wait for.
  bool startIfNeeded(std::unique_lock<std::mutex>& lock) {
    if (idle_ >= jobs_.size() + waiting_.size()) {
      if (!jobs_.empty()) {
        lock.unlock();
        wakeOne();  // after unlocking: the woken worker need not wait for the lock
        lock.lock();
      }
      return true;
    }
    return startWorker() || workers_ > 0;
  }

  // Under the lock.
  bool startWorker() {
    try {
      std::thread([this] { loop(); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    ++workers_;
    return true;
  }

  void wakeOne() {
    if (epoll_ < 0) {
      cv_.notify_one();
      return;
    }
    const uint64_t one = 1;
    ssize_t written = ::write(event_, &one, sizeof one);
    (void)written;  // a full counter wakes as well
  }

  Clock::time_point earliestDeadline() const {
    Clock::time_point t = Clock::time_point::max();
    for (const auto& [key, w] : waiting_) t = std::min(t, w.deadline);
    return t;
  }

  // The waiting job of that key, no longer watched; empty when another
  // worker took it. A socket whose one-shot event fired is watched no more
  // already (and leaves the set when it is closed), so only one taken at
  // its deadline is removed: one system call less before the reply is read.
  std::function<void()> take(uint64_t key, bool fired) {
    auto it = waiting_.find(key);
    if (it == waiting_.end()) return nullptr;
    std::function<void()> job = std::move(it->second.job);
    if (!fired) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.fd, nullptr);
    waiting_.erase(it);
    return job;
  }

  // Waits for the next job: one handed over, a socket ready or a deadline
  // passed; empty when the worker is to end.
  std::function<void()> next(std::unique_lock<std::mutex>& lock) {
    for (;;) {
      if (!jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        return job;
      }
      const Clock::time_point now = Clock::now();
      for (const auto& [key, w] : waiting_)
        if (w.deadline <= now) return take(key, false);
      if (idle_ >= GUP_HTTP_MAX_REQUESTS) return nullptr;
      ++idle_;
      if (epoll_ < 0) {
        cv_.wait(lock);
        --idle_;
        continue;
      }
      // At most a second, so that a request handed over with its socket
      // needs no wake-up for its deadline unless that comes sooner.
      const Clock::time_point until = std::min(earliestDeadline(), now + kLongestSleep);
      const auto sleeper = sleepers_.insert(until);
      const int timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
      lock.unlock();
      epoll_event ev = {};
      const int n = ::epoll_wait(epoll_, &ev, 1, timeout);
      lock.lock();
      sleepers_.erase(sleeper);
      --idle_;
      if (n != 1) continue;
      if (ev.data.u64 == kJobToken) {
        uint64_t count = 0;
        ssize_t got = ::read(event_, &count, sizeof count);
        (void)got;
        epoll_event again = {};
        again.events = EPOLLIN | EPOLLONESHOT;
        again.data.u64 = kJobToken;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, event_, &again);
        // More jobs than this worker takes: the next idle one looks too.
        if (jobs_.size() > 1) wakeOne();
        continue;
      }
      if (std::function<void()> job = take(ev.data.u64, true)) return job;
    }
  }

  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      std::function<void()> job = next(lock);
      if (!job) {
        // Only a worker beyond the idle ones kept ends: others stay.
        --workers_;
        return;
      }
      lock.unlock();
      job();
      job = nullptr;  // drops the record before the worker sleeps
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::map<uint64_t, Waiting> waiting_;
  std::multiset<Clock::time_point> sleepers_;  // when each sleeping worker wakes at the latest
  uint64_t nextKey_ = 0;
  size_t idle_ = 0;
  size_t workers_ = 0;  // the workers there are, busy or idle
  int epoll_ = -1;
  int event_ = -1;
};

Record g_slots[GUP_HTTP_MAX_REQUESTS];
int g_used = 0;
uint64_t g_nextGeneration = 1;

Record find(int id) {
  if (id < 1 || id > GUP_HTTP_MAX_REQUESTS) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_slots[id - 1];
}

Record findBySocket(int socket) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const Record& s : g_slots)
    if (s && s->socket == socket) return s;
  return nullptr;
}

// True while the slot of the record's id still holds this very record.
bool isCurrent(const TGupHttpConnection& r) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const Record& s = g_slots[r.id - 1];
  return s && s->generation == r.generation && !r.closed.load();
}

// The parts of a URL, pointing into it: nothing of a URL (whose query may
// carry personal values) is copied anywhere else.
struct UrlParts {
  const char* host = nullptr;
  size_t hostLen = 0;
  int port = 80;
  const char* path = "";
};

bool parseUrl(const char* url, UrlParts& out) {
  const char* p = url;
  if (strncasecmp(p, "http://", 7) == 0) p += 7;
  size_t hostLen = std::strcspn(p, ":/");
  if (hostLen == 0 || hostLen > kMaxHost) return false;
  out.host = p;
  out.hostLen = hostLen;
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

bool resolve(const UrlParts& parts, sockaddr_in& out) {
  char host[kMaxHost + 1];
  std::memcpy(host, parts.host, parts.hostLen);
  host[parts.hostLen] = '\0';
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<uint16_t>(parts.port));
  if (std::strspn(host, "0123456789.") == parts.hostLen) return inet_pton(AF_INET, host, &out.sin_addr) == 1;
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return false;
  out.sin_addr = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr;
  freeaddrinfo(list);
  return true;
}

// Waits until the socket is ready for events or the deadline passes: 0
// ready (or in error, which the next call reports), GUP_ERR_TIMED_OUT, or
// GUP_ERR_FAILED.
int waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return GUP_ERR_TIMED_OUT;
    pollfd pfd = {fd, events, 0};
    int rc = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 0x7FFFFFFF)));
    if (rc > 0) return GUP_OK;
    if (rc < 0 && errno != EINTR) return GUP_ERR_FAILED;
  }
}

// The request text, straight from the record's lines and body (no copy of
// it is made): the request line, lines 1 to lineCount - 1, a blank line when there is at least
// one header line, the body and a closing CR LF.
int requestPieces(TGupHttpConnection& r, iovec* iov, size_t& total) {
  static char crlf[] = "\r\n";
  int n = 0;
  total = 0;
  for (unsigned i = 0; i < r.lineCount; ++i) {
    char* line = i == 0 ? r.requestLine : r.lines[i];
    size_t len = std::strlen(line);
    iov[n++] = {line, len};
    total += len;
  }
  if (r.lineCount > 1) {
    iov[n++] = {crlf, 2};
    total += 2;
  }
  iov[n++] = {r.body, r.bodyLength};
  total += r.bodyLength;
  iov[n++] = {crlf, 2};
  return n;
}

// Sends what is left of the request text without blocking: 1 all sent, 0
// the socket takes no more for now, -1 failed (errno in sendErrno).
int sendSome(TGupHttpConnection& r) {
  iovec iov[kLines + 3];
  size_t total = 0;
  int count = requestPieces(r, iov, total);
  total += 2;
  while (r.sentBytes < total) {
    // Skip what has gone already.
    int first = 0;
    size_t skip = r.sentBytes;
    while (skip >= iov[first].iov_len) skip -= iov[first++].iov_len;
    iovec rest[kLines + 3];
    int n = 0;
    for (int i = first; i < count; ++i) rest[n++] = iov[i];
    rest[0].iov_base = static_cast<char*>(rest[0].iov_base) + skip;
    rest[0].iov_len -= skip;
    msghdr msg = {};
    msg.msg_iov = rest;
    msg.msg_iovlen = static_cast<size_t>(n);
    ssize_t s = ::sendmsg(r.fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (s < 0 && errno == EINTR) continue;
    if (s < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (s <= 0) {
      r.sendErrno = s < 0 ? errno : EPIPE;
      return -1;
    }
    r.sentBytes += static_cast<size_t>(s);
  }
  return 1;
}

// Finishes the connect and the sending begun on the caller's thread.
int finishSending(TGupHttpConnection& r) {
  if (r.oversized) {
    // Nothing is sent; the connection is still made, as for any request.
    int w = waitFor(r.fd, POLLOUT, r.deadline);
    return w == GUP_ERR_TIMED_OUT ? w : GUP_ERR_REFUSED;
  }
  for (;;) {
    if (r.sendErrno) return GUP_ERR_FAILED;
    int s = sendSome(r);
    if (s > 0) return GUP_OK;
    if (s < 0) return GUP_ERR_FAILED;
    int w = waitFor(r.fd, POLLOUT, r.deadline);
    if (w != GUP_OK) return w;
  }
}

// Set while the UI thread reads a reply that was whole in its socket.
thread_local bool t_readingOnUi = false;

// Receives into buffer without blocking past the request's deadline: the
// bytes received (0: the peer closed), GUP_ERR_TIMED_OUT or GUP_ERR_FAILED
// (on the UI thread GUP_ERR_WOULD_BLOCK where it would wait).
// The socket is tried first and waited for only when it has nothing yet.
int receive(TGupHttpConnection& r, void* buffer, size_t length) {
  for (;;) {
    ssize_t n = ::recv(r.fd, buffer, length, MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return GUP_ERR_FAILED;
    // The UI thread never waits for the network.
    if (t_readingOnUi) return GUP_ERR_WOULD_BLOCK;
    int w = waitFor(r.fd, POLLIN, r.deadline);
    if (w != GUP_OK) return w;
  }
}

void clearLines(TGupHttpConnection& r) {
  std::memset(r.lines, 0, sizeof(r.lines[0]) * std::min<unsigned>(r.linesUsed, kLines));
  r.linesUsed = 0;
}

// Reads the head into the lines, up to and including the blank line. What
// arrives after the blank line is kept in the record's input for
// GUPNet_recv. GUP_OK, GUP_ERR_REFUSED for a head beyond the lines' bounds,
// GUP_ERR_TIMED_OUT or GUP_ERR_FAILED.
int readHead(TGupHttpConnection& r) {
  r.lineCount = 0;
  r.column = 0;
  clearLines(r);
  if (!r.primed) r.inputBegin = r.inputEnd = 0;
  r.primed = false;
  if (Clock::now() >= r.deadline) return GUP_ERR_TIMED_OUT;  // as a wait would say
  for (;;) {
    while (r.inputBegin < r.inputEnd) {
      // A line keeps room for its NUL; a 13th line does not fit. The line's
      // bytes up to its LF are taken in one piece.
      if (r.lineCount >= kLines) return GUP_ERR_REFUSED;
      char* line = r.lines[r.lineCount];
      const char* from = r.input + r.inputBegin;
      size_t avail = r.inputEnd - r.inputBegin;
      size_t room = kLineSize - 1 - r.column;
      if (room == 0) return GUP_ERR_REFUSED;
      size_t look = std::min(avail, room);
      const char* lf = static_cast<const char*>(std::memchr(from, '\n', look));
      size_t take = lf ? static_cast<size_t>(lf - from) + 1 : look;
      r.linesUsed = r.lineCount + 1;
      std::memcpy(line + r.column, from, take);
      r.column += static_cast<unsigned>(take);
      r.inputBegin += static_cast<unsigned>(take);
      if (!lf) continue;  // more of this line to come
      if (r.column == 2 && line[0] == '\r') return GUP_OK;  // the blank line
      ++r.lineCount;
      r.column = 0;
    }
    // A worker handed the request with its socket runs when the reply is
    // there, so the socket is read without a poll first.
    int n = receive(r, r.input, sizeof(r.input));
    if (n == 0) return GUP_ERR_FAILED;  // closed before the blank line
    if (n < 0) return n;
    r.inputBegin = 0;
    r.inputEnd = static_cast<unsigned>(n);
    r.inputUsed = std::max(r.inputUsed, r.inputEnd);
  }
}

void deliver(const Record& r, int status) {
  // A request closed in the meantime is nobody's any more: its id may already
  // name a new request.
  if (!isCurrent(*r)) return;
  r->headerCallback(r->id, r->fd, status, r->headerUserData);
}

void fail(const Record& r, int error) {
  r->error = error;
  deliver(r, GUP_ERR_FAILED);
}

void shutDownOnce(TGupHttpConnection& r) {
  if (!r.shutDown.exchange(true)) ::shutdown(r.fd, SHUT_RDWR);
}

long long announcedLength(const TGupHttpConnection& r);

void work(Record r) {
  int e = finishSending(*r);
  if (e == GUP_OK) e = readHead(*r);
  if (e != GUP_OK) {
    fail(r, e);
    return;
  }
  r->headRead = true;
  deliver(r, GUP_OK);
  // The caller has taken the whole body in its callback: the connection has
  // nothing more to give, and it is shut down here, while the caller is still
  // on its way to close the id, rather than on the caller's thread. (On the
  // UI thread the caller's close comes next on this very thread.)
  if (t_readingOnUi) return;
  long long length = announcedLength(*r);
  if (length > 0 && r->bodyTaken >= length) shutDownOnce(*r);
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

// The leading decimal number of "Content-Length", -1 when there is none.
// The whole value is read (a head line holds it whole), so leading zeros
// cannot push digits out; a number past every body bound counts as one
// past the largest.
long long announcedLength(const TGupHttpConnection& r) {
  char value[kLineSize];
  headerValue(r, "Content-Length", value, sizeof(value));
  if (value[0] < '0' || value[0] > '9') return -1;
  constexpr long long kPastEveryBound = 0x80000000LL;
  long long length = 0;
  for (const char* p = value; *p >= '0' && *p <= '9' && length < kPastEveryBound; ++p)
    length = length * 10 + (*p - '0');
  return std::min(length, kPastEveryBound);
}

// Whether the reply is whole, so that reading it cannot block: its first
// bytes taken into the record's input (by a read that did not wait) hold
// the head, and those with what is still queued in the socket hold the
// announced Content-Length; or the peer has closed (or the socket failed)
// and every byte there is to read is in.
bool wholeReply(const TGupHttpConnection& r, short revents) {
  if (revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
  const char* head = r.input + r.inputBegin;
  const size_t n = r.inputEnd - r.inputBegin;
  const char* end = static_cast<const char*>(memmem(head, n, "\r\n\r\n", 4));
  if (!end) return false;  // the head not all there (or beyond what is taken)
  const size_t headLength = static_cast<size_t>(end - head) + 4;
  // The first header line that starts with "Content-Length", read as
  // announcedLength reads it.
  static const char kName[] = "\r\nContent-Length";
  const char* line = static_cast<const char*>(memmem(head, headLength, kName, sizeof kName - 1));
  if (!line) return false;  // the body ends with the connection
  const char* p = line + sizeof kName - 1;
  while (*p == ' ' || *p == ':') ++p;
  if (*p < '0' || *p > '9') return false;
  long long length = 0;
  for (; *p >= '0' && *p <= '9' && length < GUP_HTTP_DEFAULT_MAX_BODY * 256; ++p) length = length * 10 + (*p - '0');
  const long long rest = static_cast<long long>(headLength) + length - static_cast<long long>(n);
  if (rest <= 0) return true;
  int queued = 0;
  return ::ioctl(r.fd, FIONREAD, &queued) == 0 && queued >= rest;
}

// The UI thread's wait found the request's socket ready (revents), or its
// deadline passed (0): a reply whole in the socket is read here, on the UI
// thread, by the same path a worker takes; anything else goes to a worker,
// which waits for the rest with its own polls, or fails at the deadline.
// What the UI thread took of the reply stays in the record's input for the
// one who reads the head.
void readyOnUi(const Record& r, short revents) {
  r->uiWatched = false;
  if (r->closed) return;  // nobody's any more
  bool whole = false;
  if (revents != 0) {
    ssize_t n;
    do n = ::recv(r->fd, r->input, sizeof r->input, MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n >= 0) {
      r->inputBegin = 0;
      r->inputEnd = static_cast<unsigned>(n);
      r->inputUsed = std::max(r->inputUsed, r->inputEnd);
      r->primed = n > 0;
      // Closed by the peer with nothing sent (0), or the socket failed:
      // the head's reading fails at once.
      whole = n == 0 || wholeReply(*r, revents);
    } else {
      whole = errno != EAGAIN && errno != EWOULDBLOCK;
    }
  }
  if (whole) {
    t_readingOnUi = true;
    work(r);
    t_readingOnUi = false;
    return;
  }
  if (!WorkerPool::instance().run([r] { work(r); })) fail(r, GUP_ERR_FAILED);
}

}  // namespace

int GUPNet_httpCreate(const char* url) {
  if (!url) return GUP_ERR_BAD_ARGUMENT;
  size_t len = strnlen(url, GUP_HTTP_MAX_URL + 1);
  if (len > GUP_HTTP_MAX_URL) return GUP_ERR_FAILED;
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
  std::memcpy(r->url, url, len + 1);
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
  r->linesUsed = std::max(r->linesUsed, r->lineCount);
  return GUP_OK;
}

int GUPNet_httpSetRequest(int id, const char* method, const void* body, int length) {
  if (id < 0) return GUP_ERR_BAD_ID;
  if (!method || (!body && length > 0)) return GUP_ERR_BAD_ARGUMENT;
  Record r = find(id);
  if (!r || r->sent) return GUP_ERR_FAILED;
  if (length < 0 || length > GUP_HTTP_MAX_BODY) return GUP_ERR_FAILED;
  size_t methodLen = std::strlen(method);
  if (methodLen >= sizeof(r->method)) return GUP_ERR_BAD_ARGUMENT;
  // The request line is put together in place: the path holds the query, and
  // with it whatever personal values the request carries.
  char* line = r->requestLine;
  const char* path = "/";
  size_t pathLen = 1;
  if (std::strcmp(method, "GET") == 0) {
    UrlParts parts;
    path = parseUrl(r->url, parts) ? parts.path : "";
    pathLen = std::strlen(path);
  }
  static const char kVersion[] = " HTTP/1.0\r\n";
  size_t need = methodLen + 1 + pathLen + sizeof(kVersion) - 1;
  if (need >= sizeof(r->requestLine)) {
    line[0] = '\0';
    return GUP_ERR_FAILED;  // the request line would not fit
  }
  std::memcpy(line, method, methodLen);
  line[methodLen] = ' ';
  std::memcpy(line + methodLen + 1, path, pathLen);
  std::memcpy(line + methodLen + 1 + pathLen, kVersion, sizeof(kVersion));  // with the NUL
  std::memcpy(r->method, method, methodLen + 1);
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
  if (!parseUrl(r->url, parts) || !resolve(parts, r->server)) return GUP_ERR_FAILED;
  // A worker first: a send that fails has put nothing on the wire (no
  // connection either), so that sending again never makes a second copy of
  // a request.
  if (!WorkerPool::instance().ready()) return GUP_ERR_FAILED;
  // The socket is non-blocking: every wait is a poll bounded by the
  // request's one deadline, however the server spreads its bytes.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return GUP_ERR_FAILED;
  long long timeout = host::settingInt("http_timeout_ms", GUP_HTTP_DEFAULT_TIMEOUT_MS);
  if (timeout < 1 || timeout > 24LL * 3600 * 1000) timeout = GUP_HTTP_DEFAULT_TIMEOUT_MS;
  r->deadline = Clock::now() + std::chrono::milliseconds(timeout);
  {
    // Other threads look records up by their socket under the lock.
    std::lock_guard<std::mutex> lock(g_mutex);
    r->fd = fd;
    r->socket = fd;
  }
  r->sent = true;
  r->sentBytes = 0;
  r->sendErrno = 0;
  iovec iov[kLines + 3];
  size_t total = 0;
  requestPieces(*r, iov, total);
  r->oversized = total > static_cast<size_t>(GUP_HTTP_MAX_BODY);
  // The connect starts here and, when it stands at once (as on loopback),
  // the request goes out at once too: the worker then only waits for the
  // reply, and its start-up overlaps the server's work. Neither call blocks.
  bool handed = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&r->server), sizeof(r->server)) == 0 || errno == EINPROGRESS) {
    // A request on its way goes to a worker with its socket: the worker
    // wakes when the reply (or the connect) is there.
    const int sent = r->oversized ? -1 : sendSome(*r);
    // Sent whole from the UI thread: its own wait watches for the reply
    // (see the WorkerPool). Otherwise a worker waits for the connect or
    // for room to send the rest.
    if (sent > 0 && !r->sendErrno && host::uisockets::onWaitingThread()) {
      r->uiWatched = true;
      handed = host::uisockets::watch(fd, r->deadline, [r](short revents) { readyOnUi(r, revents); });
      r->uiWatched = handed;
    }
    if (!handed && sent >= 0 && !r->sendErrno)
      handed = WorkerPool::instance().runWhenReady(fd, sent == 0, r->deadline, [r] { work(r); });
  } else {
    r->sendErrno = errno;
  }
  // With a worker there, a hand-over is not refused; should it be, the
  // socket goes again, so that a later send does not leak it.
  if (!handed && !WorkerPool::instance().run([r] { work(r); })) {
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
  char value[2];
  headerValue(*r, "Content-Length", value, sizeof(value));
  if (value[0] == '\0') return 0;
  long long length = announcedLength(*r);
  if (length < 0) return GUP_ERR_FAILED;
  long long max = host::settingInt("http_max_body", GUP_HTTP_DEFAULT_MAX_BODY);
  if (max < 0 || max > 0x7FFFFFFF) max = GUP_HTTP_DEFAULT_MAX_BODY;
  if (length > max) return GUP_ERR_FAILED;
  return static_cast<int>(length);
}

int GUPNet_httpGetError(int id) {
  if (id < 0) return GUP_ERR_BAD_ID;
  Record r = find(id);
  if (!r) return GUP_ERR_FAILED;
  return r->error.load();
}

int GUPNet_recv(int socket, void* buffer, int length) {
  if (socket < 0) return GUP_ERR_BAD_ID;
  if (length < 0 || (!buffer && length > 0)) return GUP_ERR_BAD_ARGUMENT;
  if (socket == 0) return GUP_ERR_FAILED;
  if (Record r = findBySocket(socket)) {
    // Only the request's own reader (the thread of its callback) reaches
    // here for this record.
    if (r->inputBegin < r->inputEnd) {
      unsigned n = std::min<unsigned>(r->inputEnd - r->inputBegin, static_cast<unsigned>(length));
      std::memcpy(buffer, r->input + r->inputBegin, n);
      r->inputBegin += n;
      r->bodyTaken += n;
      return static_cast<int>(n);
    }
    int n = receive(*r, buffer, static_cast<size_t>(length));
    if (n == GUP_ERR_WOULD_BLOCK) return n;  // on the UI thread: the caller waits elsewhere
    if (n < 0) r->error = n;
    if (n > 0) r->bodyTaken += n;
    return n < 0 ? GUP_ERR_FAILED : n;
  }
  // A socket of no request in the table (closed already, or not ours).
  for (;;) {
    ssize_t n = ::recv(socket, buffer, static_cast<size_t>(length), 0);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return GUP_ERR_WOULD_BLOCK;
    return GUP_ERR_FAILED;
  }
}

int GUPNet_waitReadable(int socket, GupReadableCallback callback, void* userData) {
  if (socket < 0) return GUP_ERR_BAD_ID;
  if (!callback) return GUP_ERR_BAD_ARGUMENT;
  Record r = findBySocket(socket);
  if (!r) return GUP_ERR_BAD_ID;
  r->readableCallback = callback;
  r->readableUserData = userData;
  try {
    std::thread([r, socket, callback, userData] {
      int w = r->inputBegin < r->inputEnd ? GUP_OK : waitFor(r->fd, POLLIN, r->deadline);
      if (w != GUP_OK) r->error = w;
      callback(socket, w == GUP_OK ? GUP_OK : GUP_ERR_FAILED, userData);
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
    r->socket = -1;
  }
  // Watched by the UI thread's wait (this is that thread): watched no more.
  // Closed from another thread, the shutting down below wakes that wait,
  // which then lets the record go.
  if (r->uiWatched && host::uisockets::unwatch(r->fd)) r->uiWatched = false;
  // Shutting down wakes a worker that waits on the socket; the descriptor
  // itself is closed with the record, after the worker has let go of it.
  // Held here only (out of the table, no worker or wait has it), the record
  // goes now and its descriptor's closing ends the connection.
  if (r->fd >= 0 && r.use_count() > 1) shutDownOnce(*r);
  return GUP_OK;
}
