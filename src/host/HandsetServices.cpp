#include "host/HandsetServices.h"

#include "host/CodePage.h"
#include "host/Log.h"

#include <string>

namespace host {
namespace {

// Names come from the program's own code, but a log line is one line.
std::string printable(const char* cp949) {
  std::string text = cp949 ? cp949ToUtf8(cp949) : std::string();
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
  return text;
}

}  // namespace

void playSound(const char* name) { debugWrite("host: no sounds on this host: \"" + printable(name) + "\" not played\n"); }

void* launchApplication(const char* identifier, uintptr_t, uintptr_t, uintptr_t) {
  debugWrite("host: no other applications on this host: \"" + printable(identifier) + "\" not started\n");
  return nullptr;
}

}  // namespace host
