/*
 * Forwards the host's keypad functions to the single KeypadDialog instance. Scripted input calls
 * the dialog's own type, replace, accept and cancel, and the text getters convert its CP949 to
 * UTF-8.
 */
#include "host/KeypadHost.h"

#include "host/CodePage.h"

namespace host {

bool openKeypad(const KeypadRequest& request) { return KeypadDialog::instance().open(request); }

bool isKeypadOpen() { return KeypadDialog::instance().isOpen(); }

}  // namespace host

namespace host::headless {
namespace {

KeypadDialog& dialog() { return KeypadDialog::instance(); }

// The argument is fetched before the open check, so the dialog's getter runs even when the dialog
// is closed; its text is then dropped.
std::string shown(const std::string& cp949) {
  return dialog().isOpen() ? cp949ToUtf8(cp949) : std::string();
}

}  // namespace

int keypadType(const std::string& utf8) { return dialog().type(utf8); }

bool keypadBackspace() { return dialog().backspace(); }

bool keypadAnswer(const std::string& utf8) {
  if (!dialog().isOpen()) return false;
  dialog().replace(utf8);
  return dialog().accept();
}

bool keypadOk() { return dialog().accept(); }

bool keypadCancel() { return dialog().cancel(); }

std::string keypadTitle() { return shown(dialog().titleCp949()); }

std::string keypadHeader() { return shown(dialog().headerCp949()); }

std::string keypadText() { return shown(dialog().textCp949()); }

}  // namespace host::headless
