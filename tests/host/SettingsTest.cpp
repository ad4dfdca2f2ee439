#include "host/ProgramFolder.h"
#include "host/Settings.h"
#include "support/LogCapture.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using qevtest::TempProgramFolder;

TEST(Settings, FileValuesCommentsAndEnvironmentOverride) {
  TempProgramFolder home;
  home.write("settings.ini",
             "# a comment\n"
             "Reserve_Host = 127.0.0.1:8080  \n"
             "scale=2\n"
             "broken line without equals\n"
             "empty =\n");
  host::reloadSettings();
  EXPECT_EQ(host::setting("reserve_host"), "127.0.0.1:8080");
  EXPECT_EQ(host::settingInt("scale", 1), 2);
  EXPECT_EQ(host::setting("missing", "dflt"), "dflt");
  EXPECT_TRUE(host::hasSetting("empty"));
  EXPECT_EQ(host::settingInt("empty", 7), 7);

  setenv("QEV_SCALE", "3", 1);
  EXPECT_EQ(host::settingInt("scale", 1), 3);
  setenv("QEV_SCALE", "x3", 1);
  EXPECT_EQ(host::settingInt("scale", 1), 1);
  unsetenv("QEV_SCALE");
}

TEST(Settings, AnOverLongLineIsSkippedAndTheRestRead) {
  TempProgramFolder home;
  home.write("settings.ini", "scale = 2\nfont_map = " + std::string(20000, 'x') + "\ncalendar = cal\nmin_timer_ms = " +
                                 std::string(9000, '0'));  // the last line has no newline
  host::reloadSettings();
  EXPECT_EQ(host::settingInt("scale", 1), 2);
  EXPECT_FALSE(host::hasSetting("font_map"));
  EXPECT_EQ(host::setting("calendar"), "cal");
  EXPECT_FALSE(host::hasSetting("min_timer_ms"));
  // A line of exactly the bound is still read.
  home.write("settings.ini", "calendar = " + std::string(8192 - 11, 'c') + "\n");
  host::reloadSettings();
  EXPECT_EQ(host::setting("calendar").size(), 8192u - 11);
}

// A damaged or hostile settings.ini cannot hold up the start: a huge
// sparse file is read only to its bound, a flood of lines only to the key
// bound; what was left is logged and the keys read before it count.
TEST(Settings, ReadingIsBoundedAndTheRestLogged) {
  TempProgramFolder home;
  const std::string ini = home.path() + "settings.ini";
  {
    // 20 GiB, all holes but a first line and a last one.
    home.write("settings.ini", "scale = 2\n");
    int fd = open(ini.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const off_t size = off_t(20) << 30;
    const std::string last = "\ncalendar = late\n";
    ASSERT_EQ(pwrite(fd, last.data(), last.size(), size - off_t(last.size())), ssize_t(last.size()));
    close(fd);
    host::reloadSettings();
    qevtest::LogCapture log;
    EXPECT_EQ(host::settingInt("scale", 1), 2);
    EXPECT_FALSE(host::hasSetting("calendar"));
    const std::string text = log.take();
    EXPECT_NE(text.find("only the first 1048576 bytes of " + ini + " are read"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string((uint64_t(20) << 30) - (1 << 20)) + " bytes are not"), std::string::npos)
        << text;
  }
  {
    // Four million short lines of new keys: the first thousand keys count.
    std::string lines = "scale = 3\n";
    lines.reserve(4'000'000 * 12);
    for (int i = 0; i < 4'000'000; ++i) lines += "k" + std::to_string(i) + "=1\n";
    home.write("settings.ini", lines);
    host::reloadSettings();
    qevtest::LogCapture log;
    EXPECT_EQ(host::settingInt("scale", 1), 3);
    EXPECT_TRUE(host::hasSetting("k998"));
    EXPECT_FALSE(host::hasSetting("k999"));
    const std::string text = log.take();
    EXPECT_NE(text.find("holds more than 1000 keys; from line 1001 on it is not read"), std::string::npos) << text;
  }
  {
    // The same key again and again is no new key: its last value counts.
    std::string lines;
    for (int i = 0; i < 20'000; ++i) lines += "scale = " + std::to_string(i % 7) + "\n";
    lines += "calendar = cal";  // the last line, without a newline
    home.write("settings.ini", lines);
    host::reloadSettings();
    qevtest::LogCapture log;
    EXPECT_EQ(host::settingInt("scale", 1), 19'999 % 7);
    EXPECT_EQ(host::setting("calendar"), "cal");
    EXPECT_EQ(log.take(), "");
  }
  {
    // A file of exactly the bound is read whole; the line the bound cuts is not kept.
    std::string head = "scale = 5\n";
    std::string exact = head + std::string((1 << 20) - head.size() - 16, '#') + "\ncalendar = c12\n";
    ASSERT_EQ(exact.size(), size_t(1) << 20);
    home.write("settings.ini", exact);
    host::reloadSettings();
    EXPECT_EQ(host::setting("calendar"), "c12");
    home.write("settings.ini", exact + "more");
    host::reloadSettings();
    EXPECT_EQ(host::setting("calendar"), "c12");
    exact.pop_back();  // now "calendar = c12" runs over the bound
    home.write("settings.ini", exact + "3\n");
    host::reloadSettings();
    EXPECT_FALSE(host::hasSetting("calendar"));
    EXPECT_EQ(host::settingInt("scale", 1), 5);
  }
}

TEST(Settings, OnlyARegularFileIsRead) {
  TempProgramFolder home;
  std::string ini = home.path() + "settings.ini";
  // A FIFO without a writer: opening it for reading would wait for good.
  ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
  host::reloadSettings();
  auto query = std::async(std::launch::async, [] { return host::setting("scale", "dflt"); });
  if (query.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Let the reader go so that the test ends.
    int w = open(ini.c_str(), O_WRONLY | O_NONBLOCK);
    query.wait();
    if (w >= 0) close(w);
    FAIL() << "reading the settings waited on a FIFO";
  }
  EXPECT_EQ(query.get(), "dflt");

  // A device that never ends.
  ASSERT_EQ(unlink(ini.c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", ini.c_str()), 0);
  host::reloadSettings();
  EXPECT_EQ(host::setting("scale", "dflt"), "dflt");

  // A link to a regular file is followed.
  home.write("real.ini", "scale = 4\n");
  ASSERT_EQ(unlink(ini.c_str()), 0);
  ASSERT_EQ(symlink((home.path() + "real.ini").c_str(), ini.c_str()), 0);
  host::reloadSettings();
  EXPECT_EQ(host::settingInt("scale", 1), 4);
}

TEST(ProgramFolder, HomeAndPathConversion) {
  TempProgramFolder home;
  EXPECT_EQ(host::programFolder(), home.path());
  EXPECT_EQ(host::programFolder().back(), '/');
  EXPECT_EQ(host::toHostPath("resources\\yuxs30.res"), "resources/yuxs30.res");
  EXPECT_EQ(host::inProgramFolder("Reserve\\myReserveInfo.dat"), home.path() + "Reserve/myReserveInfo.dat");
}
