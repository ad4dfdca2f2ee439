// The card payment against the stand-in: digits typed with the handset's
// keys move on field by field, masked fields show stars; the request carries
// the typed card values (the service's own checks of them), no other
// person's number while the panel is closed, the holder's number checked
// while it is open; success shows the result over no payment page; the
// refusals; the password in the order typed; the back key taken in every
// state; the unwind of the booking by flow mode; the screenshot.
#include "PaymentPagesFixture.h"
#include "StylusStrokes.h"

#include <string>
#include <vector>

#include "app/pages/spine/TNumberPad.h"
#include "app/pages/payment/TPageRsvCard.h"
#include "ids/PageRsvCard.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPageRsvCardTest : public PaymentPagesFixture {
 protected:
  TPageRsvCardTest() : PaymentPagesFixture(/*revealPersonal=*/true) {}
  // The pane's scroll steps start 5 ms apart: the timers may run that fast.
  std::string settings() const override { return "min_timer_ms = 1\n"; }
  TPageRsvCard* card() const { return dynamic_cast<TPageRsvCard*>(manager_->getPage(PAGE_RSV_CARD)); }
  // The way a user comes: the summary, the card company (BC), this page.
  void arrive() {
    open(PAGE_RSV_PAY_INFO);
    open(PAGE_RSV_CARD_SORT);
    commandOn(manager_->getPage(PAGE_RSV_CARD_SORT), 57000);
    host::headless::pump();
    ASSERT_NE(card(), nullptr);
  }
  // Digits by the handset's keys, with no time passing.
  void pressDigits(const std::string& digits) {
    for (char d : digits) {
      key(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(d));
      key(TEvent::KEY_UP, static_cast<ZimKeyValue>(d));
    }
  }
  // The same; then the pane's scroll to the field that takes the next digit
  // runs out.
  void typeKeys(const std::string& digits) {
    pressDigits(digits);
    settle(300);
  }
  int scrolled() const {
    CZimPoint at;
    card()->find<TScrollPane>(PageRsvCard::Pane)->getScrollPosition(at);
    return at.y;
  }
  // The pane dragged down by the stylus as far as it goes: its top in view.
  void dragPaneToTop() {
    stylusStroke(240, 100, 240, 700, 12, 30, 100);
    settle(1000);
  }
  // A tap on a field where it shows; the keypad opens (keys wait for its
  // slide) when it was closed.
  void tapField(uint32_t id) {
    tapShown(PAGE_RSV_CARD, id);
    settle(600);
  }
  void closePad() {
    tapShown(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
  }
  // The other-number panel opened or closed by its toggle; a touch on the
  // pane brings a pane scrolled past its content back into it (a tap while
  // it moves only stops it).
  void tapToggle() {
    tapShown(PAGE_RSV_CARD, PageRsvCard::OtherToggle);
    settle(2000);
  }
  // The fields from the first group on (the pane dragged to its top first):
  // each full field hands on to the next; then the keypad is closed again.
  void fill(const std::string& number, const std::string& month, const std::string& year, const std::string& pw) {
    dragPaneToTop();
    tapField(PageRsvCard::CardNumber1);
    typeKeys(number + month + year + pw);
    closePad();
  }
  std::string digits(int i) const {
    char out[16];
    card()->digitsOf(i, out, sizeof out);
    return out;
  }
  std::string noticeAfterPay() {
    tap(PAGE_RSV_CARD, PageRsvCard::Pay);
    if (!until([&] { return boxOnTop() != nullptr; })) return "(none)";
    return messageOf(boxOnTop());
  }
};

