// The booking choices in the window, driven by real X input against the
// stand-in that scripts/run starts: the booking by date from the reservation
// menu through today's cell, an area, a theater and a film to the show
// times, and back page by page with Escape; the resident-number check typed
// on the handset's digit keys up to the empty reservation list.
#include <algorithm>
#include <cstdlib>

#include "BookingWindowFixture.h"

namespace {

using namespace qevtest::process;

class BookingChoicesWindowTest : public qevtest::BookingWindowFixture {};

TEST_F(BookingChoicesWindowTest, TheBookingByDateReachesTheShowTimesAndEscapeWalksBack) {
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(byDateToTheShowTimes());
  const int menu = t.menu, datePage = t.datePage, areas = t.areas, theaters = t.theaters, films = t.films;

  // Escape closes one page after the other, back to the menu.
  key("Escape");
  EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == films; }, 30000));
  for (int expected : {theaters, areas, datePage, menu}) {
    key("Escape");
    EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == expected; }, 30000)) << expected;
  }
  endByTheEndKey();
}

TEST_F(BookingChoicesWindowTest, TheBookingByDateUpToSeatsHeld) {
  setenv("QEV_PHONE_NUMBER", "01012345678", 1);
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(byDateToTheShowTimes());
  ASSERT_NO_FATAL_FAILURE(secondShowTime());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  const std::string log = standinLog();
  EXPECT_NE(log.find("ReserveSeatsYUX"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("\"reserve_id\""), std::string::npos);
  // Three seats: two commas in the held seats.
  const size_t seats = log.find("\"Seats\": \"");
  ASSERT_NE(seats, std::string::npos);
  const std::string held = log.substr(seats + 10, log.find('"', seats + 10) - seats - 10);
  EXPECT_EQ(std::count(held.begin(), held.end(), ','), 2) << held;
  endByTheEndKey();
}

TEST_F(BookingChoicesWindowTest, TheResidentNumberIsTypedOnTheDigitKeysUpToTheEmptyList) {
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(toTheMenu());
  clickOn(PAGE_RSV, PageRsv::MyReservations);
  // The keypad rises.
  ASSERT_NO_FATAL_FAILURE(padOpen());
  std::string screen = shot();
  const int emptyFields = darkPixels(screen, 32, 188, 448, 252);
  keys(kJumin);
  // Six digits in the first field, seven stars in the second.
  EXPECT_TRUE(eventually([&] { return darkPixels(shot(), 32, 188, 448, 252) > emptyFields + 400; }, 30000));
  clickOn(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  // The notice of an empty list: the light box over the dimmed page.
  EXPECT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 30000)) << said();
  endByTheEndKey();
}

}  // namespace
