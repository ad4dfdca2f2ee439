#include "host/Settings.h"

#include "host/Log.h"
#include "host/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

constexpr size_t kMaxLine = 8192;

std::mutex g_mutex;
bool g_loaded = false;
std::map<std::string, std::string> g_file;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

void parseLine(const std::string& line) {
  std::string t = trim(line);
  if (t.empty() || t[0] == '#') return;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return;
  std::string key = lower(trim(t.substr(0, eq)));
  if (!key.empty()) g_file[key] = trim(t.substr(eq + 1));
}

// Reads settings.ini when it is a regular file: a FIFO or a device there
// would block the start or never end. A line longer than kMaxLine is
// skipped without being kept.
void loadLocked() {
  if (g_loaded) return;
  g_loaded = true;
  g_file.clear();
  std::string path = programFolder() + "settings.ini";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;  // no file: the defaults
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    debugWrite("settings: " + path + " is not a regular file; it is not read\n");
    return;
  }
  std::string line;
  bool skipping = false;
  int lineNumber = 1;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      char c = buf[i];
      if (c == '\n') {
        if (!skipping) parseLine(line);
        line.clear();
        skipping = false;
        ++lineNumber;
      } else if (!skipping) {
        if (line.size() < kMaxLine) {
          line += c;
        } else {
          skipping = true;
          line.clear();
          debugWrite("settings: line " + std::to_string(lineNumber) + " of " + path + " is longer than " +
                     std::to_string(kMaxLine) + " bytes; it is skipped\n");
        }
      }
    }
  }
  if (!skipping) parseLine(line);
  ::close(fd);
}

bool lookup(const std::string& key, std::string& out) {
  // The environment's name, put together without an allocation for the
  // usual short keys (some settings are asked for on every request).
  char small[64];
  std::string large;
  const char* env = small;
  if (key.size() + 5 <= sizeof(small)) {
    std::memcpy(small, "QEV_", 4);
    for (size_t i = 0; i < key.size(); ++i) small[4 + i] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
    small[4 + key.size()] = '\0';
  } else {
    large = "QEV_" + upper(key);
    env = large.c_str();
  }
  if (const char* v = std::getenv(env)) {
    out = trim(v);
    return true;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  loadLocked();
  auto it = g_file.find(lower(key));
  if (it == g_file.end()) return false;
  out = it->second;
  return true;
}

}  // namespace

std::string setting(const std::string& key, const std::string& def) {
  std::string v;
  return lookup(key, v) ? v : def;
}

long long settingInt(const std::string& key, long long def) {
  std::string v;
  if (!lookup(key, v) || v.empty()) return def;
  char* end = nullptr;
  long long n = std::strtoll(v.c_str(), &end, 10);
  return (end && *end == '\0') ? n : def;
}

bool hasSetting(const std::string& key) {
  std::string v;
  return lookup(key, v);
}

void reloadSettings() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_loaded = false;
  g_file.clear();
}

}  // namespace host