TEST_F(TPageRsvCardTest, DigitsMoveOnFieldByFieldAndMaskedFieldsShowStars) {
  arrive();
  EXPECT_EQ(std::string(card()->find<TLabel>(PageRsvCard::Company)->getText().c_str()), cp949("BC카드"));
  EXPECT_EQ(card()->getFocusIndex(), -1);
  tapField(PageRsvCard::CardNumber1);
  EXPECT_EQ(card()->getFocusIndex(), 0);
  EXPECT_TRUE(card()->getPad()->isOpen());
  typeKeys("1234");
  EXPECT_EQ(card()->getFocusIndex(), 1);
  typeKeys("56781234");
  EXPECT_EQ(card()->getFocusIndex(), 3);
  EXPECT_STREQ(card()->shownText(2), "****");
  EXPECT_EQ(digits(2), "1234");
  typeKeys("5678");
  EXPECT_EQ(card()->getFocusIndex(), 4);
  typeKeys("12");
  EXPECT_EQ(card()->getFocusIndex(), 5);
  // The pane has brought the expiry above the keypad.
  EXPECT_EQ(scrolled(), 140);
  // Closing the keypad brings the pane back to its top (the fields end
  // above its foot without the keypad's room); tapping a full field starts
  // it afresh; one digit keeps the focus there.
  closePad();
  EXPECT_EQ(scrolled(), 0);
  tapField(PageRsvCard::CardNumber2);
  EXPECT_STREQ(card()->shownText(1), "");
  typeKeys("7");
  EXPECT_STREQ(card()->shownText(1), "7");
  EXPECT_EQ(card()->getFocusIndex(), 1);
  // One password digit moves on at once; the last field drops its eighth digit.
  closePad();
  tapField(PageRsvCard::Password1);
  typeKeys("3");
  EXPECT_EQ(card()->getFocusIndex(), 7);
  EXPECT_STREQ(card()->shownText(6), "*");
  EXPECT_EQ(digits(6), "3");
  closePad();
  tapToggle();
  tapField(PageRsvCard::OtherSecond);
  EXPECT_EQ(scrolled(), 490);
  typeKeys("12345678");
  EXPECT_EQ(digits(9), "1234567");
  EXPECT_EQ(card()->getFocusIndex(), 9);
  // The back key erases while the field holds digits.
  EXPECT_TRUE(backKey());
  EXPECT_EQ(digits(9), "123456");
  EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD);
}

TEST_F(TPageRsvCardTest, EachFieldHandsOnExactlyWhenFullAndScrollsAboveTheKeypad) {
  arrive();
  // The back key erases in the first field too, while it holds digits.
  tapField(PageRsvCard::CardNumber1);
  typeKeys("12");
  EXPECT_TRUE(backKey());
  EXPECT_EQ(digits(0), "1");
  EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD);
  struct Case {
    int index;
    uint32_t id;
    int length, scroll;
  };
  const Case cases[] = {
      {0, PageRsvCard::CardNumber1, 4, 0},   {1, PageRsvCard::CardNumber2, 4, 0},
      {2, PageRsvCard::CardNumber3, 4, 0},   {3, PageRsvCard::CardNumber4, 4, 0},
      {4, PageRsvCard::ExpiryMonth, 2, 140}, {5, PageRsvCard::ExpiryYear, 2, 140},
      {6, PageRsvCard::Password1, 1, 286},   {7, PageRsvCard::Password2, 1, 286},
      {8, PageRsvCard::OtherFirst, 6, 490},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    if (c.id == PageRsvCard::OtherFirst) {
      closePad();
      tapToggle();
    }
    tapField(c.id);
    ASSERT_EQ(card()->getFocusIndex(), c.index);
    EXPECT_EQ(scrolled(), c.scroll);
    typeKeys(std::string(static_cast<size_t>(c.length - 1), '5'));
    EXPECT_EQ(card()->getFocusIndex(), c.index);
    EXPECT_EQ(digits(c.index), std::string(static_cast<size_t>(c.length - 1), '5'));
    typeKeys("6");
    EXPECT_EQ(card()->getFocusIndex(), c.index + 1);
    EXPECT_EQ(digits(c.index), std::string(static_cast<size_t>(c.length - 1), '5') + "6");
  }
}

