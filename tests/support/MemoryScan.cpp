#include "support/MemoryScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "support/ProcessTools.h"

#if defined(__SANITIZE_ADDRESS__)
#define QEV_SCAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEV_SCAN_ASAN 1
#endif
#endif

namespace qevtest {
namespace {

#if defined(QEV_SCAN_ASAN)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Under AddressSanitizer, its shadow of the address space (terabytes mapped
// on demand, holding no program data) is left out: on x86-64 it spans
// 0x7fff8000 to 0x10007fff8000.
bool isSanitizerShadow(uintptr_t begin, uintptr_t end) {
#if defined(__x86_64__)
  return kAddressSanitizer && begin >= 0x7fff8000ULL && end <= 0x10007fff8000ULL;
#else
  (void)begin;
  (void)end;
  return false;
#endif
}

int g_testsStarted = 0;

#if !defined(QEV_SCAN_ASAN)
// The blocks given back while a scan test runs, held back from malloc in
// the order they were freed (a ring), and what they hold in all.
constexpr size_t kKeptBlocks = size_t{1} << 20;
constexpr size_t kKeptBytes = size_t{256} << 20;
std::atomic<bool> g_keepFreed{false};
std::atomic_flag g_keptLock = ATOMIC_FLAG_INIT;
void* g_kept[kKeptBlocks];
size_t g_keptFirst = 0, g_keptCount = 0, g_keptBytes = 0;
#endif

class StartCounter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ++g_testsStarted; }
};

}  // namespace

void countTestStarts() { ::testing::UnitTest::GetInstance()->listeners().Append(new StartCounter); }

__attribute__((noinline)) void belowTheScans(const std::function<void()>& f) {
  volatile unsigned char depth[256 * 1024];
  depth[0] = 1;
  depth[sizeof depth - 1] = 1;
  f();
  // Used after the call, so that the frame is not given up before it.
  depth[1] = depth[0];
}

bool inAFreshProcess() {
  if (g_testsStarted == 1) {
#if !defined(QEV_SCAN_ASAN)
    g_keepFreed.store(true);
#endif
    return true;
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  char output[] = "/tmp/qev-fresh-XXXXXX";
  const int fd = mkstemp(output);
  EXPECT_GE(fd, 0);
  if (fd < 0) return false;
  close(fd);
  const pid_t child = process::spawn({"/proc/self/exe", "--gtest_filter=" + name}, {}, output);
  EXPECT_GT(child, 0) << "the test program could not be started again";
  if (child <= 0) {
    unlink(output);
    return false;
  }
  const std::optional<int> status = process::waitExit(child, 300000);
  std::ifstream in(output);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(output);
  EXPECT_EQ(status, std::optional<int>(0)) << name << " in a process of its own:\n" << said;
  if (said.find("[  PASSED  ] 1 test") == std::string::npos && status == std::optional<int>(0))
    ADD_FAILURE() << name << " did not run in the process of its own:\n" << said;
  return false;
}

std::vector<uintptr_t> findInWritableMemory(const char* needle) {
  return findInWritableMemory(needle, std::strlen(needle));
}

std::string bytesAt(uintptr_t at, size_t n) {
  std::string out(n, '\0');
  const int mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) return "";
  const ssize_t r = pread(mem, out.data(), n, static_cast<off_t>(at));
  close(mem);
  out.resize(r > 0 ? static_cast<size_t>(r) : 0);
  return out;
}

std::string utf16le(const char* ascii) {
  std::string out;
  for (const char* c = ascii; *c; ++c) {
    out += *c;
    out += '\0';
  }
  return out;
}

std::vector<TextCopy> findTextInWritableMemory(const char* ascii) {
  std::vector<TextCopy> out;
  for (uintptr_t at : findInWritableMemory(ascii)) out.push_back(TextCopy{at, 1});
  // The wide needle is built where the scan leaves it out (its scratch is
  // the only other buffer it reads into): in a mapping of its own.
  const size_t n = 2 * std::strlen(ascii);
  void* map = mmap(nullptr, n + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) {
    ADD_FAILURE() << "no room for the wide needle";
    return out;
  }
  auto* wide = static_cast<char*>(map);
  for (size_t i = 0; ascii[i]; ++i) wide[2 * i] = ascii[i];
  // Read-only while the scan runs: not writable memory, so not found itself.
  mprotect(map, n + 1, PROT_READ);
  for (uintptr_t at : findInWritableMemory(wide, n)) out.push_back(TextCopy{at, 2});
  munmap(map, n + 1);
  return out;
}

