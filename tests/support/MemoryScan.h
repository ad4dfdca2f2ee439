#pragma once
// Where a text occurs in the process's writable memory, read through
// /proc/self/mem (the scratch buffer of the scan and, under AddressSanitizer,
// its shadow are left out): for the tests that no copy of a personal value
// outlives its use. Plant a needle a byte at a time before trusting an empty
// answer, so that the scan is shown to find what is there.
#include <cstdint>
#include <vector>

namespace qevtest {

std::vector<uintptr_t> findInWritableMemory(const char* needle);

}  // namespace qevtest
