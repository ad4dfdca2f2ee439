// The landscape page over the real window stack: it turns the screen on
// show and back on close (and the end key turns it back too), builds a
// carousel one poster per 100 ms after the reload on the settable clock,
// shows only films with posters, survives a tab switch mid-build, rebuilds a
// tab it comes back to, hides the film's lines on an empty tab, passes only
// touches below the bar to the carousel, and opens the detail page in
// portrait on a tap, with back returning to landscape. Then the whole way
// against the stand-in service, with reference screenshots.
#include "FilmPagesFixture.h"
#include "StandInPagesFixture.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TCoverFlow.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/browsing/TPageMovieWideInfo.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "host/Settings.h"
#include "ids/CommonResource.h"
#include "ids/PageMovieInfo.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageMovieWideInfo.h"
#include "support/Golden.h"
#include "support/StandIn.h"
#include "support/TestClock.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

struct Film {
  std::string code;
  std::string title;
  const char* score;
  int rank;
  bool poster;
};

// n films R01.. (C01.. for the coming list), each with a poster unless listed.
std::vector<Film> films(const char* prefix, int n, const std::vector<int>& withoutPoster = {}) {
  std::vector<Film> out;
  for (int i = 0; i < n; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "%s%02d", prefix, i + 1);
    bool poster = true;
    for (int w : withoutPoster) poster = poster && w != i;
    out.push_back({code, std::string("영화 ") + std::to_string(i + 1), "7", i + 1, poster});
  }
  return out;
}

// The film lists and the poster files are put in place by the test.
class WidePageTest : public FilmPagesFixture {
 protected:
  void TearDown() override {
    if (CZimGraphics::isRotatedGraphics()) CZimGraphics::setRotateGraphics(false, false);
    FilmPagesFixture::TearDown();
  }
  TPageMovieInfo* start() const { return dynamic_cast<TPageMovieInfo*>(manager_->getPage(1)); }
  TPageMovieWideInfo* wide() const { return dynamic_cast<TPageMovieWideInfo*>(manager_->getPage(18)); }
  // The lists into the store, with poster files where the films have them;
  // the start page takes them as its load would leave them.
  void setLists(const std::vector<Film>& running, const std::vector<Film>& coming, const std::vector<Film>& chart) {
    static std::deque<std::string> texts;  // the specs' strings live on
    auto specs = [&](const std::vector<Film>& list) {
      std::vector<FilmSpec> out;
      for (const Film& f : list) {
        if (f.poster) writePoster(f.code.c_str(), 176, 256);
        texts.push_back(f.code);
        const char* code = texts.back().c_str();
        texts.push_back(f.title);
        out.push_back({code, texts.back().c_str(), "01", f.score, "20270301", f.rank});
      }
      return out;
    };
    FilmPagesFixture::setLists(specs(running), specs(coming), specs(chart));
    start()->takeListsFromStore();
  }
  // Opens the landscape page as the start page's menu does on a tab.
  void openOnTab(int tab) {
    store_->detailListKind = tab;
    ASSERT_NE(app_->showPage(PAGE_MOVIE_WIDE_INFO, 1), 0);
    host::headless::pump();
    ASSERT_NE(wide(), nullptr);
  }
  // Lets the build run to its end (at most ms).
  void build(uint32_t ms = 30000) {
    for (uint32_t t = 0; t < ms && wide()->isBuilding(); t += 100) run(100);
  }
  std::string title() const { return std::string(wide()->getTitleLabel()->getText().c_str()); }
  // A raw touch as the form passes it on; true when the page took it.
  bool rawTouch(ZimTouchAction action, int x, int y) {
    TEvent touch;
    touch.setTouchEvent(action, CZimPoint(x, y));
    TEvent raw;
    raw.setComponentEvent(wide()->getForm(), ZIM_EVENT_RAW_INPUT, reinterpret_cast<intptr_t>(&touch));
    return wide()->handleNotification(raw);
  }
  bool tapAt(int x, int y) {
    const bool taken = rawTouch(ZIM_TOUCH_PRESS, x, y);
    run(50);
    return rawTouch(ZIM_TOUCH_RELEASE, x, y) && taken;
  }

  qevtest::TestClock clock_{{.year = 2027, .month = 3, .day = 1, .hour = 12}};
};

