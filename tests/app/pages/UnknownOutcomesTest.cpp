// Requests that change what the service holds, whose replies are lost, walked
// as a user does over the application's pages against the stand-in.
//
// A payment, by card (after a phone-bill certification given up, its marker
// written) and on the phone bill, lost in each way that leaves its outcome
// unknown (a reset, a reply cut short, one without its length, one that
// trickles past the time-out, a stall), the service having paid or not:
// the user is told what the service holds, then takes one of the next steps
// (pay again, previous, home, the end key, the program killed), and my
// reservations (in the same process, or in a new one after the end key or
// the kill) show the same. After each: exactly the payments the user made
// reached the service, none was sent twice, the marker of a phone payment
// is gone once its payment went out, and nothing personal is left. The same
// with the look-up of the outcome failing as well.
//
// A seat hold, a certification and a cancellation whose replies are lost,
// carried out or not: each has its own notice, and what the service holds
// is told where the client can know it.
#include "WaysOutFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/pages/payment/TPageRsvIdCheck.h"
#include "ids/PageRsvList.h"

namespace pagestest {
namespace {

constexpr const char* kPaymentPath = "/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX";
constexpr const char* kNotPaid = "결제되지 않았습니다.\n다시 결제해 주세요.";
constexpr const char* kNoBookings = "예매 내역이 없습니다.";

// The payments the client sent, as the stand-in logged them. The log shows
// the card number's last four digits: it is read in a process of its own,
// so that no copy of them is left here.
int paymentsSent(const datatest::StandIn& standin) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    int n = 0;
    for (const datatest::Json& e : standin.log())
      if (e.at("path").get<std::string>() == kBookingPath && e.at("query").value("pageCode", "") == "FINALEX") ++n;
    _exit(n);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
// The fault armed on the payment has been taken: the payment is at the
// service (the list of faults holds no personal value).
bool paymentTaken(const datatest::StandIn& standin) {
  return standin.get("/_standin/faults").find("FINALEX") == std::string::npos;
}

// The walk in a child process of its own (the client as this process
// had it), which ends by the end key and its own checks, or is killed once
// it has reached its end. Back here the client is as it was before.
void inAChild(bool killed, const std::function<void()>& walk) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    alarm(120);
    walk();
    const bool ok = !::testing::Test::HasFailure();
    std::fflush(stdout);
    const char said = !ok ? 'f' : killed ? 'k' : 'e';
    if (write(fds[1], &said, 1) != 1) _exit(2);
    if (ok && killed)
      for (;;) pause();
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  char said = 0;
  const bool heard = read(fds[0], &said, 1) == 1;
  close(fds[0]);
  if (heard && said == 'k') kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(heard) << "the child said nothing";
  if (killed) {
    EXPECT_EQ(said, 'k') << "see the failures above";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  } else {
    EXPECT_EQ(said, 'e') << "see the failures above";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

class UnknownOutcomeFixture : public WaysOutFixture {
 protected:
  // My reservations from the reservation menu, the number typed: the list
  // of what the service holds paid, or none; the question of a payment left
  // pending only where `offered` (answered no). Then left.
  void myReservationsShow(bool paid, bool offered = false) {
    show(PAGE_RSV);
    tap(PAGE_RSV, PageRsv::MyReservations);
    ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
    EXPECT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(until([&] { return top() == PAGE_RSV_LIST || boxOnTop(); }));
    if (offered) {
      ASSERT_NE(boxOnTop(), nullptr);
      EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvIdCheck::kPendingBox));
      settle(1000);  // the box's opening zoom
      ASSERT_TRUE(boxOnTop()->focusButton(4));
      press(ZIM_KEY_SELECT);
      ASSERT_TRUE(until([&] { return top() == PAGE_RSV_LIST || boxOnTop(); }));
    } else if (boxOnTop()) {
      EXPECT_NE(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvIdCheck::kPendingBox)) << "offered a payment";
    }
    if (paid) {
      ASSERT_EQ(top(), PAGE_RSV_LIST) << messageOf(boxOnTop());
      ASSERT_EQ(store()->myReservationCount, 1);
      EXPECT_EQ(standin->bookings()[store()->myReservations[0].BookingNo], "paid");
      tap(PAGE_RSV_LIST, PageRsvList::Previous);
    } else {
      EXPECT_EQ(messageOf(boxOnTop()), cp949(kNoBookings));
      ASSERT_NO_FATAL_FAILURE(boxGone());
      tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
    }
    ASSERT_TRUE(reachTop(PAGE_RSV));
  }
};