std::vector<uintptr_t> findInWritableMemory(const void* needleBytes, size_t needleLen) {
  const char* needle = static_cast<const char*>(needleBytes);
  constexpr size_t kChunk = 1 << 20;
  std::vector<uintptr_t> found;
  void* scratchMap = mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (scratchMap == MAP_FAILED) {
    ADD_FAILURE() << "no scratch buffer";
    return found;
  }
  auto* scratch = static_cast<char*>(scratchMap);
  const auto scratchBegin = reinterpret_cast<uintptr_t>(scratch);
  const uintptr_t scratchEnd = scratchBegin + kChunk;

  // The map is read whole first, so that reading it makes no new mappings
  // while it is walked; it is read into the scratch (which the scan leaves
  // out), so that no copy of its text (numbers among it) is left in a
  // buffer the scan would read.
  std::vector<std::pair<uintptr_t, uintptr_t>> regions;
  if (int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC); maps >= 0) {
    size_t length = 0;
    for (ssize_t r; length < kChunk - 1 && (r = read(maps, scratch + length, kChunk - 1 - length)) > 0;)
      length += static_cast<size_t>(r);
    close(maps);
    EXPECT_LT(length, kChunk - 1) << "the memory map is longer than the scan reads";
    scratch[length] = 0;
    for (char* line = scratch; line < scratch + length;) {
      char* end = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(scratch + length - line)));
      if (!end) end = scratch + length;
      *end = 0;
      unsigned long begin = 0, stop = 0;
      char perms[8] = {};
      if (std::sscanf(line, "%lx-%lx %7s", &begin, &stop, perms) == 3 && perms[0] == 'r' && perms[1] == 'w' &&
          !isSanitizerShadow(begin, stop))
        regions.emplace_back(begin, stop);
      line = end + 1;
    }
  }
  EXPECT_FALSE(regions.empty());
  int mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  EXPECT_GE(mem, 0);
  for (auto [begin, end] : regions) {
    for (uintptr_t at = begin; at < end;) {
      if (at >= scratchBegin && at < scratchEnd) {
        at = scratchEnd;
        continue;
      }
      uintptr_t stop = std::min<uintptr_t>(end, at + kChunk);
      if (at < scratchBegin && stop > scratchBegin) stop = scratchBegin;
      ssize_t n = pread(mem, scratch, stop - at, static_cast<off_t>(at));
      if (n <= 0) {
        at = (at | 4095) + 1;  // a page that cannot be read (a guard page)
        continue;
      }
      const char* p = scratch;
      const char* last = scratch + n;
      while ((p = static_cast<const char*>(memmem(p, static_cast<size_t>(last - p), needle, needleLen)))) {
        found.push_back(at + static_cast<uintptr_t>(p - scratch));
        ++p;
      }
      // Step back a little so that a copy across two reads is seen too.
      uintptr_t next = at + static_cast<uintptr_t>(n);
      if (next < end && static_cast<size_t>(n) >= needleLen) next -= needleLen - 1;
      at = next;
    }
  }
  if (mem >= 0) close(mem);
  munmap(scratchMap, kChunk);
  return found;
}

}  // namespace qevtest

#if !defined(QEV_SCAN_ASAN)
// The test programs' free() and realloc() (the sanitizer has its own): while
// a scan test runs, a block given back goes to the ring above instead of to
// malloc, which would write its links into it and hand it out again; the
// oldest go back once the ring holds too much. glibc's own entries do the
// real work.
extern "C" {
void __libc_free(void* p);
void* __libc_malloc(size_t n);
void* __libc_realloc(void* p, size_t n);

void free(void* p) {
  if (!p) return;
  if (!qevtest::g_keepFreed.load(std::memory_order_relaxed)) {
    __libc_free(p);
    return;
  }
  using namespace qevtest;
  void* giveBack[64];
  size_t n = 0;
  const size_t size = malloc_usable_size(p);
  while (g_keptLock.test_and_set(std::memory_order_acquire)) {
  }
  while (g_keptCount > 0 && n < 64 && (g_keptCount == kKeptBlocks || g_keptBytes + size > kKeptBytes)) {
    void* oldest = g_kept[g_keptFirst];
    g_keptBytes -= malloc_usable_size(oldest);
    g_keptFirst = (g_keptFirst + 1) % kKeptBlocks;
    --g_keptCount;
    giveBack[n++] = oldest;
  }
  g_kept[(g_keptFirst + g_keptCount) % kKeptBlocks] = p;
  ++g_keptCount;
  g_keptBytes += size;
  g_keptLock.clear(std::memory_order_release);
  for (size_t i = 0; i < n; ++i) __libc_free(giveBack[i]);
}

void* realloc(void* p, size_t n) {
  if (!p || !qevtest::g_keepFreed.load(std::memory_order_relaxed)) return __libc_realloc(p, n);
  if (n == 0) {
    free(p);
    return nullptr;
  }
  // A block that grows or shrinks moves, and the old one is held back as
  // freed: malloc would free it unseen.
  void* moved = __libc_malloc(n);
  if (!moved) return nullptr;
  std::memcpy(moved, p, std::min(n, malloc_usable_size(p)));
  free(p);
  return moved;
}
}
#endif
