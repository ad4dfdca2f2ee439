// The landscape carousel in the program's window, driven by real X input
// against the stand-in: a fling of 400 pixels in 40 ms, and 0.1 s later a
// tap on the tab shown, which ends the glide on the nearer poster at once:
// the film's lines follow the poster in the middle and a tap on that poster
// opens its film; the back key there returns to the carousel, which keeps
// it; the other tabs switch the list, the back key on the carousel does
// nothing and its close button leads home. The screen is turned: the
// landscape point (x, y) lies at the window's (479 - y, x).
#include "PagesWindow.h"

#include <string>
#include <vector>

#include "app/data/TDataStore.h"
#include "app/data/TMovieDetailRow.h"
#include "app/pages/browsing/TPageMovieWideInfo.h"
#include "app/pages/spine/TCoverFlow.h"
#include "graphics/CZimGraphics.h"
#include "ids/PageMovieInfo.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

std::vector<std::string> at(PagesWindow& w, int x, int y) { return w.moveTo(479 - y, x); }

void flingThenTheTabShown(const std::string& display) {
  PagesWindow w(display);
  ASSERT_TRUE(w.start());
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(w.until([&] { return s->runningMovieCount > 2 && s->chartCount > 0; }, 60000));
  ASSERT_TRUE(w.until([&] { return w.topIs(PAGE_MOVIE_INFO) && inputTaken(); }, 60000));
  w.pumpFor(1500);
  w.clickOn(PAGE_MOVIE_INFO, PageMovieInfo::Landscape);
  ASSERT_TRUE(w.until([&] { return w.page(PAGE_MOVIE_WIDE_INFO) != nullptr; }));
  auto* wide = dynamic_cast<TPageMovieWideInfo*>(w.page(PAGE_MOVIE_WIDE_INFO));
  auto built = [&](int tab) {
    return wide->getTab() == tab && !wide->isBuilding() && wide->getCarousel(tab)->isVisible() && inputTaken();
  };
  ASSERT_TRUE(w.until([&] { return built(wide->getTab()); }));
  // The running films' tab, at (80, 30).
  const std::vector<std::string> runningTab = at(w, 80, 30);
  std::vector<std::string> tap = runningTab;
  tap.insert(tap.end(), {"click", "1"});
  w.xdo(tap);
  ASSERT_TRUE(w.until([&] { return built(0); }));
  w.pumpFor(300);
  TCoverFlow* carousel = wide->getCarousel(0);

  // The fling, and the tab shown tapped 0.1 s after its release.
  std::vector<std::string> steps = at(w, 700, 200);
  steps.insert(steps.end(), {"mousedown", "1", "sleep", "0.02"});
  for (int x : {500, 300}) {
    const std::vector<std::string> m = at(w, x, 200);
    steps.insert(steps.end(), m.begin(), m.end());
    if (x == 500) steps.insert(steps.end(), {"sleep", "0.02"});
  }
  steps.insert(steps.end(), {"mouseup", "1", "sleep", "0.1"});
  steps.insert(steps.end(), runningTab.begin(), runningTab.end());
  steps.insert(steps.end(), {"click", "1"});
  w.xdo(steps);
  w.pumpFor(500);
  EXPECT_FALSE(carousel->isMoving()) << "the glide ran on";
  EXPECT_EQ(carousel->getPhase(), 0) << "no poster in the middle";
  const int centred = carousel->findCurrentIndex();
  ASSERT_GE(centred, 0);
  const int row = wide->rowOf(0, centred);
  ASSERT_GE(row, 0);
  EXPECT_EQ(std::string(wide->getTitleLabel()->getText().c_str()), std::string(s->runningMovies[row].GroupTitle));

  // A tap on the poster in the middle, at (402, 200): its film, in portrait.
  std::vector<std::string> poster = at(w, 402, 200);
  poster.insert(poster.end(), {"click", "1"});
  w.xdo(poster);
  ASSERT_TRUE(w.ready(PAGE_MOVIE_INFO_DETAIL)) << "the tap on the poster opened nothing";
  EXPECT_EQ(s->detailIndex, row);
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  // Back: the carousel again, turned, on the same poster.
  w.key("Escape");
  ASSERT_TRUE(w.until([&] { return w.topIs(PAGE_MOVIE_WIDE_INFO) && inputTaken(); }));
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(carousel->findCurrentIndex(), centred);

  // The coming films' tab and the ranking's switch the list; the back key
  // stays on the page; the close button, at (730, 30), leads home.
  for (auto [x, shown] : {std::pair<int, int>{230, 1}, {380, 2}}) {
    const int tab = shown;
    std::vector<std::string> t = at(w, x, 30);
    t.insert(t.end(), {"click", "1"});
    w.xdo(t);
    EXPECT_TRUE(w.until([&] { return wide->getTab() == tab && !wide->isBuilding(); })) << tab;
  }
  w.key("Escape");
  w.pumpFor(300);
  EXPECT_TRUE(w.topIs(PAGE_MOVIE_WIDE_INFO));
  std::vector<std::string> close = at(w, 730, 30);
  close.insert(close.end(), {"click", "1"});
  w.xdo(close);
  EXPECT_TRUE(w.until([&] { return w.topIs(PAGE_MOVIE_INFO); }));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  w.stop();
}

TEST(LandscapeWindowTest, TheTabShownEndsAFlingOnAPosterThatATapOpens) {
  inTheWindowAgainstAStandIn(flingThenTheTabShown);
}

}  // namespace
}  // namespace pagestest
