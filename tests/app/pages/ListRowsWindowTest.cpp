// The list pages in the program's window, driven by real X input against
// the stand-in: on each, a tap on the white space below the last row, then
// a tap on the first row, which still opens what it leads to. The start
// page's coming films open their detail; the areas lead to the theaters,
// the theaters to the theater's films (a full list here: no white space),
// and those to the timetable; a favourite opens its detail. And the booking
// by theater with the keys alone: the focus starts on each choice's first
// row, Return chooses, Down moves on, Escape goes back page by page.
#include "PagesWindow.h"

#include <string>

#include "app/data/TDataStore.h"
#include "app/data/TFavouriteRecord.h"
#include "app/data/TMovieDetailRow.h"
#include "app/pages/booking/ChoiceRows.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/browsing/TPageScrap.h"
#include "ids/PageMovieInfo.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvPlace.h"
#include "ids/PageRsvPlaceSel.h"
#include "ids/PageScrap.h"
#include "support/StandIn.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

int topPage(PagesWindow& w) { return w.manager->pageOfWindow(w.app->getWindowStack()->getTopWindow()); }

// On page n's list of rows `rowHeight` high: a tap below its last row, then
// on its first row; page `next` opens.
void belowThenFirst(PagesWindow& w, int n, uint32_t listId, int rowHeight, int next) {
  SCOPED_TRACE("page " + std::to_string(n));
  ASSERT_TRUE(w.ready(n));
  auto* list = dynamic_cast<TList*>(w.page(n)->getForm()->findComponentById(listId));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(w.until([&] { return list->getItemCount() > 0; }));
  w.pumpFor(500);  // rows that are built one at a time
  CZimPoint at;
  list->getAbsolutePosition(at);
  TRectangle bounds;
  list->getBounds(bounds);
  // A list that its rows fill has no room below them: only the first row
  // is tapped.
  const int below = at.y + list->getItemCount() * rowHeight + 24;
  if (below < at.y + bounds.getHeight()) {
    w.click(240, below);
    w.pumpFor(300);
    EXPECT_EQ(topPage(w), n) << "the tap below the rows opened something";
  }
  w.click(240, at.y + rowHeight / 2);
  EXPECT_TRUE(w.until([&] { return topPage(w) == next; })) << "the first row opened nothing";
}

void listPages(const std::string& display) {
  PagesWindow w(display);
  ASSERT_TRUE(w.start());
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(w.until([&] { return s->comingMovieCount > 0 && s->chartCount > 0; }, 60000));
  ASSERT_TRUE(w.until([&] { return topPage(w) == PAGE_MOVIE_INFO && inputTaken(); }, 60000));
  w.pumpFor(1500);

  // The start page's coming films, then back.
  w.clickOn(PAGE_MOVIE_INFO, PageMovieInfo::TabComing);
  belowThenFirst(w, PAGE_MOVIE_INFO, PageMovieInfo::ComingList, TPageMovieInfo::kRowHeight, PAGE_MOVIE_INFO_DETAIL);
  ASSERT_TRUE(w.ready(PAGE_MOVIE_INFO_DETAIL));
  w.key("Escape");
  ASSERT_TRUE(w.ready(PAGE_MOVIE_INFO));

  // The booking by theater: areas, theaters, films.
  w.clickOn(PAGE_MOVIE_INFO, PageMovieInfo::Reserve);
  ASSERT_TRUE(w.ready(PAGE_RSV));
  w.clickOn(PAGE_RSV, PageRsv::ByTheater);
  belowThenFirst(w, PAGE_RSV_PLACE, PageRsvPlace::AreaList, ChoiceRows::kRowHeight, PAGE_RSV_PLACE_SEL);
  belowThenFirst(w, PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::TheaterList, ChoiceRows::kRowHeight, PAGE_RSV_MOV);
  belowThenFirst(w, PAGE_RSV_MOV, PageRsvMov::FilmList, ChoiceRows::kRowHeight, PAGE_RSV_DATE_TIME);

  // A favourite: the first running film.
  ASSERT_GT(s->runningMovieCount, 0);
  const TMovieDetailRow& film = s->runningMovies[0];
  char empty[] = "";
  TFavouriteRecord record{film.MovieIdx, film.GroupTitle, empty,        film.Synopsis, film.DirectorName,
                          film.HeroName, film.AverageSpoint, empty, empty};
  ASSERT_GE(s->addFavourite(&record), 0);
  ASSERT_NE(w.app->showPage(PAGE_SCRAP, 1), 0);
  belowThenFirst(w, PAGE_SCRAP, PageScrap::FavouriteList, TPageScrap::kRowHeight, PAGE_MOVIE_INFO_DETAIL);
  w.stop();
}

// The booking by theater with the keys alone: on each choice page the focus
// starts on the first row, Return chooses it, Down moves to the next row
// first; Escape goes back page by page.
void choicesByKeys(const std::string& display) {
  PagesWindow w(display);
  ASSERT_TRUE(w.start());
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(w.until([&] { return s->chartCount > 0; }, 60000));
  ASSERT_TRUE(w.until([&] { return topPage(w) == PAGE_MOVIE_INFO && inputTaken(); }, 60000));
  w.pumpFor(1500);
  w.clickOn(PAGE_MOVIE_INFO, PageMovieInfo::Reserve);
  ASSERT_TRUE(w.ready(PAGE_RSV));
  w.clickOn(PAGE_RSV, PageRsv::ByTheater);
  ASSERT_TRUE(w.ready(PAGE_RSV_PLACE));
  w.pumpFor(300);
  w.key("Return");
  ASSERT_TRUE(w.ready(PAGE_RSV_PLACE_SEL)) << "Return on the areas chose nothing";
  EXPECT_STREQ(s->reservation.AreaCode, s->areas[0].AreaCd);
  w.pumpFor(300);
  ASSERT_GE(s->theaterCount, 2);
  const std::string second = s->theaters[1].TheaterCd;
  w.key("Down");
  w.key("Return");
  ASSERT_TRUE(w.ready(PAGE_RSV_MOV)) << "Return on the theaters chose nothing";
  EXPECT_EQ(std::string(s->reservation.TheaterCode), second);
  w.pumpFor(300);
  w.key("Return");
  ASSERT_TRUE(w.until([&] { return topPage(w) != PAGE_RSV_MOV; })) << "Return on the films chose nothing";
  // A film for adults only shows its notice first, then goes on.
  ASSERT_TRUE(w.until([&] { return topPage(w) == PAGE_RSV_DATE_TIME && inputTaken(); }, 10000));
  for (int page : {PAGE_RSV_MOV, PAGE_RSV_PLACE_SEL, PAGE_RSV_PLACE, PAGE_RSV}) {
    w.key("Escape");
    EXPECT_TRUE(w.ready(page)) << page;
  }
  w.stop();
}

TEST(ListRowsWindowTest, OnTheChoicePagesTheKeysStartOnTheFirstRow) { inTheWindowAgainstAStandIn(choicesByKeys); }

TEST(ListRowsWindowTest, OnEveryListPageATapBelowTheRowsLeavesTheFirstRowWorking) {
  inTheWindowAgainstAStandIn(listPages);
}

}  // namespace
}  // namespace pagestest
