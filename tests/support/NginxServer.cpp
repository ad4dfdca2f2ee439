/*
 * Runs nginx as a child process for tests. The constructor makes a private temporary folder,
 * writeFile() fills its document root, and start() writes a configuration, spawns the program and
 * polls its port until a connection succeeds. A negative pid_ means that there is no child to
 * signal or reap, so stop() can be called repeatedly; the destructor stops the child before it
 * deletes the folder the child works in.
 */
#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qevtest {
namespace {

const char* kNginx = "/usr/sbin/nginx";

bool accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
  close(fd);
  return ok;
}

}  // namespace

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning, so another process can take the port meanwhile; start()
// therefore picks a new one for each attempt. 0 means that no port was found.
int freeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

bool NginxServer::installed() { return access(kNginx, X_OK) == 0; }

NginxServer::NginxServer() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qev-nginx-XXXXXX").string();
  if (mkdtemp(tmpl.data())) dir_ = tmpl + "/";
  std::error_code ec;
  std::filesystem::create_directories(dir_ + "www", ec);
  std::filesystem::create_directories(dir_ + "tmp", ec);
  std::filesystem::create_directories(dir_ + "logs", ec);
}

NginxServer::~NginxServer() {
  stop();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void NginxServer::writeFile(const std::string& relative, const std::string& content) const {
  std::filesystem::path p = std::filesystem::path(root()) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

bool NginxServer::start() {
  if (dir_.empty()) {
    error_ = "no temporary folder";
    return false;
  }
  if (!installed()) {
    error_ = "nginx is not installed";
    return false;
  }
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
    port_ = freeLoopbackPort();
    {
      // The inner block closes the stream, so the configuration is written out before nginx reads
      // it.
      std::ofstream conf(dir_ + "nginx.conf");
      // mkdtemp opens the folder to its owner only; the workers of an nginx started by root would
      // otherwise run under an unprivileged account and could not read the files.
      if (geteuid() == 0) conf << "user root;\n";
      conf << "worker_processes 1;\n"
           << "pid " << dir_ << "nginx.pid;\n"
           << "error_log " << dir_ << "logs/error.log;\n"
           << "events { worker_connections 1024; }\n"
           << "http {\n"
           << "  access_log off;\n"
           << "  default_type application/octet-stream;\n"
           << "  client_body_temp_path " << dir_ << "tmp/body;\n"
           << "  proxy_temp_path " << dir_ << "tmp/proxy;\n"
           << "  server {\n"
           << "    listen 127.0.0.1:" << port_ << ";\n"
           << "    root " << dir_ << "www;\n"
           << "  }\n"
           << "}\n";
    }
    std::string conf = dir_ + "nginx.conf";
    // With daemon off nginx stays the direct child, so the spawned pid is the one to wait for and
    // signal.
    const char* argv[] = {kNginx, "-p", dir_.c_str(), "-c", conf.c_str(), "-g", "daemon off;", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = dir_ + "logs/stderr.log";
    posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, kNginx, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      error_ = "posix_spawn failed";
      return false;
    }
    // Wait for the listening socket, or for an early exit (port taken).
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      // A child that has exited is reaped here, and setting pid to -1 keeps the kill below from
      // using a pid that is no longer ours.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      if (accepts(port_)) {
        pid_ = pid;
        break;
      }
      // 500 rounds of 10 ms give each attempt about 5 s.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running but not reachable in time: kill and reap it, so that it is gone before the
    // next attempt.
    if (pid_ < 0 && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (pid_ < 0) {
    std::ifstream log(dir_ + "logs/stderr.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    error_ = "nginx did not start: " + text;
    return false;
  }
  return true;
}

void NginxServer::stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace qevtest
