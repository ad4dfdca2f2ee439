#pragma once
// Running real programs from tests: starting one with extra environment
// entries, waiting for its end, polling for a condition, reading a command's
// output and the pixels of an X screenshot.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace qevtest::process {

using Clock = std::chrono::steady_clock;

// Starts a program with extra environment entries (they replace inherited
// ones of the same name); its output and errors go to outputFile.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outputFile = "/dev/null");

// The exit code, or nothing when the process did not end in time (it is
// then killed) or ended by a signal.
std::optional<int> waitExit(pid_t pid, int timeoutMs);

// Polls a condition every 20 ms for at most timeoutMs.
template <typename F>
bool eventually(F condition, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// Makes this process (a test's forked child, which keeps no thread it
// needs) unable to start any further thread: the process limit of its user
// (as root, first of a user of its own that has no other process, since
// root is held to no such limit). True when a thread can no longer be
// started; false where the machine still lets one be made.
bool forbidNewThreads();
// Runs `body` in a forked child of this process that can start no thread
// (forbidNewThreads; a forked child has none of the workers here either),
// forked once every other thread of this process sleeps, and answers the
// child's exit status: what body answered (0 to 99), 100 when body threw,
// kNoThreadsHere where threads cannot be withheld here, -1 when the child
// crashed or hung (30 s).
constexpr int kNoThreadsHere = 101;
int inAChildWithoutThreads(const std::function<int()>& body);

// What a shell command writes on its standard output.
std::string runAndRead(const std::string& command);

// The pixel at (x, y) of an XWD screenshot of 24 or 32 bits per pixel (the
// masks of a TrueColor visual) as 0xRRGGBB; nothing when the dump is not of
// that kind or the point lies outside it.
std::optional<uint32_t> xwdPixel(const std::string& dump, int x, int y);

}  // namespace qevtest::process