// --- A payment --------------------------------------------------------------------

enum class Next { PayAgain, Previous, Home, EndKey, Kill };
constexpr const char* kNextNames[] = {"PayAgain", "Previous", "Home", "EndKey", "Kill"};

struct PaymentRow {
  Pay pay;
  const char* fault;
  bool paid;  // the service carried the payment out
  Next next;
  bool lookupFails;
};

class UnknownPaymentOutcome : public UnknownOutcomeFixture, public ::testing::WithParamInterface<PaymentRow> {
 protected:
  const PaymentRow& row() const { return GetParam(); }
  bool byCard() const { return row().pay == Pay::Card; }
  int payPage() const { return byCard() ? PAGE_RSV_CARD : PAGE_RSV_PHONE_STEP2; }
  // What the service holds once the user is done: paid by the first
  // payment, or by the one the user made again.
  bool endsPaid() const { return row().paid || row().next == Next::PayAgain; }

  // Booked to the payment page, its values typed: the card by way of a
  // certification of the phone bill given up (its marker written).
  void toThePayment() {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    ASSERT_NO_FATAL_FAILURE(certifyFromTheSummary());
    if (byCard()) {
      tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Previous);
      ASSERT_TRUE(reachTop(PAGE_RSV_PAY_INFO));
      ASSERT_NO_FATAL_FAILURE(cardFromTheSummary());
    } else {
      typeTheCode(code_);
    }
  }
  void tapPay() { tap(payPage(), byCard() ? PageRsvCard::Pay : PageRsvPhoneStep2::Pay); }
  // The payment goes out and its reply is lost (a stall or a trickle ends
  // at a short time-out); the user is told what the service holds.
  void payAndLoseTheReply() {
    setenv("QEV_HTTP_TIMEOUT_MS", "400", 1);
    standin->fault(kPaymentPath, row().fault, 1, 0, -1, row().paid ? 1 : 0);
    if (row().lookupFails) standin->fault(kMyReservePath, "garbage", 1);
    tapPay();
    // Once it is at the service, the look-up that follows has the usual time.
    ASSERT_TRUE(datatest::runUntil([&] { return paymentTaken(*standin); }));
    unsetenv("QEV_HTTP_TIMEOUT_MS");
    ASSERT_TRUE(until([&] { return top() == PAGE_PAY_DONE || boxOnTop(); }));
    EXPECT_EQ(serviceBookingsIn("paid"), row().paid ? 1 : 0);
    // The marker went with the payment that went out, by card as well.
    EXPECT_EQ(store()->hasSavedReservation(), 0);
    if (row().lookupFails) {
      EXPECT_EQ(messageOf(boxOnTop()), TPage::kPaymentUnknownText);
      EXPECT_NE(manager_->getPage(payPage()), nullptr);
    } else if (row().paid) {
      ASSERT_EQ(top(), PAGE_PAY_DONE) << messageOf(boxOnTop());
      ASSERT_NE(store()->reservation.booking_no, nullptr);
      EXPECT_EQ(standin->bookings()[store()->reservation.booking_no], "paid");
    } else {
      EXPECT_EQ(messageOf(boxOnTop()), cp949(kNotPaid));
    }
  }
  // Pay pressed again: after a look-up that failed it looks up first; what
  // is not paid is paid now.
  void payAgain() {
    if (top() == PAGE_PAY_DONE) {
      EXPECT_EQ(manager_->getPage(payPage()), nullptr) << "paid, and still asked to pay";
    } else {
      ASSERT_NO_FATAL_FAILURE(boxGone());
      const int sent = paymentsSent(*standin);
      tapPay();
      ASSERT_TRUE(until([&] { return top() == PAGE_PAY_DONE || boxOnTop(); }));
      if (row().lookupFails && !row().paid) {
        // Not paid, as the look-up found; paid by the press after it.
        EXPECT_EQ(paymentsSent(*standin), sent);
        EXPECT_EQ(messageOf(boxOnTop()), cp949(kNotPaid));
        ASSERT_NO_FATAL_FAILURE(boxGone());
        tapPay();
        ASSERT_TRUE(until([&] { return top() == PAGE_PAY_DONE || boxOnTop(); }));
      }
    }
    ASSERT_NO_FATAL_FAILURE(leavePaid());
  }
  void previous() {
    if (top() == PAGE_PAY_DONE) {
      // The back key closes the payment-complete page; home from the
      // choices below it.
      press(ZIM_KEY_BACK);
      ASSERT_TRUE(until([&] { return top() != PAGE_PAY_DONE; }));
      manager_->closeAll();
    } else {
      ASSERT_NO_FATAL_FAILURE(boxGone());
      if (byCard()) {
        tap(PAGE_RSV_CARD, PageRsvCard::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
        tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Home);
      } else {
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_PAY_INFO));
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::Home);
      }
    }
    ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
  }
  void home() {
    if (top() == PAGE_PAY_DONE) {
      ASSERT_NO_FATAL_FAILURE(leavePaid());
      return;
    }
    ASSERT_NO_FATAL_FAILURE(boxGone());
    tap(payPage(), byCard() ? PageRsvCard::Home : PageRsvPhoneStep2::Home);
    ASSERT_NO_FATAL_FAILURE(answerYes());
    ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
  }
  // The end key, and the program's end after it: the shell gone.
  void endKey() {
    key(TEvent::KEY_DOWN, ZIM_KEY_END);
    key(TEvent::KEY_UP, ZIM_KEY_END);
    EXPECT_TRUE(quitPosted());
    shell_.exit();
    expectNothingLeft(false);
  }
};

