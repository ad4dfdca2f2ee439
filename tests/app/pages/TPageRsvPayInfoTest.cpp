// The summary and the way to pay: the booking the earlier pages left in the
// store (seats held at the stand-in) summed up; which payments a show of
// this month, next month and January seen from December offers (settable
// clock); the question back to the seats; the buttons on to the card
// company and the phone bill; keys dropped; home; the screenshot.
#include "PaymentPagesFixture.h"

#include <string>

#include "app/data/AppHelpers.h"
#include "app/pages/payment/TPageRsvPayInfo.h"
#include "ids/PageRsvPayInfo.h"
#include "support/TestClock.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPageRsvPayInfoTest : public PaymentPagesFixture {
 protected:
  // Looked up anew on each call, so it gives null once the page has closed; the tests use that to
  // see that the summary is gone.
  TPage* summary() const { return manager_->getPage(PAGE_RSV_PAY_INFO); }
  std::string text(uint32_t id) const {
    // A missing page or label reads as "(none)", so a comparison fails with a readable value
    // instead of ending the run on a null pointer.
    auto* l = summary() ? summary()->find<TLabel>(id) : nullptr;
    return l ? std::string(l->getText().c_str()) : std::string("(none)");
  }
  // Has no such guard: the page must be open and contain the id, so callers assert summary()
  // first.
  TRectangle boundsOf(uint32_t id) const {
    TRectangle r;
    summary()->find(id)->getBounds(r);
    return r;
  }
  // The reservation as the seats page leaves it, without the service.
  void storeBooking(const char* date) {
    // Two seats at 18000 in all, with the date as eight digits, year first. Only the store is
    // filled; no seats are held at the service.
    TDataStore* s = store();
    s->setMovieCode("M1");
    s->setMovieName(cp949("바람의 노래").c_str());
    s->setTheaterName(cp949("큐브시네마 강남").c_str());
    s->setGradeCode("02");
    s->setMovieDate(date);
    s->setMovieTime("13:40");
    s->setScreenNum("3");
    s->setSeatCode("A01,C03");
    s->setTotalMoney("18000");
  }
};

TEST_F(TPageRsvPayInfoTest, SumsUpTheBookingHeldAtTheService) {
  // The hold chooses the show and the seats, so the expected texts below are built from the store
  // rather than from literals.
  ASSERT_TRUE(holdSeats(2));
  open(PAGE_RSV_PAY_INFO);
  ASSERT_NE(summary(), nullptr);
  const TReservation& r = store()->reservation;
  const std::string date = r.MovieDate;
  EXPECT_EQ(text(PageRsvPayInfo::MovieName), r.MovieName);
  EXPECT_EQ(text(PageRsvPayInfo::TheaterName), cp949("큐브시네마 강남"));
  // Cuts the eight digits at 4 and 6: 20261228 becomes 2026, 12 and 28, each followed by its
  // Korean unit.
  EXPECT_EQ(text(PageRsvPayInfo::Date), date.substr(0, 4) + cp949("년") + date.substr(4, 2) + cp949("월") +
                                           date.substr(6, 2) + cp949("일"));
  EXPECT_EQ(text(PageRsvPayInfo::ScreenTime), std::string(r.ScreenNum) + "/" + r.MovieTime);
  EXPECT_EQ(text(PageRsvPayInfo::Seats), r.SeatCode);
  EXPECT_EQ(text(PageRsvPayInfo::Total), std::string(formatThousands(2 * store()->adultUnitPrice)) + cp949("원"));
  // Nothing was stored or sent by the page.
  standin->clearLog();
  settle(200);
  EXPECT_TRUE(standin->log().empty());
}

