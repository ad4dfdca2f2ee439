// The real program as a process: one instance at a time, the end signal, no
// core dump of a crash, and the SDL window on a virtual X display.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/Host.h"
#include "host/Settings.h"
#include "support/ProcessTools.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"

namespace {

using namespace qevtest::process;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("settings.ini", "backend = headless\n");
    ASSERT_EQ(folder_.copyResources(), 24);  // the 23 files of the pages and the skin
    host::reloadSettings();
  }
  qevtest::TempProgramFolder folder_;
};

TEST_F(ProgramTest, SecondInstanceRaisesTheFirstAndEndsWithZero) {
  std::vector<std::string> env = {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=headless", "QEV_LOG=0"};
  pid_t first = spawn({QEV_EXECUTABLE}, env);
  ASSERT_GT(first, 0);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{first};

  // This process looks for the first instance the way a second start does.
  ASSERT_TRUE(host::initialize());
  bool found = eventually([] { return host::findWindow(u"QEV", u"QEV") != nullptr; }, 10000);
  EXPECT_TRUE(found);

  std::string secondLog = folder_.path() + "second.log";
  pid_t second = spawn({QEV_EXECUTABLE}, {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=headless", "QEV_LOG=1"},
                       secondLog);
  ASSERT_GT(second, 0);
  EXPECT_EQ(waitExit(second, 10000), std::optional<int>(0));
  // It said nothing: the first instance acknowledged the raise.
  std::ifstream said(secondLog);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said), {}), "");

  // The first instance still runs and answers raise requests.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
  host::Window running = host::findWindow(u"QEV", u"QEV");
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(host::setForegroundWindow(running));
  host::shutdown();

  // Asked to stop, it ends the ordinary way with 0.
  kill(first, SIGTERM);
  EXPECT_EQ(waitExit(first, 10000), std::optional<int>(0));
}

// Whether the process's main thread blocks SIGTERM: from then on a signal
// waits for the program's watcher, which starts once the window system is up.
bool endSignalsBlocked(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("SigBlk:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

TEST_F(ProgramTest, AnEndSignalWhileTheProgramStartsStillEndsItWithZero) {
  // The signal comes at points through the start: as soon as it is blocked
  // (before the window system is up and the watcher runs), and later.
  std::vector<std::string> env = {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=headless", "QEV_LOG=0"};
  for (int delayUs : {0, 0, 0, 200, 500, 1000, 2000, 5000, 10000, 20000}) {
    SCOPED_TRACE("signal " + std::to_string(delayUs) + " us after it was blocked");
    pid_t qev = spawn({QEV_EXECUTABLE}, env);
    ASSERT_GT(qev, 0);
    auto end = Clock::now() + std::chrono::seconds(10);
    while (!endSignalsBlocked(qev) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::microseconds(50));
    EXPECT_TRUE(endSignalsBlocked(qev));
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(qev, SIGTERM);
    EXPECT_EQ(waitExit(qev, 10000), std::optional<int>(0));
  }
}

// A program started in a folder of its own with core dumps allowed, then
// sent SIGABRT once ready(pid) holds: its wait status, and whether a core
// file was left in the folder.
struct Crash {
  int status = 0;
  bool coreFile = false;
};
template <class Ready>
Crash crashIn(const std::string& folder, const std::vector<std::string>& args, const std::vector<std::string>& env,
              Ready ready) {
  Crash out;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    if (chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_CORE, &unlimited) != 0) _exit(120);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execv(argv[0], argv.data());
    _exit(121);
  }
  if (pid < 0) return out;
  eventually([&] { return ready(pid); }, 10000);
  kill(pid, SIGABRT);
  waitpid(pid, &out.status, 0);
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) out.coreFile = out.coreFile || std::strncmp(e->d_name, "core", 4) == 0;
    closedir(d);
  }
  return out;
}

// The program holds personal values while it runs (a card's number, a
// resident number): a crash must leave no core dump of it.
TEST_F(ProgramTest, ACrashOfTheProgramWritesNoCoreDump) {
  std::ifstream patternFile("/proc/sys/kernel/core_pattern");
  std::string pattern;
  std::getline(patternFile, pattern);
  if (pattern.empty() || pattern[0] == '|' || pattern.find('/') != std::string::npos)
    GTEST_SKIP() << "core dumps do not go to the crashing program's folder here: " << pattern;
  // A program that may be dumped is, here: the check below means something.
  const std::string plain = folder_.path() + "plain/";
  ASSERT_EQ(mkdir(plain.c_str(), 0700), 0);
  const Crash sleeper = crashIn(plain, {"/bin/sleep", "30"}, {}, [](pid_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
  });
  ASSERT_TRUE(WIFSIGNALED(sleeper.status));
  if (!WCOREDUMP(sleeper.status) || !sleeper.coreFile) GTEST_SKIP() << "this machine writes no core dumps";

  const std::string own = folder_.path() + "own/";
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  // The sanitizers' own refusal of core dumps is lifted: the program's is
  // what is looked at.
  const Crash qev =
      crashIn(own, {QEV_EXECUTABLE},
              {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=headless", "QEV_LOG=0",
               "ASAN_OPTIONS=disable_coredump=0:detect_leaks=0:handle_abort=0"},
              [](pid_t pid) { return endSignalsBlocked(pid); });
  ASSERT_TRUE(WIFSIGNALED(qev.status)) << qev.status;
  EXPECT_EQ(WTERMSIG(qev.status), SIGABRT);
  EXPECT_FALSE(WCOREDUMP(qev.status)) << "the program was dumped";
  EXPECT_FALSE(qev.coreFile) << "a core file was left";
}

