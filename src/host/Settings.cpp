#include "host/Settings.h"

#include "host/Log.h"
#include "host/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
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
// A real settings file holds a few dozen keys in a few kilobytes; these
// bounds keep a damaged or hostile one from delaying the start or filling
// memory.
constexpr uint64_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxKeys = 1000;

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

// Keeps the line's key and value; false when it holds a new key and
// kMaxKeys are kept already (the line is not kept).
bool parseLine(const std::string& line) {
  std::string t = trim(line);
  if (t.empty() || t[0] == '#') return true;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return true;
  std::string key = lower(trim(t.substr(0, eq)));
  if (key.empty()) return true;
  auto it = g_file.find(key);
  if (it == g_file.end() && g_file.size() >= kMaxKeys) return false;
  g_file[key] = trim(t.substr(eq + 1));
  return true;
}

// Reads settings.ini when it is a regular file: a FIFO or a device there
// would block the start or never end. A line longer than kMaxLine is
// skipped without being kept. At most kMaxFileBytes are read (a line cut
// there is not kept) and kMaxKeys keys kept; what is left is logged.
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
  bool full = false;
  int lineNumber = 1;
  uint64_t done = 0;
  auto tooManyKeys = [&] {
    full = true;
    debugWrite("settings: " + path + " holds more than " + std::to_string(kMaxKeys) + " keys; from line " +
               std::to_string(lineNumber) + " on it is not read\n");
  };
  char buf[4096];
  while (!full && done < kMaxFileBytes) {
    ssize_t n = ::read(fd, buf, static_cast<size_t>(std::min<uint64_t>(sizeof(buf), kMaxFileBytes - done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<uint64_t>(n);
    for (ssize_t i = 0; i < n && !full; ++i) {
      char c = buf[i];
      if (c == '\n') {
        if (!skipping && !parseLine(line)) tooManyKeys();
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
  if (full) {
    // logged where it was found
  } else if (done >= kMaxFileBytes && static_cast<uint64_t>(st.st_size) > done) {
    debugWrite("settings: only the first " + std::to_string(kMaxFileBytes) + " bytes of " + path +
               " are read; from line " + std::to_string(lineNumber) + " on, " +
               std::to_string(static_cast<uint64_t>(st.st_size) - done) + " bytes are not\n");
  } else if (!skipping && !parseLine(line)) {
    tooManyKeys();
  }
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