// The highlighted field is brought above the keypad by a glide: the first
// step (5 ms on) puts the pane 15 pixels from the field's place, each later
// step closes in by 5 pixels, 10 ms later than the step before; the step
// that finds the pane there ends it. Closing the keypad takes its room
// below the fields away: the pane glides back within them in the same way,
// the fields typed in view over the bar (with the other-number panel open,
// to the panel's foot).
TEST_F(TPageRsvCardTest, ThePaneGlidesToTheFieldAndBackWithinTheFieldsWhenTheKeypadCloses) {
  arrive();
  tapField(PageRsvCard::CardNumber1);
  ASSERT_EQ(scrolled(), 0);
  struct Step {
    int after;  // ms after the step before (the first: after the key)
    int at;     // the pane's place from then on
  };
  auto glide = [&](const std::vector<Step>& steps) {
    int was = scrolled();
    for (const Step& s : steps) {
      SCOPED_TRACE(s.at);
      run(static_cast<uint32_t>(s.after - 1));
      EXPECT_EQ(scrolled(), was) << "a step came early";
      run(1);
      EXPECT_EQ(scrolled(), s.at);
      was = s.at;
    }
    settle(200);
    EXPECT_EQ(scrolled(), was) << "a step after the last";
  };
  // Down to the expiry (140) from the top.
  pressDigits("1234567812345678");
  ASSERT_EQ(card()->getFocusIndex(), 4);
  glide({{5, 125}, {15, 130}, {25, 135}, {35, 140}});
  // On to the password (286), then back up to the expiry by a tap.
  pressDigits("1028");
  ASSERT_EQ(card()->getFocusIndex(), 6);
  glide({{5, 271}, {15, 276}, {25, 281}, {35, 286}});
  // The password typed: the other person's first field takes the digits,
  // but with its panel closed it is not on the page, and the pane keeps the
  // password's row (the digits just typed) in view.
  pressDigits("12");
  ASSERT_EQ(card()->getFocusIndex(), 8);
  settle(300);
  EXPECT_EQ(scrolled(), 286);
  // The pane dragged down a little (the expiry in view), then back up to the
  // expiry by a tap on it.
  stylusStroke(240, 200, 240, 300, 10, 30, 300);
  settle(2000);
  const int dragged = scrolled();
  ASSERT_GT(dragged, 160);
  ASSERT_LT(dragged, 286);
  tapShown(PAGE_RSV_CARD, PageRsvCard::ExpiryYear);
  ASSERT_EQ(card()->getFocusIndex(), 5);
  glide({{5, 155}, {15, 150}, {25, 145}, {35, 140}});
  closePad();
  EXPECT_FALSE(card()->getPad()->isOpen());
  auto* pane = card()->find<TScrollPane>(PageRsvCard::Pane);
  auto fieldsEnd = [&] {
    TRectangle fields;
    pane->getChildrenBounds(fields);
    return fields.getBottom();
  };
  TRectangle p;
  pane->getBounds(p);
  EXPECT_EQ(scrolled(), 0) << "blank below the fields";
  EXPECT_LE(fieldsEnd(), p.getHeight());
  // The other-number panel open, its last field typed, the keypad closed:
  // the pane ends with the panel's foot at its own.
  tapToggle();
  tapField(PageRsvCard::OtherSecond);
  EXPECT_EQ(scrolled(), 490);
  typeKeys("1234567");
  closePad();
  EXPECT_GT(fieldsEnd(), p.getHeight());
  EXPECT_EQ(scrolled(), fieldsEnd() - p.getHeight());
  // The field just typed stands in the pane.
  CZimPoint at;
  card()->find(PageRsvCard::OtherSecond)->getAbsolutePosition(at);
  EXPECT_GE(at.y, p.getY());
  EXPECT_LE(at.y + 48, p.getY() + p.getHeight());
  // The panel closed again: the fields end above the foot, the pane at its
  // top.
  tapToggle();
  EXPECT_EQ(scrolled(), 0);
}

