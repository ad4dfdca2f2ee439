#pragma once
// The keypad text-entry dialog of the platform layer. Its answer comes back
// to the window that was current at opening (the main window) as the
// copy-data message with the text, or as the keypad-closed message.
#include <cstdint>

// Input flag of number entry: the title says so and only digits are taken.
constexpr uint32_t kZimKeypadNumberFlags = 0x40000000;

// Opens the dialog. kind 1 and 5 are password entry; the limit is in CP949
// bytes (at most 1000); the style word and the title are not used (the title
// comes from the kind and the input flags); initial is the CP949 text the
// dialog starts with. 0 when it opened (the keypad-executed flag is then
// set), -1 with a log line when it could not.
int ZIMPL_showOemKeypad(int kind, uint32_t style, uint32_t inputFlags, int limit, const char* title,
                        const char* initial);