TEST_F(WidePageTest, TurnsToLandscapeOnShowAndBackWhenTheCloseButtonLeaves) {
  setLists(films("R", 3), films("C", 2), {});
  openOnTab(1);
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(wide()->getTab(), 1);
  TRectangle screen;
  stack_->getScreenRect(screen);
  EXPECT_EQ(screen.getWidth(), 800);
  EXPECT_EQ(screen.getHeight(), 480);
  build();
  // The back key stays on the page.
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 18}));
  commandOn(wide(), PageMovieWideInfo::TabRunning);
  build();
  commandOn(wide(), PageMovieWideInfo::Close);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  // The start page shows the tab the landscape page left.
  EXPECT_EQ(start()->getCurrentTab(), 0);
  EXPECT_FALSE(quitPosted());
}

TEST_F(WidePageTest, TheEndKeyInLandscapeTurnsTheScreenBack) {
  setLists(films("R", 2), {}, {});
  openOnTab(0);
  ASSERT_TRUE(CZimGraphics::isRotatedGraphics());
  key(TEvent::KEY_DOWN, ZIM_KEY_END);
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  key(TEvent::KEY_UP, ZIM_KEY_END);
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_TRUE(quitPosted());
}

TEST_F(WidePageTest, TheCarouselIsBuiltOnePosterATickAfterTheReload) {
  setLists(films("R", 12), {}, {});
  openOnTab(0);
  TCoverFlow* carousel = wide()->getCarousel(0);
  TComponent* cover = wide()->getForm()->findComponentById(PageMovieWideInfo::Cover);
  ASSERT_NE(carousel, nullptr);
  EXPECT_TRUE(cover->isVisible());
  EXPECT_FALSE(carousel->isVisible());
  EXPECT_FALSE(wide()->getTitleLabel()->isVisible());
  // The form passes no touches on before the first build ends.
  EXPECT_FALSE(wide()->getForm()->hasBehavior());
  std::vector<int> frames;
  for (int tick = 1; tick <= 13; ++tick) {
    run(100);
    frames.push_back(wide()->getBusyFrame());
    EXPECT_EQ(wide()->getItemCount(0), std::min(tick, 12)) << tick;
    EXPECT_FALSE(carousel->isVisible()) << tick;
  }
  // Frames 0 to 10 were shown, then 0 again: the next one is 1, then 2.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 1}));
  run(100);  // 1.4 s after the reload
  EXPECT_TRUE(carousel->isVisible());
  EXPECT_FALSE(cover->isVisible());
  EXPECT_FALSE(wide()->isBuilding());
  EXPECT_TRUE(wide()->getForm()->hasBehavior());
  EXPECT_EQ(wide()->getBuiltFor(0), 12);
  EXPECT_EQ(title(), cp("영화 1"));
  EXPECT_EQ(std::string(wide()->getCastLabel()->getText().c_str()), cp("배우 하나, 배우 둘"));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(wide()->getStar(i)->isVisible()) << i;
}

TEST_F(WidePageTest, OnlyFilmsWithPostersGetAnItemAndKeepTheirRows) {
  setLists(films("R", 6, {1, 4}), {}, {});
  openOnTab(0);
  build();
  ASSERT_EQ(wide()->getItemCount(0), 4);
  EXPECT_EQ((std::vector<int>{wide()->rowOf(0, 0), wide()->rowOf(0, 1), wide()->rowOf(0, 2), wide()->rowOf(0, 3)}),
            (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(wide()->rowOf(0, 4), -1);
  // The film under the centre poster is the row of that poster.
  wide()->onCarouselChanged(2);
  EXPECT_EQ(title(), cp("영화 4"));
  wide()->onCarouselChanged(7);  // no such position: nothing changes
  EXPECT_EQ(title(), cp("영화 4"));
}

TEST_F(WidePageTest, TheChartShowsTheFilmsUpToTenthPlace) {
  struct Case {
    std::vector<int> ranks;
    int items;
  };
  // The ranked rows of the start page and the detail page: ranks 1 to 10
  // up to the first row without one.
  for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10}, Case{{11, 12}, 0}, Case{{1, 2, 0, 3}, 2},
                        Case{{0, 1}, 0}}) {
    SCOPED_TRACE(testing::PrintToString(c.ranks));
    std::vector<Film> chart = films("K", static_cast<int>(c.ranks.size()));
    for (size_t i = 0; i < chart.size(); ++i) chart[i].rank = c.ranks[i];
    setLists(films("R", 1), {}, chart);
    openOnTab(2);
    build();
    EXPECT_EQ(wide()->getItemCount(2), c.items);
    EXPECT_EQ(wide()->getItemCount(2), store_->rankedChartCount());
    EXPECT_EQ(wide()->getCarousel(2)->isVisible(), c.items > 0);
    EXPECT_EQ(wide()->getTitleLabel()->isVisible(), c.items > 0);
    EXPECT_EQ(wide()->getStar(0)->isVisible(), c.items > 0);
    commandOn(wide(), PageMovieWideInfo::Close);
    ASSERT_EQ(stackPages(), (std::vector<int>{1}));
  }
}

