// The keypad dialog end to end on the headless backend: the shell opens it
// for the application, the application sleeps behind it, and its answer
// arrives as key 256 with the text or as key 257.
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "host/CodePage.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/KeypadHost.h"
#include "host/Settings.h"
#include "platform/ZimKeypad.h"
#include "platform/ZimPlatform.h"
#include "shell/TAppShell.h"
#include "shell/TMainWindow.h"
#include "support/TempProgramFolder.h"
#include "ui/TApplication.h"
#include "ui/TWindowStack.h"

namespace {

class ShellKeypadTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (app_) app_->activations = app_->deactivations = 0;
  }
  void TearDown() override {
    host::headless::keypadCancel();
    host::headless::pump();
    ShellFixture::TearDown();
  }
};

TEST_F(ShellKeypadTest, OkGivesKey256AndTheTextInCp949) {
  ASSERT_EQ(ZIMPL_showOemKeypad(3, 0, 0x80000000u, 20, "", "ab"), 0);
  host::headless::pump();
  EXPECT_EQ(app_->deactivations, 1);

  // Behind the dialog the application neither paints nor hears keys.
  app_->repaints.clear();
  host::invalidateRect(window_, nullptr, false);
  host::headless::key(host::VK_UP);
  host::headless::pump();
  EXPECT_TRUE(app_->repaints.empty());
  EXPECT_TRUE(app_->keysDown().empty());

  EXPECT_EQ(host::headless::keypadType("가나"), 2);
  host::headless::key(host::VK_RETURN);
  host::headless::pump();
  EXPECT_EQ(app_->keysDown(), (std::vector<int>{256}));
  EXPECT_EQ(keypadText(), host::utf8ToCp949("ab가나"));
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);
  EXPECT_EQ(app_->activations, 1);
  EXPECT_FALSE(app_->repaints.empty());  // the whole screen comes back

  // Keys reach the application again.
  host::headless::key(host::VK_UP);
  host::headless::pump();
  EXPECT_EQ(app_->keysDown(), (std::vector<int>{256, 5}));
}

TEST_F(ShellKeypadTest, CancelGivesKey257AndKeepsTheLastText) {
  ZIMPL_setKeypadStr("before");
  ASSERT_EQ(ZIMPL_showOemKeypad(1, 0, 0x80000000u, 8, "", "pw"), 0);
  host::headless::pump();
  host::headless::keypadType("123");
  ASSERT_TRUE(host::headless::keypadCancel());
  host::headless::pump();
  EXPECT_EQ(app_->keysDown(), (std::vector<int>{257}));
  EXPECT_EQ(keypadText(), "before");
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);
}

}  // namespace
