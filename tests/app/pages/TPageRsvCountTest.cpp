// The ticket-count page against the stand-in: the wheels turned with the
// stylus on the settable clock (drag, value change at half a digit, wrap,
// pause, fling, settle, the key nudge), the prices and totals, the limits
// with their notices, the seat-map request and what it opens, and the ways
// back.
#include "BookingPagesFixture.h"

#include "app/pages/booking/TPageRsvCount.h"
#include "app/pages/booking/TPageRsvSeatsel.h"
#include "ids/PageRsvCount.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPageRsvCountTest : public BookingPagesFixture {
 protected:
  TPageRsvCount* counts() const { return pageAs<TPageRsvCount>(PAGE_RSV_COUNT); }
  std::string text(uint32_t id) const {
    auto* label = dynamic_cast<TLabel*>(counts()->getForm()->findComponentById(id));
    return label ? std::string(label->getText().c_str()) : std::string("?");
  }
  // Opens the page over the resident-number check, for a show of screen 1.
  void openCounts(int playNum = 2) {
    chooseShow(playNum);
    open(PAGE_RSV_ID_CHECK);
    manager_->closePage(PAGE_RSV_ID_CHECK, 0);
    open(PAGE_RSV_COUNT);
    ASSERT_NE(counts(), nullptr);
  }
  // The middle of a wheel on the screen.
  CZimPoint wheelCentre(int kind) const {
    CZimPoint at = origin(PAGE_RSV_COUNT, kind == 0 ? PageRsvCount::AdultWheel : PageRsvCount::YouthWheel);
    return CZimPoint(at.x + 146, at.y + 36);
  }
  // One drag of `dx` pixels in 10-pixel moves, left on the wheel until it
  // has settled after the pause.
  void turn(int kind, int dx) {
    const CZimPoint c = wheelCentre(kind);
    stroke(c.x, c.y, c.x + dx, c.y, std::abs(dx) / 10, 10, 0, false);
    settle(TPageRsvCount::kDragPauseMs + 400);
    host::headless::stylusUp(c.x + dx, c.y);
    host::headless::pump();
    settle(200);
  }
  void turnTo(int kind, int value) {
    for (int i = 0; i < 9 && counts()->wheelValue(kind) != value; ++i) turn(kind, -70);
  }
};

TEST_F(TPageRsvCountTest, ADragTurnsTheWheelAtHalfADigitAndSettlesAfterAPause) {
  openCounts();
  EXPECT_EQ(counts()->wheelValue(0), 1);
  EXPECT_EQ(counts()->digitX(0, 1), TPageRsvCount::kRestX);
  const CZimPoint c = wheelCentre(0);
  // 60 pixels left: digit 2 stands at 210 - 60 = 150, not yet past 146.
  stroke(c.x, c.y, c.x - 60, c.y, 6, 10, 0, false);
  EXPECT_EQ(counts()->wheelValue(0), 1);
  EXPECT_EQ(counts()->digitX(0, 1), 22);
  // Ten more and it has passed: 2 is the value, the totals follow.
  run(10);
  host::headless::stylusMove(c.x - 70, c.y);
  host::headless::pump();
  EXPECT_EQ(counts()->wheelValue(0), 2);
  EXPECT_EQ(counts()->digitX(0, 2), 140);
  EXPECT_EQ(text(PageRsvCount::AdultCount), "2");
  // Resting 600 ms settles the new digit into the middle.
  settle(590);
  EXPECT_NE(counts()->digitX(0, 2), TPageRsvCount::kRestX);
  settle(400);
  EXPECT_EQ(counts()->digitX(0, 2), TPageRsvCount::kRestX);
  EXPECT_EQ(counts()->wheelValue(0), 2);
  EXPECT_FALSE(counts()->wheelMoving(0));
  host::headless::stylusUp(c.x - 70, c.y);
  host::headless::pump();
  settle(200);
  EXPECT_EQ(counts()->digitX(0, 2), TPageRsvCount::kRestX);

  // A mostly vertical stroke turns nothing.
  stroke(c.x, c.y - 30, c.x + 4, c.y + 30, 6, 10);
  settle(200);
  EXPECT_EQ(counts()->wheelValue(0), 2);
  EXPECT_EQ(counts()->digitX(0, 2), TPageRsvCount::kRestX);

  // Left from 8 comes 0; right from 0 comes 8 again.
  turnTo(0, 8);
  ASSERT_EQ(counts()->wheelValue(0), 8);
  turn(0, -70);
  EXPECT_EQ(counts()->wheelValue(0), 0);
  turn(0, 70);
  EXPECT_EQ(counts()->wheelValue(0), 8);
  EXPECT_EQ(counts()->digitX(0, 8), TPageRsvCount::kRestX);
  // The youth wheel never moved.
  EXPECT_EQ(counts()->wheelValue(1), 1);
}

