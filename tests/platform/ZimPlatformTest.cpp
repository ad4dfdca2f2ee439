// The platform layer's memory, buffers, fixed answers and program launch.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/Settings.h"
#include "platform/ZimPlatform.h"
#include "support/TempProgramFolder.h"

namespace {

// Zero and negative sizes both give null instead of a tiny or huge block, and a real block must
// read as zero in each of its 64 bytes.
TEST(ZimPlatformMemory, CallocBelowOneByteIsNull) {
  EXPECT_EQ(ZIMPL_memCallocApp(0), nullptr);
  EXPECT_EQ(ZIMPL_memCallocApp(-5), nullptr);
  EXPECT_EQ(ZIMPL_memCallocSys(0), nullptr);
  auto* p = static_cast<unsigned char*>(ZIMPL_memCallocApp(64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
  ZIMPL_memFreeApp(p);
}

// A buffer of three bytes is left exactly as it was. In the buffer of eight, comparing all the
// bytes shows that the rest after the four stars is zeroed too, not just terminated.
TEST(ZimPlatformKeypad, DevicePasswordFillsOnlyBuffersOfFourOrMore) {
  char small[3] = {'a', 'b', 'c'};
  ZIMPL_getDevicePasswordStr(small, 3);
  EXPECT_EQ(std::memcmp(small, "abc", 3), 0);

  char big[8];
  std::memset(big, 'x', sizeof big);
  ZIMPL_getDevicePasswordStr(big, 8);
  EXPECT_EQ(std::memcmp(big, "****\0\0\0\0", 8), 0);
}

TEST(ZimPlatformKeypad, DevicePasswordIsVerifiedAgainstItsSetting) {
  qevtest::TempProgramFolder home;
  EXPECT_FALSE(ZIMPL_verifyDevicePassword(""));  // no setting: no device password
  EXPECT_FALSE(ZIMPL_verifyDevicePassword("1234"));
  home.write("settings.ini", "device_password = 1234\n");
  // Writing the file changes nothing by itself; the new value counts only after the settings are
  // read again.
  host::reloadSettings();
  EXPECT_TRUE(ZIMPL_verifyDevicePassword("1234"));
  // The near misses cover a prefix, a longer text and one of equal length with a single digit
  // changed, so a comparison that stops at the shorter length would fail here.
  for (const char* wrong : {"", "123", "12345", "1235", "GRANTED"}) EXPECT_FALSE(ZIMPL_verifyDevicePassword(wrong)) << wrong;
  EXPECT_FALSE(ZIMPL_verifyDevicePassword(nullptr));
  // An empty value counts as no password. Plain equality would accept the empty input here.
  home.write("settings.ini", "device_password =\n");
  host::reloadSettings();
  EXPECT_FALSE(ZIMPL_verifyDevicePassword(""));
}

// The stored text is cut to 2047 characters. The destination of 4096 bytes is larger than the 3000
// characters set, so the cut seen here comes from the store and not from the reader's buffer.
TEST(ZimPlatformKeypad, TextIsBoundedAndTerminated) {
  std::string longText(3000, 'k');
  ZIMPL_setKeypadStr(longText.c_str());
  static char out[4096];
  // The filler makes a missing terminator visible, since strlen would then run on past the copied
  // text.
  std::memset(out, 'x', sizeof out);
  ZIMPL_getKeypadStr(out, sizeof out);
  EXPECT_EQ(std::strlen(out), 2047u);

  // A destination smaller than the text gets a terminated prefix.
  ZIMPL_setKeypadStr("hello");
  char shortOut[4];
  std::memset(shortOut, 'x', sizeof shortOut);
  ZIMPL_getKeypadStr(shortOut, sizeof shortOut);
  EXPECT_STREQ(shortOut, "hel");

  // Null clears the stored text, so the "hello" set before must not come back.
  ZIMPL_setKeypadStr(nullptr);
  ZIMPL_getKeypadStr(out, 16);
  EXPECT_STREQ(out, "");

  ZIMPL_setKeypadExecuted(1);
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 1);
  ZIMPL_setKeypadExecuted(0);
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);
}

// Null leaves the current name in place, and a name of 600 characters is cut to 511.
TEST(ZimPlatformResources, FrameworkResName) {
  EXPECT_STREQ(ZIMPL_getFrameworkResName(), "resources\\yuxs30.res");
  ZIMPL_setFrameworkResName(nullptr);
  EXPECT_STREQ(ZIMPL_getFrameworkResName(), "resources\\yuxs30.res");
  std::string tooLong(600, 'r');
  ZIMPL_setFrameworkResName(tooLong.c_str());
  EXPECT_EQ(std::strlen(ZIMPL_getFrameworkResName()), 511u);
  ZIMPL_setFrameworkResName("resources\\other.res");
  EXPECT_STREQ(ZIMPL_getFrameworkResName(), "resources\\other.res");
  // The name outlives the test, so the default is put back for whatever runs later in the same
  // process.
  ZIMPL_setFrameworkResName("resources\\yuxs30.res");
}

// The functions share one signature, which lets a single table call them; the name is there only
// to tell which one failed.
TEST(ZimPlatformFixed, Answers) {
  struct Case {
    const char* name;
    int (*fn)();
    int expected;
  } cases[] = {
      {"isSupportFullKeypad", ZIMPL_isSupportFullKeypad, 1},
      {"isSupportOemKeypad", ZIMPL_isSupportOemKeypad, 1},
      {"isSupportQwertyKeypad", ZIMPL_isSupportQwertyKeypad, 1},
      {"isKeyDevice", ZIMPL_isKeyDevice, 0},
      {"isTouchDevice", ZIMPL_isTouchDevice, 0},
      {"isSupportOemIMEEvent", ZIMPL_isSupportOemIMEEvent, 0},
      {"getKeypadOwner", ZIMPL_getKeypadOwner, 0},
      {"getCursorPosition", ZIMPL_getCursorPosition, 0},
      {"getFolderStatus", ZIMPL_getFolderStatus, -1},
      {"initializeMedia", ZIMPL_initializeMedia, 0},
      {"playMedia", ZIMPL_playMedia, 0},
      {"isSeekableMedia", ZIMPL_isSeekableMedia, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(), c.expected) << c.name;
  // The setter has no effect on the answer: after 7 is set the owner still reads 0.
  ZIMPL_setKeypadOwner(7);
  EXPECT_EQ(ZIMPL_getKeypadOwner(), 0);
}

// The calendar variable is removed and the settings are read again after each test, or a program
// set here would stay in force for later tests.
class ZimPlatformLaunch : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("QEV_CALENDAR");
    host::reloadSettings();
  }
  qevtest::TempProgramFolder folder_;
};

