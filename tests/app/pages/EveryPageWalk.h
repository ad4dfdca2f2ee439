#pragma once
// Every page of the client walked on one fixed day (the service's and the
// handset's), each page handed to the test once, as it first shows: the
// start page with its lists, a running film's detail page made a favourite,
// the favourites, the landscape carousel; then by date paid by card, by film
// on the phone bill, my reservations and the program information. Every
// page is the application's own, the start page included.
#include "ClientPathsFixture.h"

#include <set>

namespace pagestest {

inline TPage* makeEveryPage(int n) { return pageLine(n)->make(); }

class EveryPageWalk : public ClientPathsFixture {
 protected:
  // The fixed day before the start page loads its lists.
  EveryPageWalk() { clock.set({.year = 2027, .month = 1, .day = 14, .hour = 10}); }
  std::string standinToday() const override { return "20270114"; }
  TPageManager::PageFactory pageFactory() const override { return &makeEveryPage; }
  void prepareFolder() override {
    folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK");  // the data-charges notice seen before
    ClientPathsFixture::prepareFolder();
  }
  void TearDown() override {
    // A walk that failed in landscape leaves no turned screen to the next test.
    if (CZimGraphics::isRotatedGraphics()) CZimGraphics::setRotateGraphics(false, false);
    ClientPathsFixture::TearDown();
  }
  TPageMovieInfo* home() const { return pageOf<TPageMovieInfo>(PAGE_MOVIE_INFO); }

  // The test's look at page n, on top and settled, the first time it shows.
  virtual void atPage(int page) = 0;

  void reached(int page) final {
    if (!seen_.insert(page).second) return;
    settle(600);
    atPage(page);
  }
  // A stylus tap at a landscape point: the physical screen stays portrait,
  // and landscape (x, y) lies at its (479 - y, x).
  void tapLandscape(int x, int y) {
    host::headless::stylusDown(479 - y, x);
    host::headless::pump();
    run(30);
    host::headless::stylusUp(479 - y, x);
    host::headless::pump();
  }

  void walk() {
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(until([&] {
      return home()->isTabBuilt(2) && !home()->isProgressShown() &&
             store()->runningPosterCounter >= store()->runningMovieCount;
    }));
    reached(PAGE_MOVIE_INFO);

    // The second running film: its detail page, made a favourite, and back.
    tap(PAGE_MOVIE_INFO, PageMovieInfo::TabRunning);
    ASSERT_TRUE(until([&] { return home()->isTabBuilt(0); }));
    PagesFixture::tap(240, 60 + 134 + 67);  // the lists start 60 pixels down; rows are 134 high
    ASSERT_TRUE(reach(PAGE_MOVIE_INFO_DETAIL));
    reached(PAGE_MOVIE_INFO_DETAIL);
    const std::string film = store()->runningMovies[1].MovieIdx;
    tap(PAGE_MOVIE_INFO_DETAIL, PageMovieInfoDetail::Favourite);
    settle(2100);  // the notice closes by itself
    EXPECT_EQ(store()->isFavourite(film.c_str()), 1);
    tap(PAGE_MOVIE_INFO_DETAIL, PageMovieInfoDetail::BackButton);
    ASSERT_TRUE(reach(PAGE_MOVIE_INFO));
    tap(PAGE_MOVIE_INFO, PageMovieInfo::Favourites);
    ASSERT_TRUE(reach(PAGE_SCRAP));
    reached(PAGE_SCRAP);
    tap(PAGE_SCRAP, PageScrap::Home);
    ASSERT_TRUE(reach(PAGE_MOVIE_INFO));

    // The landscape carousel of the running films, closed home.
    tap(PAGE_MOVIE_INFO, PageMovieInfo::Landscape);
    ASSERT_TRUE(reach(PAGE_MOVIE_WIDE_INFO));
    auto* wide = pageOf<TPageMovieWideInfo>(PAGE_MOVIE_WIDE_INFO);
    for (int t = 0; t < 50 && wide->isBuilding(); ++t) run(100);
    ASSERT_TRUE(CZimGraphics::isRotatedGraphics());
    reached(PAGE_MOVIE_WIDE_INFO);
    tapLandscape(730, 30);  // its close button
    ASSERT_TRUE(reach(PAGE_MOVIE_INFO));
    EXPECT_FALSE(CZimGraphics::isRotatedGraphics());

    // The reservation menu from the start page's bar, and the booking pages.
    tap(PAGE_MOVIE_INFO, PageMovieInfo::Reserve);
    ASSERT_TRUE(reach(PAGE_RSV));
    reached(PAGE_RSV);
    ASSERT_NO_FATAL_FAILURE(book(Path::ByDate));
    ASSERT_NO_FATAL_FAILURE(pay(Pay::Card));
    ASSERT_NO_FATAL_FAILURE(leavePayDone());
    ASSERT_NO_FATAL_FAILURE(book(Path::ByFilm));
    ASSERT_NO_FATAL_FAILURE(pay(Pay::PhoneBill));
    ASSERT_NO_FATAL_FAILURE(leavePayDone());
    ASSERT_NO_FATAL_FAILURE(openMyReservations());
    reached(PAGE_RSV_LIST);
    tap(PAGE_RSV_LIST, PageRsvList::Previous);
    ASSERT_TRUE(reach(PAGE_RSV));
    show(PAGE_QEV_INFO);
    reached(PAGE_QEV_INFO);
    EXPECT_EQ(seen_.size(), 21u);
  }

  std::set<int> seen_;
};

}  // namespace pagestest
