#pragma once
// A virtual X display for tests that show a real window. The server picks a
// free display number itself and reports it (-displayfd), so servers started
// side by side by parallel tests never take the same display; it is stopped
// with the object.
#include <string>
#include <sys/types.h>
#include <vector>

namespace qevtest {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The server program, or "" when it is not installed.
  static std::string program();
  // Starts a server with one screen of the given geometry (WxHxD) and the
  // further arguments; true once it accepts clients.
  bool start(const std::string& screen = "800x1000x24", const std::vector<std::string>& extra = {});
  // ":n" once started.
  const std::string& display() const { return display_; }
  // The server's process once started (-1 before).
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace qevtest
