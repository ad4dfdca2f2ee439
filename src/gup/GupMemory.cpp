// Memory blocks with a size header, string wrappers and the formatter.
#include "gup/GupSystem.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The header in front of every block: the allocation's address and the
// requested size, both pointer-sized.
struct BlockHeader {
  void* base;
  uintptr_t size;
};

}  // namespace

void* GUPStd_calloc(int n) {
  if (n < 0) {
    GUPStd_trace("[GUPStd_calloc] not enough memory for %d bytes.\n", n + 8);
    return nullptr;
  }
  void* base = std::calloc(1, sizeof(BlockHeader) + static_cast<size_t>(n));
  if (!base) {
    GUPStd_trace("[GUPStd_calloc] not enough memory for %d bytes.\n", n + 8);
    return nullptr;
  }
  auto* header = static_cast<BlockHeader*>(base);
  header->base = base;
  header->size = static_cast<uintptr_t>(n);
  return header + 1;
}

void GUPStd_free(void* block) {
  if (!block) return;
  auto* header = static_cast<BlockHeader*>(block) - 1;
  std::free(header->base);
}

void* GUPStd_memset(void* dst, int value, size_t n) { return std::memset(dst, value, n); }
char* GUPStd_strncpy(char* dst, const char* src, size_t n) { return std::strncpy(dst, src, n); }
int GUPStd_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int GUPStd_strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
size_t GUPStd_strlen(const char* s) { return std::strlen(s); }
char* GUPStd_strcat(char* dst, const char* src) { return std::strcat(dst, src); }

int GUPStd_sprintf(char* dst, const char* format, ...) {
  if (!dst || !format) return 0;
  // The staging buffer belongs to the call: the UI thread and the HTTP worker
  // format at the same time.
  char staging[GUP_SPRINTF_MAX + 1];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(staging, sizeof(staging), format, args);
  va_end(args);
  if (n < 0) staging[0] = '\0';  // an encoding error formats nothing
  size_t len = std::strlen(staging);  // the text as it fitted
  std::memcpy(dst, staging, len + 1);
  return static_cast<int>(len);
}

void GUPStd_trace(const char* format, ...) {
  if (!format) return;
  char staging[GUP_SPRINTF_MAX + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(staging, sizeof(staging), format, args);
  va_end(args);
}
