// The client as a user meets it: started by scripts/run (which starts the
// stand-in service and points the client at it) in a window on a virtual X
// display, driven by real X input events and read back from the screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/NginxServer.h"
#include "support/ProcessTools.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"

namespace {

using namespace qevtest::process;

// scripts/run with the build of these tests, its program folder a fresh
// temporary one and its stand-in on a free port, showing on a virtual display.
class StartPageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/xwd",
                             "/usr/bin/python3"}) {
      if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
    }
    ASSERT_TRUE(xvfb_.start("640x900x24", {"-wr"}));
    dpy_ = "DISPLAY=" + xvfb_.display() + " ";
    ASSERT_TRUE(eventually([&] { return !runAndRead(dpy_ + "xwininfo -root 2>/dev/null").empty(); }, 10000));
  }

  void TearDown() override {
    if (run_ > 0) {
      kill(run_, SIGTERM);
      if (!waitExit(run_, 10000)) ADD_FAILURE() << "scripts/run did not end on SIGTERM";
    }
  }

  // Starts scripts/run; false (with what it said) when no window shows.
  bool startClient(bool noticeSeen) {
    if (noticeSeen) folder_.write("MESSGABOX_ID_INIT", "OK");
    int port = qevtest::freeLoopbackPort();
    if (port <= 0) return false;
    run_ = spawn({"bash", std::string(QEV_SOURCE_DIR) + "/scripts/run"},
                 {"QEV_RUN_BUILD=" + std::string(QEV_BINARY_DIR), "QEV_HOME=" + folder_.path(),
                  "QEV_STANDIN_PORT=" + std::to_string(port), "QEV_BACKEND=sdl", "SDL_VIDEODRIVER=x11",
                  "DISPLAY=" + xvfb_.display(), "QEV_LOG=1",
                  // the X and SDL libraries keep memory to the end
                  "ASAN_OPTIONS=detect_leaks=0"},
                 folder_.path() + "run.out");
    if (run_ <= 0) return false;
    bool shown = eventually(
        [&] {
          window_ = runAndRead(dpy_ + "xdotool search --onlyvisible --name '^QEV$' 2>/dev/null");
          return !window_.empty();
        },
        20000);
    if (!shown) {
      ADD_FAILURE() << "no window; scripts/run said: " << said();
      return false;
    }
    window_ = window_.substr(0, window_.find('\n'));
    std::string info = runAndRead(dpy_ + "xwininfo -id " + window_);
    auto field = [&](const char* name) {
      size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::stoi(info.substr(at + std::string(name).size()));
    };
    originX_ = field("Absolute upper-left X:");
    originY_ = field("Absolute upper-left Y:");
    EXPECT_EQ(field("Width:"), 480) << info;
    EXPECT_EQ(field("Height:"), 800) << info;
    return originX_ >= 0 && originY_ >= 0;
  }

  std::string said() const {
    std::ifstream in(folder_.path() + "run.out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // One screenshot of the display.
  std::string shot() const { return runAndRead(dpy_ + "xwd -root -silent"); }
  // A pixel of the client's window in a screenshot, at window coordinates.
  std::optional<uint32_t> at(const std::string& dump, int x, int y) const {
    return xwdPixel(dump, originX_ + x, originY_ + y);
  }
  // Pixels of a window rectangle whose brightness (the sum of the three
  // channels) is below `below` or, with below = false, at least `from`.
  int pixelsBy(const std::string& dump, int x0, int y0, int x1, int y1, bool below, int level) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::optional<uint32_t> p = at(dump, x, y);
        if (!p) continue;
        const int sum = ((*p >> 16) & 0xFF) + ((*p >> 8) & 0xFF) + (*p & 0xFF);
        if (below ? sum < level : sum >= level) ++n;
      }
    return n;
  }
  int darkPixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    return pixelsBy(dump, x0, y0, x1, y1, true, 3 * 0xA0);
  }
  int whitePixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    return pixelsBy(dump, x0, y0, x1, y1, false, 3 * 0xF0);
  }

  // Pixels of a window rectangle drawn in the accent blue (the rank numbers).
  // The first ranking row's rank "1" in its units cell (424, 112, 54, 80)
  // gives about 70 accent pixels; nothing else there is accent.
  static constexpr int kRankOnePixels = 40;
  int accentPixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::optional<uint32_t> p = at(dump, x, y);
        if (p && (*p & 0xFF) > ((*p >> 16) & 0xFF) + 0x60) ++n;
      }
    return n;
  }
  // Whether the tab's face (the top strip) is the light face of the selected tab.
  bool tabSelected(const std::string& dump, int tab) const {
    std::optional<uint32_t> p = at(dump, tab * 160 + 8, 8);
    return p && ((*p >> 16) & 0xFF) + ((*p >> 8) & 0xFF) + (*p & 0xFF) > 3 * 0xE0;
  }

  // Real input: a left click and a key stroke at the window.
  void click(int x, int y) const {
    runAndRead(dpy_ + "xdotool mousemove " + std::to_string(originX_ + x) + " " + std::to_string(originY_ + y) +
               " click 1");
  }
  void key(const std::string& name) const { runAndRead(dpy_ + "xdotool key --window " + window_ + " " + name); }
  // A press held down (released by release()).
  void hold(int x, int y) const {
    runAndRead(dpy_ + "xdotool mousemove " + std::to_string(originX_ + x) + " " + std::to_string(originY_ + y) +
               " mousedown 1");
  }
  void release() const { runAndRead(dpy_ + "xdotool mouseup 1"); }
  // Whether the pixel shows the pressed face: the accent-strong fill 0x3175C6.
  bool pressedAt(const std::string& dump, int x, int y) const {
    std::optional<uint32_t> p = at(dump, x, y);
    if (!p) return false;
    const int r = (*p >> 16) & 0xFF, g = (*p >> 8) & 0xFF, b = *p & 0xFF;
    return r < 0x48 && g > 0x60 && g < 0x88 && b > 0xB0;
  }

  qevtest::XvfbServer xvfb_;
  qevtest::TempProgramFolder folder_;
  std::string dpy_;
  std::string window_;
  int originX_ = -1, originY_ = -1;
  pid_t run_ = -1;
};

