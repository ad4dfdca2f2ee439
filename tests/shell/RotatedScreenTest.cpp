// The shell on a turned (landscape) screen with a task bar: what the window
// stack marks dirty is painted and presented where the screen shows it, rows
// under the portrait task bar and columns right of the portrait width
// included.
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include "base/TColor.h"
#include "base/TRef.h"
#include "graphics/CZimGraphics.h"
#include "graphics/CZimGraphicsImpl.h"
#include "graphics/TRgb565.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"

namespace {

// Fills its component with whatever colour the test set last.
class ColourLook : public TComponentUi {
 public:
  explicit ColourLook(const TColor* colour) : colour_(colour) {}
  bool paint(TComponent* component, CZimGraphics* graphics) override {
    TRectangle b;
    component->getBounds(b);
    graphics->setColor(*colour_);
    graphics->fillRect(b);
    return false;
  }

 private:
  const TColor* colour_;
};

class RotatedScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("settings.ini", "backend = headless\ntaskbar_height = 26\n");
    host::reloadSettings();
    ASSERT_TRUE(host::initialize());
    ASSERT_EQ(shell_.init(&shelltest::makeRecordingApp), 1);
    app_ = shelltest::RecordingApp::last;
    ASSERT_NE(app_, nullptr);
    host::headless::pump();
    ASSERT_GT(CZimGraphics::getGraphics(0, false)->getTaskBarHeight(), 0);

    CZimGraphics::setRotateGraphics(true, false);
    window_ = new TWindow();
    window_->addRef();
    window_->setBounds(TRectangle(0, 0, 800, 480));
    window_->getClientContainer()->setBounds(TRectangle(0, 0, 800, 480));
    window_->setTaskBarShown(true);
    window_->setUi(new ColourLook(&colour_), true);
    app_->getWindowStack()->pushWindow(window_, nullptr);
  }
  void TearDown() override {
    if (app_) app_->getWindowStack()->removeAllWindows();
    if (window_) window_->release();
    CZimGraphics::setRotateGraphics(false, false);
    shell_.exit();
    CZimGraphics::destroy();
    host::shutdown();
    host::reloadSettings();
  }
  // Paints the colour into the area through a key event, as a component
  // that changed would.
  void paintThroughKey(const TRectangle& dirty, uint32_t colour) {
    colour_ = TColor(colour);
    app_->getWindowStack()->clearDirtyRect();
    app_->dirtyOnEvent = dirty;
    host::headless::keyDown(host::VK_LEFT);
    host::headless::pump();
  }
  // What the physical screen shows at the landscape point (x, y).
  uint16_t shownAt(int x, int y) {
    const int col = 480 - 1 - y, row = x;
    return host::primarySurface()[row * host::primaryPitchPixels() + col];
  }

  qevtest::TempProgramFolder folder_;
  TAppShell shell_;
  shelltest::RecordingApp* app_ = nullptr;
  TWindow* window_ = nullptr;
  TColor colour_{0x000000};
};

TEST_F(RotatedScreenTest, DirtyAreasArePaintedAndShownWhereTheTurnedScreenShowsThem) {
  const uint16_t red = TRgb565::fromColor(0xFF0000), green = TRgb565::fromColor(0x00FF00),
                 blue = TRgb565::fromColor(0x0000FF);
  paintThroughKey(TRectangle(0, 0, 800, 480), 0xFF0000);
  EXPECT_FALSE(CZimGraphicsImpl::taskBarMarkedVisible());  // the window wants the bar; the turned screen has none
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 479}, {799, 479}, {400, 240}})
    EXPECT_EQ(shownAt(x, y), red) << x << "," << y;

  // The rows that lie under the task bar in portrait.
  paintThroughKey(TRectangle(0, 0, 100, 26), 0x00FF00);
  EXPECT_EQ(shownAt(0, 0), green);
  EXPECT_EQ(shownAt(99, 25), green);
  EXPECT_EQ(shownAt(10, 26), red);
  EXPECT_EQ(shownAt(100, 10), red);

  // An area right of the portrait width.
  paintThroughKey(TRectangle(600, 300, 50, 50), 0x0000FF);
  EXPECT_EQ(shownAt(600, 300), blue);
  EXPECT_EQ(shownAt(649, 349), blue);
  EXPECT_EQ(shownAt(650, 349), red);
  EXPECT_EQ(shownAt(599, 300), red);
  ASSERT_FALSE(app_->repaints.empty());
  EXPECT_EQ(app_->repaints.back(), TRectangle(600, 300, 50, 50));  // exactly the area, turned back
}

TEST_F(RotatedScreenTest, ActivationRepaintsTheWholeTurnedScreenAndUprightAgainTheBarReturns) {
  paintThroughKey(TRectangle(0, 0, 800, 480), 0xFF0000);
  colour_ = TColor(0x0000FF);
  host::headless::activate(false);
  host::headless::pump();
  host::headless::activate(true);
  host::headless::pump();
  const uint16_t blue = TRgb565::fromColor(0x0000FF);
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 479}, {799, 479}}) EXPECT_EQ(shownAt(x, y), blue) << x << "," << y;

  app_->getWindowStack()->removeAllWindows();
  CZimGraphics::setRotateGraphics(false, false);
  EXPECT_TRUE(CZimGraphicsImpl::taskBarMarkedVisible());
}

}  // namespace