TEST_F(TPageRsvCountTest, AFastLongReleaseFlingsAndASlowOneSettlesAtOnce) {
  openCounts();
  const CZimPoint c = wheelCentre(1);
  // 100 pixels in 50 ms: 2000 pixels a second, a fling.
  stroke(c.x, c.y, c.x - 100, c.y, 5, 10);
  const int atRelease = counts()->wheelValue(1);
  EXPECT_EQ(atRelease, 2);
  EXPECT_TRUE(counts()->wheelMoving(1));
  int last = counts()->digitX(1, atRelease);
  bool moved = false;
  for (int t = 0; t < 100; ++t) {
    run(5);
    moved = moved || counts()->digitX(1, atRelease) != last;
  }
  EXPECT_TRUE(moved);
  settle(3000);
  EXPECT_FALSE(counts()->wheelMoving(1));
  const int flung = counts()->wheelValue(1);
  EXPECT_GE(flung, atRelease + 1);
  EXPECT_EQ(counts()->digitX(1, flung), TPageRsvCount::kRestX);
  EXPECT_EQ(text(PageRsvCount::YouthCount), std::to_string(flung));

  // The same stroke over two seconds is slow: the wheel settles where the
  // stylus left it.
  stroke(c.x, c.y, c.x - 100, c.y, 10, 200);
  const int slow = counts()->wheelValue(1);
  EXPECT_EQ(slow, flung == 8 ? 0 : flung + 1);
  settle(1000);
  EXPECT_EQ(counts()->wheelValue(1), slow);
  EXPECT_EQ(counts()->digitX(1, slow), TPageRsvCount::kRestX);
}

TEST_F(TPageRsvCountTest, ADigitChosenByKeyNudgesTheWheelAndItSettlesBack) {
  openCounts();
  commandOn(counts(), PageRsvCount::Adult2);
  run(5);
  settle(20);
  const int nudged = counts()->digitX(0, 1);
  EXPECT_LT(nudged, TPageRsvCount::kRestX);
  EXPECT_GE(nudged, TPageRsvCount::kRestX - 40);
  settle(500);
  EXPECT_EQ(counts()->wheelValue(0), 1);
  EXPECT_EQ(counts()->digitX(0, 1), TPageRsvCount::kRestX);
  // The digit already shown does nothing.
  commandOn(counts(), PageRsvCount::Adult1);
  EXPECT_FALSE(counts()->wheelMoving(0));
}

