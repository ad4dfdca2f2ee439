/*
 * Sends debug text to stderr and flushes after each write; QEV_LOG is looked up every time, and
 * CP949 text joins the same path once converted.
 */
#include "host/Log.h"

#include "host/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

void debugWrite(const std::string& utf8) {
  const char* quiet = std::getenv("QEV_LOG");
  if (quiet && std::strcmp(quiet, "0") == 0) return;
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

void debugWriteCp949(const char* cp949) {
  if (!cp949) return;
  debugWrite(cp949ToUtf8(cp949, std::strlen(cp949)));
}

}  // namespace host
