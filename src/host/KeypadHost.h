#pragma once
// The keypad text-entry dialog of the host (see host/KeypadDialog.h): opening
// it, and the headless backend's scripted answers. The answer reaches the
// owner through the message loop: pump after answering.
#include "host/KeypadDialog.h"

#include <string>

namespace host {

// Opens the dialog for the owner; false when it cannot (no window system, no
// live owner).
bool openKeypad(const KeypadRequest& request);
bool isKeypadOpen();

}  // namespace host

namespace host::headless {

// Types UTF-8 text into the open dialog, character by character through its
// filter; the number of characters taken (0 when it is closed).
int keypadType(const std::string& utf8);
bool keypadBackspace();
// Replaces the text with the UTF-8 answer (through the filter) and presses
// OK; false when no dialog is open.
bool keypadAnswer(const std::string& utf8);
// Presses OK with the text as it stands.
bool keypadOk();
// Presses Cancel.
bool keypadCancel();

// What the open dialog shows, in UTF-8 (empty when it is closed).
std::string keypadTitle();
std::string keypadHeader();
std::string keypadText();

}  // namespace host::headless
