// Whole booking paths of the real client in its window (scripts/run under
// Xvfb, real X clicks and key presses) from the start page to the
// payment-complete page: by theater paid by card, then the booking cancelled
// on my reservations; by date paid on the phone bill with the code the
// service texted. Each checks the service's records (the stand-in's state)
// and what the window shows at the end.
#include <sys/stat.h>

#include "BookingWindowFixture.h"

namespace {

using namespace qevtest::process;

class PaymentPathsWindowTest : public qevtest::BookingWindowFixture {
 protected:
  // From the payment-complete page by one of its buttons to the start page,
  // its ranking rows shown.
  void home(uint32_t button) {
    clickOn(PAGE_PAY_DONE, button);
    ASSERT_TRUE(eventually([&] { return titleSignature(shot()) == t.start; }, 30000)) << said();
    settled();
  }
  // The one booking the service keeps, paid.
  std::string thePaidBooking() const {
    const auto all = bookings();
    EXPECT_EQ(all.size(), 1u);
    if (all.size() != 1) return "";
    EXPECT_EQ(all.begin()->second, "paid") << all.begin()->first;
    return all.begin()->first;
  }
  bool markerLeft() const {
    struct stat st {};
    return stat((folder_.path() + "Reserve/myReserveInfo.dat").c_str(), &st) == 0;
  }
};

TEST_F(PaymentPathsWindowTest, ByTheaterPaidByCardThenCancelledOnMyReservations) {
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(byTheaterToTheCheck());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(payByCard());
  const std::string booking = thePaidBooking();
  ASSERT_FALSE(booking.empty());
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Done));

  // My reservations: the resident number the booking was made with lists
  // it; its cancel button, yes to the question (the key that selects).
  ASSERT_NO_FATAL_FAILURE(toTheMenu());
  clickOn(PAGE_RSV, PageRsv::MyReservations);
  ASSERT_NO_FATAL_FAILURE(padOpen());
  const int check = titleSignature(shot());
  keys(kJumin);
  clickOn(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  nextTitle(check);
  EXPECT_NE(standinLog().find(booking), std::string::npos) << "the list did not come from the service";
  clickOn(PAGE_RSV_LIST, PageRsvList::Cancel);
  // The question: the light box over the dimmed page.
  ASSERT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 30000)) << said();
  settled();
  key("Return");
  EXPECT_TRUE(eventually([&] { return bookings()[booking] == "cancelled"; }, 30000)) << said();
  // The notice closes by itself and the list with the check: the menu.
  EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == t.menu; }, 30000)) << said();
  endTheRun();
}

TEST_F(PaymentPathsWindowTest, ByDatePaidOnThePhoneBill) {
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(byDateToTheShowTimes());
  ASSERT_NO_FATAL_FAILURE(secondShowTime());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(payOnThePhoneBill());
  EXPECT_FALSE(thePaidBooking().empty());
  // The marker of the payment under way went with it.
  EXPECT_FALSE(markerLeft());
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Home));
  endTheRun();
}

}  // namespace