// The result is 1 when the program starts and -1 when none is set or the path cannot be run, so a
// failed start has to be reported back to the caller. Each change of the variable needs a reload
// to be seen.
TEST_F(ZimPlatformLaunch, CalendarIsASetting) {
  EXPECT_EQ(ZIMPL_procExecute("ignored"), -1);  // none by default

  setenv("QEV_CALENDAR", "/bin/true", 1);
  host::reloadSettings();
  EXPECT_EQ(ZIMPL_procExecute(nullptr), 1);

  setenv("QEV_CALENDAR", "/nonexistent/calendar-program", 1);
  host::reloadSettings();
  EXPECT_EQ(ZIMPL_procExecute("x"), -1);
}

TEST_F(ZimPlatformLaunch, BrowseOpensOnlyHttpAddresses) {
  // The http prefix alone is not enough: the address with a line break inside is refused as well.
  // "--help" stands for text that an opener could take as an option.
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "", "--help", "http://a\nb",
                           "ftp://example.org/"};
  for (const char* url : refused) EXPECT_EQ(ZIMPL_browse(url), -1) << url;
  EXPECT_EQ(ZIMPL_browse(nullptr), -1);
}

// The address reaches the opener as one argument, untouched by any shell.
TEST_F(ZimPlatformLaunch, BrowsePassesTheAddressAsOneArgument) {
  folder_.write("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                                "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
  std::string bin = folder_.path() + "bin";
  ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  // The folder goes in front of the old path, so this script is found before any installed opener.
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  // A shell would split this at the semicolon, the ampersand and the spaces, and would expand
  // $HOME and the backquotes. Arriving whole with a count of 1 shows that none of that happened.
  const char* url = "https://example.org/a?b=1;touch $HOME/x `id` &c=2";
  EXPECT_EQ(ZIMPL_browse(url), 1);
  setenv("PATH", oldPath.c_str(), 1);
  std::string opened;
  // The opener runs on its own after the call returns, so the test looks for its file every 10 ms,
  // for about five seconds at most.
  for (int i = 0; i < 500 && opened.empty(); ++i) {
    if (access((bin + "/opened").c_str(), F_OK) == 0) opened = folder_.read("bin/opened");
    else usleep(10000);
  }
  EXPECT_EQ(opened, std::string("1|") + url);
}

// The program waits for its end signals on a thread of its own with them
// blocked everywhere else; a program it starts must not inherit that mask,
// or it could not be ended by them.
TEST_F(ZimPlatformLaunch, LaunchedProgramsStartWithNoSignalsBlocked) {
  // Not a shell script: a shell clears its mask itself, awk keeps what it got.
  folder_.write("bin/calendar",
                "#!/usr/bin/awk -f\n"
                "BEGIN { out = ENVIRON[\"QEV_HOME\"] \"bin/mask\";\n"
                "  while ((getline line < \"/proc/self/status\") > 0) if (line ~ /^SigBlk/) print line > (out \".tmp\");\n"
                "  close(out \".tmp\"); system(\"mv '\" out \".tmp' '\" out \"'\") }\n");
  std::string bin = folder_.path() + "bin";
  ASSERT_EQ(chmod((bin + "/calendar").c_str(), 0755), 0);
  sigset_t ends, old;
  sigemptyset(&ends);
  sigaddset(&ends, SIGTERM);
  sigaddset(&ends, SIGINT);
  // Only the calling thread's mask changes, and the launch happens while both signals are blocked,
  // as in the real program. The old mask returns before the first check on the result, so a
  // failure cannot leave them blocked.
  pthread_sigmask(SIG_BLOCK, &ends, &old);
  setenv("QEV_CALENDAR", (bin + "/calendar").c_str(), 1);
  host::reloadSettings();
  int started = ZIMPL_procExecute(nullptr);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  EXPECT_EQ(started, 1);
  std::string mask;
  for (int i = 0; i < 500 && mask.empty(); ++i) {
    if (access((bin + "/mask").c_str(), F_OK) == 0) mask = folder_.read("bin/mask");
    else usleep(10000);
  }
  // The mask is hexadecimal with one bit per signal. On Linux an inherited SIGINT (2) and SIGTERM
  // (15) would show as 4002 at the end instead of zeros.
  EXPECT_EQ(mask, "SigBlk:\t0000000000000000\n");
}

}  // namespace
