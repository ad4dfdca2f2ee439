#include "gup/GupDevice.h"
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Settings come from the environment for the life of the object.
class ScopedSetting {
 public:
  ScopedSetting(const char* key, const std::string& value) : key_(key) {
    setenv(key_.c_str(), value.c_str(), 1);
  }
  ~ScopedSetting() { unsetenv(key_.c_str()); }

 private:
  std::string key_;
};

TEST(GupDeviceTest, ModelFromProfileCode) {
  qevtest::TempProgramFolder home;  // no settings file
  struct Case {
    const char* profile;  // nullptr: no profile at all
    int index;
    const char* name;
  } cases[] = {
      {"PROF/SS12", 1, "SCH-M830"},
      {"PROF/SS11/more", 2, "SCH-M490"},
      {"abcd:SSZ9", 3, "SCH-M710"},
      {"PROF/ss12", 0, "SCH-M830"},  // lower case
      {"PROF/SS1", 0, "SCH-M830"},   // shorter than 9 characters
      {"SS12", 0, "SCH-M830"},       // the code is not at offset 5
      {"PROF/SS13", 0, "SCH-M830"},
      {nullptr, 0, "SCH-M830"},
  };
  for (const Case& c : cases) {
    if (c.profile) setenv("QEV_HANDSET_PROFILE", c.profile, 1);
    else unsetenv("QEV_HANDSET_PROFILE");
    int index = GUPDev_getModelIndex();
    EXPECT_EQ(index, c.index) << (c.profile ? c.profile : "(none)");
    EXPECT_STREQ(GUPDev_getModelName(index), c.name);
  }
  unsetenv("QEV_HANDSET_PROFILE");
  EXPECT_STREQ(GUPDev_getModelName(-5), "SCH-M830");
  EXPECT_STREQ(GUPDev_getModelName(4), "SCH-M830");
}

TEST(GupDeviceTest, ProfileFromSettingsFile) {
  qevtest::TempProgramFolder home;
  home.write("settings.ini", "# handset\nhandset_profile = PROF/SSZ9\n");
  host::reloadSettings();
  EXPECT_EQ(GUPDev_getModelIndex(), 3);
}

TEST(GupDeviceTest, PhoneNumber) {
  qevtest::TempProgramFolder home;
  char buffer[32];
  {
    ScopedSetting s("QEV_PHONE_NUMBER", "01012345678");
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(GUPDev_getPhoneNumber(buffer), buffer);
    EXPECT_STREQ(buffer, "01012345678");
  }
  {
    std::string forty(40, '7');
    for (int i = 0; i < 40; ++i) forty[i] = static_cast<char>('0' + i % 10);
    ScopedSetting s("QEV_PHONE_NUMBER", forty);
    std::memset(buffer, 'z', sizeof(buffer));
    GUPDev_getPhoneNumber(buffer);
    EXPECT_EQ(std::string(buffer), forty.substr(0, 31));
  }
  {
    // The setting is UTF-8; the program's text is CP949, and a two-byte
    // character at the cut is left out whole. Fullwidth "０" is A3 B0.
    std::string wide;
    for (int i = 0; i < 16; ++i) wide += "\xef\xbc\x90";
    ScopedSetting s("QEV_PHONE_NUMBER", wide);
    std::memset(buffer, 'z', sizeof(buffer));
    GUPDev_getPhoneNumber(buffer);
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += "\xa3\xb0";
    EXPECT_EQ(std::string(buffer), expected);
  }
  // No number: the buffer keeps what it held.
  std::memset(buffer, 'q', sizeof(buffer));
  GUPDev_getPhoneNumber(buffer);
  for (char c : buffer) EXPECT_EQ(c, 'q');
}

}  // namespace
