#include "app/data/TDataText.h"

#include <cstdlib>
#include <cstring>

char* TDataText::copy(const char* text) { return text ? copy(text, std::strlen(text)) : nullptr; }

char* TDataText::copy(const char* text, size_t n) {
  char* out = static_cast<char*>(std::malloc(n + 1));
  if (!out) return nullptr;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
  return out;
}

void TDataText::release(char*& field) {
  std::free(field);
  field = nullptr;
}

void TDataText::wipeBytes(void* data, size_t n) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (n--) *p++ = 0;
}

void TDataText::wipe(char*& field) {
  if (field) wipeBytes(field, std::strlen(field));
  release(field);
}

int TDataText::compare(const char* a, const char* b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return std::strcmp(a, b);
}

bool TDataText::equals(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
