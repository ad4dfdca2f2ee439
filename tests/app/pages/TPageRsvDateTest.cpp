// The date choice (page 7) on the settable clock over the stand-in, whose
// catalogue plays from 14 January 2027 for seven days: the 42 cells with the
// neighbour months' days, play dates focusable and the others not, Sunday
// images, today a play date and not, the caption, the choice and its
// confirmation, OK without a day and while the request runs, the months
// paged across the year and up to their bounds, play dates in a wrong form,
// back and home, and the booking by date through to the show times.
#include "ChoicePagesFixture.h"

#include <cstdlib>

#include "app/data/TDataText.h"
#include "app/data/TRequestType.h"
#include "app/pages/booking/TPageRsvDate.h"
#include "app/pages/booking/TPageRsvMov.h"
#include "app/pages/booking/TPageRsvPlace.h"
#include "app/pages/booking/TPageRsvPlaceSel.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvPlace.h"
#include "ids/PageRsvPlaceSel.h"
#include "support/TestClock.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

using Date = TPageRsvDate::Date;

class TPageRsvDateTest : public ChoicePagesFixture {
 protected:
  std::string standinToday() const override { return "20270114"; }
  TPageRsvDate* dates() const { return pageOf<TPageRsvDate>(PAGE_RSV_DATE); }
  // The path by date from the reservation menu.
  void openByDate() {
    show(PAGE_RSV);
    standin->clearLog();
    tap(PAGE_RSV, PageRsv::ByDate);
    ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_DATE; }));
    ASSERT_NE(dates(), nullptr);
  }
  // Page 7 over the given play dates of the store.
  void openWith(std::initializer_list<const char*> playDates) {
    auto** texts = static_cast<char**>(std::calloc(playDates.size(), sizeof(char*)));
    int n = 0;
    for (const char* p : playDates) texts[n++] = TDataText::copy(p);
    store()->setPlayDates(texts, n);
    store()->setFlowMode(7);
    show(PAGE_RSV);
    show(PAGE_RSV_DATE);
    ASSERT_NE(dates(), nullptr);
  }
  void cellCommand(int i) { commandOn(dates(), PageRsvDate::Day0 + i); }
  std::string caption() const { return dates()->find<TLabel>(PageRsvDate::Caption)->getText().c_str(); }
  bool focusable(int i) const { return dates()->find(PageRsvDate::Day0 + i)->isFocusable(); }
};

TEST_F(TPageRsvDateTest, TheMonthOfTodayWithThePlayDatesOnly) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  EXPECT_EQ(store()->getFlowMode(), 7);
  TPageRsvDate* page = dates();
  EXPECT_EQ(page->shownYear(), 2027);
  EXPECT_EQ(page->shownMonth(), 1);
  EXPECT_EQ(caption(), cp949("현재날짜 : 1월 14일 (목)"));
  // 1 January 2027 is a Friday: five days of December lead, February trails.
  struct Cell {
    int i;
    Date date;
    bool play;
    int image;
  };
  const Cell cells[] = {
      {0, {2026, 12, 27}, false, TPageRsvDate::OTHER_SUNDAY},
      {4, {2026, 12, 31}, false, TPageRsvDate::OTHER_DAY},
      {5, {2027, 1, 1}, false, TPageRsvDate::OTHER_DAY},
      {17, {2027, 1, 13}, false, TPageRsvDate::OTHER_DAY},
      {18, {2027, 1, 14}, true, TPageRsvDate::PLAY_DAY},  // today
      {21, {2027, 1, 17}, true, TPageRsvDate::PLAY_SUNDAY},
      {24, {2027, 1, 20}, true, TPageRsvDate::PLAY_DAY},
      {25, {2027, 1, 21}, false, TPageRsvDate::OTHER_DAY},
      {28, {2027, 1, 24}, false, TPageRsvDate::OTHER_SUNDAY},
      {35, {2027, 1, 31}, false, TPageRsvDate::OTHER_SUNDAY},
      {36, {2027, 2, 1}, false, TPageRsvDate::OTHER_DAY},
      {41, {2027, 2, 6}, false, TPageRsvDate::OTHER_DAY},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(page->cellDate(c.i), c.date);
    EXPECT_EQ(focusable(c.i), c.play);
    EXPECT_EQ(page->cellImage(c.i), c.image);
  }
  int playCells = 0;
  for (int i = 0; i < TPageRsvDate::kCells; ++i) playCells += focusable(i) ? 1 : 0;
  EXPECT_EQ(playCells, 7);
  for (int k = 0; k < 4; ++k)
    EXPECT_NE(page->find<TImageLabel>(PageRsvDate::Year0 + k)->getImage(false), nullptr) << k;
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvDateTest, TodayBeforeTheFirstPlayDateCannotBeChosen) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 13, .hour = 23, .minute = 30});
  openByDate();
  EXPECT_EQ(caption(), cp949("현재날짜 : 1월 13일 (수)"));
  EXPECT_FALSE(focusable(17));
  EXPECT_TRUE(focusable(18));
  cellCommand(17);
  EXPECT_EQ(dates()->selectedCell(), -1);
  EXPECT_EQ(dates()->selected(), Date{});
}