TEST_F(WidePageTest, StarsAreTheScoreHalvedRoundedUp) {
  struct Case {
    const char* score;
    int lit;
  };
  for (const Case& c : {Case{"7", 4}, Case{"8", 4}, Case{"9", 5}, Case{"0", 0}, Case{"1", 1}, Case{"10", 5},
                        Case{"", 0}})
    EXPECT_EQ(applook::litStars(c.score), c.lit) << c.score;
  std::vector<Film> running = films("R", 2);
  running[1].score = "5";
  setLists(running, {}, {});
  openOnTab(0);
  build();
  wide()->onCarouselChanged(1);
  TRef lit(TAppResources::getInstance()->getImage(CommonResource::StarFull, 0));
  for (int i = 0; i < 5; ++i) {
    TImage* shown = wide()->getStar(i)->getImage(true);
    ASSERT_NE(shown, nullptr);
    const bool isLit = std::memcmp(shown->getPixels(), lit.as<TImage>()->getPixels(), 26 * 26 * 2) == 0;
    EXPECT_EQ(isLit, i < 3) << i;
  }
}

TEST_F(WidePageTest, TabsSwitchMidBuildRebuildWhenTheyComeBackAndKeepOneBuilt) {
  setLists(films("R", 8), films("C", 5), {});
  openOnTab(0);
  settle(300);
  ASSERT_TRUE(wide()->isBuilding());
  ASSERT_EQ(wide()->getItemCount(0), 3);
  commandOn(wide(), PageMovieWideInfo::TabComing);
  EXPECT_EQ(wide()->getTab(), 1);
  EXPECT_EQ(store_->detailListKind, 1);
  build();
  EXPECT_EQ(wide()->getItemCount(1), 5);
  EXPECT_EQ(wide()->getBuiltFor(1), 5);
  EXPECT_EQ(wide()->getBuiltFor(0), 0);
  EXPECT_TRUE(wide()->getCarousel(1)->isVisible());
  EXPECT_FALSE(wide()->getCarousel(0)->isVisible());
  EXPECT_EQ(title(), cp("영화 1"));
  // The button of the tab shown keeps the carousel where it is.
  rawTouch(ZIM_TOUCH_PRESS, 700, 200);
  rawTouch(ZIM_TOUCH_MOVE, 550, 200);
  rawTouch(ZIM_TOUCH_MOVE, 450, 200);
  run(20000);
  rawTouch(ZIM_TOUCH_RELEASE, 450, 200);
  ASSERT_EQ(wide()->getCarousel(1)->findCurrentIndex(), 1);
  EXPECT_EQ(title(), cp("영화 2"));
  commandOn(wide(), PageMovieWideInfo::TabComing);
  EXPECT_FALSE(wide()->isBuilding());
  EXPECT_EQ(wide()->getItemCount(1), 5);
  EXPECT_EQ(wide()->getCarousel(1)->findCurrentIndex(), 1);
  // Back to tab 0: built again, and tab 1 is emptied.
  commandOn(wide(), PageMovieWideInfo::TabRunning);
  EXPECT_TRUE(wide()->isBuilding());
  EXPECT_EQ(wide()->getBuiltFor(1), 0);
  EXPECT_EQ(wide()->getCarousel(1)->getChildCount(), 0);
  build();
  EXPECT_EQ(wide()->getItemCount(0), 8);
  EXPECT_EQ(wide()->getBuiltFor(0), 8);
}

TEST_F(WidePageTest, AnEmptyTabShowsNoCarouselAndHidesTheFilmLines) {
  setLists(films("R", 3), {}, {});
  openOnTab(0);
  build();
  ASSERT_TRUE(wide()->getTitleLabel()->isVisible());
  commandOn(wide(), PageMovieWideInfo::TabComing);
  EXPECT_FALSE(wide()->isBuilding());
  EXPECT_FALSE(wide()->getForm()->findComponentById(PageMovieWideInfo::Cover)->isVisible());
  for (int t = 0; t < 3; ++t) EXPECT_FALSE(wide()->getCarousel(t)->isVisible()) << t;
  EXPECT_FALSE(wide()->getTitleLabel()->isVisible());
  EXPECT_FALSE(wide()->getCastLabel()->isVisible());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(wide()->getStar(i)->isVisible()) << i;
  // An empty list from the start passes the touches on at once.
  commandOn(wide(), PageMovieWideInfo::Close);
  openOnTab(1);
  EXPECT_TRUE(wide()->getForm()->hasBehavior());
}

