// Browsing in the window with real X input: a film's detail from the start
// page, a favourite added there, the favourites page listing it and opening
// its detail, back and home; the favourite is still there after the client
// has been started again.
#include "ClientWindowFixture.h"

#include <cstdio>

using namespace qevtest::process;

namespace {

class FilmBrowsingWindowTest : public qevtest::ClientWindowFixture {
 protected:
  // The navy of the title bars.
  bool navyAt(const std::string& dump, int x, int y) const {
    std::optional<uint32_t> p = at(dump, x, y);
    if (!p) return false;
    auto near = [](int v, int want) { return v >= want - 12 && v <= want + 12; };
    return near((*p >> 16) & 0xFF, 0x21) && near((*p >> 8) & 0xFF, 0x35) && near(*p & 0xFF, 0x56);
  }
  // A page with an 80-pixel title bar (detail, favourites) is on top: the
  // start page shows a row there.
  bool titleBarShown(const std::string& dump) const { return navyAt(dump, 470, 72); }
  // The favourites page: its navy bar at the foot, where the start page's
  // bar and the detail page's bar are light (the whole of it: no slide runs).
  bool favouritesShown(const std::string& dump) const {
    return titleBarShown(dump) && navyAt(dump, 20, 790) && navyAt(dump, 460, 790);
  }
  // A notice is up: the page behind it dimmed nearly black (the title bar
  // too) and its light box in the middle.
  bool noticeShown(const std::string& dump) const {
    std::optional<uint32_t> p = at(dump, 470, 72);
    const bool dimmed = p && ((*p >> 16) & 0xFF) < 0x20 && ((*p >> 8) & 0xFF) < 0x20 && (*p & 0xFF) < 0x20;
    return dimmed && whitePixels(dump, 60, 300, 420, 420) > 30000;
  }
  // The first favourite row's title.
  bool favouriteRowShown(const std::string& dump) const { return darkPixels(dump, 108, 90, 400, 130) > 100; }
  bool endsWithEndKey() {
    settled();
    key("End");
    std::optional<int> code = waitExit(run_, 30000);
    run_ = -1;
    return code == std::optional<int>(0);
  }
};

TEST_F(FilmBrowsingWindowTest, AFavouriteFromItsDetailPageListedOpenedAndKeptAcrossARestart) {
  ASSERT_TRUE(startClient(true));
  ASSERT_TRUE(eventually([&] { return accentPixels(shot(), 424, 112, 478, 192) > kRankOnePixels; }, 60000)) << said();
  std::string screen;
  settled();
  // The second film now running opens its detail page.
  click(80, 30);
  ASSERT_TRUE(eventually([&] { return accentPixels(shot(), 424, 112, 478, 192) < 10; }, 30000));
  // Its second row is built (its title is there).
  ASSERT_TRUE(eventually([&] { return darkPixels(shot(), 108, 60 + 134 + 18, 428, 60 + 134 + 46) > 100; }, 30000));
  settled();
  click(240, 60 + 134 + 67);
  // Once the slide is over, the reserve button is the accent blue of a
  // film now running.
  ASSERT_TRUE(eventually(
      [&] {
        screen = shot();
        return titleBarShown(screen) && !favouritesShown(screen) && accentPixels(screen, 20, 730, 150, 776) > 3000;
      },
      30000))
      << said();
  settled();
  // The favourite button: the notice comes and goes, the film is kept.
  click(240, 752);
  EXPECT_TRUE(eventually([&] { return folder_.read("ScrapData/scrap.dat").find("<MovieIdx>") != std::string::npos; },
                         30000));
  // The notice shows and closes itself after two seconds; only then does
  // Escape reach the page (before, it would close the notice instead).
  ASSERT_TRUE(eventually([&] { return noticeShown(shot()); }, 30000)) << said();
  ASSERT_TRUE(eventually([&] { return titleBarShown(screen = shot()) && !noticeShown(screen); }, 30000)) << said();
  settled();
  // Escape, the back key, returns to the start page (its slide over
  // before the click: input is dropped while a slide runs).
  key("Escape");
  ASSERT_TRUE(eventually([&] { return !titleBarShown(shot()); }, 30000));
  settled();

  // The favourites page from the start page's bar lists it.
  click(300, 752);
  ASSERT_TRUE(eventually([&] { return favouritesShown(screen = shot()) && favouriteRowShown(screen); }, 30000))
      << said();
  settled();
  // The row opens its detail page; its back button returns to the list.
  click(240, 80 + 67);
  ASSERT_TRUE(eventually(
      [&] {
        screen = shot();
        return titleBarShown(screen) && !favouritesShown(screen) && accentPixels(screen, 20, 730, 150, 776) > 3000;
      },
      30000));
  settled();
  click(36, 40);
  ASSERT_TRUE(eventually([&] { return favouritesShown(screen = shot()) && favouriteRowShown(screen); }, 30000));
  settled();
  // Home.
  click(120, 752);
  ASSERT_TRUE(eventually([&] { return !titleBarShown(shot()); }, 30000));
  EXPECT_TRUE(endsWithEndKey()) << said();

  // Started again, the client still has the favourite. (The stand-in of
  // the new run has a port of its own: the run writes the settings again.)
  std::remove((folder_.path() + "settings.ini").c_str());
  ASSERT_TRUE(startClient(true));
  ASSERT_TRUE(eventually([&] { return accentPixels(shot(), 424, 112, 478, 192) > kRankOnePixels; }, 60000)) << said();
  settled();
  click(300, 752);
  EXPECT_TRUE(eventually([&] { return favouritesShown(screen = shot()) && favouriteRowShown(screen); }, 30000));
  EXPECT_TRUE(endsWithEndKey()) << said();
}

}  // namespace
