#pragma once
// nginx on a free loopback port, run as a child for the life of the object:
// its configuration, pid file, logs, temp folders and document root live in a
// temporary folder of its own. Files to serve go below root().
#include <string>
#include <sys/types.h>

namespace qevtest {

class NginxServer {
 public:
  NginxServer();
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  // True when the nginx program is installed.
  static bool installed();

  // Writes the configuration, starts nginx and waits until it accepts
  // connections; false (with the reason in error()) when it does not come up.
  bool start();
  void stop();

  int port() const { return port_; }
  // The document root, ending with '/'.
  std::string root() const { return dir_ + "www/"; }
  // Writes a file below the document root (creating folders).
  void writeFile(const std::string& relative, const std::string& content) const;
  const std::string& error() const { return error_; }

 private:
  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

// A loopback TCP port that was free a moment ago.
int freeLoopbackPort();

}  // namespace qevtest
