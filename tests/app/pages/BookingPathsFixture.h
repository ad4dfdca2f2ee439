#pragma once
// The booking paths driven as a user drives them, headless against the
// stand-in: the choices from the reservation menu, the timetable or the show
// times, the resident-number check typed on the handset's digit keys, the
// ticket counts turned by stylus and the seats chosen in the zoom view, held
// at the service.
#include "ChoicePagesFixture.h"
#include "StylusStrokes.h"

#include <cstdlib>
#include <ctime>
#include <set>

#include "app/data/TDataText.h"
#include "app/data/TRequestType.h"
#include "app/data/TSeatMap.h"
#include "app/pages/booking/TPageRsvCount.h"
#include "app/pages/booking/TPageRsvCurDateTime.h"
#include "app/pages/booking/TPageRsvDateTime.h"
#include "app/pages/booking/TPageRsvMov.h"
#include "app/pages/booking/TPageRsvPlace.h"
#include "app/pages/booking/TPageRsvPlaceSel.h"
#include "app/pages/booking/TPageRsvSeatsel.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvCount.h"
#include "ids/PageRsvDateTime.h"
#include "ids/PageRsvIdCheck.h"
#include "ids/PageRsvSeatsel.h"
#include "support/TestClock.h"

namespace pagestest {

inline TPage* makeBookingPathPages(int n) {
  switch (n) {
    case PAGE_RSV_DATE_TIME:
    case PAGE_RSV_COUNT:
    case PAGE_RSV_SEATSEL:
    case PAGE_RSV_CUR_DATE_TIME:
      return pageLine(n)->make();
    default:
      return makeChoicePages(n);
  }
}

class BookingPathsFixture : public ChoicePagesFixture {
 protected:
  void prepareFolder() override {
    ChoicePagesFixture::prepareFolder();
    TPageManager::setPageFactory(pageFactory());
    // Seat holds carry the handset's number.
    setenv("QEV_PHONE_NUMBER", "01012345678", 1);
  }
  // The pages made real: by default the booking pages up to the summary.
  virtual TPageManager::PageFactory pageFactory() const { return &makeBookingPathPages; }
  static int rowBase(int page) {
    return page == PAGE_RSV_MOV ? TPageRsvMov::kRowBase
           : page == PAGE_RSV_PLACE ? TPageRsvPlace::kRowBase
                                    : TPageRsvPlaceSel::kRowBase;
  }
  // The first film row that is not for adults only (no notice on the way).
  int filmRow() const {
    for (int i = 0; i < store()->movieCount; ++i)
      if (!TDataText::equals(store()->movies[i].RatingCd, "01")) return i;
    return 0;
  }
  void choose(int page, int row, int next) {
    SCOPED_TRACE("page " + std::to_string(page) + " row " + std::to_string(row));
    tap(page, static_cast<uint32_t>(rowBase(page) + row));
    ASSERT_TRUE(until([&] { return stackPages().back() == next; })) << "stack ends with " << stackPages().back();
    reached(next);
  }
  CZimPoint origin(int n, uint32_t id) const { return screenOrigin(manager_->getPage(n), id); }
  void stroke(int x0, int y0, int x1, int y1, int steps, int stepMs) { stylusStroke(x0, y0, x1, y1, steps, stepMs); }
  // The timetable of today: confirmed, then the first show with seats left.
  void showFromTheTimetable() {
    auto* timetable = pageOf<TPageRsvDateTime>(PAGE_RSV_DATE_TIME);
    ASSERT_NE(timetable, nullptr);
    tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
    ASSERT_TRUE(until([&] { return !timetable->isBusy(); }));
    ASSERT_NE(store()->reservation.MovieDate, nullptr);
    chooseShowRow(PAGE_RSV_DATE_TIME, TPageRsvDateTime::kShowIdBase, 8);
  }
  void chooseShowRow(int page, uint32_t base, int purpose) {
    ASSERT_GT(store()->timetableCount, 0);
    int row = 0;
    while (row < store()->timetableCount && TDataText::equals(store()->timetable[row].SeatQty, "0")) ++row;
    ASSERT_LT(row, store()->timetableCount);
    const std::string playNum = store()->timetable[row].PlayNum;
    commandOn(manager_->getPage(page), base + static_cast<uint32_t>(row));
    ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_ID_CHECK; }));
    reached(PAGE_RSV_ID_CHECK);
    EXPECT_EQ(manager_->getPage(page), nullptr);
    EXPECT_EQ(store()->idCheckPurpose, purpose);
    EXPECT_STREQ(store()->reservation.ScreenSchedule, playNum.c_str());
  }
  // Called on the way as each page of a path shows.
  virtual void reached(int /*page*/) {}
  // From the resident-number check on to seats held.
  void fromTheCheckToSeatsHeld() {
    typeKeys("9001011234568");
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_RSV_COUNT) != nullptr; }));
    EXPECT_GT(store()->adultUnitPrice, 0);
    auto* counts = pageOf<TPageRsvCount>(PAGE_RSV_COUNT);
    reached(PAGE_RSV_COUNT);
    // Two adults: the adult wheel one digit on, by a slow stylus drag.
    const CZimPoint w = origin(PAGE_RSV_COUNT, PageRsvCount::AdultWheel);
    stroke(w.x + 146, w.y + 36, w.x + 76, w.y + 36, 7, 40);
    settle(300);
    ASSERT_EQ(counts->wheelValue(0), 2);
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
    ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_RSV_SEATSEL) != nullptr; }));
    auto* seats = pageOf<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    ASSERT_TRUE(until([&] { return !seats->isBusy() && seats->overviewSeat(0, 0); }));
    EXPECT_EQ(seats->getPersonCount(), 3);
    reached(PAGE_RSV_SEATSEL);
    // The zoom view on the top left of the hall; three free seats below its
    // header.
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
    standin->clearLog();
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
    ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_RSV_PAY_INFO) != nullptr; }));
    EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
    const TReservation& r = store()->reservation;
    EXPECT_STREQ(r.AdultCount, "2");
    EXPECT_STREQ(r.KidCount, "1");
    EXPECT_STREQ(r.SeatCode, (chosen[0] + "," + chosen[1] + "," + chosen[2]).c_str());
    ASSERT_NE(r.SeatReseserveCode, nullptr);
    // The service holds them: its seat map now counts them as taken.
    const auto holds = logOf("/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX");
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].at("note").at("reserve_id").get<std::string>(), r.SeatReseserveCode);
    datatest::Recorder map;
    ASSERT_EQ(store()->requestSeatMap(&map), 0);
    ASSERT_TRUE(datatest::runUntil([&] { return !map.calls.empty(); }));
    std::set<std::string> taken;
    for (int i = 0; i < m.rows; ++i)
      for (int j = 0; j < m.columns; ++j)
        if (m.status[i][j] == 'N') taken.insert(m.codes[i][j]);
    for (const std::string& code : chosen) EXPECT_EQ(taken.count(code), 1u) << code;
    EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
  }
  // The wall clock moves with the virtual one (the wheel's release speed),
  // from now: the service counts its show days from the local date.
  static host::headless::ClockStart now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {.year = local.tm_year + 1900, .month = local.tm_mon + 1, .day = local.tm_mday, .hour = local.tm_hour,
            .minute = local.tm_min};
  }
  qevtest::TestClock clock{now()};

  void startPath(uint32_t button, int first) {
    show(PAGE_RSV);
    tap(PAGE_RSV, button);
    ASSERT_TRUE(until([&] { return stackPages().back() == first; }));
    reached(first);
  }
};

}  // namespace pagestest
