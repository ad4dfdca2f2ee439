// The keypad dialog end to end on the headless backend: the shell opens it
// for the application, the application sleeps behind it, and its answer
// arrives as key 256 with the text or as key 257.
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

class KeypadApp : public TApplication {
 public:
  static KeypadApp* last;
  KeypadApp() { last = this; }
  ~KeypadApp() override {
    if (last == this) last = nullptr;
  }
  bool processEvent(TEvent& event) override {
    if (event.getType() == 0 && event.getSubType() == 0) keys.push_back(static_cast<int>(event.getArgument()));
    return TApplication::processEvent(event);
  }
  bool repaint() override {
    ++repaints;
    return TApplication::repaint();
  }
  void onActivate(int x, int y) override {
    ++activations;
    TApplication::onActivate(x, y);
  }
  void onDeactivate(int x, int y) override {
    ++deactivations;
    TApplication::onDeactivate(x, y);
  }
  std::vector<int> keys;
  int repaints = 0, activations = 0, deactivations = 0;
};
KeypadApp* KeypadApp::last = nullptr;

TApplication* makeKeypadApp(int, char**) { return new KeypadApp(); }

class ShellKeypadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("settings.ini", "backend = headless\n");
    host::reloadSettings();
    ASSERT_TRUE(host::initialize());
    ASSERT_EQ(shell_.init(&makeKeypadApp), 1);
    app_ = KeypadApp::last;
    ASSERT_NE(app_, nullptr);
    window_ = shell_.getMainWindow()->getHandle();
    host::headless::pump();
    app_->keys.clear();
    app_->activations = app_->deactivations = app_->repaints = 0;
  }
  void TearDown() override {
    host::headless::keypadCancel();
    host::headless::pump();
    shell_.exit();
    host::shutdown();
    ZIMPL_setKeypadExecuted(0);
  }
  std::string keypadStr() {
    static char buffer[2048];
    ZIMPL_getKeypadStr(buffer, sizeof buffer);
    return buffer;
  }

  qevtest::TempProgramFolder folder_;
  TAppShell shell_;
  KeypadApp* app_ = nullptr;
  host::Window window_ = nullptr;
};

TEST_F(ShellKeypadTest, OkGivesKey256AndTheTextInCp949) {
  ASSERT_EQ(ZIMPL_showOemKeypad(3, 0, 0x80000000u, 20, "", "ab"), 0);
  host::headless::pump();
  EXPECT_EQ(app_->deactivations, 1);

  // Behind the dialog the application neither paints nor hears keys.
  app_->repaints = 0;
  host::invalidateRect(window_, nullptr, false);
  host::headless::key(host::VK_UP);
  host::headless::pump();
  EXPECT_EQ(app_->repaints, 0);
  EXPECT_TRUE(app_->keys.empty());

  EXPECT_EQ(host::headless::keypadType("가나"), 2);
  host::headless::key(host::VK_RETURN);
  host::headless::pump();
  EXPECT_EQ(app_->keys, (std::vector<int>{256}));
  EXPECT_EQ(keypadStr(), host::utf8ToCp949("ab가나"));
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);
  EXPECT_EQ(app_->activations, 1);
  EXPECT_GT(app_->repaints, 0);  // the whole screen comes back

  // Keys reach the application again.
  host::headless::key(host::VK_UP);
  host::headless::pump();
  EXPECT_EQ(app_->keys, (std::vector<int>{256, 5}));
}

TEST_F(ShellKeypadTest, CancelGivesKey257AndKeepsTheLastText) {
  ZIMPL_setKeypadStr("before");
  ASSERT_EQ(ZIMPL_showOemKeypad(1, 0, 0x80000000u, 8, "", "pw"), 0);
  host::headless::pump();
  host::headless::keypadType("123");
  ASSERT_TRUE(host::headless::keypadCancel());
  host::headless::pump();
  EXPECT_EQ(app_->keys, (std::vector<int>{257}));
  EXPECT_EQ(keypadStr(), "before");
  EXPECT_EQ(ZIMPL_isKeypadExecuted(), 0);
}

}  // namespace