TEST_F(TPageRsvCardTest, PaysWithTheTypedValuesAndShowsTheResultOverNoPaymentPage) {
  ASSERT_TRUE(holdSeats(2));
  arrive();
  // A card number the service declines by its first digits: the typed
  // number is what was sent, all sixteen digits.
  fill("0000111122223333", "12", "99", "12");
  EXPECT_EQ(noticeAfterPay(), cp949("카드 승인이 거절되었습니다."));
  settle(2100);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD);
  standin->clearLog();
  fill("1234567812345678", "12", "99", "12");
  tap(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr; }));
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_PAY_DONE}));
  EXPECT_EQ(store()->paymentKind, PAGE_RSV_CARD);
  // No other person's number with the panel closed.
  auto paid = logOfPath("/RESERVE/ticket/booking/booking2.aspx");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_FALSE(paid[0].at("query").contains("otherJuminNum")) << paid[0].dump();
  // The resident numbers went with the payment.
  EXPECT_EQ(store()->reservation.jumin, nullptr);
  EXPECT_STREQ(store()->savedJumin(), "");
  // The service holds the booking as paid.
  ASSERT_TRUE(listMine());
  ASSERT_EQ(store()->myReservationCount, 1);
  EXPECT_EQ(std::string(store()->myReservations[0].BookingNo), std::string(store()->reservation.booking_no));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// The expiry is typed month then year, and the card company takes it year
// then month: the service refuses a month it cannot read (99 is no month).
TEST_F(TPageRsvCardTest, TheExpiryGoesToTheServiceYearFirst) {
  ASSERT_TRUE(holdSeats(1));
  arrive();
  fill("1234567812345678", "09", "99", "12");
  tap(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr || boxOnTop() != nullptr; }));
  EXPECT_NE(manager_->getPage(PAGE_PAY_DONE), nullptr) << messageOf(boxOnTop());
}

// The password is typed a digit a field, and the card company takes its two
// digits in the order typed: the service refuses the test cards' password
// (12) typed the other way round, and takes it as typed.
TEST_F(TPageRsvCardTest, ThePasswordGoesToTheServiceInTheOrderTyped) {
  ASSERT_TRUE(holdSeats(1));
  arrive();
  fill("1234567812345678", "12", "99", "21");
  EXPECT_EQ(noticeAfterPay(), cp949("카드 비밀번호가 일치하지 않습니다."));
  settle(2100);
  fill("1234567812345678", "12", "99", "12");
  tap(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr || boxOnTop() != nullptr; }));
  EXPECT_NE(manager_->getPage(PAGE_PAY_DONE), nullptr) << messageOf(boxOnTop());
}

TEST_F(TPageRsvCardTest, TheHoldersNumberIsCheckedOnlyWithThePanelOpen) {
  arrive();
  tapToggle();
  EXPECT_TRUE(card()->isOtherPanelOpen());
  struct Case {
    const char* first;
    const char* second;
    const char* notice;
  };
  const Case cases[] = {
      {"800101", "123456", "주민등록번호의 길이가 맞지 않습니다."},
      {"800101", "1234568", "유효하지 못한 주민등록번호 입니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    standin->clearLog();
    tapField(PageRsvCard::OtherFirst);
    typeKeys(std::string(c.first) + c.second);
    closePad();
    EXPECT_EQ(noticeAfterPay(), cp949(c.notice));
    settle(2100);
    EXPECT_TRUE(standin->log().empty());
  }
}

TEST_F(TPageRsvCardTest, TheBackKeyIsTakenInEveryState) {
  arrive();
  // No field taking digits: back to the card companies.
  EXPECT_TRUE(backKey());
  host::headless::pump();
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV_PAY_INFO, PAGE_RSV_CARD_SORT}));
  commandOn(manager_->getPage(PAGE_RSV_CARD_SORT), 57001);
  host::headless::pump();
  // An empty field taking digits: back as well.
  tapField(PageRsvCard::CardNumber1);
  EXPECT_TRUE(backKey());
  host::headless::pump();
  EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD_SORT);
  commandOn(manager_->getPage(PAGE_RSV_CARD_SORT), 57001);
  host::headless::pump();
  // Under the busy cover: taken, nothing happens.
  fill("1234567812345678", "12", "99", "12");
  tap(PAGE_RSV_CARD, PageRsvCard::Pay);
  EXPECT_TRUE(backKey());
  EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));  // refused: nothing held
}

