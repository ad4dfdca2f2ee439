#include "host/ProgramFolder.h"
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(ProgramFolder, HomeAndPathConversion) {
  TempProgramFolder home;
  EXPECT_EQ(host::programFolder(), home.path());
  EXPECT_EQ(host::programFolder().back(), '/');
  EXPECT_EQ(host::toHostPath("resources\\yuxs30.res"), "resources/yuxs30.res");
  EXPECT_EQ(host::inProgramFolder("Reserve\\myReserveInfo.dat"), home.path() + "Reserve/myReserveInfo.dat");
}
