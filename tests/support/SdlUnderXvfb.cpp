/*
 * Starts the SDL host through environment settings and runs test checks in a forked child, whose
 * exit status alone carries the verdict back.
 */
#include "support/SdlUnderXvfb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/Host.h"
#include "host/Settings.h"

namespace qevtest {

bool startSdlHost(const TempProgramFolder& folder, const std::string& display) {
  folder.write("settings.ini", "scale = 1\n");
  setenv("QEV_BACKEND", "sdl", 1);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  host::reloadSettings();
  return host::initialize();
}

void runInChild(const std::function<void()>& checks) {
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(stdout);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);
    checks();
    std::fflush(stdout);
    // _exit skips the exit handlers, where a leak checker would report.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the checks crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures above";
}

}  // namespace qevtest