TEST_F(TPageRsvDateTest, ChoosingADayAndPressingItAgainStoresTheDateAndOpensTheAreas) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  TPageRsvDate* page = dates();
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 19);
  EXPECT_EQ(page->selectedCell(), 19);
  EXPECT_EQ(page->selected(), (Date{2027, 1, 15}));
  EXPECT_EQ(page->cellImage(19), TPageRsvDate::SELECTED_DAY);
  EXPECT_NE(page->find(PageRsvDate::Day0 + 19)->getBackgroundForState(TComponent::BG_NORMAL), nullptr);
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 20);
  EXPECT_EQ(page->cellImage(19), TPageRsvDate::PLAY_DAY);
  EXPECT_EQ(page->find(PageRsvDate::Day0 + 19)->getBackgroundForState(TComponent::BG_NORMAL), nullptr);
  EXPECT_EQ(page->selected(), (Date{2027, 1, 16}));
  EXPECT_EQ(store()->reservation.MovieDate, nullptr);
  // The reply is held back a second, so the request is surely under way.
  standin->clearLog();
  standin->fault(kAreasPath, "stall&seconds=1");
  cellCommand(20);
  EXPECT_STREQ(store()->reservation.MovieDate, "20270116");
  EXPECT_TRUE(coverShown(PAGE_RSV_DATE, PageRsvDate::BusyCover));
  // Pressed again while the request runs: nothing more is sent.
  cellCommand(20);
  commandOn(page, PageRsvDate::Ok);
  run(10);
  EXPECT_LE(logOf(kAreasPath).size(), 1u);
  cellCommand(20);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE; }));
  // The stalled request and the web client's one retry, nothing else.
  EXPECT_LE(logOf(kAreasPath).size(), 2u);
  EXPECT_FALSE(coverShown(PAGE_RSV_DATE, PageRsvDate::BusyCover));
  // Back on the date page: the same month and selection.
  tap(PAGE_RSV_PLACE, PageRsvPlace::Back);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_DATE; }));
  EXPECT_EQ(page->shownMonth(), 1);
  EXPECT_EQ(page->selected(), (Date{2027, 1, 16}));
}

TEST_F(TPageRsvDateTest, OkConfirmsTheChosenDayOnceAndAsksForOneWithoutIt) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  standin->clearLog();
  tap(PAGE_RSV_DATE, PageRsvDate::Ok);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvDate::kNoticeBox));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("날짜를 선택해 주십시오."));
  settle(2100);
  EXPECT_EQ(stack_->getTopWindow(), dates()->getForm());
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 24);
  for (int i = 0; i < 3; ++i) commandOn(dates(), PageRsvDate::Ok);
  // OK shows the busy state while the areas come, as the day pressed again.
  EXPECT_TRUE(coverShown(PAGE_RSV_DATE, PageRsvDate::BusyCover));
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE; }));
  EXPECT_EQ(logOf(kAreasPath).size(), 1u);
  EXPECT_STREQ(store()->reservation.MovieDate, "20270120");
}

