// The platform's keypad dialog over the host's.
#include "platform/ZimKeypad.h"

#include <cstring>
#include <string>

#include "host/KeypadHost.h"
#include "platform/ZimPlatform.h"

namespace {

// "비밀번호 입력", "숫자 입력", "문자 입력".
const char kPasswordTitle[] = "\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3 \xC0\xD4\xB7\xC2";
const char kNumberTitle[] = "\xBC\xFD\xC0\xDA \xC0\xD4\xB7\xC2";
const char kTextTitle[] = "\xB9\xAE\xC0\xDA \xC0\xD4\xB7\xC2";

constexpr size_t kInitialTextSize = 2048;

}  // namespace

int ZIMPL_showOemKeypad(int kind, uint32_t, uint32_t inputFlags, int limit, const char*, const char* initial) {
  bool password = kind == 1 || kind == 5;
  host::KeypadRequest request;
  // A password kind takes the title before number entry does, yet digitsOnly still follows the
  // flags: kind 1 with the number flag asks for a password made of digits.
  request.titleCp949 = password ? kPasswordTitle : inputFlags == kZimKeypadNumberFlags ? kNumberTitle : kTextTitle;
  request.password = password;
  // The whole word is compared, so the number bit combined with another bit does not count.
  request.digitsOnly = inputFlags == kZimKeypadNumberFlags;
  request.limit = limit;
  // At most 2047 bytes are looked at and copied; longer text is cut there.
  if (initial) request.initialCp949.assign(initial, strnlen(initial, kInitialTextSize - 1));

  request.owner = ZIMPL_procGetCurrentHandle();
  if (!request.owner) {
    ZIMPL_debugShowAssertMessage("Main Hwnd is NULL");
    return -1;
  }
  bool opened = host::openKeypad(request);
  // The copy may hold a password: it goes with the request, wiped.
  if (!request.initialCp949.empty()) explicit_bzero(request.initialCp949.data(), request.initialCp949.size());
  if (!opened) {
    ZIMPL_debugShowAssertMessage("Can not create Dialog");
    return -1;
  }
  // Reached only when the dialog opened; a failed call leaves the flag as it was.
  ZIMPL_setKeypadExecuted(1);
  return 0;
}
