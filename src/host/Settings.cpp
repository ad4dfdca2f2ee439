#include "host/Settings.h"

#include "host/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace host {
namespace {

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

void loadLocked() {
  if (g_loaded) return;
  g_loaded = true;
  g_file.clear();
  std::ifstream in(programFolder() + "settings.ini");
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = lower(trim(t.substr(0, eq)));
    if (!key.empty()) g_file[key] = trim(t.substr(eq + 1));
  }
}

bool lookup(const std::string& key, std::string& out) {
  std::string env = "QEV_" + upper(key);
  if (const char* v = std::getenv(env.c_str())) {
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
