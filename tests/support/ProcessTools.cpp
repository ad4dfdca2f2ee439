#include "support/ProcessTools.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace qevtest::process {

bool forbidNewThreads() {
  // The user "nobody" owns no process of the test run.
  if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
  const rlimit one = {1, 1};
  if (setrlimit(RLIMIT_NPROC, &one) != 0) return false;
  try {
    std::thread([] {}).join();
  } catch (const std::system_error&) {
    return true;
  }
  return false;
}

namespace {

// How often each other thread of this process has been switched out, or
// nothing while one of them is not asleep in the kernel: a thread that runs
// (or waits to run) may hold a lock of the allocator, which a forked child
// would then find held for ever.
std::optional<std::vector<long long>> otherThreadsAsleep() {
  std::vector<long long> switches;
  const std::string self = std::to_string(gettid());
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return std::nullopt;
  bool asleep = true;
  while (dirent* entry = readdir(tasks)) {
    const std::string tid = entry->d_name;
    if (tid == "." || tid == ".." || tid == self) continue;
    std::ifstream stat("/proc/self/task/" + tid + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name = line.rfind(')');
    if (name == std::string::npos || name + 2 >= line.size()) continue;  // gone meanwhile
    if (line[name + 2] != 'S') asleep = false;
    std::ifstream status("/proc/self/task/" + tid + "/status");
    long long count = 0;
    for (std::string field; std::getline(status, field);)
      if (field.rfind("voluntary_ctxt_switches:", 0) == 0 || field.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        count += std::atoll(field.substr(field.find(':') + 1).c_str());
    switches.push_back(count);
  }
  closedir(tasks);
  if (!asleep) return std::nullopt;
  return switches;
}

// Waits (up to 10 s) until every other thread of this process sleeps and
// stays asleep for 20 ms: only the forking thread goes on in a child, and a
// lock another thread held at the fork (the sanitizers' allocator has no
// fork handler of its own) would hang the child at its first allocation.
void waitForTheOtherThreadsToSleep() {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    const auto before = otherThreadsAsleep();
    if (before && before->empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (before && otherThreadsAsleep() == before) return;
  }
}

}  // namespace

int inAChildWithoutThreads(const std::function<int()>& body) {
  std::fflush(stdout);
  waitForTheOtherThreadsToSleep();
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    alarm(30);
    try {
      _exit(forbidNewThreads() ? body() : kNoThreadsHere);
    } catch (...) {
      _exit(100);
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outputFile) {
  // The extra entries replace inherited ones of the same name.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extraEnv) replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& e : extraEnv) env.push_back(e);
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

std::optional<int> waitExit(pid_t pid, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

std::string runAndRead(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::optional<uint32_t> xwdPixel(const std::string& dump, int x, int y) {
  auto word = [&](size_t i) -> uint32_t {
    const auto* p = reinterpret_cast<const unsigned char*>(dump.data()) + i * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  if (dump.size() < 100) return std::nullopt;
  uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
  uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), ncolors = word(19);
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || x < 0 || y < 0 || uint32_t(x) >= width ||
      uint32_t(y) >= height)
    return std::nullopt;
  size_t bytes = bitsPerPixel / 8;
  size_t at = headerSize + size_t(ncolors) * 12 + size_t(y) * bytesPerLine + size_t(x) * bytes;
  if (at + bytes > dump.size()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(dump.data()) + at;
  uint32_t v = 0;
  for (size_t i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * (byteOrder == 0 ? i : bytes - 1 - i));
  return v & 0xFFFFFF;
}

}  // namespace qevtest::process
