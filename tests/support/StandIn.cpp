#include "support/StandIn.h"

#include "host/CodePage.h"
#include "host/Headless.h"
#include "host/Settings.h"
#include "host/UiTasks.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace datatest {

StandIn::StandIn(const std::string& folder, bool revealPersonal, const std::string& today, int films) {
  int out[2];
  if (pipe(out) != 0) return;
  std::string script = std::string(QEV_SOURCE_DIR) + "/tools/standin/standin.py";
  state_ = folder + "standin-state.db";
  std::vector<std::string> args = {"/usr/bin/python3", script, "--port", "0", "--state", state_};
  if (revealPersonal) args.push_back("--reveal-personal");
  if (!today.empty()) {
    args.push_back("--today");
    args.push_back(today);
  }
  if (films > 0) {
    args.push_back("--films");
    args.push_back(std::to_string(films));
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The console (the texted codes among it) goes to a file of the folder.
  console_ = folder + "standin-console.txt";
  posix_spawn_file_actions_addopen(&actions, 2, console_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent kept its own copy of the write end, a child that died early would not show as
  // end of file in the loop below.
  close(out[1]);
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // Waking every 200 ms lets the loop notice its 15 s deadline even when the child prints
    // nothing.
    if (poll(&p, 1, 200) <= 0) continue;
    char c[64];
    ssize_t n = read(out[0], c, sizeof c);
    if (n <= 0) break;
    line.append(c, static_cast<size_t>(n));
  }
  close(out[0]);
  // In a line such as PORT 8080 the number begins at offset 5.
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
}

StandIn::~StandIn() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::string StandIn::get(const std::string& pathAndQuery, int* status) const {
  return request("GET " + pathAndQuery + " HTTP/1.0\r\nHost: " + hostPort() + "\r\n\r\n", status);
}

// Differs from get() in the upper-case HOST header name and in one more line break after the blank
// line.
std::string StandIn::getAsClient(const std::string& pathAndQuery, int* status) const {
  return request("GET " + pathAndQuery + " HTTP/1.0\r\nHOST: " + hostPort() + "\r\n\r\n\r\n", status);
}

// Sends one request on its own connection and reads to the end of file, which comes when the
// server closes after its HTTP/1.0 answer. An empty result can be an empty body or a failure;
// status stays -1 when no complete header arrived.
std::string StandIn::request(const std::string& req, int* status) const {
  if (status) *status = -1;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port_));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return {};
  }
  (void)!write(fd, req.data(), req.size());
  std::string all;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
  close(fd);
  size_t split = all.find("\r\n\r\n");
  if (split == std::string::npos) return {};
  // In HTTP/1.0 200 OK the code takes up offsets 9 to 11.
  if (status && all.size() > 12) *status = std::atoi(all.c_str() + 9);
  return all.substr(split + 4);
}

void StandIn::fault(const std::string& pathPrefix, const std::string& kind, int count, int skip,
                    double seconds, int carry) const {
  std::string query = "/_standin/fault?path=" + pathPrefix + "&kind=" + kind + "&count=" + std::to_string(count);
  if (skip > 0) query += "&skip=" + std::to_string(skip);
  // Negative seconds or carry mean not given and are left out; a carry of 0 is sent as such.
  if (seconds >= 0) query += "&seconds=" + std::to_string(seconds);
  if (carry >= 0) query += carry ? "&carry=1" : "&carry=0";
  get(query);
}

std::vector<Json> StandIn::log() const {
  std::vector<Json> entries;
  std::istringstream in(get("/_standin/log"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) entries.push_back(Json::parse(line));
  return entries;
}

std::vector<std::string> StandIn::deviations() const {
  std::vector<std::string> out;
  for (const Json& e : log())
    if (e.value("deviation", Json()).is_string())
      out.push_back(e.value("path", "") + ": " + e["deviation"].get<std::string>());
  return out;
}

// The variables hold for the whole process, so they stay in force for later tests until
// pointClientAway() removes them.
void StandIn::pointClientHere() const {
  for (const char* key : {"QEV_RESERVE_HOST", "QEV_MOVIE_HOST", "QEV_POSTER_HOST"})
    setenv(key, hostPort().c_str(), 1);
  setenv("QEV_PHONE_NUMBER", "01012345678", 1);
  host::reloadSettings();
}

void StandIn::pointClientAway() {
  for (const char* key : {"QEV_PHONE_NUMBER", "QEV_RESERVE_HOST", "QEV_MOVIE_HOST", "QEV_POSTER_HOST"}) unsetenv(key);
  host::reloadSettings();
}

std::map<std::string, std::string> StandIn::bookings() const { return bookingStates(state_); }

// Asks the database through a short Python program. The shell gets that program in single quotes,
// so its own strings use double quotes, and the file path must hold no single quote. -1 means that
// no count could be read, while 0 means no held row.
int StandIn::holdCount() const {
  const std::string command =
      "/usr/bin/python3 -c 'import sqlite3, sys\n"
      "print(sqlite3.connect(sys.argv[1]).execute(\"SELECT COUNT(*) FROM reservations "
      "WHERE state = ?\", (\"held\",)).fetchone()[0])' '" +
      state_ + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  int n = -1;
  if (std::fscanf(p, "%d", &n) != 1) n = -1;
  pclose(p);
  return n;
}

bool Recorder::has(int type, int status) const {
  for (const auto& c : calls)
    if (c.first == type && c.second == status) return true;
  return false;
}

bool Recorder::hasType(int type) const {
  for (const auto& c : calls)
    if (c.first == type) return true;
  return false;
}

// The condition is checked before the first advance(), so one that holds after a single pump costs
// no advance. The 20 s limit is real time, and the 1 ms sleep gives other threads time to deliver.
bool runUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    host::headless::pump();
    if (done()) return true;
    host::headless::advance(10);
    host::headless::pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Unlike runUntil() this does not call advance(). The last pump takes up what arrived during the
// final sleep.
void settle(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    host::headless::pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  host::headless::pump();
}

std::string cp949(const std::string& utf8) { return host::utf8ToCp949(utf8); }

std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(QEV_FIXTURES_DIR) + "/data/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string withoutRecords(std::string text, const std::vector<std::pair<std::string, std::string>>& records) {
  for (const auto& [open, close] : records)
    for (size_t a; (a = text.find(open)) != std::string::npos;) {
      // With the marks [ and ], a[b]c becomes ac; without a closing mark everything from the
      // opening one on goes. The opening mark must not be empty, since it would be found again for
      // ever.
      const size_t b = text.find(close, a);
      text.erase(a, b == std::string::npos ? std::string::npos : b + close.size() - a);
    }
  return text;
}

std::string percentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Two characters must follow the percent sign: %41b gives Ab, while a cut-off %4 at the end is
    // copied as it stands. A plus sign is not turned into a space.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::map<std::string, std::string> bookingStates(const std::string& stateFile) {
  const std::string command =
      "/usr/bin/python3 -c 'import sqlite3, sys\n"
      "for n, s in sqlite3.connect(sys.argv[1]).execute(\"SELECT booking_no, state FROM reservations "
      "WHERE booking_no IS NOT NULL\"): print(n, s)' '" +
      stateFile + "'";
  std::map<std::string, std::string> out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  // The widths 127 and 31 in the scan leave one byte of each buffer for the terminating zero.
  char no[128], state[32];
  while (std::fscanf(p, "%127s %31s", no, state) == 2) out[no] = state;
  pclose(p);
  return out;
}

}  // namespace datatest