TEST_P(UnknownPaymentOutcome, TheUserIsToldWhatTheServiceHoldsAfterEveryNextStep) {
  if (!qevtest::inAFreshProcess()) return;
  scanFindsWhatIsThere();
  auto toTheEnd = [&] {
    ASSERT_NO_FATAL_FAILURE(toThePayment());
    ASSERT_NO_FATAL_FAILURE(payAndLoseTheReply());
    switch (row().next) {
      case Next::PayAgain:
        return payAgain();
      case Next::Previous:
        return previous();
      case Next::Home:
        return home();
      case Next::EndKey:
        return endKey();
      case Next::Kill:
        return;
    }
  };
  if (row().next == Next::EndKey || row().next == Next::Kill) {
    // The program ends (or is killed) there; my reservations in a new one.
    ASSERT_NO_FATAL_FAILURE(inAChild(row().next == Next::Kill, toTheEnd));
  } else {
    ASSERT_NO_FATAL_FAILURE(toTheEnd());
  }
  ASSERT_NO_FATAL_FAILURE(myReservationsShow(endsPaid()));
  expectNothingLeft(false);
  EXPECT_EQ(serviceBookingsIn("paid"), endsPaid() ? 1 : 0);
  // The first payment, and the one the user made again: none sent twice.
  EXPECT_EQ(paymentsSent(*standin), 1 + (!row().paid && row().next == Next::PayAgain ? 1 : 0));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

std::vector<PaymentRow> everyPaymentRow() {
  std::vector<PaymentRow> rows;
  for (Pay pay : {Pay::Card, Pay::PhoneBill}) {
    for (const char* fault : {"close", "short", "nolength", "trickle", "stall"})
      for (bool paid : {true, false})
        for (Next next : {Next::PayAgain, Next::Previous, Next::Home, Next::EndKey, Next::Kill})
          rows.push_back(PaymentRow{pay, fault, paid, next, false});
    // The look-up fails as well: pay again looks up first; the kill.
    for (bool paid : {true, false})
      for (Next next : {Next::PayAgain, Next::Kill}) rows.push_back(PaymentRow{pay, "close", paid, next, true});
  }
  return rows;
}

std::string paymentRowName(const ::testing::TestParamInfo<PaymentRow>& info) {
  const PaymentRow& r = info.param;
  std::string fault = r.fault;
  fault[0] = static_cast<char>(fault[0] - 'a' + 'A');
  return std::string(r.pay == Pay::Card ? "Card" : "Phone") + fault + (r.paid ? "Paid" : "NotPaid") +
         (r.lookupFails ? "LookUpFails" : "") + kNextNames[static_cast<int>(r.next)];
}

INSTANTIATE_TEST_SUITE_P(, UnknownPaymentOutcome, ::testing::ValuesIn(everyPaymentRow()), paymentRowName);

// The program killed while a payment is on its way (its reply never came):
// my reservations in a new one show what the service holds, and the phone
// payment left pending is offered only where the service holds no payment
// of it. A card payment ended the marker as it went out.
using KilledWhileAPaymentIsOnItsWay = UnknownPaymentOutcome;

TEST_P(KilledWhileAPaymentIsOnItsWay, MyReservationsOfferOnlyWhatIsNotPaid) {
  if (!qevtest::inAFreshProcess()) return;
  scanFindsWhatIsThere();
  ASSERT_NO_FATAL_FAILURE(inAChild(true, [&] {
    ASSERT_NO_FATAL_FAILURE(toThePayment());
    standin->fault(kPaymentPath, "stall", 1, 0, 60, row().paid ? 1 : 0);
    tapPay();
    ASSERT_TRUE(datatest::runUntil([&] { return paymentTaken(*standin); }));
  }));
  EXPECT_EQ(store()->hasSavedReservation(), byCard() ? 0 : 1);
  ASSERT_NO_FATAL_FAILURE(myReservationsShow(row().paid, !byCard() && !row().paid));
  expectNothingLeft(false);
  EXPECT_EQ(serviceBookingsIn("paid"), row().paid ? 1 : 0);
  EXPECT_EQ(paymentsSent(*standin), 1);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(, KilledWhileAPaymentIsOnItsWay,
                         ::testing::Values(PaymentRow{Pay::Card, "stall", true, Next::Kill, false},
                                           PaymentRow{Pay::Card, "stall", false, Next::Kill, false},
                                           PaymentRow{Pay::PhoneBill, "stall", true, Next::Kill, false},
                                           PaymentRow{Pay::PhoneBill, "stall", false, Next::Kill, false}),
                         paymentRowName);

// --- A seat hold, a certification, a cancellation -------------------------------------------

enum class Request { Hold, Certification, Cancellation };

struct OtherRow {
  Request request;
  bool carried;
  bool lookupFails;  // the cancellation's look-up
  const char* name;
};

class UnknownOtherOutcome : public UnknownOutcomeFixture, public ::testing::WithParamInterface<OtherRow> {
 protected:
  const OtherRow& row() const { return GetParam(); }
  void loseTheReplyOf(const char* path) { standin->fault(path, "close", 1, 0, -1, row().carried ? 1 : 0); }

  // The seats chosen and confirmed, the hold's reply lost: its notice, no
  // payment; confirmed again, the service holds one hold (the new one took
  // the place of the first).
  void hold() {
    ASSERT_NO_FATAL_FAILURE(toSeats());
    auto* seats = pageOf<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    const CZimPoint g = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
    stroke(g.x + 7, g.y + 7, g.x + 7, g.y + 7, 0, 0);
    const TSeatMap& m = store()->seatMap;
    for (int i = 2; i < 7 && static_cast<int>(seats->chosenCodes().size()) < seats->getPersonCount(); ++i)
      for (int j = 0; j < 5 && static_cast<int>(seats->chosenCodes().size()) < seats->getPersonCount(); ++j) {
        if (m.status[i][j] != 'Y') continue;
        const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
        stroke(v.x + 76 * j + 38, v.y + 72 * i + 36, v.x + 76 * j + 38, v.y + 72 * i + 36, 0, 0);
      }
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
    loseTheReplyOf("/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX");
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
    ASSERT_TRUE(until([&] { return boxOnTop() || top() != PAGE_RSV_SEATSEL; }));
    EXPECT_EQ(messageOf(boxOnTop()), TPage::kHoldUnknownText);
    EXPECT_EQ(stackPages().end()[-2], PAGE_RSV_SEATSEL);
    EXPECT_EQ(standin->holdCount(), row().carried ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE(boxGone());
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
    ASSERT_TRUE(reachTop(PAGE_RSV_PAY_INFO)) << messageOf(boxOnTop());
    EXPECT_EQ(standin->holdCount(), 1);
    EXPECT_EQ(serviceBookingsIn("paid"), 0);
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::Home);
    ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
  }
  // The certification's reply lost: its notice, no marker; asked again,
  // certified, and the new code pays.
  void certification() {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    ASSERT_TRUE(reachTop(PAGE_RSV_PHONE_STEP2));
    loseTheReplyOf("/RESERVE/ticket/booking/booking2.aspx?pageCode=MOB");
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
    EXPECT_EQ(messageOf(boxOnTop()),
              TPage::kCertificationUnknownText);
    EXPECT_EQ(store()->hasSavedReservation(), 0);
    ASSERT_NO_FATAL_FAILURE(boxGone());
    auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    ASSERT_TRUE(until([&] { return !phone->isBusy(); }));
    ASSERT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
    EXPECT_EQ(store()->hasSavedReservation(), 1);
    ASSERT_NO_FATAL_FAILURE(readTextedCode());
    typeTheCode(code_);
    ASSERT_NO_FATAL_FAILURE(payOnThePhoneBill());
    ASSERT_NO_FATAL_FAILURE(leavePaid());
    EXPECT_EQ(serviceBookingsIn("paid"), 1);
  }
  // A paid booking cancelled on my reservations, the reply lost: cancelled
  // as the service holds it (the page closes), or not (it stays), or, the
  // look-up failing too, its notice and the page closes.
  void cancellation() {
    ASSERT_NO_FATAL_FAILURE(toCardPage());
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_NO_FATAL_FAILURE(leavePaid());
    show(PAGE_RSV);
    tap(PAGE_RSV, PageRsv::MyReservations);
    ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(reachTop(PAGE_RSV_LIST)) << messageOf(boxOnTop());
    tap(PAGE_RSV_LIST, PageRsvList::Cancel);
    loseTheReplyOf("/RESERVE/ticket/booking/MyReserveCancel.aspx");
    if (row().lookupFails) standin->fault(kMyReservePath, "garbage", 1);
    ASSERT_NO_FATAL_FAILURE(answerYes());
    ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
    EXPECT_EQ(serviceBookingsIn("cancelled"), row().carried ? 1 : 0);
    const bool closes = row().lookupFails || row().carried;
    EXPECT_EQ(messageOf(boxOnTop()), row().lookupFails ? std::string(TPage::kCancelUnknownText)
                                     : row().carried   ? cp949("예매취소가\n완료되었습니다.")
                                                       : cp949("예매가 취소되지 않았습니다.\n다시 시도해 주세요."));
    ASSERT_NO_FATAL_FAILURE(boxGone());
    if (closes) {
      ASSERT_TRUE(reachTop(PAGE_RSV));
    } else {
      // The booking shown is the one the service still holds.
      ASSERT_EQ(top(), PAGE_RSV_LIST);
      ASSERT_EQ(store()->myReservationCount, 1);
      EXPECT_EQ(standin->bookings()[store()->myReservations[0].BookingNo], "paid");
      tap(PAGE_RSV_LIST, PageRsvList::Previous);
      ASSERT_TRUE(reachTop(PAGE_RSV));
    }
    // Opened again, my reservations show what the service holds.
    ASSERT_NO_FATAL_FAILURE(myReservationsShow(!row().carried));
    manager_->closeAll();
    ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
  }
};

TEST_P(UnknownOtherOutcome, HasItsOwnNoticeAndTheServiceStateIsToldWhereItCanBeKnown) {
  if (!qevtest::inAFreshProcess()) return;
  scanFindsWhatIsThere();
  switch (row().request) {
    case Request::Hold:
      ASSERT_NO_FATAL_FAILURE(hold());
      break;
    case Request::Certification:
      ASSERT_NO_FATAL_FAILURE(certification());
      break;
    case Request::Cancellation:
      ASSERT_NO_FATAL_FAILURE(cancellation());
      break;
  }
  expectNothingLeft(false);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    , UnknownOtherOutcome,
    ::testing::Values(OtherRow{Request::Hold, true, false, "HoldCarriedOut"},
                      OtherRow{Request::Hold, false, false, "HoldNotCarriedOut"},
                      OtherRow{Request::Certification, true, false, "CertificationCarriedOut"},
                      OtherRow{Request::Certification, false, false, "CertificationNotCarriedOut"},
                      OtherRow{Request::Cancellation, true, false, "CancellationCarriedOut"},
                      OtherRow{Request::Cancellation, false, false, "CancellationNotCarriedOut"},
                      OtherRow{Request::Cancellation, true, true, "CancellationCarriedOutLookUpFails"},
                      OtherRow{Request::Cancellation, false, true, "CancellationNotCarriedOutLookUpFails"}),
    [](const ::testing::TestParamInfo<OtherRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagestest
