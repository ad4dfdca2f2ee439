// A booking from the choice of a show to seats held, headless against the
// stand-in, through the pages as a user drives them: the theater timetable
// (the paths by film, by theater and from the film detail) or the show times
// (the path by date), then, where the resident-number check is still a plain
// form, what it does (the resident number and the prices of the show), the
// ticket counts turned by stylus, and the seats chosen in the zoom view. The
// service's own seat map shows the hold; the summary opens as a plain form.
#include "BookingPagesFixture.h"

#include "app/pages/TPageRsvCount.h"
#include "app/pages/TPageRsvCurDateTime.h"
#include "app/pages/TPageRsvDateTime.h"
#include "app/pages/TPageRsvSeatsel.h"
#include "ids/PageRsvCount.h"
#include "ids/PageRsvCurDateTime.h"
#include "ids/PageRsvDateTime.h"
#include "ids/PageRsvSeatsel.h"

namespace pagestest {
namespace {

class BookingToSeatsTest : public BookingPagesFixture {
 protected:
  // From the resident-number check (a recording page) on to seats held.
  void fromTheCheckToSeatsHeld(int expectedPurpose) {
    ASSERT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK);
    EXPECT_EQ(store()->idCheckPurpose, expectedPurpose);
    checkResidentNumberAndPrices();
    manager_->closePage(PAGE_RSV_ID_CHECK, 0);
    open(PAGE_RSV_COUNT);
    auto* counts = pageAs<TPageRsvCount>(PAGE_RSV_COUNT);
    ASSERT_NE(counts, nullptr);
    // Two adults: the adult wheel one digit on, by stylus.
    const CZimPoint w = origin(PAGE_RSV_COUNT, PageRsvCount::AdultWheel);
    stroke(w.x + 146, w.y + 36, w.x + 76, w.y + 36, 7, 40);
    settle(300);
    ASSERT_EQ(counts->wheelValue(0), 2);
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
    ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(PAGE_RSV_SEATSEL) != nullptr; }));
    settle(kTransitionMs);
    auto* seats = pageAs<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    ASSERT_TRUE(datatest::runUntil([&] { return !seats->isBusy() && seats->overviewSeat(0, 0); }));
    EXPECT_EQ(seats->getPersonCount(), 3);

    // The zoom view on the top left of the hall; three free seats below
    // its header.
    const CZimPoint g = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
    stroke(g.x + 7, g.y + 7, g.x + 7, g.y + 7, 0, 0);
    ASSERT_TRUE(seats->isZoomMode());
    std::vector<std::string> chosen;
    const TSeatMap& m = store()->seatMap;
    for (int i = 2; i < 7 && chosen.size() < 3; ++i)
      for (int j = 0; j < 5 && chosen.size() < 3; ++j) {
        if (m.status[i][j] != 'Y') continue;
        const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
        stroke(v.x + 76 * j + 38, v.y + 72 * i + 36, v.x + 76 * j + 38, v.y + 72 * i + 36, 0, 0);
        chosen.push_back(m.codes[i][j]);
      }
    ASSERT_EQ(seats->chosenCodes(), chosen);
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
    ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(PAGE_RSV_PAY_INFO) != nullptr; }));
    EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
    const TReservation& r = store()->reservation;
    EXPECT_STREQ(r.AdultCount, "2");
    EXPECT_STREQ(r.KidCount, "1");
    EXPECT_STREQ(r.SeatCode, (chosen[0] + "," + chosen[1] + "," + chosen[2]).c_str());
    ASSERT_NE(r.SeatReseserveCode, nullptr);
    // The service holds them.
    const std::set<std::string> taken = takenSeats();
    for (const std::string& code : chosen) EXPECT_EQ(taken.count(code), 1u) << code;
    const auto holds = logOf("/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX");
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].at("note").at("reserve_id").get<std::string>(), r.SeatReseserveCode);
    EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
  }
};

TEST_F(BookingToSeatsTest, FromTheTheaterTimetableToSeatsHeld) {
  // The film and theater chosen (paths 4, 5 and 2 reach page 8 the same
  // way); the play dates of the pair loaded as the choice pages load them.
  store()->setAreaCode("01");
  store()->setTheaterCode(kTheater);
  store()->setMovieCode(kFilm);
  datatest::Recorder r;
  ASSERT_EQ(store()->requestSchedulesAreaTheaterMovie(&r), 0);
  ASSERT_TRUE(datatest::runUntil([&] { return !r.calls.empty(); }));
  ASSERT_GT(store()->playDateCount, 0);
  open(PAGE_RSV_DATE_TIME);
  auto* timetable = pageAs<TPageRsvDateTime>(PAGE_RSV_DATE_TIME);
  ASSERT_NE(timetable, nullptr);
  EXPECT_EQ(timetable->getSelectedDate(), 0);  // today, the first play date
  tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
  ASSERT_TRUE(datatest::runUntil([&] { return !timetable->isBusy(); }));
  ASSERT_EQ(store()->timetableCount, 6);
  // The 11:00 show, by stylus on its row.
  const CZimPoint list = origin(PAGE_RSV_DATE_TIME, PageRsvDateTime::Timetable);
  stroke(list.x + 240, list.y + 84 + 42, list.x + 240, list.y + 84 + 42, 0, 0);
  ASSERT_EQ(manager_->getPage(PAGE_RSV_DATE_TIME), nullptr);
  EXPECT_STREQ(store()->reservation.ScreenSchedule, "2");
  fromTheCheckToSeatsHeld(8);
}

TEST_F(BookingToSeatsTest, FromTheShowTimesToSeatsHeld) {
  // The booking by date: the movie choice has loaded the timetable.
  chooseFilmTheaterDate();
  open(PAGE_RSV_CUR_DATE_TIME);
  ASSERT_NE(pageAs<TPageRsvCurDateTime>(PAGE_RSV_CUR_DATE_TIME), nullptr);
  const CZimPoint list = origin(PAGE_RSV_CUR_DATE_TIME, PageRsvCurDateTime::TimeList);
  stroke(list.x + 240, list.y + 84 + 42, list.x + 240, list.y + 84 + 42, 0, 0);
  ASSERT_EQ(manager_->getPage(PAGE_RSV_CUR_DATE_TIME), nullptr);
  EXPECT_STREQ(store()->reservation.ScreenSchedule, "2");
  fromTheCheckToSeatsHeld(20);
}

}  // namespace
}  // namespace pagestest
