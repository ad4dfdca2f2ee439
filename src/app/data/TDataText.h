#pragma once
// The heap texts of the store's rows and fields: NUL-terminated CP949 copies
// that their owner frees, and the wiping release of personal values.
#include <cstddef>

class TDataText {
 public:
  // A copy of text (null for null).
  static char* copy(const char* text);
  // A copy of n bytes and a NUL (null when memory is short).
  static char* copy(const char* text, size_t n);
  // Frees the text and sets the field to null.
  static void release(char*& field);
  // Overwrites the text with zero bytes before freeing it.
  static void wipe(char*& field);
  // Overwrites n bytes with zeros in a way the compiler keeps.
  static void wipeBytes(void* data, size_t n);
  // Clears the vector registers and the dead stack below the caller (the
  // last 128 KiB that deeper calls used). Copies of a personal value end up
  // there without any buffer of ours: the dynamic linker's resolver of a
  // lazily bound library saves the whole register file onto the stack at the
  // first call of each of its functions, and the compiler spills registers.
  static void wipeSpentStackAndRegisters();
  // Null-safe strcmp: null sorts before every text, two nulls are equal.
  static int compare(const char* a, const char* b);
  // True when both are texts and equal.
  static bool equals(const char* a, const char* b);
  static bool isEmpty(const char* text) { return !text || !*text; }
};
