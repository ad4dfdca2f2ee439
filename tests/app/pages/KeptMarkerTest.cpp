// The marker of a phone payment left pending (a booking certified on the
// phone bill, then the client ended) stays on disk for my reservations to
// offer; until the user answers yes to its question none of its values (its
// hold, its certification) is put into the store: not into a new booking,
// through the new booking's number check, summary, phone-bill page and
// payment, nor into my reservations' number check, while its question is
// asked or after a no. (A yes resumes it: PendingPhonePaymentTest.)
#include "PhonePageFixture.h"

#include <string>
#include <vector>

#include "app/data/TDataText.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvIdCheck.h"

namespace pagestest {
namespace {

class KeptMarkerTest : public ResumePagesFixture {
 protected:
  // An earlier booking (one seat of the third show tomorrow) certified on the
  // phone bill, then the client ended: its marker kept, its values noted.
  void SetUp() override {
    ResumePagesFixture::SetUp();
    ASSERT_TRUE(holdSeatsAt(target, kNumber, 1, 1, 2));
    arrive();
    ASSERT_NO_FATAL_FAILURE(certify());
    const TReservation& r = store()->reservation;
    for (const char* v : {r.SeatReseserveCode, r.MobTransNo, r.PhoneId}) {
      ASSERT_TRUE(v && *v);
      earlier_.push_back(v);
    }
    ASSERT_NO_FATAL_FAILURE(endTheProgramKeepingTheMarker());
    // The real transitions from here: page 19 hears the end of its show
    // (event 68), and a page takes input once its transition has ended.
    stack_->setTransitionAnimator(nullptr);
  }
  void show(int n) {
    open(n);
    settle(600);
  }
  void tapThenSettle(int n, uint32_t id) {
    tap(n, id);
    settle(600);
  }
  // The store holds none of the earlier booking's values.
  void expectNoneOfTheEarlierBooking(const char* when) {
    const TReservation& r = store()->reservation;
    for (const char* v : {r.SeatReseserveCode, r.MobTransNo, r.PhoneId})
      for (const std::string& e : earlier_) EXPECT_FALSE(TDataText::equals(v, e.c_str())) << when << ": " << e;
  }
  void typeTheNumberAndConfirm() {
    typeKeys(kNumber);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  }
  std::vector<std::string> earlier_;  // its hold's id, its transaction number, its phone id
};

// A new booking (another show) through its number check, its summary and
// the phone bill: no question on the way, none of the earlier booking's
// values in the store at any step, and its own payment paid at the service
// (the earlier hold left as it was).
TEST_F(KeptMarkerTest, NeverGoesIntoANewBooking) {
  ASSERT_TRUE(holdSeatsAt(target, kNumber, 1, 1, 3));
  const std::string hold = store()->reservation.SeatReseserveCode;
  store()->idCheckPurpose = 8;
  show(PAGE_RSV_ID_CHECK);
  EXPECT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
  typeTheNumberAndConfirm();
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_COUNT; })) << messageOf(boxOnTop());
  expectNoneOfTheEarlierBooking("the number checked");
  EXPECT_EQ(store()->reservation.SeatReseserveCode, hold);
  show(PAGE_RSV_PAY_INFO);
  tapThenSettle(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
  ASSERT_NE(phone(), nullptr);
  expectNoneOfTheEarlierBooking("on the phone-bill page");
  ASSERT_NO_FATAL_FAILURE(certify());
  expectNoneOfTheEarlierBooking("certified");
  ASSERT_TRUE(payWith(smsCode())) << store()->serverMessage;
  const std::string paid = store()->reservation.booking_no ? store()->reservation.booking_no : "";
  EXPECT_EQ(standin->bookings()[paid], "paid");
  int paidAtTheService = 0;
  for (const auto& [no, state] : standin->bookings()) paidAtTheService += state == "paid";
  EXPECT_EQ(paidAtTheService, 1);
  EXPECT_EQ(standin->holdCount(), 1);  // the earlier booking's
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// My reservations: the number checked and the bookings asked for, the
// question of the pending payment asked (its booking unpaid at the
// service); the store holds none of its values while it is asked, nor
// after a no, which ends the marker.
TEST_F(KeptMarkerTest, NeverGoesIntoMyReservationsNumberCheckUnlessAnsweredYes) {
  show(PAGE_RSV);
  tapThenSettle(PAGE_RSV, PageRsv::MyReservations);
  ASSERT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK) << "a question came before the number";
  expectNoneOfTheEarlierBooking("the number not typed yet");
  typeTheNumberAndConfirm();
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  settle(600);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("결재가 완료되지 못한\n예약 정보가 있습니다.\n결재하시겠습니까?"));
  expectNoneOfTheEarlierBooking("the question asked");
  answer(4);
  settle(600);
  EXPECT_FALSE(markerExists());
  expectNoneOfTheEarlierBooking("answered no");
  // The bookings (none paid) are told; the page stays for the number.
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("예매 내역이 없습니다."));
  settle(2100);  // the notice closes
  EXPECT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK);
  expectNoneOfTheEarlierBooking("the bookings told");
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pagestest