TEST_F(ProgramTest, WindowOnAVirtualDisplayPresentsAndEndsOnTheEndKey) {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/xwd"}) {
    if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
  }
  // A white root shows whether the program's black frame reached the screen.
  qevtest::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start("640x900x24", {"-wr"}));
  const std::string& display = xvfb.display();
  std::string dpy = "DISPLAY=" + display + " ";
  ASSERT_TRUE(eventually([&] { return !runAndRead(dpy + "xwininfo -root 2>/dev/null").empty(); }, 10000));

  std::string log = folder_.path() + "qev.log";
  pid_t qev = spawn({QEV_EXECUTABLE},
                    {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=sdl", "SDL_VIDEODRIVER=x11", "DISPLAY=" + display,
                     // the X and SDL libraries keep memory to the end
                     "ASAN_OPTIONS=detect_leaks=0"},
                    log);
  ASSERT_GT(qev, 0);

  std::string id;
  bool shown = eventually(
      [&] {
        id = runAndRead(dpy + "xdotool search --onlyvisible --name '^QEV$' 2>/dev/null");
        return !id.empty();
      },
      10000);
  if (!shown) {
    std::ifstream in(log);
    ADD_FAILURE() << "no window; the program said: " << std::string(std::istreambuf_iterator<char>(in), {});
  } else {
    id = id.substr(0, id.find('\n'));
    std::string info = runAndRead(dpy + "xwininfo -id " + id);
    EXPECT_NE(info.find("Width: 480"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 800"), std::string::npos) << info;
    // The frame (the cleared surface, black) covers the window's area on the white root.
    std::optional<uint32_t> inside, outside;
    eventually(
        [&] {
          std::string shot = runAndRead(dpy + "xwd -root -silent");
          inside = xwdPixel(shot, 240, 400);
          outside = xwdPixel(shot, 600, 880);
          return inside && *inside == 0;
        },
        5000);
    EXPECT_EQ(inside, std::optional<uint32_t>(0));
    EXPECT_EQ(outside, std::optional<uint32_t>(0xFFFFFF));

    runAndRead(dpy + "xdotool key --window " + id +
               " End");
  }
  std::optional<int> code = waitExit(qev, 10000);
  EXPECT_EQ(code, std::optional<int>(0));
}

TEST_F(ProgramTest, WithNoDisplayTheWindowedStartSaysSoAndEndsWithOne) {
  // No display named at all: SDL must not fall back to a window nobody sees.
  std::string log = folder_.path() + "qev.log";
  pid_t qev = spawn({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", QEV_EXECUTABLE},
                    {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=sdl", "QEV_LOG=1", "ASAN_OPTIONS=detect_leaks=0"},
                    log);
  ASSERT_GT(qev, 0);
  EXPECT_EQ(waitExit(qev, 10000), std::optional<int>(1));
  std::ifstream in(log);
  std::string said(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(said.find("no display to show the window on"), std::string::npos) << said;
}

TEST_F(ProgramTest, WithoutItsResourceFilesTheProgramSaysWhichAndEndsWithOne) {
  qevtest::TempProgramFolder bare;
  bare.write("settings.ini", "backend = headless\n");
  std::string log = bare.path() + "qev.log";
  pid_t qev = spawn({QEV_EXECUTABLE}, {"QEV_HOME=" + bare.path(), "QEV_BACKEND=headless", "QEV_LOG=1"}, log);
  ASSERT_GT(qev, 0);
  EXPECT_EQ(waitExit(qev, 10000), std::optional<int>(1));
  std::ifstream in(log);
  std::string said(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(said.find("CommonResource.res"), std::string::npos) << said;
}

TEST_F(ProgramTest, InstancesOnTwoDisplaysBothRun) {
  // One instance runs per display: a program on another display (another
  // session, or a test running beside this one) is not the running one.
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool"}) {
    if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
  }
  qevtest::XvfbServer first, second;
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(second.start());
  qevtest::TempProgramFolder otherFolder;
  ASSERT_EQ(otherFolder.copyResources(), 24);  // the 23 files of the pages and the skin
  // Each instance logs into its program folder; a failure shows the logs.
  auto start = [](const std::string& home, const std::string& display) {
    return spawn({QEV_EXECUTABLE},
                 {"QEV_HOME=" + home, "QEV_BACKEND=sdl", "SDL_VIDEODRIVER=x11", "DISPLAY=" + display,
                  "ASAN_OPTIONS=detect_leaks=0", "QEV_LOG=1"},
                 home + "run.log");
  };
  auto logs = [&] {
    std::string text;
    for (const std::string& home : {folder_.path(), otherFolder.path()}) {
      std::ifstream in(home + "run.log");
      text += home + ":\n" + std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return text;
  };
  auto shows = [](const std::string& display) {
    return eventually(
        [&] {
          return !runAndRead("DISPLAY=" + display + " xdotool search --onlyvisible --name '^QEV$' 2>/dev/null")
                      .empty();
        },
        10000);
  };
  pid_t a = start(folder_.path(), first.display());
  ASSERT_GT(a, 0);
  EXPECT_TRUE(shows(first.display())) << logs();
  pid_t b = start(otherFolder.path(), second.display());
  ASSERT_GT(b, 0);
  EXPECT_TRUE(shows(second.display())) << logs();
  EXPECT_EQ(waitpid(a, nullptr, WNOHANG), 0);
  EXPECT_EQ(waitpid(b, nullptr, WNOHANG), 0);
  kill(a, SIGTERM);
  kill(b, SIGTERM);
  EXPECT_EQ(waitExit(a, 10000), std::optional<int>(0));
  EXPECT_EQ(waitExit(b, 10000), std::optional<int>(0));
}

}  // namespace
