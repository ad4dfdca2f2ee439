/*
 * Serves scripted answers from one accept thread and one worker thread per connection. The accept
 * thread gives each connection an index, which selects its reply and its slot in requests_ and
 * finished_; the worker records what arrives, sends the reply and marks the slot finished. mutex_
 * guards these lists and the finished count, and cv_ wakes waiters when a connection ends. stop()
 * writes one byte to stopPipe_ that nobody reads, so the pipe stays readable and wakes every
 * thread that polls it.
 */
#include "support/ScriptedHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qevtest {

ScriptedHttpServer::ScriptedHttpServer() : ScriptedHttpServer("127.0.0.1", 0) {}

ScriptedHttpServer::ScriptedHttpServer(const char* address, int port) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address, &a.sin_addr) != 1) a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && listen(listenFd_, 64) == 0 &&
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port_ = ntohs(a.sin_port);
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
  stop();
  if (listenFd_ >= 0) close(listenFd_);
  for (int fd : stopPipe_)
    if (fd >= 0) close(fd);
}

void ScriptedHttpServer::script(std::vector<Reply> replies) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_ = std::move(replies);
}

// Connections still open are left out, so a position in the result can differ from the acceptance
// index.
std::vector<std::string> ScriptedHttpServer::requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (size_t i = 0; i < requests_.size(); ++i)
    if (finished_[i]) out.push_back(requests_[i]);
  return out;
}

bool ScriptedHttpServer::waitForConnections(size_t n) {
  std::unique_lock<std::mutex> lock(mutex_);
  // finishedCount_ counts from the server's start, so n includes connections that ended before
  // this call.
  return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return finishedCount_ >= n; });
}

size_t ScriptedHttpServer::accepted() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

void ScriptedHttpServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  if (stopPipe_[1] >= 0) {
    char c = 0;
    (void)!write(stopPipe_[1], &c, 1);
  }
  // The accept thread goes first: only it adds to workers_, and without a lock, so the list no
  // longer changes when the loop below joins the workers.
  if (acceptThread_.joinable()) acceptThread_.join();
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
}

void ScriptedHttpServer::acceptLoop() {
  for (;;) {
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents) return;
    if (!(p[0].revents & POLLIN)) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      index = requests_.size();
      requests_.emplace_back();
      finished_.push_back(false);
    }
    workers_.emplace_back([this, fd, index] { serve(fd, index); });
  }
}

void ScriptedHttpServer::serve(int fd, size_t index) {
  Reply reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The index counts from the server's start, not from the last script() call: with two replies,
    // connections 0, 1 and 2 get replies 0, 1 and 1. With nothing scripted, the default reply
    // sends no bytes.
    if (!replies_.empty()) reply = replies_[std::min(index, replies_.size() - 1)];
  }
  std::string got;
  bool answered = false;
  bool closeNow = false;
  char buf[4096];
  // Reads until the client closes (or the server stops); answers once the
  // request's blank line has arrived.
  while (!closeNow) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[1].revents) break;
    ssize_t n = recv(fd, buf, sizeof(buf), 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_[index] = got;
    }
    if (!answered && got.find("\r\n\r\n") != std::string::npos) {
      answered = true;
      if (reply.stall) continue;
      size_t count = std::min(reply.sendBytes, reply.bytes.size());
      size_t off = 0;
      while (off < count) {
        size_t piece = count - off;
        // With 10 bytes and trickleFrom 4, bytes 0 to 3 are offered to the socket in one piece,
        // then 4 to 9 go one by one.
        if (off >= reply.trickleFrom) {
          // One byte after a pause; the pause ends early when the server stops.
          pollfd s = {stopPipe_[0], POLLIN, 0};
          if (poll(&s, 1, reply.trickleMs) != 0) break;
          piece = 1;
        } else {
          piece = std::min(piece, reply.trickleFrom - off);
        }
        ssize_t s = send(fd, reply.bytes.data() + off, piece, MSG_NOSIGNAL);
        if (s <= 0) break;
        off += static_cast<size_t>(s);
      }
      // A reply with sendBytes set ends the connection here; otherwise the loop goes on reading
      // until the client closes, which also records what it sends after the request.
      if (reply.sendBytes != std::string::npos) closeNow = true;
    }
  }
  close(fd);
  std::lock_guard<std::mutex> lock(mutex_);
  finished_[index] = true;
  ++finishedCount_;
  cv_.notify_all();
}

}  // namespace qevtest