TEST_F(TPageRsvCountTest, TheValueChangesPastHalfADigitAndTheSettleStepsByDistance) {
  openCounts();
  const CZimPoint c = wheelCentre(0);
  // Half a digit is 64 pixels: the value changes one pixel past it.
  struct Drag {
    int dx, change;
  };
  for (const Drag& d : {Drag{-64, 0}, Drag{-65, 1}, Drag{64, 0}, Drag{65, -1}}) {
    SCOPED_TRACE(d.dx);
    const int from = counts()->wheelValue(0);
    stroke(c.x, c.y, c.x + d.dx, c.y, 4, 100, 0, false);
    EXPECT_EQ(counts()->wheelValue(0), (from + d.change + 9) % 9);
    settle(TPageRsvCount::kDragPauseMs + 400);
    host::headless::stylusUp(c.x + d.dx, c.y);
    host::headless::pump();
    settle(200);
    EXPECT_EQ(counts()->digitX(0, counts()->wheelValue(0)), TPageRsvCount::kRestX);
  }
  // A slow release settles in steps of 3 pixels below 14 pixels off rest,
  // of 5 from there.
  struct Settle {
    int dx, firstStep;
  };
  for (const Settle& t : {Settle{-14, 5}, Settle{-13, 3}}) {
    SCOPED_TRACE(t.dx);
    const int v = counts()->wheelValue(0);
    stroke(c.x, c.y, c.x + t.dx, c.y, 2, 100);
    ASSERT_EQ(counts()->digitX(0, v), TPageRsvCount::kRestX + t.dx);
    for (int ms = 0; ms < 20 && counts()->digitX(0, v) == TPageRsvCount::kRestX + t.dx; ++ms) run(1);
    EXPECT_EQ(counts()->digitX(0, v), TPageRsvCount::kRestX + t.dx + t.firstStep);
    settle(200);
    EXPECT_EQ(counts()->digitX(0, v), TPageRsvCount::kRestX);
  }
}