TEST_F(StartPageWindowTest, WithTheNoticeSeenTheFilmsLoadAtOnceAndTheEndKeyEndsTheRun) {
  ASSERT_TRUE(startClient(true));
  // No notice: the ranking rows come from the stand-in straight away.
  EXPECT_TRUE(eventually([&] { return accentPixels(shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000)) << said();
  key("End");
  std::optional<int> code = waitExit(run_, 10000);
  run_ = -1;
  EXPECT_EQ(code, std::optional<int>(0)) << said();
}

TEST_F(StartPageWindowTest, TheNoticeLoadsTheFilmsAndClicksAndKeysSwitchTheTabs) {
  ASSERT_TRUE(startClient(false));
  // The data-charges notice comes first (its light panel over the dimmed
  // page, its check box's caption); its check box, then its OK button.
  std::string screen;
  ASSERT_TRUE(eventually(
      [&] {
        screen = shot();
        return whitePixels(screen, 30, 640, 450, 690) > 15000 && darkPixels(screen, 70, 655, 300, 685) > 300;
      },
      10000))
      << "no notice; " << said();
  click(50, 668);
  EXPECT_TRUE(eventually([&] { return accentPixels(shot(), 40, 658, 60, 678) > 50; }, 5000)) << "box not ticked";
  click(240, 618);
  EXPECT_TRUE(eventually([&] { return folder_.read("MESSGABOX_ID_INIT") == "OK"; }, 5000));

  // The ranking tab is shown first, filled from the stand-in: the rank
  // number of its first row stands at the row's right.
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000))
      << "no ranking rows; " << said();
  EXPECT_TRUE(tabSelected(screen, 2));
  EXPECT_FALSE(tabSelected(screen, 0));

  // Held down, the first tab and a menu cell show the pressed face; the
  // released tab shows the films now running: no rank numbers.
  hold(60, 752);
  EXPECT_TRUE(eventually([&] { return pressedAt(screen = shot(), 20, 730); }, 5000)) << "menu cell not pressed";
  runAndRead(dpy_ + "xdotool mousemove " + std::to_string(originX_ + 80) + " " + std::to_string(originY_ + 30));
  release();  // off the cell: nothing opens
  hold(80, 30);
  EXPECT_TRUE(eventually([&] { return pressedAt(screen = shot(), 8, 8); }, 5000)) << "tab not pressed";
  EXPECT_FALSE(pressedAt(screen, 20, 730)) << "the menu cell let go";
  release();
  EXPECT_TRUE(eventually([&] { return tabSelected(screen = shot(), 0); }, 5000));
  EXPECT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) < 10; }, 5000));
  EXPECT_FALSE(tabSelected(screen, 2));
  EXPECT_TRUE(eventually([&] { return darkPixels(screen = shot(), 108, 78, 428, 106) > 100; }, 5000))
      << "no title on the first row";

  // Keys: the focus moves to the next tab, select shows it.
  key("Right");
  key("Return");
  EXPECT_TRUE(eventually([&] { return tabSelected(screen = shot(), 1); }, 5000));
  EXPECT_FALSE(tabSelected(screen, 0));

  // The menu bar's first button opens the reservation menu over the page
  // (its title bar takes the tab strip's place); Escape, the back key,
  // brings the start page back as it was left.
  click(60, 752);
  EXPECT_TRUE(eventually(
      [&] {
        screen = shot();
        // the first booking path's icon and caption in the accent blue
        return !tabSelected(screen, 1) && accentPixels(screen, 30, 160, 210, 215) > 300;
      },
      5000));
  EXPECT_EQ(accentPixels(screen, 424, 112, 478, 192), 0);
  // Held down, the first path shows the pressed face with its icon and
  // caption in white (no pixel of the icon's accent is left); let go off the
  // button, it opens nothing.
  auto iconAccent = [&](const std::string& dump) {
    int n = 0;
    for (int y = 160; y < 215; ++y)
      for (int x = 20; x < 90; ++x) {
        std::optional<uint32_t> p = at(dump, x, y);
        if (p && ((*p >> 8) & 0xFF) < 0x66 && (*p & 0xFF) > 0xB0) ++n;
      }
    return n;
  };
  EXPECT_GT(iconAccent(screen), 100) << "the icon in the accent at rest";
  hold(240, 188);
  EXPECT_TRUE(eventually(
      [&] {
        screen = shot();
        return pressedAt(screen, 400, 150) && iconAccent(screen) == 0 && whitePixels(screen, 20, 160, 90, 215) > 100;
      },
      5000))
      << "booking path not pressed";
  runAndRead(dpy_ + "xdotool mousemove " + std::to_string(originX_ + 240) + " " + std::to_string(originY_ + 660));
  release();
  EXPECT_TRUE(eventually([&] { return !pressedAt(screen = shot(), 400, 150); }, 5000));
  key("Escape");
  EXPECT_TRUE(eventually([&] { return tabSelected(screen = shot(), 1); }, 5000));
}

TEST_F(StartPageWindowTest, TheFavouritesAndTheLandscapePageCloseOnEscape) {
  ASSERT_TRUE(startClient(true));
  std::string screen;
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000))
      << said();
  // The menu bar's poster and favourites buttons open their pages, plain
  // white forms for now, over the start page; Escape brings it back.
  for (int x : {180, 300}) {
    SCOPED_TRACE(x);
    click(x, 752);
    EXPECT_TRUE(eventually([&] { return whitePixels(shot(), 0, 0, 480, 60) == 480 * 60; }, 5000));
    key("Escape");
    EXPECT_TRUE(eventually([&] { return tabSelected(screen = shot(), 2); }, 5000)) << said();
  }
  key("End");
  EXPECT_EQ(waitExit(run_, 10000), std::optional<int>(0)) << said();
  run_ = -1;
}

}  // namespace
