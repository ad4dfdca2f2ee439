// Paths of the phone-bill payment that end on what the user reads: the
// receipt of a phone payment against the stand-in (the film, the counts,
// the amount the service charged, its booking number); and replies that a
// scripted server sends as a service could: a certification without a
// phone id (no payment under way, and the user is told it failed), a
// payment reply whose booking number ends the body with a line break (the
// number shown without it), a payment reply that the HTTP layer refuses as
// beyond its bounds (the outcome unknown: the bookings looked up).
#include "PhonePageFixture.h"

#include <string>
#include <vector>

#include "app/data/AppHelpers.h"
#include "app/pages/payment/PaymentFlow.h"
#include "gup/GupHttp.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvMovieInfo.h"
#include "support/ScriptedHttpServer.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class PaymentPagePathsTest : public PhonePageFixture {
 protected:
  std::string receipt(uint32_t id) const {
    TPage* done = manager_->getPage(PAGE_PAY_DONE);
    auto* label = done ? done->find<TLabel>(id) : nullptr;
    return label ? std::string(label->getText().c_str()) : std::string("(no page)");
  }
  // The booking service from here on is the scripted server.
  void reserveHostIs(const qevtest::ScriptedHttpServer& server) {
    setenv("QEV_RESERVE_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    host::reloadSettings();
  }
  static std::string okReply(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }
  // A booking as the pages before the payment leave it, without a service.
  void storeHeld() {
    TDataStore* s = store();
    s->setMovieName(cp949("별빛 항해").c_str());
    s->setAdultCount("2");
    s->setKidCount("0");
    s->setTotalMoney("18000");
    s->setUnitPrices(9000, 7000);
    s->setReplyText(&TReservation::SeatReseserveCode, "R77", 3);
    s->setJumin(kJumin);
  }
};

TEST_F(PaymentPagePathsTest, ThePhoneBillReceiptShowsTheFilmTheCountsAndTheAmountCharged) {
  // Three seats held, paid for two adults and one youth.
  ASSERT_TRUE(holdSeats(3));
  store()->setAdultCount("2");
  store()->setKidCount("1");
  const int total = 2 * store()->adultUnitPrice + store()->youthUnitPrice;
  store()->setTotalMoney(std::to_string(total).c_str());
  const std::string film = store()->reservation.MovieName ? store()->reservation.MovieName : "";
  ASSERT_FALSE(film.empty());
  arrive();
  certify();
  const std::string code = smsCode();
  ASSERT_EQ(code.size(), 6u);
  ASSERT_TRUE(payWith(code)) << store()->serverMessage;

  EXPECT_EQ(receipt(PageRsvMovieInfo::MovieName), film);
  EXPECT_EQ(receipt(PageRsvMovieInfo::Persons), cp949("어른:2명 청소년:1명"));
  EXPECT_EQ(receipt(PageRsvMovieInfo::PayKind), cp949("휴대폰 결제"));
  // The amount and the booking number the service holds.
  const std::string amount = receipt(PageRsvMovieInfo::Amount);
  const std::string number = receipt(PageRsvMovieInfo::BookingNo);
  ASSERT_TRUE(listMine());
  ASSERT_EQ(store()->myReservationCount, 1);
  const TMyReservationRow& paid = store()->myReservations[0];
  ASSERT_NE(paid.PayTotal, nullptr);
  EXPECT_EQ(std::atoi(paid.PayTotal), total);
  EXPECT_EQ(amount, std::string(formatThousands(total)) + cp949("원"));
  ASSERT_NE(paid.BookingNo, nullptr);
  EXPECT_EQ(number, paid.BookingNo);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// A reply that names no phone id certified nothing the payment can use:
// no payment is under way, and the service's words that the code was sent
// are not what the user reads.
TEST_F(PaymentPagePathsTest, ACertificationWithoutAPhoneIdIsNoCertification) {
  const std::string sent = cp949("인증번호를 발송하였습니다.");
  const struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"an empty phone id", "answer=ok&msg=" + sent + "&mob_trans_no=M0000000001&phoneid=&van_cd=VAN01"},
      {"no phone id", "answer=ok&msg=" + sent + "&mob_trans_no=M0000000001&van_cd=VAN01"},
      {"the reply ends before it", "answer=ok&msg=" + sent + "&mob_trans_no=M0000000001"},
  };
  storeHeld();
  arrive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qevtest::ScriptedHttpServer server;
    server.answer(okReply(c.body));
    reserveHostIs(server);
    requestCode();
    EXPECT_TRUE(server.waitForConnections(1));
    EXPECT_FALSE(markerExists());
    EXPECT_EQ(store()->hasSavedReservation(), 0);
    ASSERT_NE(boxOnTop(), nullptr);
    const std::string told = messageOf(boxOnTop());
    EXPECT_FALSE(told.empty());
    EXPECT_NE(told, sent);
    settle(2100);  // the notice closes
    ASSERT_EQ(stackPages().back(), PAGE_RSV_PHONE_STEP2);
  }
}