TEST_F(TPageRsvCountTest, TheReleaseFlingsFrom400PixelsASecondAndMoreThan60Pixels) {
  openCounts();
  const CZimPoint c = wheelCentre(0);
  struct Case {
    const char* name;
    int dx, steps, stepMs, restMs;
    bool flings;
  };
  const Case cases[] = {
      {"400 px/s", -80, 8, 25, 0, true},
      {"398 px/s", -80, 8, 25, 1, false},
      {"61 px, fast", -61, 2, 10, 0, true},
      {"60 px, fast", -60, 2, 10, 0, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    stroke(c.x, c.y, c.x + t.dx, c.y, t.steps, t.stepMs, t.restMs);
    // A settle back is over within 150 ms; a fling still runs.
    settle(150);
    EXPECT_EQ(counts()->wheelMoving(0), t.flings);
    settle(3000);
    EXPECT_FALSE(counts()->wheelMoving(0));
    EXPECT_EQ(counts()->digitX(0, counts()->wheelValue(0)), TPageRsvCount::kRestX);
  }
  // A fling keeps the direction of the last move that went sideways: a last
  // move straight down counts as one to the left.
  turnTo(0, 1);
  host::headless::stylusDown(c.x, c.y);
  host::headless::pump();
  for (const int dx : {-40, -80}) {
    run(10);
    host::headless::stylusMove(c.x + dx, c.y);
    host::headless::pump();
  }
  run(10);
  host::headless::stylusMove(c.x - 80, c.y + 2);
  host::headless::pump();
  host::headless::stylusUp(c.x - 80, c.y + 2);
  host::headless::pump();
  ASSERT_EQ(counts()->wheelValue(0), 2);
  settle(3000);
  EXPECT_GE(counts()->wheelValue(0), 3);
  EXPECT_EQ(counts()->digitX(0, counts()->wheelValue(0)), TPageRsvCount::kRestX);

  // A stroke as far down as sideways still turns the wheel.
  const int v = counts()->wheelValue(0);
  stroke(c.x, c.y - 20, c.x - 40, c.y + 20, 4, 100, 0, false);
  EXPECT_EQ(counts()->digitX(0, v), TPageRsvCount::kRestX - 40);
  host::headless::stylusUp(c.x - 40, c.y + 20);
  host::headless::pump();
  settle(300);
  EXPECT_EQ(counts()->digitX(0, v), TPageRsvCount::kRestX);
}

TEST_F(TPageRsvCountTest, ATapNudgesTowardsTheDigitTheShortWayRoundTheWrap) {
  openCounts();
  // +1: the wheel turns left (towards higher values), -1: right.
  struct Case {
    int from, target, direction;
  };
  const uint32_t digitIds[] = {PageRsvCount::Adult0, PageRsvCount::Adult1, PageRsvCount::Adult2,
                               PageRsvCount::Adult3, PageRsvCount::Adult4, PageRsvCount::Adult5,
                               PageRsvCount::Adult6, PageRsvCount::Adult7, PageRsvCount::Adult8};
  const Case cases[] = {{1, 2, 1}, {2, 1, -1}, {7, 8, 1}, {8, 0, 1}, {0, 8, -1}, {1, 0, -1}};
  for (const Case& t : cases) {
    SCOPED_TRACE(std::to_string(t.from) + " to " + std::to_string(t.target));
    turnTo(0, t.from);
    ASSERT_EQ(counts()->wheelValue(0), t.from);
    commandOn(counts(), digitIds[t.target]);
    // Four steps of 10 pixels, then the settle back.
    int furthest = 0;
    for (int ms = 0; ms < 60; ++ms) {
      run(1);
      const int offset = counts()->digitX(0, t.from) - TPageRsvCount::kRestX;
      if (std::abs(offset) > std::abs(furthest)) furthest = offset;
    }
    EXPECT_EQ(furthest, -40 * t.direction);
    settle(500);
    EXPECT_EQ(counts()->wheelValue(0), t.from);
    EXPECT_EQ(counts()->digitX(0, t.from), TPageRsvCount::kRestX);
  }
}

TEST_F(TPageRsvCountTest, PricesAndTotalsThenConfirmStoresTheCountsAndOpensTheSeats) {
  openCounts(2);  // 11:00, a regular show: 9000 and 7000
  EXPECT_EQ(text(PageRsvCount::AdultPrice), "9,000");
  EXPECT_EQ(text(PageRsvCount::YouthPrice), "7,000");
  EXPECT_EQ(text(PageRsvCount::TotalPersons), "2");
  EXPECT_EQ(text(PageRsvCount::TotalMoney), "16,000");
  turn(0, -70);
  EXPECT_EQ(text(PageRsvCount::AdultCount), "2");
  EXPECT_EQ(text(PageRsvCount::YouthCount), "1");
  EXPECT_EQ(text(PageRsvCount::AdultAmount), "18,000");
  EXPECT_EQ(text(PageRsvCount::YouthAmount), "7,000");
  EXPECT_EQ(text(PageRsvCount::TotalPersons), "3");
  EXPECT_EQ(text(PageRsvCount::TotalMoney), "25,000");
  EXPECT_TRUE(screenMatches("page_rsv_count_480x800"));

  standin->clearLog();
  tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
  EXPECT_TRUE(counts()->isRequestRunning());
  const TReservation& r = store()->reservation;
  EXPECT_STREQ(r.TotalMoney, "25000");
  EXPECT_STREQ(r.adultCost, "18000");
  EXPECT_STREQ(r.kidCost, "7000");
  EXPECT_STREQ(r.AdultCount, "2");
  EXPECT_STREQ(r.KidCount, "1");
  // A second OK while the map loads sends nothing more.
  tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
  ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(PAGE_RSV_SEATSEL) != nullptr; }));
  EXPECT_EQ(manager_->getPage(PAGE_RSV_COUNT), nullptr);
  auto* seats = pageAs<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
  ASSERT_TRUE(datatest::runUntil([&] { return seats->overviewSeat(0, 0) != nullptr; }));
  // The count page's request, then the seat page's own load.
  const auto maps = logOf("/RESERVE/SrvGetinfo.asmx/GetMap");
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].at("query").at("SeatQty").get<std::string>(), "2");
  EXPECT_EQ(maps[0].at("query").at("PlayNum").get<std::string>(), "2");
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvCountTest, TheLimitsShowTheirNoticesAndSendNothing) {
  openCounts();
  // Totals of 1 and 8 are sent (the seat map then fails, so the page stays
  // and shows the network text); 0 and 9 are refused with their notices and
  // store nothing.
  struct Case {
    int adults, youths;
    const char* text;
  };
  const char* sent = "네트워크 접속에 실패했습니다.";
  const Case cases[] = {{0, 0, "인원수가 1명 이상 되어야 합니다."},
                        {1, 0, sent},
                        {0, 1, sent},
                        {8, 0, sent},
                        {0, 8, sent},
                        {5, 4, "총 인원수는 8명을 넘을 수 없습니다."},
                        {8, 1, "총 인원수는 8명을 넘을 수 없습니다."}};
  standin->fault("/RESERVE/SrvGetinfo.asmx/GetMap", "404", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.adults) + "+" + std::to_string(c.youths));
    store()->clearAdultCount();
    store()->clearKidCount();
    store()->clearTotalMoney();
    turnTo(0, c.adults);
    turnTo(1, c.youths);
    standin->clearLog();
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
    ASSERT_TRUE(datatest::runUntil([&] { return boxOnTop() != nullptr; }));
    EXPECT_EQ(messageOf(boxOnTop()), cp949(c.text));
    EXPECT_FALSE(counts()->isRequestRunning());
    settle(TPageRsvCount::kNoticeMs + 200);
    EXPECT_EQ(boxOnTop(), nullptr);
    if (c.text == sent) {
      EXPECT_STREQ(store()->reservation.AdultCount, std::to_string(c.adults).c_str());
      EXPECT_STREQ(store()->reservation.KidCount, std::to_string(c.youths).c_str());
      EXPECT_EQ(logOf("/RESERVE/SrvGetinfo.asmx/GetMap").size(), 1u);
    } else {
      EXPECT_EQ(store()->reservation.AdultCount, nullptr);
      EXPECT_EQ(store()->reservation.TotalMoney, nullptr);
      EXPECT_TRUE(logOf("/RESERVE/SrvGetinfo.asmx/GetMap").empty());
    }
  }
  EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
}

