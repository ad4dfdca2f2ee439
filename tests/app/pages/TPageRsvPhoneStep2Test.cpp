// The phone-bill payment against the stand-in: the certification (the
// marker of a payment under way written, owner-only), the payment with the
// code the service sent by text message (the stand-in's note), the result
// over no payment page; an empty code and a failed connection refused with
// the marker gone as well; the code typed and erased, the back key taken in
// every state; giving up; the screenshot.
#include "PhonePageFixture.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/data/AppHelpers.h"
#include "app/pages/spine/PageTable.h"
#include "app/pages/payment/TPageRsvIdCheck.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvIdCheck.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPageRsvPhoneStep2Test : public PhonePageFixture {
 protected:
  std::string noticeAfterPay() {
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
    if (!until([&] { return boxOnTop() != nullptr; })) return "(none)";
    return messageOf(boxOnTop());
  }
};

TEST_F(TPageRsvPhoneStep2Test, CertificationThenPaymentWithTheTextedCode) {
  ASSERT_TRUE(holdSeats(2));
  arrive();
  certify();
  // The marker of a payment under way, for its owner alone.
  struct stat st{};
  ASSERT_EQ(stat(markerPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string code = smsCode();
  ASSERT_EQ(code.size(), 6u);
  openPad();
  typeKeys(code);
  EXPECT_EQ(std::string(phone()->codeText()), code);
  closePad();
  tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr; })) << store()->serverMessage;
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_PAY_DONE}));
  EXPECT_EQ(store()->paymentKind, PAGE_RSV_PHONE_STEP2);
  EXPECT_FALSE(markerExists());
  EXPECT_EQ(store()->reservation.MobTransNo, nullptr);
  ASSERT_TRUE(listMine());
  ASSERT_EQ(store()->myReservationCount, 1);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvPhoneStep2Test, RefusalsAndFailuresEndThePaymentUnderWayToo) {
  ASSERT_TRUE(holdSeats(1));
  arrive();
  certify();
  ASSERT_TRUE(markerExists());
  // An empty code is sent as it is; the service refuses it.
  EXPECT_EQ(noticeAfterPay(), cp949("인증번호가 일치하지 않습니다."));
  EXPECT_FALSE(markerExists());
  settle(2100);
  // A connection that fails: the network notice, the marker gone as well.
  certify();
  ASSERT_TRUE(markerExists());
  standin->fault("/RESERVE/ticket/booking/booking2.aspx", "404");
  EXPECT_EQ(noticeAfterPay(), cp949("네트워크 접속에 실패했습니다."));
  EXPECT_FALSE(markerExists());
  EXPECT_FALSE(phone()->isBusy());
  settle(2100);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_PHONE_STEP2);
}

TEST_F(TPageRsvPhoneStep2Test, ACodeOf255CharactersGoesOutWholeALongerOneCut) {
  ASSERT_TRUE(holdSeats(1));
  arrive();
  for (size_t n : {size_t{255}, size_t{256}}) {
    SCOPED_TRACE(n);
    certify();
    const std::string typed(n, '7');
    auto* field = dynamic_cast<TLabel*>(phone()->getForm()->findComponentById(PageRsvPhoneStep2::Code));
    ASSERT_NE(field, nullptr);
    field->setText(TString(typed.c_str()));
    standin->clearLog();
    EXPECT_EQ(noticeAfterPay(), cp949("인증번호가 일치하지 않습니다."));
    const auto payments = logOfPath("/RESERVE/ticket/booking/booking2.aspx");
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].at("query").at("hpsmsval").get<std::string>(), typed.substr(0, 255));
    settle(2100);
  }
}

TEST_F(TPageRsvPhoneStep2Test, TheCodeIsTypedAndErasedAndTheBackKeyAlwaysTaken) {
  arrive();
  // Before the keypad opens digits do nothing and back closes the page.
  typeKeys("12");
  EXPECT_STREQ(phone()->codeText(), "");
  EXPECT_TRUE(backKey());
  settle(100);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_PAY_INFO);
  tap(PAGE_RSV_PAY_INFO, 0x28400007u);
  openPad();
  typeKeys("123");
  EXPECT_TRUE(backKey());
  EXPECT_STREQ(phone()->codeText(), "12");
  // Tapping the field again empties it.
  openPad();
  EXPECT_STREQ(phone()->codeText(), "");
  EXPECT_TRUE(backKey());
  settle(100);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_PAY_INFO);
}