TEST_F(TPageRsvDateTest, MonthsPageAcrossTheYearWithinTheirBounds) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  TPageRsvDate* page = dates();
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 19);
  tap(PAGE_RSV_DATE, PageRsvDate::PreviousMonth);
  EXPECT_EQ(page->shownYear(), 2026);
  EXPECT_EQ(page->shownMonth(), 12);
  // December 2026 starts on a Tuesday; no day of it plays, nor is selected.
  EXPECT_EQ(page->cellDate(2), (Date{2026, 12, 1}));
  EXPECT_EQ(page->selectedCell(), -1);
  for (int i = 0; i < TPageRsvDate::kCells; ++i) EXPECT_FALSE(focusable(i)) << i;
  tap(PAGE_RSV_DATE, PageRsvDate::NextMonth);
  EXPECT_EQ(page->shownYear(), 2027);
  EXPECT_EQ(page->shownMonth(), 1);
  // The selection shows again in its month.
  EXPECT_EQ(page->selectedCell(), 19);
  EXPECT_EQ(page->cellImage(19), TPageRsvDate::SELECTED_DAY);
  // A month whose first day is a Sunday fills from cell 0 (November 2026).
  commandOn(page, PageRsvDate::PreviousMonth);
  commandOn(page, PageRsvDate::PreviousMonth);
  EXPECT_EQ(page->cellDate(0), (Date{2026, 11, 1}));
  // One whose first is a Saturday leads with six days (May 2027).
  for (int i = 0; i < 6; ++i) commandOn(page, PageRsvDate::NextMonth);
  EXPECT_EQ(page->shownMonth(), 5);
  EXPECT_EQ(page->cellDate(5), (Date{2026 + 1, 4, 30}));
  EXPECT_EQ(page->cellDate(6), (Date{2027, 5, 1}));
  // Paging stops at the calendar's ends.
  for (int i = 0; i < 800; ++i) commandOn(page, PageRsvDate::PreviousMonth);
  EXPECT_EQ(page->shownYear(), TPageRsvDate::kFirstYear);
  EXPECT_EQ(page->shownMonth(), 1);
  for (int i = 0; i < 1600; ++i) commandOn(page, PageRsvDate::NextMonth);
  EXPECT_EQ(page->shownYear(), TPageRsvDate::kLastYear);
  EXPECT_EQ(page->shownMonth(), 12);
}

TEST_F(TPageRsvDateTest, OnlyRealDatesOfEightDigitsArePlayDatesAndATrailingDayCanBeChosen) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openWith({"20270202", "2027013", "20270230", "2027011a", "202701155", "00000000", "99991231", "-2027011"});
  TPageRsvDate* page = dates();
  EXPECT_EQ(page->playDates(), (std::vector<Date>{{2027, 2, 2}}));
  // 2 February stands in the trailing cells of January: chosen there, the
  // month stays, and the date is February's.
  EXPECT_EQ(page->cellDate(37), (Date{2027, 2, 2}));
  EXPECT_TRUE(focusable(37));
  cellCommand(37);
  EXPECT_EQ(page->shownMonth(), 1);
  EXPECT_EQ(page->selected(), (Date{2027, 2, 2}));
  // The month of the choice shows it; January, paged back to, marks none
  // of its cells (the choice lies in February), and its trailing cell can
  // be chosen again.
  commandOn(page, PageRsvDate::NextMonth);
  EXPECT_EQ(page->cellDate(page->selectedCell()), (Date{2027, 2, 2}));
  EXPECT_EQ(page->cellImage(page->selectedCell()), TPageRsvDate::SELECTED_DAY);
  commandOn(page, PageRsvDate::PreviousMonth);
  EXPECT_EQ(page->selectedCell(), -1);
  EXPECT_NE(page->cellImage(37), TPageRsvDate::SELECTED_DAY);
  EXPECT_FALSE(page->find(PageRsvDate::Day0 + 37)->getBackgroundForState(TComponent::BG_NORMAL));
  EXPECT_EQ(page->selected(), (Date{2027, 2, 2}));
  cellCommand(37);
  EXPECT_EQ(page->selectedCell(), 37);
  cellCommand(37);
  EXPECT_STREQ(store()->reservation.MovieDate, "20270202");
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE; }));
}