TEST_F(TPageRsvCountTest, AFailedSeatMapShowsItsOwnTextAndTheNextOkSendsAgain) {
  openCounts();
  standin->fault("/RESERVE/SrvGetinfo.asmx/GetMap", "404");
  tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
  ASSERT_TRUE(datatest::runUntil([&] { return boxOnTop() != nullptr; }));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("네트워크 접속에 실패했습니다."));
  EXPECT_FALSE(counts()->isRequestRunning());
  settle(TPageRsvCount::kNoticeMs + 200);
  // A reservation without its show cannot be asked for: refused at once.
  store()->clearScreenSchedule();
  tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("실패했습니다."));
  EXPECT_FALSE(counts()->isRequestRunning());
  EXPECT_EQ(manager_->getPage(PAGE_RSV_SEATSEL), nullptr);
}

TEST_F(TPageRsvCountTest, MissingPricesSendTheUserBackToTheResidentNumberCheck) {
  openCounts();
  manager_->closePage(PAGE_RSV_COUNT, 0);
  store()->setUnitPrices(9000, 0);
  open(PAGE_RSV_COUNT);
  settle(50);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("요금정보 받아오는데 실패하였습니다.\n다시 시도해 주세요."));
  settle(TPageRsvCount::kNoticeMs + 200);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_COUNT), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK);
}

TEST_F(TPageRsvCountTest, BackClearsTheCountsHomeClearsTheBookingAndTheBackKeyKeepsThem) {
  openCounts();
  store()->setAdultCount("2");
  store()->setKidCount("1");
  store()->setTotalMoney("25000");
  EXPECT_TRUE(backKey());
  EXPECT_EQ(manager_->getPage(PAGE_RSV_COUNT), nullptr);
  EXPECT_STREQ(store()->reservation.AdultCount, "2");

  open(PAGE_RSV_COUNT);
  tap(PAGE_RSV_COUNT, PageRsvCount::Back);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_COUNT), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK);
  EXPECT_EQ(store()->reservation.AdultCount, nullptr);
  EXPECT_EQ(store()->reservation.KidCount, nullptr);
  EXPECT_EQ(store()->reservation.TotalMoney, nullptr);
  EXPECT_STREQ(store()->reservation.TheaterCode, kTheater);

  open(PAGE_RSV_COUNT);
  tap(PAGE_RSV_COUNT, PageRsvCount::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
}

}  // namespace
}  // namespace pagestest
