#pragma once
// Where a text occurs in the process's writable memory, read through
// /proc/self/mem (the scratch buffer of the scan and, under AddressSanitizer,
// its shadow are left out): for the tests that no copy of a personal value
// outlives its use. Plant a needle a byte at a time before trusting an empty
// answer, so that the scan is shown to find what is there.
//
// Freed blocks are read as they were left, in both builds: a block given
// back is not handed out again while a scan test runs (from the moment
// inAFreshProcess answers true; up to 256 MiB of them, the oldest going
// first), so a copy freed unwiped is still there when the scan comes,
// whatever was allocated in between. The sanitizer's allocator does this
// itself (its quarantine fills nothing freed; its own record takes the first
// 8 bytes of a block, so a copy at the very start of a block is not seen in
// that build); in the plain build the test programs' free() and realloc()
// hold the blocks back (malloc would write its links into them and hand
// them out again). The dead stack below the current frame is read too, but
// later calls write over it: a test that looks for a copy left on the stack
// makes the call from deep below its own frame (belowTheScans).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qevtest {

std::vector<uintptr_t> findInWritableMemory(const char* needle);
std::vector<uintptr_t> findInWritableMemory(const void* needle, size_t length);

// n bytes of the process's memory from `at`, read as the scan reads (a
// freed or foreign block is read without touching it); fewer where the
// memory ends.
std::string bytesAt(uintptr_t at, size_t n);

// The UTF-16LE form of an ASCII text (each character followed by a zero
// byte), as the text conversion for drawing and measuring leaves it.
std::string utf16le(const char* ascii);
// Where an ASCII text occurs in writable memory as bytes or as UTF-16LE,
// each place with the width of its characters there (1 or 2).
struct TextCopy {
  uintptr_t at;
  int unit;
};
std::vector<TextCopy> findTextInWritableMemory(const char* ascii);

// A scan sees everything the process ever held, the leftovers of tests that
// ran before in the same program included (a stand-in log read with its
// personal values revealed, a number another test built), so a scan test
// begins with
//   if (!qevtest::inAFreshProcess()) return;
// Run first in its process (as ctest runs every test alone), it answers
// true and the test goes on. Otherwise the test program runs this one test
// again in a process of its own, its result is reported here, and it answers
// false: the order the tests run in never decides what a scan finds.
bool inAFreshProcess();

// Counts the tests started in this process (the test entry installs it).
void countTestStarts();

// Runs f with its frames 256 KiB below the caller's: what it leaves on the
// stack lies below what the scans and the rest of the test write over.
void belowTheScans(const std::function<void()>& f);

}  // namespace qevtest
