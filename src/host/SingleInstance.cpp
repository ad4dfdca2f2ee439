#include "host/SingleInstance.h"

#include "host/CodePage.h"
#include "host/Log.h"
#include "host/MessageQueue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace host {
namespace {

constexpr int kReplyWaitMs = 2000;

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Abstract addresses start with a zero byte and are not zero-terminated.
socklen_t fillAddress(const std::string& address, sockaddr_un* sa) {
  std::memset(sa, 0, sizeof(*sa));
  sa->sun_family = AF_UNIX;
  size_t n = std::min(address.size(), sizeof(sa->sun_path) - 1);
  std::memcpy(sa->sun_path + 1, address.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Abstract addresses carry no permissions: every peer is checked to be a
// process of this user, so another user can neither pose as a running
// instance nor raise ours.
bool peerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

int connectTo(const std::string& address) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un sa;
  socklen_t len = fillAddress(address, &sa);
  if (connect(fd, reinterpret_cast<sockaddr*>(&sa), len) != 0 || !peerIsUs(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads what arrives within the wait, up to a small limit.
std::string readSome(int fd, int waitMs) {
  std::string got;
  char buf[32];
  while (got.size() < sizeof(buf)) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, waitMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    ssize_t n = read(fd, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    if (got.find('\n') != std::string::npos) break;
  }
  return got;
}

bool writeAll(int fd, const char* s) {
  size_t left = std::strlen(s);
  while (left > 0) {
    ssize_t n = send(fd, s, left, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    s += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string SingleInstance::address(const std::string& scope, const std::u16string& className,
                                    const std::u16string& title) {
  std::string key = scope + '\n' + utf16ToUtf8(className) + '\n' + utf16ToUtf8(title);
  char buf[64];
  std::snprintf(buf, sizeof(buf), "qev.%u.%016llx", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(fnv1a(key)));
  return buf;
}

std::unique_ptr<SingleInstance> SingleInstance::announce(const std::string& address) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_un sa;
  socklen_t len = fillAddress(address, &sa);
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), len) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return nullptr;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<SingleInstance>(new SingleInstance(fd, pipeFds[0], pipeFds[1]));
}

bool SingleInstance::isAnnounced(const std::string& address) {
  int fd = connectTo(address);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool SingleInstance::sendRaise(const std::string& address) {
  int fd = connectTo(address);
  if (fd < 0) return false;
  bool ok = writeAll(fd, "raise\n") && readSome(fd, kReplyWaitMs).rfind("ok", 0) == 0;
  close(fd);
  return ok;
}

SingleInstance::SingleInstance(int listenFd, int stopRead, int stopWrite)
    : listenFd_(listenFd), stopRead_(stopRead), stopWrite_(stopWrite) {
  thread_ = std::thread([this] { serve(); });
}

SingleInstance::~SingleInstance() {
  char c = 0;
  while (write(stopWrite_, &c, 1) < 0 && errno == EINTR) {
  }
  if (thread_.joinable()) thread_.join();
  close(listenFd_);
  close(stopRead_);
  close(stopWrite_);
}

void SingleInstance::serve() {
  for (;;) {
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
    int r = poll(p, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      debugWrite(std::string("single instance: poll failed: ") + std::strerror(errno) + "\n");
      return;
    }
    if (p[1].revents) return;
    if (p[0].revents & POLLIN) {
      int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        if (peerIsUs(client)) answer(client);
        close(client);
      }
    }
  }
}

void SingleInstance::answer(int client) {
  // A finder connects and leaves at once; a raiser says so and waits for
  // the acknowledgement. Anything else is ignored.
  std::string request = readSome(client, kReplyWaitMs);
  if (request == "raise\n") {
    // Acknowledge before handing the raise to the UI thread: an instance
    // may end as soon as it has been raised, and the raiser must still
    // hear that the request arrived.
    writeAll(client, "ok\n");
    MessageQueue::instance().requestRaise();
  }
}

}  // namespace host