TEST_F(TPageRsvPayInfoTest, ThePhoneBillOnlyForAShowOfThisMonthOrBefore) {
  struct Case {
    const char* name;
    host::headless::ClockStart now;
    const char* show;
    bool phone;
  };
  // Year and month count together and the day does not: the 28th seen from the 20th still offers
  // the phone, while May 3 seen from April 28 does not. The turns of the year catch a comparison
  // of months alone, which would take January (1) as before December (12).
  const Case cases[] = {
      {"this month", {.year = 2026, .month = 12, .day = 20}, "20261228", true},
      {"next month", {.year = 2026, .month = 4, .day = 28}, "20260503", false},
      {"January seen from December", {.year = 2026, .month = 12, .day = 20}, "20270105", false},
      {"December seen from January", {.year = 2027, .month = 1, .day = 2}, "20261231", true},
      {"a later year, an earlier month", {.year = 2026, .month = 12, .day = 20}, "20271105", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the page opens, because the buttons are checked right after opening; it lasts for
    // one round of the loop.
    qevtest::TestClock clock(c.now);
    storeBooking(c.show);
    open(PAGE_RSV_PAY_INFO);
    ASSERT_NE(summary(), nullptr);
    EXPECT_EQ(summary()->find(PageRsvPayInfo::PayPhone)->isVisible(), c.phone);
    // The buttons are 76 high and stacked from 60. With the phone shown, the card button sits
    // below it at 60 + 76 = 136; without it, the card button moves up to 60 and leaves no gap.
    EXPECT_EQ(boundsOf(PageRsvPayInfo::PayCard), TRectangle(0, c.phone ? 136 : 60, 480, 76));
    if (c.phone) {
      EXPECT_EQ(boundsOf(PageRsvPayInfo::PayPhone), TRectangle(0, 60, 480, 76));
    }
    // Closed and pumped so that the next round opens the page afresh with its own date and clock.
    app_->closePage(PAGE_RSV_PAY_INFO, 0);
    host::headless::pump();
  }
}

TEST_F(TPageRsvPayInfoTest, BackToTheSeatsOnlyOnYes) {
  storeBooking("20261228");
  open(PAGE_RSV_SEATSEL);
  open(PAGE_RSV_PAY_INFO);
  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::BackToSeats);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("좌석 선택 단계로 이동하시면,\n기존에 선택하신 좌석으로\n예매하실 수 없습니다.\n"
                                         "좌석 선택 단계로 이동 하시겠습니까?"));
  // Button 4 is no: the summary stays and the flag remains 0. Button 3, below, is yes.
  answer(4);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_PAY_INFO);
  EXPECT_EQ(store()->backToSeats, 0);
  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::BackToSeats);
  answer(3);
  settle(100);
  EXPECT_EQ(summary(), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_SEATSEL);
  // While this flag is set, the seats page loads its map again and starts the choice over.
  EXPECT_EQ(store()->backToSeats, 1);
}

TEST_F(TPageRsvPayInfoTest, TheButtonsLeadOnAndKeysDoNothing) {
  storeBooking("20261228");
  // The same month as the show, so the phone button is visible for the tap further down.
  qevtest::TestClock clock({.year = 2026, .month = 12, .day = 20});
  open(PAGE_RSV_PAY_INFO);
  for (ZimKeyValue k : {ZIM_KEY_DOWN, ZIM_KEY_UP, ZIM_KEY_SELECT}) {
    EXPECT_TRUE(key(TEvent::KEY_DOWN, k)) << k;
    key(TEvent::KEY_UP, k);
  }
  EXPECT_EQ(stackPages().back(), PAGE_RSV_PAY_INFO);
  EXPECT_EQ(boxOnTop(), nullptr);

  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
  // Listed from the bottom up: the payment page opens above the summary, which stays open. It has
  // to be closed before the other button can be tapped.
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV_PAY_INFO, PAGE_RSV_CARD_SORT}));
  manager_->closePage(PAGE_RSV_CARD_SORT, 0);
  host::headless::pump();
  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV_PAY_INFO, PAGE_RSV_PHONE_STEP2}));
  manager_->closePage(PAGE_RSV_PHONE_STEP2, 0);
  host::headless::pump();

  // The back key closes the summary (the application).
  EXPECT_TRUE(backKey());
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
}

TEST_F(TPageRsvPayInfoTest, HomeClearsTheBookingAndWipesTheResidentNumber) {
  storeBooking("20261228");
  // Stored first so that its wiping can be seen: both the reservation's copy and the separately
  // saved one must be gone afterwards.
  store()->setJumin(kJumin);
  open(PAGE_RSV_PAY_INFO);
  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::Home);
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
  EXPECT_EQ(store()->reservation.MovieCode, nullptr);
  EXPECT_EQ(store()->reservation.jumin, nullptr);
  EXPECT_STREQ(store()->savedJumin(), "");
}

TEST_F(TPageRsvPayInfoTest, Screenshots) {
  // Fixes the month, since the layout depends on it: the December show gives both buttons, the
  // January one below only the card.
  qevtest::TestClock clock({.year = 2026, .month = 12, .day = 20});
  storeBooking("20261228");
  open(PAGE_RSV_PAY_INFO);
  EXPECT_TRUE(screenMatches("page_rsv_pay_info_480x800"));
  app_->closePage(PAGE_RSV_PAY_INFO, 0);
  host::headless::pump();
  storeBooking("20270105");
  open(PAGE_RSV_PAY_INFO);
  EXPECT_TRUE(screenMatches("page_rsv_pay_info_card_only_480x800"));
}

}  // namespace
}  // namespace pagestest
