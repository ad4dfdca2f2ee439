// The four booking paths, headless against the stand-in, from their first
// choice to seats held, through the pages as the client makes them and as a
// user drives them: by film (menu, film, area, theater, timetable), by
// theater (menu, area, theater, film, timetable), from the film detail page
// (its film's versions, area, theater, timetable) and by date (from the area
// choice with today's date chosen: area, theater, film, show times); then the
// resident-number check typed on the handset's digit keys (it fetches the
// prices), the ticket counts turned by stylus and the seats chosen in the
// zoom view. The service holds the seats; the summary opens as a plain form.
#include "BookingPathsFixture.h"

namespace pagestest {
namespace {

using BookingPathsToSeatsTest = BookingPathsFixture;

TEST_F(BookingPathsToSeatsTest, ByFilm) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_PLACE);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4, 5, 6, 8}));
  ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
  fromTheCheckToSeatsHeld();
}

TEST_F(BookingPathsToSeatsTest, ByTheater) {
  startPath(PageRsv::ByTheater, PAGE_RSV_PLACE);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_MOV);
  choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_DATE_TIME);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 5, 6, 4, 8}));
  ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
  fromTheCheckToSeatsHeld();
}

TEST_F(BookingPathsToSeatsTest, FromTheFilmDetailPage) {
  // The detail page remembers its film and opens the film choice in flow
  // mode 2 (its reserve button, which the detail page's own tests drive).
  ASSERT_NO_FATAL_FAILURE(filmChoiceFromTheDetailPage("30103"));
  choose(PAGE_RSV_MOV, 0, PAGE_RSV_PLACE);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2, 4, 5, 6, 8}));
  ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
  fromTheCheckToSeatsHeld();
}

TEST_F(BookingPathsToSeatsTest, ByDate) {
  // Today chosen on the date page (the window test picks it there): the
  // area choice in flow mode 7 with the areas loaded.
  show(PAGE_RSV);
  store()->setFlowMode(7);
  store()->setMovieDate(todayText().c_str());
  datatest::Recorder areas;
  store()->requestAreas(&areas);
  ASSERT_TRUE(datatest::runUntil([&] { return !areas.calls.empty(); }));
  store()->setCompletionTarget(nullptr);
  show(PAGE_RSV_PLACE);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_MOV);
  choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_CUR_DATE_TIME);
  ASSERT_NO_FATAL_FAILURE(chooseShowRow(PAGE_RSV_CUR_DATE_TIME, TPageRsvCurDateTime::kRowIdBase, 20));
  fromTheCheckToSeatsHeld();
}

}  // namespace
}  // namespace pagestest
