// The platform layer's process, window, log, resource-name, keypad-state and
// fixed-answer functions over the host layer.
#include "platform/ZimPlatform.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "host/CodePage.h"
#include "host/Log.h"
#include "host/Settings.h"

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace {

constexpr int kResNameSize = 512;
constexpr int kKeypadSize = 2048;

host::Window g_mainWindow = nullptr;
void* g_currentApp = nullptr;
char g_resName[kResNameSize] = "resources\\yuxs30.res";
uint8_t g_keypadExecuted = 0;
char g_keypadStr[kKeypadSize] = {};
int g_keypadHeight = 0;

void logLine(const std::string& cp949) { host::debugWrite("[MIRSO LOG] " + host::cp949ToUtf8(cp949) + "\n"); }

// Starts program with the given arguments, without a shell, and reaps it in
// the background so that no zombie stays behind. False when it cannot start.
bool spawnDetached(const std::string& program, const std::string* argument) {
  // argv needs writable strings, so both texts are copied into locals that outlive the spawn call.
  std::string prog = program;
  std::string arg = argument ? *argument : std::string();
  char* argv[3] = {prog.data(), argument ? arg.data() : nullptr, nullptr};
  // The program's end signals are blocked on all of its threads but the
  // one that waits for them; the started program gets a clear mask and the
  // default dispositions, so that it can be ended as usual.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // The mask and the default dispositions set above take effect only through these flags.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // A name without a slash is looked up in PATH. The error comes back as the result, which is why
  // rc is tested and not errno.
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  // The pid is captured by value, since the thread outlives this call. Waiting is repeated only
  // when a signal interrupts it; any other failure ends the thread.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// The 32-bit count starts over after about 49.7 days, so intervals are to be taken as unsigned
// differences.
uint32_t ZIMPL_timeGetCurrentMsec() { return host::tickCount(); }

host::Window ZIMPL_procGetCurrentHandle() { return g_mainWindow ? g_mainWindow : host::getForegroundWindow(); }

void ZIMPL_procSetCurrentHandle(host::Window window) { g_mainWindow = window; }

int ZIMPL_procTerminate() { return host::destroyWindow(ZIMPL_procGetCurrentHandle()) ? 1 : 0; }

// Only the address is kept; nothing here reads or frees what it points to.
void ZIMPL_setCurrentAppAddress(void* app) { g_currentApp = app; }
void* ZIMPL_getCurrentAppAddress() { return g_currentApp; }

int ZIMPL_procExecute(const char* /*argument*/) {
  std::string program = host::setting("calendar");
  // An empty setting means that no calendar program is configured, and it ends in the same log
  // line as a failed start.
  if (program.empty() || !spawnDetached(program, nullptr)) {
    ZIMPL_debugShowAssertMessage("Can not execute the process!!");
    return -1;
  }
  return 1;
}

int ZIMPL_browse(const char* url) {
  // Converted first, so that the checks see the very bytes the opener gets. A null url becomes
  // empty text and fails the scheme test.
  std::string text = url ? host::cp949ToUtf8(url) : std::string();
  bool allowed = startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://");
  // One control character anywhere refuses the address. The bytes are read as unsigned, so those
  // of UTF-8 letters, 0x80 and up, pass.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) allowed = false;
  }
  if (!allowed) {
    ZIMPL_debugShowAssertMessage("Can not browse: only http and https addresses open");
    return -1;
  }
  // The address travels as a single argument, so blanks and '&' do not split it, and the scheme
  // test means it cannot start with '-' and be read as an option.
  if (!spawnDetached("xdg-open", &text)) {
    ZIMPL_debugShowAssertMessage("Can not browse: the opener did not start");
    return -1;
  }
  return 1;
}

void ZIMPL_debugShowAssertMessage(const char* text) { logLine(text ? text : ""); }

// Hands out the live buffer, so a later set changes the text behind a pointer already held.
const char* ZIMPL_getFrameworkResName() { return g_resName; }

void ZIMPL_setFrameworkResName(const char* name) {
  if (!name) return;
  // Clearing first keeps the last byte zero, which strncpy does not write for a name of 511 bytes
  // or more. The name must therefore not be the pointer from the getter above, or it would be
  // erased before the copy.
  std::memset(g_resName, 0, sizeof g_resName);
  std::strncpy(g_resName, name, kResNameSize - 1);
}

void ZIMPL_setKeypadExecuted(uint8_t executed) { g_keypadExecuted = executed; }
uint8_t ZIMPL_isKeypadExecuted() { return g_keypadExecuted; }

void ZIMPL_setKeypadStr(const char* text) {
  // The whole buffer is cleared, so nothing of a longer earlier text stays behind the new one,
  // where ZIMPL_getKeypadStr would copy it along.
  std::memset(g_keypadStr, 0, sizeof g_keypadStr);
  if (text) std::strncpy(g_keypadStr, text, kKeypadSize - 1);
}

void ZIMPL_getKeypadStr(char* dest, int n) {
  if (!dest || n < 1) return;
  size_t limit = static_cast<size_t>(n < kKeypadSize ? n : kKeypadSize);
  // Copies a fixed count, not up to the text's end: n = 10 takes 9 bytes and puts the zero at
  // index 9. Beyond 2048 bytes dest is left untouched.
  std::memcpy(dest, g_keypadStr, limit - 1);
  dest[limit - 1] = '\0';
}

void ZIMPL_setKeypadHeight(int height) { g_keypadHeight = height; }
int ZIMPL_getKeypadHeight() { return g_keypadHeight; }

// Fills in four asterisks in place of the password; a size below 4 leaves the buffer as it was.
void ZIMPL_getDevicePasswordStr(char* buffer, int size) {
  if (!buffer || size < 4) return;
  std::memset(buffer, 0, static_cast<size_t>(size));
  std::memcpy(buffer, "****", 4);
}

bool ZIMPL_verifyDevicePassword(const char* text) {
  // The setting is UTF-8 while the typed text is CP949, so it is converted before the bytes are
  // compared.
  std::string password = host::utf8ToCp949(host::setting("device_password"));
  bool same = false;
  if (text && !password.empty()) {
    // Every byte is compared, so that the time taken tells nothing.
    const size_t n = std::strlen(text);
    // A different length already decides the answer, yet the loop still runs over the whole
    // password; past the end of text it compares with 0 instead of reading on.
    unsigned char diff = n == password.size() ? 0 : 1;
    for (size_t i = 0; i < password.size(); ++i)
      diff |= static_cast<unsigned char>(password[i] ^ (i < n ? text[i] : 0));
    same = diff == 0;
  }
  std::fill(password.begin(), password.end(), '\0');
  return same;
}

int ZIMPL_isSupportFullKeypad() { return 1; }
int ZIMPL_isSupportOemKeypad() { return 1; }
int ZIMPL_isSupportQwertyKeypad() { return 1; }
int ZIMPL_isKeyDevice() { return 0; }
int ZIMPL_isTouchDevice() { return 0; }
int ZIMPL_isSupportOemIMEEvent() { return 0; }
int ZIMPL_getKeypadOwner() { return 0; }
// The value is dropped, as in ZIMPL_setCursorPosition, so the getters go on answering 0.
void ZIMPL_setKeypadOwner(int) {}
int ZIMPL_getCursorPosition() { return 0; }
void ZIMPL_setCursorPosition(int) {}
int ZIMPL_getFolderStatus() { return -1; }

// None of the media entries looks at its arguments, so a null name or event makes no difference.
int ZIMPL_initializeMedia() { return 0; }
int ZIMPL_finalizeMedia() { return 0; }
int ZIMPL_openMedia(const char*) { return 0; }
int ZIMPL_closeMedia() { return 0; }
int ZIMPL_playMedia() { return 0; }
int ZIMPL_pauseMedia() { return 0; }
int ZIMPL_resumeMedia() { return 0; }
int ZIMPL_stopMedia() { return 0; }
int ZIMPL_seekMedia(int) { return 0; }
int ZIMPL_isSeekableMedia() { return 0; }
int ZIMPL_getMediaVolume() { return 0; }
int ZIMPL_setMediaVolume(int) { return 0; }
int ZIMPL_isMuteMedia() { return 0; }
int ZIMPL_setMuteMedia(int) { return 0; }
int ZIMPL_handleMediaEvent(void*) { return 0; }
void ZIMPL_paintMedia(void*) {}