TEST_F(TPageRsvPhoneStep2Test, GivingUpClearsTheBookingAndTheMarker) {
  for (uint32_t button : {PageRsvPhoneStep2::Cancel, PageRsvPhoneStep2::Home}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(holdSeats(1));
    arrive();
    certify();
    ASSERT_TRUE(markerExists());
    tap(PAGE_RSV_PHONE_STEP2, button);
    answer(4);
    EXPECT_EQ(stackPages().back(), PAGE_RSV_PHONE_STEP2);
    tap(PAGE_RSV_PHONE_STEP2, button);
    answer(3);
    settle(100);
    EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
    EXPECT_FALSE(markerExists());
    EXPECT_EQ(store()->reservation.MovieCode, nullptr);
    EXPECT_EQ(store()->reservation.MobTransNo, nullptr);
  }
}

// A phone payment left after its certification, resumed on the
// resident-number page.
using PendingPhonePaymentTest = ResumePagesFixture;

TEST_F(PendingPhonePaymentTest, TheNumberAndThePricesTakenAgainMakeThePaymentWhole) {
  ASSERT_TRUE(holdSeatsAt(target, kNumber, 1));
  const std::string total = store()->reservation.TotalMoney;
  arrive();
  certify();
  const std::string code = smsCode();
  ASSERT_EQ(code.size(), 6u);
  ASSERT_NO_FATAL_FAILURE(endTheProgramKeepingTheMarker());

  // My reservations asks for the number first; its bookings hold no
  // payment of the marker's booking, so the payment is offered; yes. (The
  // real transitions from here: page 19 hears the end of its show, event 68.)
  stack_->setTransitionAnimator(nullptr);
  open(PAGE_RSV);
  settle(600);
  tap(PAGE_RSV, PageRsv::MyReservations);
  settle(600);
  ASSERT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK) << "a question came before the number";
  standin->clearLog();
  typeKeys(kNumber);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  settle(600);
  answer(3);
  ASSERT_TRUE(until([&] { return phone() != nullptr; }));
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV, PAGE_RSV_PHONE_STEP2}));
  // The bookings were asked for and the prices fetched for the number
  // typed, and page 21 shows the booking read back.
  const auto lists = logOfPath("/RESERVE/ticket/booking/MyReserveList.aspx");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].at("deciphered").at("juminNo").get<std::string>(), kNumber);
  const auto prices = logOfPath("/RESERVE/ticket/booking/booking2.aspx");
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0].at("query").at("pageCode").get<std::string>(), "PM");
  EXPECT_EQ(prices[0].at("deciphered").at("juminNum").get<std::string>(), kNumber);
  EXPECT_GT(store()->adultUnitPrice, 0);
  EXPECT_STREQ(store()->reservation.jumin, kNumber);
  EXPECT_EQ(std::string(phone()->find<TLabel>(PageRsvPhoneStep2::Amount)->getText().c_str()),
            std::string(formatThousands(std::atoi(total.c_str()))) + cp949("원"));
  EXPECT_STREQ(phone()->codeText(), "");

  // The code texted before the client ended pays the booking.
  openPad();
  typeKeys(code);
  closePad();
  tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr; })) << store()->serverMessage;
  EXPECT_FALSE(markerExists());
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
  store()->clearReservation();
  ASSERT_EQ(request(REQ_MY_RESERVATIONS, [&] { return store()->requestMyReservations(&target, kPhone, kNumber); }),
            REQUEST_OK);
  EXPECT_EQ(store()->myReservationCount, 1);
}

TEST_F(TPageRsvPhoneStep2Test, NoPaymentIsSentWithTheBookingsFieldsEmpty) {
  ASSERT_TRUE(holdSeats(1));
  arrive();
  certify();
  store()->setUnitPrices(0, 0);  // the prices not fetched
  standin->clearLog();
  tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  EXPECT_FALSE(phone()->isBusy());
  EXPECT_TRUE(logOfPath("/RESERVE/ticket/booking/booking2.aspx").empty());
  settle(2100);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_PHONE_STEP2);
}

TEST_F(TPageRsvPhoneStep2Test, Screenshot) {
  store()->setTotalMoney("18000");
  arrive();
  openPad();
  typeKeys("1234");
  EXPECT_TRUE(screenMatches("page_rsv_phone_480x800"));
}

// The program ends with the page open after its keypad was opened and
// closed: the keypad's panel leaving the form reaches no page in its end.
TEST_F(TPageRsvPhoneStep2Test, TheKeypadOpenedAndClosedGoesWithThePage) {
  arrive();
  openPad();
  typeKeys("1234");
  closePad();
}
}  // namespace
}  // namespace pagestest