TEST_F(PaymentPagePathsTest, TheBookingNumberIsShownWithoutTheLineBreakThatEndsTheReply) {
  for (const char* end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
    storeHeld();
    arrive();
    qevtest::ScriptedHttpServer server;
    server.answer(okReply("answer=ok&msg=" + cp949("결제가 완료되었습니다.") +
                          "&reserve_id=R77&pay_id=P0000001&booking_no=B2027031500042" + end));
    reserveHostIs(server);
    ASSERT_TRUE(payWith("123456")) << store()->serverMessage;
    EXPECT_EQ(receipt(PageRsvMovieInfo::BookingNo), "B2027031500042");
    EXPECT_TRUE(server.waitForConnections(1));
    app_->closePage(PAGE_PAY_DONE, 0);
    host::headless::pump();
  }
}

// A reply to a payment that the HTTP layer refuses as beyond its bounds may
// follow a payment the service carried out: the outcome is unknown, and the
// service's bookings are looked up before the user is told anything (here
// they hold no payment of the booking: not paid, pay again), never that the
// network failed. On the card page and on the phone-bill page.
TEST_F(PaymentPagePathsTest, APaymentReplyBeyondTheClientsBoundsIsAnUnknownOutcomeLookedUp) {
  const struct Case {
    const char* name;
    std::string reply;
  } replies[] = {
      {"a head line too long",
       "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(1100, 'x') + "\r\nContent-Length: 2\r\n\r\nok"},
      {"a malformed length", "HTTP/1.0 200 OK\r\nContent-Length: -2\r\n\r\nok"},
      {"a length over the body bound",
       "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(GUP_HTTP_DEFAULT_MAX_BODY + 1) + "\r\n\r\nok"},
  };
  const std::string noBookings = okReply("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<Reserve>\r\n</Reserve>");
  for (const int page : std::vector<int>{PAGE_RSV_CARD, PAGE_RSV_PHONE_STEP2}) {
    for (const Case& c : replies) {
      SCOPED_TRACE(std::string(page == PAGE_RSV_CARD ? "card: " : "phone bill: ") + c.name);
      storeHeld();
      open(PAGE_RSV_PAY_INFO);
      if (page == PAGE_RSV_CARD) {
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
        commandOn(manager_->getPage(PAGE_RSV_CARD_SORT), 57000);
        host::headless::pump();
      } else {
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
      }
      ASSERT_NE(manager_->getPage(page), nullptr);
      qevtest::ScriptedHttpServer server;
      server.script({{c.reply}, {noBookings}});
      reserveHostIs(server);
      tap(page, page == PAGE_RSV_CARD ? PageRsvCard::Pay : PageRsvPhoneStep2::Pay);
      ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
      EXPECT_EQ(messageOf(boxOnTop()), payflow::kNotPaidText);
      // The payment once, then the look-up.
      ASSERT_TRUE(server.waitForConnections(2));
      const std::vector<std::string> sent = server.requests();
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_NE(sent[0].find("pageCode=FINALEX"), std::string::npos);
      EXPECT_NE(sent[1].find("MyReserveList.aspx"), std::string::npos);
      settle(2100);  // the notice closes
      EXPECT_EQ(stackPages().back(), page);
      for (int n : std::vector<int>{page, PAGE_RSV_CARD_SORT, PAGE_RSV_PAY_INFO}) app_->closePage(n, 0);
      host::headless::pump();
    }
  }
}

}  // namespace
}  // namespace pagestest
