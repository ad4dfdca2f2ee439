/*
 * Works out the program folder anew on each call, from QEV_HOME or the /proc/self/exe link, and
 * builds host paths under it.
 */
#include "host/ProgramFolder.h"

#include <cstdlib>
#include <unistd.h>
#include <climits>

namespace host {

std::string programFolder() {
  std::string dir;
  if (const char* home = std::getenv("QEV_HOME"); home && *home) {
    dir = home;
  } else {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
      // readlink adds no terminator, hence the byte kept free above.
      buf[n] = '\0';
      dir = buf;
      size_t slash = dir.rfind('/');
      dir = (slash == std::string::npos) ? std::string(".") : dir.substr(0, slash);
    } else {
      dir = ".";
    }
  }
  // An executable at /app leaves dir empty here, and it becomes "/".
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string toHostPath(const std::string& systemPath) {
  std::string p = systemPath;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string inProgramFolder(const std::string& relative) {
  return programFolder() + toHostPath(relative);
}

}  // namespace host
