#pragma once
// The smallest services of the portable layer: ending the program, the free
// storage figure, memory blocks with a size header, thin string wrappers and
// the formatter that builds paths, URLs and file lines.
#include <cstddef>

// Posts the quit message with the code to the UI thread; the main loop ends.
void GUPStd_exitApp(int code);
// Free storage in bytes: a fixed figure (the setting free_space, 10000000).
int GUPStd_getFreeSpace();

// A zero-filled block of n usable bytes behind a two-word header {address of
// the allocation, n}; null for a negative n or when memory is short.
void* GUPStd_calloc(int n);
// Frees a block of GUPStd_calloc; null is ignored.
void GUPStd_free(void* block);

void* GUPStd_memset(void* dst, int value, size_t n);
char* GUPStd_strncpy(char* dst, const char* src, size_t n);
int GUPStd_strcmp(const char* a, const char* b);
int GUPStd_strncmp(const char* a, const char* b, size_t n);
size_t GUPStd_strlen(const char* s);
char* GUPStd_strcat(char* dst, const char* src);

// Largest text GUPStd_sprintf delivers, without its NUL.
constexpr int GUP_SPRINTF_MAX = 1023;
// Formats like sprintf through a staging buffer of its own (per call) and
// copies at most GUP_SPRINTF_MAX characters and the NUL into dst; returns the
// number of characters written. A null dst or format gives 0.
int GUPStd_sprintf(char* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats a trace message and outputs nothing.
void GUPStd_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
