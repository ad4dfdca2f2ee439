#include "host/ProgramFolder.h"
#include "host/Settings.h"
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
