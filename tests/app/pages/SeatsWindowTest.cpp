// The ticket counts and the seat choice in the program's SDL window on a
// virtual X display, driven by real X input (xdotool) while the program's
// loop runs: a stylus drag turns the adult wheel, clicks confirm the counts,
// open the zoom view, choose three seats, go back to the overview and hold
// them at the stand-in. The reservation is in the state the choice pages and
// the resident-number check leave, as in the headless tests.
#include "BookingPagesFixture.h"
#include "PagesWindow.h"

#include "app/pages/booking/TPageRsvCount.h"
#include "app/pages/booking/TPageRsvSeatsel.h"
#include "ids/PageRsvCount.h"
#include "ids/PageRsvSeatsel.h"
#include "support/XvfbServer.h"

namespace pagestest {
namespace {

using Booking = BookingState;

void runSeatsInTheWindow(const std::string& display) {
  PagesWindow window(display);
  ASSERT_TRUE(window.start());
  // The start page has loaded its films; the booking is at its show.
  ASSERT_TRUE(PagesWindow::until([] { return TDataStore::getInstance()->runningMovieCount > 0; }, 60000));
  PagesWindow::pumpFor(1500);
  Booking::chooseShow(2);
  TDataStore::getInstance()->releaseConnection();
  ASSERT_NE(window.app->showPage(PAGE_RSV_COUNT, 1), 0);
  ASSERT_TRUE(window.ready(PAGE_RSV_COUNT));
  auto* counts = dynamic_cast<TPageRsvCount*>(window.page(PAGE_RSV_COUNT));
  ASSERT_NE(counts, nullptr);

  // A slow drag of 70 pixels to the left turns the adult wheel to 2.
  const CZimPoint wheel = window.originOf(PAGE_RSV_COUNT, PageRsvCount::AdultWheel);
  window.drag(wheel.x + 146, wheel.y + 36, -10, 0, 7, 40, 100);
  PagesWindow::until([&] { return !counts->wheelMoving(0) && counts->wheelValue(0) != 1; });
  EXPECT_EQ(counts->wheelValue(0), 2);
  EXPECT_EQ(counts->digitX(0, 2), TPageRsvCount::kRestX);

  // Confirm: the seat map loads and the seat page opens.
  window.clickOn(PAGE_RSV_COUNT, PageRsvCount::Confirm);
  ASSERT_TRUE(PagesWindow::until([&] { return window.page(PAGE_RSV_SEATSEL) != nullptr; }));
  auto* seats = dynamic_cast<TPageRsvSeatsel*>(window.page(PAGE_RSV_SEATSEL));
  ASSERT_TRUE(PagesWindow::until([&] { return !seats->isBusy() && seats->overviewSeat(0, 0); }));
  ASSERT_TRUE(window.ready(PAGE_RSV_SEATSEL));
  EXPECT_EQ(seats->getPersonCount(), 3);

  // A click on the hall opens the zoom view; three clicks choose seats.
  const CZimPoint grid = window.originOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
  window.click(grid.x + 7, grid.y + 7);
  ASSERT_TRUE(PagesWindow::until([&] { return seats->isZoomMode() && inputTaken(); }));
  const TSeatMap& m = TDataStore::getInstance()->seatMap;
  std::vector<std::string> chosen;
  for (int i = 2; i < 7 && chosen.size() < 3; ++i)
    for (int j = 0; j < 5 && chosen.size() < 3; ++j) {
      if (m.status[i][j] != 'Y') continue;
      const CZimPoint v = window.originOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
      window.click(v.x + 76 * j + 38, v.y + 72 * i + 36);
      chosen.push_back(m.codes[i][j]);
    }
  PagesWindow::until([&] { return seats->chosenCodes() == chosen; });
  EXPECT_EQ(seats->chosenCodes(), chosen);
  window.clickOn(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  PagesWindow::until([&] { return !seats->isZoomMode() && inputTaken(); });
  EXPECT_FALSE(seats->isZoomMode());
  window.clickOn(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
  ASSERT_TRUE(PagesWindow::until([&] { return window.page(PAGE_RSV_PAY_INFO) != nullptr; }));
  const std::set<std::string> taken = Booking::takenSeats();
  for (const std::string& code : chosen) EXPECT_EQ(taken.count(code), 1u) << code;

  // Escape, the back key, leaves the summary.
  window.key("Escape");
  EXPECT_TRUE(PagesWindow::until([&] { return window.page(PAGE_RSV_PAY_INFO) == nullptr; }));
  window.stop();
}

TEST(SeatsWindowTest, CountsAndSeatsByRealInputUpToTheHold) {
  if (!PagesWindow::toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start("640x900x24", {"-wr"}));
  qevtest::TempProgramFolder standinFolder;
  setenv("QEV_PHONE_NUMBER", BookingState::kPhone, 1);
  datatest::StandIn standin(standinFolder.path(), false, BookingState::kToday);
  ASSERT_TRUE(standin.running());
  standin.pointClientHere();
  qevtest::runInChild([&] {
    qevtest::TestClock clock{{.year = 2027, .month = 12, .day = 30, .hour = 7, .minute = 0}};
    runSeatsInTheWindow(xvfb.display());
  });
  EXPECT_EQ(standin.deviations(), std::vector<std::string>{});
  datatest::StandIn::pointClientAway();
}

}  // namespace
}  // namespace pagestest
