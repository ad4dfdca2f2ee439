/*
 * Drives the screen graphics on the headless host and reads single pixels back from the host's
 * primary surface to check where a present lands. Each test calls start() first, draws into the
 * back buffer, then presents a rectangle. Filling the primary with a marker beforehand lets a test
 * tell copied pixels from untouched ones. The cases cover plain portrait, the vertical shift for a
 * task bar, and the rotated 800x480 buffer.
 */
#include "graphics/CZimGraphics.h"

#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The screen graphics on the headless host; taskBar is the stand-in's height.
class Screen : public ::testing::Test {
 protected:
  void start(int taskBar) {
    // The settings file has to exist and be reloaded before the host is initialized, so that the
    // backend and bar height are in place by then.
    home_ = std::make_unique<qevtest::TempProgramFolder>();
    home_->write("settings.ini", "backend = headless\ntaskbar_height = " + std::to_string(taskBar) + "\n");
    host::reloadSettings();
    ASSERT_TRUE(host::initialize());
    g_ = CZimGraphics::getGraphics(0, true);
    ASSERT_NE(nullptr, g_);
  }
  // Rotation is static state, so it is reset for the next test. The graphics go before the host,
  // and the settings are reloaded only once the folder holding this test's file is released.
  void TearDown() override {
    CZimGraphics::setRotateGraphics(false, false);
    CZimGraphics::destroy();
    host::shutdown();
    home_.reset();
    host::reloadSettings();
  }
  uint16_t primary(int x, int y) { return host::primarySurface()[y * host::primaryPitchPixels() + x]; }
  // 0x1234 differs from the red, green and blue the tests draw, so finding it means nothing was
  // copied there.
  void clearPrimary() {
    std::fill(host::primarySurface(), host::primarySurface() + host::primaryPitchPixels() * host::primaryHeight(),
              0x1234);
  }

  std::unique_ptr<qevtest::TempProgramFolder> home_;
  CZimGraphics* g_ = nullptr;
};

TEST_F(Screen, PortraitPresentsTheRectangleOnly) {
  start(0);
  TRectangle screen;
  g_->getScreenRect(screen);
  EXPECT_EQ(TRectangle(0, 0, 480, 800), screen);
  EXPECT_EQ(0, g_->getTaskBarHeight());
  clearPrimary();
  g_->setClip(screen);
  g_->setColor(TColor(0xFF0000));
  g_->fillRect(TRectangle(0, 0, 480, 800));
  int before = host::headless::presentCount();
  // Origin plus size: columns 10 to 14 and rows 20 to 24 are copied, so x = 9 and x = 15 keep the
  // marker.
  g_->present(TRectangle(10, 20, 5, 5));
  EXPECT_EQ(before + 1, host::headless::presentCount());
  EXPECT_EQ(0xF800, primary(10, 20));
  EXPECT_EQ(0xF800, primary(14, 24));
  EXPECT_EQ(0x1234, primary(15, 24));
  EXPECT_EQ(0x1234, primary(9, 20));
  g_->present(TRectangle(-100, -100, 50, 50));  // outside: nothing
  EXPECT_EQ(0x1234, primary(0, 0));
}

TEST_F(Screen, TaskBarMovesThePresentedRectangleDown) {
  start(26);
  EXPECT_EQ(26, g_->getTaskBarHeight());
  clearPrimary();
  g_->setClip(TRectangle(0, 0, 480, 800));
  g_->setColor(TColor(0x0000FF));
  g_->fillRect(TRectangle(0, 0, 480, 800));
  // Rows 0 to 9 shift by 26 and land on rows 26 to 35.
  g_->present(TRectangle(0, 0, 480, 10));
  EXPECT_EQ(0x1234, primary(0, 9));
  EXPECT_EQ(0x001F, primary(0, 26));
  EXPECT_EQ(0x001F, primary(479, 35));
  EXPECT_EQ(0x1234, primary(0, 36));
  g_->setTaskBarVisible(false);
  g_->present(TRectangle(0, 0, 480, 10));
  EXPECT_EQ(0x001F, primary(0, 0));
  g_->setTaskBarVisible(true);
}

TEST_F(Screen, RotatedBackBufferShowsItsOriginAtTheTopRight) {
  start(26);
  g_->setClip(TRectangle(0, 0, 480, 800));
  g_->setColor(TColor(0x00FF00));
  g_->fillRect(TRectangle(0, 0, 1, 1));  // portrait (0, 0) in green
  CZimGraphics::setRotateGraphics(true, true);
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  CZimGraphics* g = CZimGraphics::getGraphics(0, true);
  TRectangle screen;
  g->getScreenRect(screen);
  EXPECT_EQ(TRectangle(0, 0, 800, 480), screen);
  // The picture turned with the screen: portrait (0, 0) is now landscape (0, 479).
  EXPECT_EQ(0x07E0, g->lockBuffer()[479 * 800 + 0]);
  clearPrimary();
  g->setClip(screen);
  g->setColor(TColor(0xFF0000));
  g->fillRect(TRectangle(0, 0, 1, 1));
  g->setColor(TColor(0x0000FF));
  g->fillRect(TRectangle(799, 0, 1, 1));
  // Back-buffer (x, y) lands on primary (479 - y, x).
  g->present(TRectangle(0, 0, 800, 480));  // the task bar is hidden while rotated
  EXPECT_EQ(0xF800, primary(479, 0));      // top right
  EXPECT_EQ(0x001F, primary(479, 799));    // back-buffer (799, 0): bottom right
  EXPECT_EQ(0x07E0, primary(0, 0));        // back-buffer (0, 479): top left
  // A partial present turns its rectangle too.
  clearPrimary();
  // The 2x2 corner covers primary columns 478 to 479 and rows 0 to 1.
  g->present(TRectangle(0, 0, 2, 2));
  EXPECT_EQ(0xF800, primary(479, 0));
  EXPECT_EQ(0x1234, primary(477, 0));
  EXPECT_EQ(0x1234, primary(479, 2));
  // Back to portrait, upright again.
  CZimGraphics::setRotateGraphics(false, true);
  g = CZimGraphics::getGraphics(0, false);
  EXPECT_EQ(0x07E0, g->lockBuffer()[0]);
  // The red pixel drawn at landscape (0, 0) turns back to portrait (479, 0), which is index 479 of
  // the first row.
  EXPECT_EQ(0xF800, g->lockBuffer()[479]);
}

}  // namespace