TEST_F(TPageRsvDateTest, BackAndHome) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  store()->setMovieDate("20270115");
  tap(PAGE_RSV_DATE, PageRsvDate::Back);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  EXPECT_EQ(store()->reservation.MovieDate, nullptr);
  openByDate();
  store()->setAreaCode("01");
  tap(PAGE_RSV_DATE, PageRsvDate::Home);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(store()->reservation.AreaCode, nullptr);
  // The handset's back key closes the page and touches nothing.
  openByDate();
  store()->setMovieDate("20270115");
  EXPECT_TRUE(backKey());
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
}

TEST_F(TPageRsvDateTest, TheBookingByDateReachesTheShowTimes) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 18);
  standin->clearLog();
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 18);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE; }));
  standin->clearLog();
  tap(PAGE_RSV_PLACE, TPageRsvPlace::kRowBase);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE_SEL; }));
  auto areaQuery = logOf(kSchedules).at(0).at("query");
  EXPECT_EQ(areaQuery.at("PlayYMD").get<std::string>(), "20270114");
  EXPECT_EQ(areaQuery.at("AreaCd").get<std::string>(), store()->reservation.AreaCode);
  EXPECT_EQ(areaQuery.at("MovieCd").get<std::string>(), "");
  standin->clearLog();
  tap(PAGE_RSV_PLACE_SEL, TPageRsvPlaceSel::kRowBase);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_MOV; }));
  auto theaterQuery = logOf(kSchedules).at(0).at("query");
  EXPECT_EQ(theaterQuery.at("TheaterCd").get<std::string>(), store()->reservation.TheaterCode);
  EXPECT_EQ(theaterQuery.at("PlayYMD").get<std::string>(), "20270114");
  ASSERT_GT(store()->movieCount, 0);
  int film = 0;
  while (film < store()->movieCount && TDataText::equals(store()->movies[film].RatingCd, "01")) ++film;
  standin->clearLog();
  tap(PAGE_RSV_MOV, static_cast<uint32_t>(TPageRsvMov::kRowBase + film));
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_CUR_DATE_TIME || boxOnTop() != nullptr; }));
  const auto timetable = logOf(kTimetablePath);
  ASSERT_EQ(timetable.size(), 1u);
  EXPECT_EQ(timetable[0].at("query").at("MovieCd").get<std::string>(), store()->reservation.MovieCode);
  EXPECT_EQ(timetable[0].at("query").at("PlayYMD").get<std::string>(), "20270114");
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 7, 5, 6, 4, 20}));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});

  // Back to the areas, then back there reloads the play dates before the
  // areas close over the date choice; the booking is cleared.
  manager_->closePage(PAGE_RSV_CUR_DATE_TIME, 1);
  settle(600);
  tap(PAGE_RSV_MOV, PageRsvMov::Back);
  settle(600);
  tap(PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::Back);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 7, 5}));
  standin->clearLog();
  commandOn(manager_->getPage(PAGE_RSV_PLACE), PageRsvPlace::Back);
  EXPECT_TRUE(coverShown(PAGE_RSV_PLACE, PageRsvPlace::BusyCover));
  EXPECT_EQ(store()->reservation.MovieDate, nullptr);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_DATE; }));
  EXPECT_EQ(logOf(kSchedules).size(), 1u);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 7}));
}

TEST_F(TPageRsvDateTest, Screenshot) {
  qevtest::TestClock clock({.year = 2027, .month = 1, .day = 14, .hour = 10});
  openByDate();
  tap(PAGE_RSV_DATE, PageRsvDate::Day0 + 20);
  EXPECT_TRUE(screenMatches("page_rsv_date_480x800"));
}

}  // namespace
}  // namespace pagestest