TEST_F(WidePageTest, OnlyTouchesBelowTheBarReachTheCarousel) {
  setLists(films("R", 3), {}, {});
  openOnTab(0);
  build();
  struct Case {
    int y;
    bool taken;
  };
  for (const Case& c : {Case{60, false}, Case{61, true}, Case{479, true}, Case{480, false}, Case{20, false}})
    EXPECT_EQ(rawTouch(ZIM_TOUCH_PRESS, 400, c.y), c.taken) << c.y;
  rawTouch(ZIM_TOUCH_RELEASE, 400, 61);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 18}));
}

TEST_F(WidePageTest, ATapOpensTheDetailPageInPortraitAndBackTurnsToLandscapeAgain) {
  setLists(films("R", 2), films("C", 6, {0, 2}), {});
  openOnTab(1);
  build();
  ASSERT_EQ(wide()->getItemCount(1), 4);
  // The poster right of the centre: position 1, row 3 of the coming films.
  transitions_.effects.clear();
  EXPECT_TRUE(tapAt(582, 200));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 18, 2}));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(store_->detailListKind, 1);
  EXPECT_EQ(store_->detailIndex, 3);
  EXPECT_EQ(transitions_.effects, std::vector<int>{14});
  // Back closes the detail page without a transition; landscape again, the
  // carousel as it was.
  transitions_.effects.clear();
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 18}));
  EXPECT_TRUE(transitions_.effects.empty());
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(wide()->getItemCount(1), 4);
  EXPECT_FALSE(wide()->isBuilding());
  // A tap between the posters opens nothing.
  EXPECT_TRUE(tapAt(500, 200));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 18}));
}

TEST_F(WidePageTest, ClosingMidBuildStopsTheBuild) {
  setLists(films("R", 10), {}, {});
  openOnTab(0);
  settle(300);
  ASSERT_TRUE(wide()->isBuilding());
  commandOn(wide(), PageMovieWideInfo::Close);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  settle(1500);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
}

// --- Against the stand-in service --------------------------------------------

class WideAgainstStandInTest : public StandInPagesFixture {
 protected:
  void TearDown() override {
    if (CZimGraphics::isRotatedGraphics()) CZimGraphics::setRotateGraphics(false, false);
    StandInPagesFixture::TearDown();
  }
  TPageMovieWideInfo* wide() const { return dynamic_cast<TPageMovieWideInfo*>(manager_->getPage(18)); }
  ::testing::AssertionResult screen(const char* name) {
    TRectangle r;
    stack_->getScreenRect(r);
    stack_->paint(r, false, false);
    stack_->paint(r, false, false);
    return qevtest::matchesGolden(name, stack_->getGraphics()->lockBuffer(), r.getWidth(), r.getHeight(),
                                  r.getWidth());
  }
  // The stylus along landscape points, through the host's input: the
  // physical screen stays portrait, and landscape (x, y) lies at its
  // (479 - y, x).
  void stylus(std::initializer_list<CZimPoint> path, uint32_t msBetween) {
    auto it = path.begin();
    host::headless::stylusDown(479 - it->y, it->x);
    host::headless::pump();
    for (++it; it != path.end(); ++it) {
      run(msBetween);
      host::headless::stylusMove(479 - it->y, it->x);
      host::headless::pump();
    }
    const CZimPoint last = *(path.end() - 1);
    host::headless::stylusUp(479 - last.y, last.x);
    host::headless::pump();
  }
  qevtest::TestClock clock_{{.year = 2026, .month = 6, .day = 1, .hour = 12}};
};

