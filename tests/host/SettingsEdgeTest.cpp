// Settings lines at their edges: what makes a line a comment, a value or
// nothing, and the line-length bound at the limit and one byte past it.
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

using qevtest::TempProgramFolder;

namespace {

TEST(SettingsEdge, CommentsValuesAndLinesThatAreNeither) {
  struct Case {
    const char* name;
    std::string line;
    bool present;
    int scale;  // settingInt("scale", 1)
  };
  const Case cases[] = {
      {"a commented value", "# scale = 5", false, 1},
      {"a commented value without blanks", "#scale=5", false, 1},
      {"an indented comment", "   # scale = 5", false, 1},
      {"a tab before the comment", "\t# scale = 5", false, 1},
      {"the value itself", "scale = 5", true, 5},
      {"blanks around", "  scale\t=\t5  ", true, 5},
      {"a name in capitals", "SCALE = 5", true, 5},
      {"a CR LF line end", "scale = 5\r", true, 5},
      {"no equals sign", "scale 5", false, 1},
      {"no name", "= 5", false, 1},
      {"an empty value", "scale =", true, 1},
      {"not a number", "scale = five", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder home;
    home.write("settings.ini", "calendar = cal\n" + c.line + "\nfont_map = fm\n");
    host::reloadSettings();
    EXPECT_EQ(host::hasSetting("scale"), c.present);
    EXPECT_EQ(host::settingInt("scale", 1), c.scale);
    // The lines around it are read whatever it is.
    EXPECT_EQ(host::setting("calendar"), "cal");
    EXPECT_EQ(host::setting("font_map"), "fm");
  }
  host::reloadSettings();
}

TEST(SettingsEdge, ALineOfTheBoundIsReadAndOneByteMoreIsSkipped) {
  const std::string key = "calendar = ";
  struct Case {
    size_t lineBytes;  // without the line feed
    bool read;
  } cases[] = {{8191, true}, {8192, true}, {8193, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineBytes);
    TempProgramFolder home;
    const std::string value(c.lineBytes - key.size(), 'c');
    home.write("settings.ini", key + value + "\nscale = 3\n");
    host::reloadSettings();
    EXPECT_EQ(host::hasSetting("calendar"), c.read);
    if (c.read) {
      EXPECT_EQ(host::setting("calendar"), value);
    }
    EXPECT_EQ(host::settingInt("scale", 1), 3);  // the next line is read in any case
  }
  host::reloadSettings();
}

}  // namespace
