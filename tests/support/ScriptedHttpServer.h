#pragma once
// A loopback fault server for HTTP client tests. Each accepted connection
// takes the next scripted reply (the last one repeats): it reads the request
// up to its blank line, then answers the scripted bytes, all of them or only
// a first part before closing, or stalls without answering until the client
// goes away or the server stops; from a given byte on it can trickle the
// answer, one byte at a time with a pause between. Every byte each client
// sent is recorded until that client closes.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qevtest {

class ScriptedHttpServer {
 public:
  struct Reply {
    std::string bytes;                           // what to answer
    size_t sendBytes = std::string::npos;        // answer only this many, then close
    bool stall = false;                          // answer nothing, hold the connection
    size_t trickleFrom = std::string::npos;      // from this byte on, one byte at a time
    int trickleMs = 0;                           // the pause before each trickled byte
  };

  ScriptedHttpServer();  // listens on a free loopback port
  // Listens on the given IPv4 address and port (0: a free one); port() is 0
  // when that address cannot be bound (a port below 1024 needs privileges).
  ScriptedHttpServer(const char* address, int port);
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  int port() const { return port_; }
  void script(std::vector<Reply> replies);
  // Convenience: one reply for every connection.
  void answer(const std::string& bytes) { script({Reply{bytes}}); }

  // The bytes each finished connection sent, in the order of acceptance.
  std::vector<std::string> requests();
  // Waits (at most 10 s) until n connections have ended; false otherwise.
  bool waitForConnections(size_t n);
  size_t accepted();

  void stop();

 private:
  void acceptLoop();
  void serve(int fd, size_t index);

  int listenFd_ = -1;
  int port_ = 0;
  int stopPipe_[2] = {-1, -1};
  std::thread acceptThread_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Reply> replies_;
  std::vector<std::string> requests_;  // by acceptance index
  std::vector<bool> finished_;
  size_t finishedCount_ = 0;
  bool stopping_ = false;
};

}  // namespace qevtest