TEST_F(WideAgainstStandInTest, FromTheMenuAFlingATapTheDetailPageBackAndHome) {
  ASSERT_TRUE(datatest::runUntil([&] { return start()->isTabBuilt(2) && !start()->isProgressShown(); }));
  // Every poster is in: the landscape page on the running films.
  ASSERT_TRUE(datatest::runUntil([&] {
    return TDataStore::getInstance()->runningPosterCounter >= TDataStore::getInstance()->runningMovieCount;
  }));
  commandOn(start(), PageMovieInfo::TabRunning);
  host::headless::pump();
  commandOn(start(), PageMovieInfo::Landscape);
  host::headless::pump();
  ASSERT_NE(wide(), nullptr);
  for (int t = 0; t < 50 && wide()->isBuilding(); ++t) run(100);
  TCoverFlow* carousel = wide()->getCarousel(0);
  ASSERT_TRUE(carousel->isVisible());
  const int films = wide()->getItemCount(0);
  EXPECT_EQ(films, TDataStore::getInstance()->runningMovieCount);
  EXPECT_TRUE(screen("wide_running_800x480"));

  // A fling to the left with the stylus: the row glides, wobbles and rests
  // further on; the title follows the centred film.
  stylus({{700, 200}, {640, 200}, {580, 200}}, 20);
  EXPECT_TRUE(carousel->isMoving());
  for (int t = 0; t < 300 && carousel->isMoving(); ++t) run(10);
  const int centred = carousel->findCurrentIndex();
  EXPECT_GT(centred, 0);
  const TMovieDetailRow& film = TDataStore::getInstance()->runningMovies[wide()->rowOf(0, centred)];
  EXPECT_EQ(std::string(wide()->getTitleLabel()->getText().c_str()), std::string(film.GroupTitle));
  EXPECT_TRUE(screen("wide_after_fling_800x480"));

  // A tap on the centre poster: the detail page of that film, in portrait.
  stylus({{402, 200}}, 0);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 18, 2}));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(TDataStore::getInstance()->detailListKind, 0);
  EXPECT_EQ(TDataStore::getInstance()->detailIndex, wide()->rowOf(0, centred));
  // Back: the landscape page again, where it was; then the close button home.
  key(TEvent::KEY_DOWN, ZIM_KEY_BACK);
  key(TEvent::KEY_UP, ZIM_KEY_BACK);
  host::headless::pump();
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 18}));
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(carousel->findCurrentIndex(), centred);
  EXPECT_TRUE(screen("wide_after_fling_800x480"));
  key(TEvent::KEY_DOWN, ZIM_KEY_BACK);  // kept: the close button leads home
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 18}));
  stylus({{730, 30}}, 0);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_EQ(start()->getCurrentTab(), 0);
  EXPECT_FALSE(quitPosted());
}

// The tab shown stays a button: pressed while the row glides (a fling of
// 400 pixels in 40 ms, the tab tapped 0.1 s later), it stops the glide where
// it is, on the nearer poster, at once: the title and cast follow the
// poster in the middle, a tap on a poster opens its film at once, and the
// carousel stays as it was built.
TEST_F(WideAgainstStandInTest, TheTabShownStopsAGlidingRow) {
  ASSERT_TRUE(datatest::runUntil([&] { return start()->isTabBuilt(2) && !start()->isProgressShown(); }));
  commandOn(start(), PageMovieInfo::TabRunning);
  host::headless::pump();
  commandOn(start(), PageMovieInfo::Landscape);
  host::headless::pump();
  ASSERT_NE(wide(), nullptr);
  for (int t = 0; t < 50 && wide()->isBuilding(); ++t) run(100);
  TCoverFlow* carousel = wide()->getCarousel(0);
  ASSERT_TRUE(carousel->isVisible());
  const int films = wide()->getItemCount(0);
  ASSERT_GE(films, 3);
  stylus({{700, 200}, {500, 200}, {300, 200}}, 20);
  ASSERT_TRUE(carousel->isMoving());
  run(100);
  // The running films' tab, at (80, 30), held a moment as a finger does.
  host::headless::stylusDown(479 - 30, 80);
  host::headless::pump();
  run(60);
  host::headless::stylusUp(479 - 30, 80);
  host::headless::pump();
  EXPECT_FALSE(carousel->isMoving());
  EXPECT_EQ(carousel->getPhase(), 0);
  EXPECT_EQ(carousel->getSpeed(), 0);
  run(500);
  EXPECT_FALSE(carousel->isMoving()) << "the glide ran on";
  EXPECT_EQ(wide()->getItemCount(0), films);
  EXPECT_TRUE(carousel->isVisible());
  EXPECT_EQ(TDataStore::getInstance()->detailListKind, 0);
  const int centred = carousel->findCurrentIndex();
  ASSERT_GE(centred, 0);
  const TMovieDetailRow& film = TDataStore::getInstance()->runningMovies[wide()->rowOf(0, centred)];
  EXPECT_EQ(std::string(wide()->getTitleLabel()->getText().c_str()), std::string(film.GroupTitle));
  EXPECT_EQ(std::string(wide()->getCastLabel()->getText().c_str()), std::string(film.HeroName ? film.HeroName : ""));
  // A tap on the centre poster opens that film at once.
  stylus({{402, 200}}, 0);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 18, 2}));
  EXPECT_EQ(TDataStore::getInstance()->detailIndex, wide()->rowOf(0, centred));
}

}  // namespace
}  // namespace pagestest
