// Every way out of the pages of a booking (ticket counts to payment complete,
// the resident-number check, my reservations), walked as a user does over
// the application's pages against the stand-in: home, the back key,
// previous, the cancel questions, the end key, paid by card and on the
// phone bill, refused, a payment whose reply was lost, and the phone bill
// certified then given up for the card. After each: the store holds no
// personal value, no copy of any fragment the pages showed unmasked (the
// resident number's halves, the card's groups, the expiry as sent, the
// texted code) is left in the process's writable memory, as bytes or in the
// UTF-16 of the text conversion for drawing, the marker of a
// phone payment exists only while one is certified and unpaid, and the
// service holds at most one payment of the reservation.
#include "WaysOutFixture.h"

#include "app/pages/payment/PaymentFlow.h"

#include <string>

namespace pagestest {
namespace {

enum class Way {
  HomeFromTheNumberCheck,
  HomeFromTheCounts,
  BackKeyFromTheCounts,
  PreviousFromTheCountsThenFromTheCheck,
  HomeFromTheSeats,
  BackKeyFromTheSeats,
  HomeFromTheSummary,
  BackKeyFromTheSummary,
  HomeFromTheCompanies,
  HomeQuestionOnTheCardPage,
  CancelQuestionOnTheCardPage,
  PreviousFromTheCardPageThenHome,
  BackKeyFromTheCardPageThenHome,
  PaidByCard,
  UnreadableReplyThenHome,
  PaymentReplyLostThenToldPaid,
  CertifiedThenCancelQuestion,
  CertifiedThenPreviousThenPaidByCard,
  PaidOnThePhoneBill,
  CertifiedThenEndKey,
  MyReservationsEmptyThenPrevious,
};

struct Row {
  Way way;
  const char* name;
  bool markerAfter;  // a phone payment certified and unpaid
};

class WaysOutOfABooking : public WaysOutFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void walk(Way way) {
    switch (way) {
      case Way::HomeFromTheNumberCheck:
        // The number typed and confirmed once; back to the check, home.
        ASSERT_NO_FATAL_FAILURE(toCounts());
        tap(PAGE_RSV_COUNT, PageRsvCount::Back);
        ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
        settle(600);
        typeKeys(kJuminFirst);
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Home);
        break;
      case Way::HomeFromTheCounts:
        ASSERT_NO_FATAL_FAILURE(toCounts());
        tap(PAGE_RSV_COUNT, PageRsvCount::Home);
        break;
      case Way::BackKeyFromTheCounts:
        ASSERT_NO_FATAL_FAILURE(toCounts());
        press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_PLACE_SEL));  // the theater choice: the show's page closed itself
        break;
      case Way::PreviousFromTheCountsThenFromTheCheck:
        ASSERT_NO_FATAL_FAILURE(toCounts());
        tap(PAGE_RSV_COUNT, PageRsvCount::Back);
        ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
        settle(600);
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_DATE_TIME));
        settle(600);
        break;
      case Way::HomeFromTheSeats:
        ASSERT_NO_FATAL_FAILURE(toSeats());
        tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Home);
        break;
      case Way::BackKeyFromTheSeats:
        ASSERT_NO_FATAL_FAILURE(toSeats());
        press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_PLACE_SEL));  // the theater choice: the show's page closed itself
        break;
      case Way::HomeFromTheSummary:
        ASSERT_NO_FATAL_FAILURE(toSummary());
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::Home);
        break;
      case Way::BackKeyFromTheSummary:
        ASSERT_NO_FATAL_FAILURE(toSummary());
        press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_PLACE_SEL));  // the theater choice: the show's page closed itself
        break;
      case Way::HomeFromTheCompanies:
        ASSERT_NO_FATAL_FAILURE(toSummary());
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
        settle(600);
        tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Home);
        break;
      case Way::HomeQuestionOnTheCardPage:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        tap(PAGE_RSV_CARD, PageRsvCard::Home);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      case Way::CancelQuestionOnTheCardPage:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        tap(PAGE_RSV_CARD, PageRsvCard::Cancel);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
        break;
      case Way::PreviousFromTheCardPageThenHome:
      case Way::BackKeyFromTheCardPageThenHome:
        // The card's digits typed, the page left for the card companies,
        // then home from there.
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        if (way == Way::PreviousFromTheCardPageThenHome) tap(PAGE_RSV_CARD, PageRsvCard::Previous);
        else press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
        EXPECT_EQ(manager_->getPage(PAGE_RSV_CARD), nullptr);
        settle(600);
        tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Home);
        break;
      case Way::PaidByCard:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Way::UnreadableReplyThenHome:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        // A 200 reply that is no payment reply: never "paid"; the service's
        // bookings looked up, the user is told it is not paid.
        standin->fault("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX", "garbage", 1);
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NE(boxOnTop(), nullptr);
        EXPECT_EQ(messageOf(boxOnTop()), payflow::kNotPaidText);
        ASSERT_NO_FATAL_FAILURE(boxGone());
        tap(PAGE_RSV_CARD, PageRsvCard::Home);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      case Way::PaymentReplyLostThenToldPaid: {
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        // The payment is carried out; its reply trickles past the time-out.
        // The service's bookings looked up, the user is told it is paid.
        setenv("QEV_HTTP_TIMEOUT_MS", "400", 1);
        standin->fault("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX", "trickle", 1);
        ASSERT_NO_FATAL_FAILURE(payByCard());
        unsetenv("QEV_HTTP_TIMEOUT_MS");
        ASSERT_TRUE(reachTop(PAGE_PAY_DONE)) << messageOf(boxOnTop());
        ASSERT_NE(store()->reservation.booking_no, nullptr);
        EXPECT_EQ(standin->bookings()[store()->reservation.booking_no], "paid");
        EXPECT_EQ(serviceBookingsIn("paid"), 1);
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      }
      case Way::CertifiedThenCancelQuestion:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Cancel);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      case Way::CertifiedThenPreviousThenPaidByCard:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_PAY_INFO));
        settle(600);
        ASSERT_NO_FATAL_FAILURE(cardFromTheSummary());
        ASSERT_NO_FATAL_FAILURE(payByCard());
        // Paid: no payment is pending any more, before any way home.
        ASSERT_TRUE(reachTop(PAGE_PAY_DONE)) << messageOf(boxOnTop());
        EXPECT_EQ(store()->hasSavedReservation(), 0) << "the booking paid by card is still pending";
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Way::PaidOnThePhoneBill:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        typeTheCode(code_);
        ASSERT_NO_FATAL_FAILURE(payOnThePhoneBill());
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Way::CertifiedThenEndKey:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        key(TEvent::KEY_DOWN, ZIM_KEY_END);
        key(TEvent::KEY_UP, ZIM_KEY_END);
        break;
      case Way::MyReservationsEmptyThenPrevious:
        show(PAGE_RSV);
        tap(PAGE_RSV, PageRsv::MyReservations);
        ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
        settle(600);
        typeKeys(kJuminTyped);
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
        ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
        EXPECT_EQ(messageOf(boxOnTop()), cp949("예매 내역이 없습니다."));
        ASSERT_NO_FATAL_FAILURE(boxGone());
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV));
        break;
    }
  }

};

