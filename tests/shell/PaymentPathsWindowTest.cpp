// Whole booking paths of the real client in its window (scripts/run under
// Xvfb, real X clicks and key presses) from the start page to the
// payment-complete page: by theater and by film paid by card, then my
// reservations listing both and cancelling one; by film paid by card with
// the reply lost, then a cancellation with the reply lost; by date paid on
// the phone bill with the code the service texted. Each checks the service's records
// (the stand-in's state and log) and what the window shows at the end.
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "BookingWindowFixture.h"

namespace {

using namespace qevtest::process;

class PaymentPathsWindowTest : public qevtest::BookingWindowFixture {
 protected:
  // From the payment-complete page by one of its buttons to the start page
  // (its tabs as first seen).
  void home(uint32_t button) {
    clickOn(PAGE_PAY_DONE, button);
    ASSERT_TRUE(eventually([&] { return titleSignature(shot()) == t.start; }, 30000)) << said();
    settled();
  }
  // The bookings the service keeps paid.
  std::set<std::string> paidBookings() const {
    std::set<std::string> out;
    for (const auto& [no, state] : bookings())
      if (state == "paid") out.insert(no);
    return out;
  }
  // Every request the client sent had the form the services expect.
  void noDeviations() const {
    const std::string log = standinLog();
    EXPECT_NE(log.find("\"deviation\": null"), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find("\"deviation\": \""), std::string::npos) << log;
  }
  bool markerLeft() const {
    struct stat st {};
    return stat((folder_.path() + "Reserve/myReserveInfo.dat").c_str(), &st) == 0;
  }
};

TEST_F(PaymentPathsWindowTest, ByTheaterAndByFilmPaidByCardThenOneCancelledOnMyReservations) {
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(byTheaterToTheCheck());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(payByCard());
  ASSERT_EQ(paidBookings().size(), 1u) << said();
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Done));
  ASSERT_NO_FATAL_FAILURE(byFilmToTheCheck());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(payByCard());
  const std::set<std::string> paid = paidBookings();
  ASSERT_EQ(paid.size(), 2u) << said();
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Done));

  // My reservations: the resident number the bookings were made with lists
  // both (the count in the title, as in the reference); the one shown
  // cancelled by its button and yes to the question (the select key). The
  // service cancels no show that has begun: both paths lead to tomorrow's
  // first show (the first film of the first theater plays there from
  // tomorrow), whatever the time of day.
  ASSERT_NO_FATAL_FAILURE(toTheMenu());
  clickOn(PAGE_RSV, PageRsv::MyReservations);
  ASSERT_NO_FATAL_FAILURE(padOpen());
  keys(kJumin);
  clickOn(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(eventually(
      [&] {
        const std::string screen = shot();
        return regionMatches(screen, "walk_rsv_list", 0, 0, 480, 80) &&
               regionMatches(screen, "walk_rsv_list", 0, 704, 480, 800);
      },
      30000))
      << why_ << "\n" << said();
  settled();
  clickOn(PAGE_RSV_LIST, PageRsvList::Cancel);
  // The question: the light box over the dimmed page.
  ASSERT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 30000)) << said();
  settled();
  key("Return");
  std::map<std::string, std::string> states;
  EXPECT_TRUE(eventually(
      [&] {
        states = bookings();
        return std::count_if(states.begin(), states.end(), [](const auto& b) { return b.second == "cancelled"; }) == 1;
      },
      30000))
      << said();
  // One of the two cancelled, the other still paid.
  std::set<std::string> listed;
  for (const auto& b : states) listed.insert(b.first);
  EXPECT_EQ(listed, paid);
  EXPECT_EQ(paidBookings().size(), 1u);
  noDeviations();
  // The notice closes by itself and the list with the check: the menu.
  EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == t.menu; }, 30000)) << said();
  endByTheEndKey();
}

