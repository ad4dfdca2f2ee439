// Finding and raising a window of another running instance.
#include "host/Headless.h"
#include "host/Host.h"
#include "host/ProgramFolder.h"
#include "host/Settings.h"
#include "host/SingleInstance.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/un.h>
#include <sys/socket.h>
#include <thread>
#include <cstring>
#include <cstddef>
#include <chrono>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace host;

namespace {

LResult quietProc(Window w, unsigned m, WParam wp, LParam lp) { return defWindowProc(w, m, wp, lp); }

std::u16string uniqueTitle(const char* what) {
  std::string t = std::string(what) + "-" + std::to_string(getpid());
  return std::u16string(t.begin(), t.end());
}

// Another instance in a child process: creates the window, reports ready on
// the pipe, then runs its loop until it has been raised `raises` times (exit
// 0) or forever when raises is 0, reporting each raise on the pipe. Never
// returns.
[[noreturn]] void runInstance(int readyFd, const std::u16string& title, int raises) {
  alarm(30);  // a stuck child must not outlive the test
  int code = 10;
  if (initialize() && registerClass(u"QEVTEST", quietProc) &&
      createWindow(u"QEVTEST", title, 0, 0, 480, 800)) {
    char c = 'r';
    if (write(readyFd, &c, 1) == 1) {
      int reported = 0;
      while (raises == 0 || headless::raiseCount() < raises) {
        waitMessage();
        headless::pump();
        for (; reported < headless::raiseCount(); ++reported)
          if (write(readyFd, &c, 1) != 1) _exit(12);
      }
      code = headless::raiseCount() == raises ? 0 : 11;
    }
  }
  _exit(code);
}

// Starts the child; *reports is the read end of its pipe.
pid_t startInstance(const std::u16string& title, int raises, int* reports) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    runInstance(fds[1], title, raises);
  }
  close(fds[1]);
  char c = 0;
  if (read(fds[0], &c, 1) != 1) {
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  *reports = fds[0];
  return pid;
}

bool nextReport(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1;
}

int exitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("settings.ini", "backend = headless\n");
    reloadSettings();
  }
  void TearDown() override { shutdown(); }

  qevtest::TempProgramFolder folder_;
};

TEST_F(SingleInstanceTest, FindsTheOtherInstanceAndRaisesIt) {
  std::u16string title = uniqueTitle("raise");
  int reports = -1;
  pid_t child = startInstance(title, 2, &reports);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(initialize());
  Window other = findWindow(u"QEVTEST", title);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(isWindowVisible(other));
  EXPECT_EQ(findWindow(u"QEVTEST", title), other);  // one proxy per window
  EXPECT_EQ(findWindow(u"QEVTEST", uniqueTitle("nobody")), nullptr);
  // What the entry does on a second start.
  EXPECT_TRUE(showWindow(other, SW_SHOWNORMAL));
  EXPECT_TRUE(nextReport(reports));
  EXPECT_TRUE(setForegroundWindow(other));
  EXPECT_TRUE(nextReport(reports));
  EXPECT_EQ(exitCode(child), 0);
  close(reports);
  // Gone with its process.
  EXPECT_EQ(findWindow(u"QEVTEST", title), nullptr);
  EXPECT_FALSE(setForegroundWindow(other));
}

TEST_F(SingleInstanceTest, AKilledInstanceDoesNotBlockTheNextStart) {
  std::u16string title = uniqueTitle("stale");
  int reports = -1;
  pid_t child = startInstance(title, 0, &reports);
  ASSERT_GT(child, 0);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(reports);
  ASSERT_TRUE(initialize());
  EXPECT_EQ(findWindow(u"QEVTEST", title), nullptr);
  ASSERT_TRUE(registerClass(u"QEVTEST", quietProc));
  Window mine = createWindow(u"QEVTEST", title, 0, 0, 480, 800);
  ASSERT_NE(mine, nullptr);
  // The new window took the announcement over.
  EXPECT_TRUE(SingleInstance::isAnnounced(
      SingleInstance::address("headless:" + programFolder(), u"QEVTEST", title)));
  EXPECT_EQ(findWindow(u"QEVTEST", title), mine);
}

TEST(SingleInstanceAddress, OneOwnerPerAddressAndScopesApart) {
  std::string address = SingleInstance::address("", u"QEVTEST", uniqueTitle("owner"));
  EXPECT_NE(address, SingleInstance::address("other", u"QEVTEST", uniqueTitle("owner")));
  EXPECT_NE(address, SingleInstance::address("", u"QEVTES", u"T" + uniqueTitle("owner")));
  auto first = SingleInstance::announce(address);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SingleInstance::announce(address), nullptr);
  EXPECT_TRUE(SingleInstance::isAnnounced(address));
  first.reset();
  EXPECT_FALSE(SingleInstance::isAnnounced(address));
  EXPECT_FALSE(SingleInstance::sendRaise(address));
}

// A local peer that connects and says nothing is given up after the reply
// wait: the instance still ends (and answers the next peer) while it stays.
TEST(SingleInstanceAddress, ASilentPeerDoesNotHoldTheInstance) {
  std::string address = SingleInstance::address("", u"QEVTEST", uniqueTitle("silent"));
  auto instance = SingleInstance::announce(address);
  ASSERT_NE(instance, nullptr);
  int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(peer, 0);
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  std::memcpy(sa.sun_path + 1, address.data(), address.size());
  ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&sa),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size())),
            0);
  // Let go of the peer well after any reply wait, so that a hang shows as one.
  std::atomic<bool> ended{false};
  std::thread release([peer, &ended] {
    for (int i = 0; i < 800 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    close(peer);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  instance.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  ended = true;
  release.join();
}

}  // namespace
