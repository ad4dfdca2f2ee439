// The payment complete after a card payment and after a phone-bill payment
// (the payment kind the store keeps): the summary of the booking paid; both
// buttons and the back key end the booking at the start page, uncovering no
// payment page; the screenshots.
#include "PaymentPagesFixture.h"

#include <string>

#include "app/pages/payment/TPagePayDone.h"
#include "ids/PageRsvMovieInfo.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPagePayDoneTest : public PaymentPagesFixture {
 protected:
  TPage* done() const { return manager_->getPage(PAGE_PAY_DONE); }
  std::string text(uint32_t id) const {
    auto* l = done() ? done()->find<TLabel>(id) : nullptr;
    return l ? std::string(l->getText().c_str()) : std::string("(none)");
  }
  void storePaid(int kind) {
    TDataStore* s = store();
    s->setMovieName(cp949("바람의 노래").c_str());
    s->setAdultCount("2");
    s->setKidCount("1");
    s->setTotalMoney("25000");
    s->setReplyText(&TReservation::booking_no, "B2009120500013", 14);
    s->setJumin(kJumin);
    s->paymentKind = kind;
  }
};

TEST_F(TPagePayDoneTest, TellsWhatWasPaidAndHow) {
  struct Case {
    int kind;
    const char* kindText;
    const char* result;
  };
  const Case cases[] = {
      {PAGE_RSV_CARD, "신용카드 결제", "신용카드 결제가 정상처리 되었습니다."},
      {PAGE_RSV_PHONE_STEP2, "휴대폰 결제", "휴대폰 결제가 정상처리 되었습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    storePaid(c.kind);
    open(PAGE_PAY_DONE);
    ASSERT_NE(done(), nullptr);
    EXPECT_EQ(text(PageRsvMovieInfo::MovieName), cp949("바람의 노래"));
    EXPECT_EQ(text(PageRsvMovieInfo::Persons), cp949("어른:2명 청소년:1명"));
    EXPECT_EQ(text(PageRsvMovieInfo::BookingNo), "B2009120500013");
    EXPECT_EQ(text(PageRsvMovieInfo::PayKind), cp949(c.kindText));
    EXPECT_EQ(text(PageRsvMovieInfo::Result), cp949(c.result));
    EXPECT_EQ(text(PageRsvMovieInfo::Amount), cp949("25,000원"));
    app_->closePage(PAGE_PAY_DONE, 0);
    host::headless::pump();
  }
}

TEST_F(TPagePayDoneTest, EveryWayOutEndsTheBookingAtTheStart) {
  for (const char* way : {"home", "done", "back key"}) {
    SCOPED_TRACE(way);
    storePaid(PAGE_RSV_CARD);
    // The payment pages still below, as a payment leaves them at worst.
    open(PAGE_RSV_PAY_INFO);
    open(PAGE_RSV_CARD);
    open(PAGE_PAY_DONE);
    const std::string w = way;
    if (w == "home") tap(PAGE_PAY_DONE, PageRsvMovieInfo::Home);
    else if (w == "done") tap(PAGE_PAY_DONE, PageRsvMovieInfo::Done);
    else EXPECT_TRUE(backKey());
    settle(100);
    EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
    EXPECT_EQ(store()->reservation.MovieName, nullptr);
    EXPECT_EQ(store()->reservation.jumin, nullptr);
    EXPECT_STREQ(store()->savedJumin(), "");
  }
}

TEST_F(TPagePayDoneTest, Screenshots) {
  storePaid(PAGE_RSV_CARD);
  open(PAGE_PAY_DONE);
  EXPECT_TRUE(screenMatches("page_pay_done_card_480x800"));
  app_->closePage(PAGE_PAY_DONE, 0);
  host::headless::pump();
  storePaid(PAGE_RSV_PHONE_STEP2);
  open(PAGE_PAY_DONE);
  EXPECT_TRUE(screenMatches("page_pay_done_phone_480x800"));
}

}  // namespace
}  // namespace pagestest