// A card payment whose reply is lost, in the window: the service carried
// it out, and the client, having looked its bookings up, shows the payment
// complete; another the service did not carry out, and the client says it
// is not paid; Pay again pays it. One payment reached the service each time.
TEST_F(PaymentPathsWindowTest, ByFilmPaidByCardWithTheReplyLostTellsWhatTheServiceHolds) {
  ASSERT_TRUE(startClient(true));
  const std::string payment = "fault?path=/RESERVE/ticket/booking/booking2.aspx%3FpageCode%3DFINALEX&kind=close";
  ASSERT_NO_FATAL_FAILURE(byFilmToTheCheck());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(typeTheCard());
  standinControl(payment + "&carry=1");
  clickOn(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_NO_FATAL_FAILURE(payDoneShown("page_pay_done_card"));
  EXPECT_EQ(paidBookings().size(), 1u) << said();
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Done));

  ASSERT_NO_FATAL_FAILURE(byFilmToTheCheck());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(typeTheCard());
  standinControl(payment + "&carry=0");
  // The notice over the dimmed page (its title dimmed too) closes by itself.
  const int cardTitle = titleSignature(shot());
  clickOn(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(eventually(
      [&] {
        const std::string screen = shot();
        return whitePixels(screen, 60, 300, 420, 420) > 30000 && titleSignature(screen) != cardTitle;
      },
      30000))
      << said();
  ASSERT_TRUE(eventually([&] { return titleSignature(shot()) == cardTitle; }, 30000)) << said();
  settled();
  EXPECT_EQ(paidBookings().size(), 1u) << said();
  clickOn(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_NO_FATAL_FAILURE(payDoneShown("page_pay_done_card"));
  EXPECT_EQ(paidBookings().size(), 2u) << said();
  const std::string log = standinLog();
  size_t payments = 0;
  for (size_t at = 0; (at = log.find("\"pageCode\": \"FINALEX\"", at)) != std::string::npos; ++at) ++payments;
  EXPECT_EQ(payments, 3u);
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Done));

  // My reservations: a cancellation whose reply is lost and that the
  // service did not carry out; looked up, the booking is still there, the
  // page says so and stays; cancelled again, it is.
  ASSERT_NO_FATAL_FAILURE(toTheMenu());
  clickOn(PAGE_RSV, PageRsv::MyReservations);
  ASSERT_NO_FATAL_FAILURE(padOpen());
  keys(kJumin);
  clickOn(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_list", 0, 704, 480, 800); }, 30000))
      << why_ << "\n" << said();
  settled();
  const int listTitle = titleSignature(shot());
  auto cancelShown = [&] {
    clickOn(PAGE_RSV_LIST, PageRsvList::Cancel);
    ASSERT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 30000)) << said();
    settled();
    key("Return");  // yes
  };
  standinControl("fault?path=/RESERVE/ticket/booking/MyReserveCancel.aspx&kind=close&carry=0");
  ASSERT_NO_FATAL_FAILURE(cancelShown());
  // The notice over the list closes by itself; the list stays.
  ASSERT_TRUE(eventually([&] { return titleSignature(shot()) != listTitle; }, 30000)) << said();
  ASSERT_TRUE(eventually([&] { return titleSignature(shot()) == listTitle; }, 30000)) << said();
  settled();
  std::map<std::string, std::string> states = bookings();
  EXPECT_EQ(std::count_if(states.begin(), states.end(), [](const auto& b) { return b.second == "cancelled"; }), 0);
  ASSERT_NO_FATAL_FAILURE(cancelShown());
  EXPECT_TRUE(eventually(
      [&] {
        states = bookings();
        return std::count_if(states.begin(), states.end(), [](const auto& b) { return b.second == "cancelled"; }) == 1;
      },
      30000))
      << said();
  EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == t.menu; }, 30000)) << said();
  noDeviations();
  endByTheEndKey();
}

TEST_F(PaymentPathsWindowTest, ByDatePaidOnThePhoneBill) {
  ASSERT_TRUE(startClient(true));
  ASSERT_NO_FATAL_FAILURE(byDateToTheShowTimes());
  ASSERT_NO_FATAL_FAILURE(secondShowTime());
  ASSERT_NO_FATAL_FAILURE(fromTheCheckToTheSummary());
  ASSERT_NO_FATAL_FAILURE(payOnThePhoneBill());
  EXPECT_EQ(paidBookings().size(), 1u) << said();
  // The marker of the payment under way went with it.
  EXPECT_FALSE(markerLeft());
  noDeviations();
  ASSERT_NO_FATAL_FAILURE(home(PageRsvMovieInfo::Home));
  endByTheEndKey();
}

}  // namespace