TEST_F(TPageRsvCardTest, TheSelectKeyOnAFieldOpensTheKeypad) {
  // As on every page: the select key presses what has the focus.
  arrive();
  ASSERT_FALSE(card()->getPad()->isOpen());
  card()->find(PageRsvCard::CardNumber2)->requestFocus(0);
  key(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  key(TEvent::KEY_UP, ZIM_KEY_SELECT);
  settle(600);
  EXPECT_TRUE(card()->getPad()->isOpen());
  EXPECT_EQ(card()->getFocusIndex(), 1);
  typeKeys("12");
  EXPECT_STREQ(card()->shownText(1), "12");
}

TEST_F(TPageRsvCardTest, GivingUpUnwindsTheBookingPagesByFlowMode) {
  struct Case {
    int mode;
    std::vector<int> opened;   // below the payment pages, bottom first
    std::vector<int> deleted;  // in this order
  };
  const Case cases[] = {
      {4, {3, 4, 5, 6, 8, 19, 9, 10}, {13, 11, 10, 9, 19, 8, 6, 5, 4, 3}},
      {5, {3, 5, 6, 4, 8, 19, 9, 10}, {13, 11, 10, 9, 19, 8, 4, 6, 5, 3}},
      {7, {3, 7, 5, 6, 4, 20, 19, 9, 10}, {13, 11, 10, 9, 19, 20, 4, 6, 5, 7, 3}},
      {2, {2, 4, 5, 6, 8, 19, 9, 10}, {13, 11, 10, 9, 19, 8, 6, 5, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (int n : c.opened) open(n);
    store()->setFlowMode(c.mode);
    store()->setJumin(kJumin);
    open(PAGE_RSV_PAY_INFO);
    open(PAGE_RSV_CARD);
    // No keeps everything.
    tap(PAGE_RSV_CARD, PageRsvCard::Cancel);
    answer(4);
    EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD);
    RecordingPage::log().clear();
    tap(PAGE_RSV_CARD, PageRsvCard::Cancel);
    ASSERT_EQ(messageOf(boxOnTop()), cp949("예매를\n취소하시겠습니까?"));
    answer(3);
    settle(100);
    EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
    std::vector<int> deleted;
    for (const std::string& e : RecordingPage::log())
      if (e.rfind("deleted ", 0) == 0) deleted.push_back(std::stoi(e.substr(8)));
    // The recording pages log their own end; the real pages (11, 13, 3) are
    // checked by their absence.
    std::vector<int> expected;
    for (int n : c.deleted)
      if (!isPaymentPage(n)) expected.push_back(n);
    EXPECT_EQ(deleted, expected);
    EXPECT_STREQ(store()->savedJumin(), "");
  }
}

TEST_F(TPageRsvCardTest, HomeAsksThenGoesHome) {
  arrive();
  tap(PAGE_RSV_CARD, PageRsvCard::Home);
  answer(4);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_CARD);
  tap(PAGE_RSV_CARD, PageRsvCard::Home);
  answer(3);
  settle(100);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
}

TEST_F(TPageRsvCardTest, Screenshots) {
  arrive();
  tapField(PageRsvCard::CardNumber1);
  typeKeys("123456781234");
  EXPECT_TRUE(screenMatches("page_rsv_card_keypad_480x800"));
  typeKeys("5678102");
  closePad();
  dragPaneToTop();
  // The program ends with the page open: the keypad goes with it.
  EXPECT_TRUE(screenMatches("page_rsv_card_480x800"));
}

}  // namespace
}  // namespace pagestest