TEST_P(WaysOutOfABooking, LeaveNothingPersonalBehind) {
  if (!qevtest::inAFreshProcess()) return;
  scanFindsWhatIsThere();
  ASSERT_NO_FATAL_FAILURE(walk(GetParam().way));
  expectNothingLeft(GetParam().markerAfter);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    , WaysOutOfABooking,
    ::testing::Values(Row{Way::HomeFromTheNumberCheck, "HomeFromTheNumberCheck", false},
                      Row{Way::HomeFromTheCounts, "HomeFromTheCounts", false},
                      Row{Way::BackKeyFromTheCounts, "BackKeyFromTheCounts", false},
                      Row{Way::PreviousFromTheCountsThenFromTheCheck, "PreviousFromTheCountsThenFromTheCheck", false},
                      Row{Way::HomeFromTheSeats, "HomeFromTheSeats", false},
                      Row{Way::BackKeyFromTheSeats, "BackKeyFromTheSeats", false},
                      Row{Way::HomeFromTheSummary, "HomeFromTheSummary", false},
                      Row{Way::BackKeyFromTheSummary, "BackKeyFromTheSummary", false},
                      Row{Way::HomeFromTheCompanies, "HomeFromTheCompanies", false},
                      Row{Way::HomeQuestionOnTheCardPage, "HomeQuestionOnTheCardPage", false},
                      Row{Way::CancelQuestionOnTheCardPage, "CancelQuestionOnTheCardPage", false},
                      Row{Way::PreviousFromTheCardPageThenHome, "PreviousFromTheCardPageThenHome", false},
                      Row{Way::BackKeyFromTheCardPageThenHome, "BackKeyFromTheCardPageThenHome", false},
                      Row{Way::PaidByCard, "PaidByCard", false},
                      Row{Way::UnreadableReplyThenHome, "UnreadableReplyThenHome", false},
                      Row{Way::PaymentReplyLostThenToldPaid, "PaymentReplyLostThenToldPaid", false},
                      Row{Way::CertifiedThenCancelQuestion, "CertifiedThenCancelQuestion", false},
                      Row{Way::CertifiedThenPreviousThenPaidByCard, "CertifiedThenPreviousThenPaidByCard", false},
                      Row{Way::PaidOnThePhoneBill, "PaidOnThePhoneBill", false},
                      Row{Way::CertifiedThenEndKey, "CertifiedThenEndKey", true},
                      Row{Way::MyReservationsEmptyThenPrevious, "MyReservationsEmptyThenPrevious", false}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagestest
