/*
 * Makes, frees, wipes and compares heap strings in which null means absent. A copy comes from
 * malloc and goes back through release or wipe, both of which take the owner's pointer by
 * reference and leave it null. Wiping a string clears only its heap bytes, so traces in dead stack
 * and vector registers need the separate call, made after the last use of the value.
 */
#include "app/data/TDataText.h"

#include <cstdlib>
#include <cstring>

namespace {

// The wiping frame really occupies this much, so the calling thread must still have over 128 KiB
// of stack free.
constexpr size_t kSpentStack = 128 * 1024;

// A frame as large as the stack to be wiped, cleared whole; being a frame of
// its own, it lies below the caller's, over what deeper calls left there.
__attribute__((noinline)) void wipeStackBelowCaller() {
  unsigned char area[kSpentStack];
  explicit_bzero(area, sizeof area);
  // Handing the array's address to assembly that may read memory forces the zeros to be really
  // stored.
  asm volatile("" : : "r"(area) : "memory");
}

#if defined(__x86_64__)
// The registers a string copy or compare may have left a value in: the
// sixteen vector registers of SSE and AVX (vzeroall clears them whole), and
// with AVX-512 the sixteen more that its string functions use.
__attribute__((target("avx512f"))) void clearVectorRegistersAvx512() {
  // vzeroall reaches only registers 0 to 15, so 16 to 31 are zeroed one by one.
  asm volatile(
      "vpxord %%zmm16, %%zmm16, %%zmm16\n\tvpxord %%zmm17, %%zmm17, %%zmm17\n\t"
      "vpxord %%zmm18, %%zmm18, %%zmm18\n\tvpxord %%zmm19, %%zmm19, %%zmm19\n\t"
      "vpxord %%zmm20, %%zmm20, %%zmm20\n\tvpxord %%zmm21, %%zmm21, %%zmm21\n\t"
      "vpxord %%zmm22, %%zmm22, %%zmm22\n\tvpxord %%zmm23, %%zmm23, %%zmm23\n\t"
      "vpxord %%zmm24, %%zmm24, %%zmm24\n\tvpxord %%zmm25, %%zmm25, %%zmm25\n\t"
      "vpxord %%zmm26, %%zmm26, %%zmm26\n\tvpxord %%zmm27, %%zmm27, %%zmm27\n\t"
      "vpxord %%zmm28, %%zmm28, %%zmm28\n\tvpxord %%zmm29, %%zmm29, %%zmm29\n\t"
      "vpxord %%zmm30, %%zmm30, %%zmm30\n\tvpxord %%zmm31, %%zmm31, %%zmm31\n\t"
      "vzeroall" ::
          : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
            "xmm12", "xmm13", "xmm14", "xmm15", "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22",
            "xmm23", "xmm24", "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31");
}

__attribute__((target("avx"))) void clearVectorRegistersAvx() {
  asm volatile("vzeroall" ::
                   : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
                     "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}

void clearVectorRegistersSse() {
  asm volatile(
      "pxor %%xmm0, %%xmm0\n\tpxor %%xmm1, %%xmm1\n\tpxor %%xmm2, %%xmm2\n\tpxor %%xmm3, %%xmm3\n\t"
      "pxor %%xmm4, %%xmm4\n\tpxor %%xmm5, %%xmm5\n\tpxor %%xmm6, %%xmm6\n\tpxor %%xmm7, %%xmm7\n\t"
      "pxor %%xmm8, %%xmm8\n\tpxor %%xmm9, %%xmm9\n\tpxor %%xmm10, %%xmm10\n\tpxor %%xmm11, %%xmm11\n\t"
      "pxor %%xmm12, %%xmm12\n\tpxor %%xmm13, %%xmm13\n\tpxor %%xmm14, %%xmm14\n\tpxor %%xmm15, %%xmm15" ::
          : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
            "xmm12", "xmm13", "xmm14", "xmm15");
}
#endif

void clearVectorRegisters() {
#if defined(__x86_64__)
  // Widest set first: a CPU with AVX-512 also reports AVX, and that branch would leave registers
  // 16 to 31 untouched.
  if (__builtin_cpu_supports("avx512f")) clearVectorRegistersAvx512();
  else if (__builtin_cpu_supports("avx")) clearVectorRegistersAvx();
  else clearVectorRegistersSse();
#endif
}

}  // namespace

char* TDataText::copy(const char* text) { return text ? copy(text, std::strlen(text)) : nullptr; }

char* TDataText::copy(const char* text, size_t n) {
  char* out = static_cast<char*>(std::malloc(n + 1));
  if (!out) return nullptr;
  // With n 0 text may be null, and the result is an empty string, not null.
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

void TDataText::wipeSpentStackAndRegisters() {
  // Registers come last, as the stack wipe may itself use them.
  wipeStackBelowCaller();
  clearVectorRegisters();
}

void TDataText::wipe(char*& field) {
  // The length must be taken while the text is intact, and the zeros written before the block is
  // freed.
  if (field) wipeBytes(field, std::strlen(field));
  release(field);
}

int TDataText::compare(const char* a, const char* b) {
  // Null against a text gives 0 - 1 = -1, the reverse 1, two nulls 0.
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  return std::strcmp(a, b);
}

// Unlike compare, two nulls do not match, so a chart row without a MovieIdx finds no film.
bool TDataText::equals(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
