// The client as a user meets it: started by scripts/run (which starts the
// stand-in service and points the client at it) in a window on a virtual X
// display, driven by real X input events and read back from the screen.
#include "ClientWindowFixture.h"

#include <chrono>
#include <thread>
#include <utility>

using namespace qevtest::process;

namespace {

class StartPageWindowTest : public qevtest::ClientWindowFixture {};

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

TEST_F(StartPageWindowTest, TheFavouritesKeepEscapeAndLeaveByTheirHomeButton) {
  ASSERT_TRUE(startClient(true));
  std::string screen;
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000))
      << said();
  // The favourites keep Escape: their navy title bar (left of its edit
  // button) stays until their home button is clicked.
  click(300, 752);
  EXPECT_TRUE(eventually([&] { return darkPixels(shot(), 0, 0, 360, 80) > 360 * 70; }, 5000));
  key("Escape");
  usleep(300 * 1000);
  EXPECT_GT(darkPixels(shot(), 0, 0, 360, 80), 360 * 70);
  click(120, 752);
  EXPECT_TRUE(eventually([&] { return tabSelected(screen = shot(), 2); }, 5000)) << said();
  key("End");
  EXPECT_EQ(waitExit(run_, 10000), std::optional<int>(0)) << said();
  run_ = -1;
}

// The landscape page shows turned on the portrait screen: its point (x, y)
// lies at the window's (479 - y, x).
TEST_F(StartPageWindowTest, TheLandscapePageFromTheMenuAFlingATapTheDetailPageAndBack) {
  ASSERT_TRUE(startClient(true));
  std::string screen;
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000))
      << said();
  auto wide = [&](int x, int y) { return std::pair<int, int>{479 - y, x}; };
  // The navy bar between the tabs and the close button, turned.
  auto landscape = [&](const std::string& s) { return darkPixels(s, 430, 500, 470, 650) > 40 * 150 * 9 / 10; };
  // The centre poster of the carousel (its upper half), turned.
  auto centrePoster = [&](const std::string& s) { return darkPixels(s, 479 - 200, 330, 479 - 100, 470) > 2000; };
  // The title and cast lines under the posters, turned.
  auto lines = [&](const std::string& s) {
    std::string out;
    for (int x = 479 - 430; x < 479 - 364; ++x)
      for (int y = 200; y < 600; ++y) out += std::to_string(at(s, x, y).value_or(0)) + ",";
    return out;
  };
  // The poster button of the menu bar; the progress dialog may still stand
  // over the page for a moment.
  ASSERT_TRUE(eventually(
      [&] {
        click(180, 752);
        return eventually([&] { return landscape(screen = shot()); }, 1500);
      },
      20000))
      << said();
  ASSERT_TRUE(eventually([&] { return centrePoster(screen = shot()); }, 10000)) << "no carousel; " << said();
  // A fling to the left: press, two quick moves, release. The row glides
  // on and rests on another film: its lines change.
  auto [x0, y0] = wide(700, 200);
  auto [x1, y1] = wide(640, 200);
  auto [x2, y2] = wide(580, 200);
  auto to = [&](int x, int y) { return std::to_string(originX_ + x) + " " + std::to_string(originY_ + y); };
  const std::string fling = dpy_ + "xdotool mousemove " + to(x0, y0) + " mousedown 1 sleep 0.02 mousemove " +
                            to(x1, y1) + " sleep 0.02 mousemove " + to(x2, y2) + " mouseup 1";
  inputThenChange([&] { runAndRead(fling); }, [&](const std::string& dump) { return lines(dump); },
                  [](const std::string&) { return true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  screen = shot();
  const std::string rested = lines(screen);
  ASSERT_TRUE(centrePoster(screen));

  // A tap on the centre poster: the detail page, in portrait.
  auto [tx, ty] = wide(402, 200);
  click(tx, ty);
  EXPECT_TRUE(eventually([&] { return !landscape(screen = shot()); }, 5000)) << said();
  // Escape: landscape again, on the same film.
  key("Escape");
  EXPECT_TRUE(eventually([&] { return landscape(screen = shot()) && centrePoster(screen); }, 5000)) << said();
  EXPECT_EQ(lines(screen), rested);
  // Escape again is kept; the close button leads back to the start page.
  key("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(landscape(screen = shot()));
  auto [cx, cy] = wide(730, 30);
  click(cx, cy);
  EXPECT_TRUE(eventually([&] { return tabSelected(screen = shot(), 2); }, 5000)) << said();
  key("End");
  EXPECT_EQ(waitExit(run_, 10000), std::optional<int>(0)) << said();
  run_ = -1;
}

}  // namespace
