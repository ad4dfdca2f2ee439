// The resident-number check (page 19) over the stand-in: the keypad opens
// when the page has been shown, the six digits of the first field move the
// typing to the masked second field, an eighth digit there is dropped; the
// check digit decides between the notices and the request; the price lookup
// of purposes 8 and 20 leads to the ticket counts, the reservation list of
// purpose 3 to the list or its empty notice; the back key, previous and home
// by purpose; the pending phone payment; the screenshot with the keypad up.
#include "ChoicePagesFixture.h"
#include "PaymentPagesFixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TNumberPad.h"
#include "app/pages/payment/TPageRsvIdCheck.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/PageRsv.h"
#include "support/LogCapture.h"
#include "ids/PageRsvIdCheck.h"
#include "widgets/TButton.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

constexpr const char* kValid = "9001011234568";
constexpr const char* kOtherValid = "8505052345674";

class TPageRsvIdCheckTest : public ChoicePagesFixture {
 protected:
  bool revealPersonal() const override { return true; }
  // Opens page 19 over the page that opens it (8 or 20 for the price
  // lookup, the reservation menu for the list).
  void openFor(int purpose, int opener) {
    show(opener);
    store()->idCheckPurpose = purpose;
    show(PAGE_RSV_ID_CHECK);
    ASSERT_NE(check(), nullptr);
  }
  TPageRsvIdCheck* check() const { return pageOf<TPageRsvIdCheck>(PAGE_RSV_ID_CHECK); }
  TNumberPad* pad() const { return check()->getPad(); }
  TLabel* field(uint32_t id) const { return check()->find<TLabel>(id); }
  std::string first() const { return field(PageRsvIdCheck::FirstField)->getText().c_str(); }
  std::string second() const { return field(PageRsvIdCheck::SecondField)->getText().c_str(); }
  std::string secondDigits() const { return pad()->getText(field(PageRsvIdCheck::SecondField)).c_str(); }
  // The image of a frame's normal face.
  TImage* frameFace(uint32_t frame) const {
    TBackground* b = check()->find(frame)->getBackgroundForState(TComponent::BG_NORMAL);
    return b ? b->getImage() : nullptr;
  }
  void typeNumber(const char* number) { typeKeys(number); }
  // A keypad button's command, as the form hands it to the page.
  void padButton(int id) {
    TEvent e;
    e.setComponentEvent(pad()->getButton(id), ZIM_EVENT_SELECT, 0);
    check()->getForm()->handleEvent(e);
  }
  void confirmForTheList();
  // A booking as the timetable leaves it before the check.
  void chooseShow() {
    store()->setTheaterCode("1001");
    store()->setMovieCode("010101");
    store()->setMovieDate("20270105");
    store()->setScreenNum("1");
    store()->setScreenSchedule("2");
    store()->setTimeCode("1");
    store()->setJojoCode("1");
  }
};

TEST_F(TPageRsvIdCheckTest, TheKeypadOpensOnceThePageIsShownAndTypingMovesToTheMaskedField) {
  openFor(8, PAGE_RSV_DATE_TIME);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 8, 19}));
  EXPECT_TRUE(pad()->isOpen());
  EXPECT_FALSE(pad()->isSliding());
  // Standing on the foot of the screen (no task bar here).
  EXPECT_EQ(pad()->getTop(), 800 - 404);
  // The purpose's caption and buttons.
  EXPECT_FALSE(check()->find(PageRsvIdCheck::ListCaption)->isVisible());
  EXPECT_TRUE(check()->find(PageRsvIdCheck::PriceCaption)->isVisible());
  EXPECT_TRUE(check()->find(PageRsvIdCheck::Home)->isVisible());
  TImage* highlighted = frameFace(PageRsvIdCheck::FirstFrame);
  TImage* normal = frameFace(PageRsvIdCheck::SecondFrame);
  ASSERT_NE(highlighted, nullptr);
  ASSERT_NE(normal, nullptr);
  EXPECT_NE(highlighted, normal);

  typeKeys("90010");
  EXPECT_EQ(first(), "90010");
  EXPECT_EQ(check()->getFocusIndex(), 0);
  typeKeys("1");
  // The sixth digit moves the target, the highlight and the focus on.
  EXPECT_EQ(first(), "900101");
  EXPECT_EQ(check()->getFocusIndex(), 1);
  EXPECT_EQ(pad()->getTarget(), field(PageRsvIdCheck::SecondField));
  EXPECT_TRUE(field(PageRsvIdCheck::SecondField)->isFocused());
  EXPECT_EQ(frameFace(PageRsvIdCheck::FirstFrame), normal);
  EXPECT_EQ(frameFace(PageRsvIdCheck::SecondFrame), highlighted);
  typeKeys("12345689");
  EXPECT_EQ(second(), "*******");
  EXPECT_EQ(secondDigits(), "1234568");  // the eighth digit is dropped
  // Back erases the last digit of the field being typed.
  press(ZIM_KEY_BACK);
  EXPECT_EQ(secondDigits(), "123456");
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 8, 19}));
  // The buttons do the same as the keys; done closes the keypad and both
  // frames show their normal face.
  padButton(90008);
  EXPECT_EQ(secondDigits(), "1234568");
  padButton(90012);
  EXPECT_FALSE(pad()->isOpen());
  EXPECT_EQ(frameFace(PageRsvIdCheck::FirstFrame), normal);
  EXPECT_EQ(frameFace(PageRsvIdCheck::SecondFrame), normal);
  settle(400);
  // Tapping a field empties it, makes it the target and opens the keypad.
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::FirstField);
  EXPECT_EQ(first(), "");
  EXPECT_EQ(secondDigits(), "1234568");
  EXPECT_EQ(check()->getFocusIndex(), 0);
  EXPECT_TRUE(pad()->isOpen());
  EXPECT_EQ(frameFace(PageRsvIdCheck::FirstFrame), highlighted);
  settle(400);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::SecondField);
  EXPECT_EQ(second(), "");
  EXPECT_EQ(secondDigits(), "");
  EXPECT_EQ(check()->getFocusIndex(), 1);
}

TEST_F(TPageRsvIdCheckTest, AnInvalidNumberShowsItsNoticeAndSendsNothing) {
  struct Case {
    const char* first;
    const char* second;
    const char* text;
  };
  const Case cases[] = {
      {"900101", "123456", "주민등록번호의 길이가 맞지 않습니다."},
      {"900101", "1234567", "유효하지 못한 주민등록번호 입니다."},
      {"", "", "주민등록번호의 길이가 맞지 않습니다."},
  };
  openFor(8, PAGE_RSV_DATE_TIME);
  chooseShow();
  standin->clearLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::FirstField);
    settle(400);
    typeKeys(c.first);
    if (!*c.first) tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::SecondField);
    settle(400);
    typeKeys(c.second);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    TAppMessageBox* box = boxOnTop();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getId(), static_cast<uint32_t>(TPageRsvIdCheck::kNoticeBox));
    EXPECT_EQ(messageOf(box), cp949(c.text));
    settle(2100);
    EXPECT_EQ(stack_->getTopWindow(), check()->getForm());
  }
  EXPECT_EQ(store()->reservation.jumin, nullptr);
  EXPECT_TRUE(standin->log().empty());
}

TEST_F(TPageRsvIdCheckTest, ThePriceLookupLeadsToTheTicketCounts) {
  for (int purpose : {8, 20}) {
    SCOPED_TRACE(purpose);
    const int opener = purpose == 8 ? PAGE_RSV_DATE_TIME : PAGE_RSV_CUR_DATE_TIME;
    openFor(purpose, opener);
    chooseShow();
    standin->clearLog();
    typeNumber(kValid);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    EXPECT_STREQ(store()->reservation.jumin, kValid);
    ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_RSV_COUNT) != nullptr; }));
    EXPECT_EQ(stackPages(), (std::vector<int>{1, opener, 9}));
    const auto sent = logOf(kBookingPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("query").at("pageCode").get<std::string>(), "PM");
    EXPECT_EQ(sent[0].at("deciphered").at("juminNum").get<std::string>(), kValid);
    EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
    // The ticket counts (a plain form still) go back to the opener.
    EXPECT_TRUE(backKey());
    settle(600);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, opener}));
    manager_->closeAll();
    host::headless::pump();
  }
}

TEST_F(TPageRsvIdCheckTest, AFailedPriceLookupSaysWhatFailedAndThePageStays) {
  struct Case {
    const char* fault;
    const char* text;
  };
  const Case cases[] = {
      {"404", "네트워크 접속에 실패했습니다."},
      {"", "실패했습니다."},  // nothing sent: the date is missing
  };
  openFor(8, PAGE_RSV_DATE_TIME);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    chooseShow();
    if (*c.fault) standin->fault(kBookingPath, c.fault);
    else store()->clearMovieDate();
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::FirstField);
    settle(400);
    typeNumber(kOtherValid);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
    EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvIdCheck::kPriceBox));
    EXPECT_EQ(messageOf(boxOnTop()), cp949(c.text));
    settle(2100);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 8, 19}));
    EXPECT_EQ(secondDigits(), "8505052345674" + 6);
  }
}

TEST_F(TPageRsvIdCheckTest, FromTheFilmDetailPageTheEmptyListIsNoticedToo) {
  // The detail page (a plain form still) opens the check as the menu does.
  show(PAGE_MOVIE_INFO_DETAIL);
  store()->idCheckPurpose = 3;
  show(PAGE_RSV_ID_CHECK);
  ASSERT_NE(check(), nullptr);
  EXPECT_TRUE(check()->find(PageRsvIdCheck::ListCaption)->isVisible());
  typeNumber(kOtherValid);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("예매 내역이 없습니다."));
  settle(2100);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2}));
}

TEST_F(TPageRsvIdCheckTest, TheReservationListOrItsEmptyNotice) {
  show(PAGE_RSV);
  tap(PAGE_RSV, PageRsv::MyReservations);
  settle(600);
  ASSERT_NE(check(), nullptr);
  EXPECT_EQ(check()->getPurpose(), 3);
  EXPECT_TRUE(check()->find(PageRsvIdCheck::ListCaption)->isVisible());
  EXPECT_FALSE(check()->find(PageRsvIdCheck::PriceCaption)->isVisible());
  EXPECT_FALSE(check()->find(PageRsvIdCheck::Home)->isVisible());
  EXPECT_TRUE(pad()->isOpen());
  standin->clearLog();
  typeNumber(kValid);
  commandOn(check(), PageRsvIdCheck::Confirm);
  EXPECT_TRUE(coverShown(PAGE_RSV_ID_CHECK, PageRsvIdCheck::BusyCover));
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  EXPECT_FALSE(coverShown(PAGE_RSV_ID_CHECK, PageRsvIdCheck::BusyCover));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("예매 내역이 없습니다."));
  const auto sent = logOf(kMyReservePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("deciphered").at("juminNo").get<std::string>(), kValid);
  EXPECT_EQ(sent[0].at("deciphered").at("userId").get<std::string>(), "01012345678");
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
  settle(2100);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 19}));

  // With a reservation in the reply the list page opens in place of this one.
  auto* rows = static_cast<TMyReservationRow*>(std::calloc(1, sizeof(TMyReservationRow)));
  store()->setMyReservations(rows, 1);
  check()->onRequestComplete(REQ_MY_RESERVATIONS, REQUEST_OK);
  host::headless::pump();
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 15}));
}

TEST_F(TPageRsvIdCheckTest, WhileTheRequestRunsTheHandsetKeysChangeNothing) {
  show(PAGE_RSV);
  tap(PAGE_RSV, PageRsv::MyReservations);
  settle(600);
  ASSERT_NE(check(), nullptr);
  ASSERT_TRUE(pad()->isOpen());
  typeNumber(kValid);
  // The list's reply does not come while the test looks.
  standin->fault(kMyReservePath, "stall", 1, 0, 30);
  commandOn(check(), PageRsvIdCheck::Confirm);
  ASSERT_TRUE(check()->isBusy());
  // Back (which erases a digit with the keypad open) and a digit: taken,
  // and nothing changes.
  EXPECT_TRUE(backKey());
  EXPECT_TRUE(key(TEvent::KEY_DOWN, static_cast<ZimKeyValue>('5')));
  key(TEvent::KEY_UP, static_cast<ZimKeyValue>('5'));
  settle(300);
  EXPECT_TRUE(check()->isBusy());
  EXPECT_EQ(first(), std::string(kValid, 6));
  EXPECT_EQ(secondDigits(), std::string(kValid + 6));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 19}));
}

TEST_F(TPageRsvIdCheckTest, BackPreviousAndHomeByPurpose) {
  // The reservation list: the back key never leaves, whatever the keypad
  // does; previous closes the page.
  show(PAGE_RSV);
  tap(PAGE_RSV, PageRsv::MyReservations);
  settle(600);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(backKey());  // on an empty field
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 19}));
  padButton(90012);
  settle(400);
  EXPECT_TRUE(backKey());
  key(TEvent::KEY_UP, ZIM_KEY_BACK);  // a lone up stroke closes nothing either
  settle(300);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 19}));
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));

  // The price lookup: back on an empty field, or with the keypad closed,
  // returns to the opener by the flow mode; previous too; home goes to the
  // start page and clears the booking.
  struct Case {
    int flowMode;
    int opener;
    bool closeKeypad;
  };
  for (const Case& c : {Case{4, PAGE_RSV_DATE_TIME, false}, Case{7, PAGE_RSV_CUR_DATE_TIME, true}}) {
    SCOPED_TRACE(c.flowMode);
    store()->setFlowMode(c.flowMode);
    openFor(c.flowMode == 7 ? 20 : 8, c.opener);
    typeKeys("12");
    press(ZIM_KEY_BACK);
    EXPECT_EQ(first(), "1");
    if (c.closeKeypad) {
      padButton(90012);
    } else {
      press(ZIM_KEY_BACK);
      EXPECT_EQ(first(), "");
    }
    EXPECT_TRUE(backKey());
    settle(600);
    EXPECT_EQ(stackPages().back(), c.opener);
    EXPECT_EQ(manager_->getPage(PAGE_RSV_ID_CHECK), nullptr);
    show(PAGE_RSV_ID_CHECK);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
    settle(600);
    EXPECT_EQ(stackPages().back(), c.opener);
    show(PAGE_RSV_ID_CHECK);
    store()->setMovieCode("010101");
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Home);
    settle(600);
    EXPECT_EQ(stackPages(), (std::vector<int>{1}));
    EXPECT_EQ(store()->reservation.MovieCode, nullptr);
  }
}

// The marker of a pending phone payment as the store writes it, for a show
// on `date`.
void writeMarker(const char* date) {
  TDataStore* s = TDataStore::getInstance();
  s->setMovieCode("010101");
  s->setMovieDate(date);
  s->setTotalMoney("9000");
  s->setReplyText(&TReservation::SeatReseserveCode, "R77", 3);
  s->setReplyText(&TReservation::MobTransNo, "T9", 2);
  ASSERT_EQ(s->saveReservation(), 0);
  s->clearReservation();
  s->wipePersonalValues();
  s->setReplyText(&TReservation::SeatReseserveCode, nullptr, 0);
}

// My reservations for the number: the list request, then the question of
// a payment left pending, the list or the notice of none.
void TPageRsvIdCheckTest::confirmForTheList() {
  show(PAGE_RSV);
  tap(PAGE_RSV, PageRsv::MyReservations);
  settle(600);
  ASSERT_NE(check(), nullptr);
  // Nothing is asked before the service's bookings are in.
  EXPECT_EQ(boxOnTop(), nullptr);
  EXPECT_TRUE(pad()->isOpen());
  typeNumber(kValid);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr || stackPages().back() == PAGE_RSV_LIST; }));
}

TEST_F(TPageRsvIdCheckTest, APendingPhonePaymentIsOfferedOnlyForAWholeValidMarkerOfAnUnpaidBooking) {
  const std::string marker = folder_.path() + "/Reserve/myReserveInfo.dat";
  enum Then { Offered, NoneListed, Listed };
  struct Case {
    const char* name;
    std::function<void()> write;
    Then then;
  };
  const Case cases[] = {
      {"whole, the show to come, nothing paid", [] { writeMarker("20991231"); }, Offered},
      {"the show passed", [] { writeMarker("20000101"); }, NoneListed},
      {"oversized",
       [&] {
         writeMarker("20991231");
         std::ofstream(marker, std::ios::app) << std::string(9000, ' ');
       },
       NoneListed},
      {"malformed", [&] { std::ofstream(marker) << "pending"; }, NoneListed},
      // Certified on the phone bill, then paid (by card): the service holds
      // it paid, and the marker left behind offers nothing.
      {"whole, its booking paid",
       [&] {
         datatest::Recorder target;
         ASSERT_TRUE(payByCardAt(target, kValid, 1));
         ASSERT_EQ(store()->saveReservation(), 0);
         store()->clearReservation();
         store()->wipePersonalValues();
         store()->setReplyText(&TReservation::SeatReseserveCode, nullptr, 0);
         store()->clearCompletionTarget(&target);
       },
       Listed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(c.write());
    ASSERT_NO_FATAL_FAILURE(confirmForTheList());
    TAppMessageBox* box = boxOnTop();
    switch (c.then) {
      case Offered:
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getId(), static_cast<uint32_t>(TPageRsvIdCheck::kPendingBox));
        EXPECT_EQ(messageOf(box), cp949("결재가 완료되지 못한\n예약 정보가 있습니다.\n결재하시겠습니까?"));
        EXPECT_TRUE(std::ifstream(marker).good());
        // The store keeps what it held until the answer.
        EXPECT_EQ(store()->reservation.MovieCode, nullptr);
        break;
      case NoneListed:
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageOf(box), cp949("예매 내역이 없습니다."));
        EXPECT_FALSE(std::ifstream(marker).good());
        break;
      case Listed:
        EXPECT_EQ(box, nullptr) << messageOf(box);
        EXPECT_EQ(stackPages().back(), PAGE_RSV_LIST);
        EXPECT_FALSE(std::ifstream(marker).good());
        break;
    }
    manager_->closeAll();
    host::headless::pump();
    std::remove(marker.c_str());
  }
}

TEST_F(TPageRsvIdCheckTest, TheAnswerToThePendingPayment) {
  const std::string marker = folder_.path() + "/Reserve/myReserveInfo.dat";
  for (int answer : {4, 3}) {  // button part of the question: 3 yes, 4 no
    SCOPED_TRACE(answer);
    writeMarker("20991231");
    ASSERT_NO_FATAL_FAILURE(confirmForTheList());
    TAppMessageBox* box = boxOnTop();
    ASSERT_NE(box, nullptr);
    settle(1000);  // the box's opening zoom
    box->focusButton(answer);
    standin->clearLog();
    press(ZIM_KEY_SELECT);
    if (answer == 4) {
      // No: the marker goes, and the bookings as they came: none.
      ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
      EXPECT_EQ(messageOf(boxOnTop()), cp949("예매 내역이 없습니다."));
      EXPECT_FALSE(std::ifstream(marker).good());
      EXPECT_EQ(stackPages().end()[-2], PAGE_RSV_ID_CHECK);
    } else {
      // Yes: the booking read back, the prices fetched for the number the
      // bookings were asked for, the phone-bill page; the marker stays until
      // the payment ends.
      ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PHONE_STEP2; }));
      EXPECT_TRUE(std::ifstream(marker).good());
      EXPECT_STREQ(store()->reservation.MovieCode, "010101");
      EXPECT_STREQ(store()->reservation.jumin, kValid);
      const auto prices = logOf("/RESERVE/ticket/booking/booking2.aspx");
      ASSERT_EQ(prices.size(), 1u);
      EXPECT_EQ(prices[0].at("query").at("pageCode").get<std::string>(), "PM");
      EXPECT_EQ(prices[0].at("deciphered").at("juminNum").get<std::string>(), kValid);
    }
    manager_->closeAll();
    host::headless::pump();
    std::remove(marker.c_str());
  }
}

TEST_F(TPageRsvIdCheckTest, NoResidentNumberReachesTheLog) {
  qevtest::LogCapture log;
  openFor(8, PAGE_RSV_DATE_TIME);
  chooseShow();
  typeNumber(kValid);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_RSV_COUNT) != nullptr; }));
  manager_->closeAll();
  host::headless::pump();
  openFor(3, PAGE_RSV);
  typeNumber(kOtherValid);
  tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  const std::string text = log.take();
  for (const char* part : {kValid, kOtherValid, "900101", "1234568", "850505", "2345674"})
    EXPECT_EQ(text.find(part), std::string::npos) << part << " in the log:\n" << text;
}

// The program ends with the page open after its keypad was opened and
// closed: the keypad's panel leaving the form reaches no page in its end.
TEST_F(TPageRsvIdCheckTest, TheKeypadOpenedAndClosedGoesWithThePage) {
  openFor(8, PAGE_RSV_DATE_TIME);
  typeKeys("9001");
  tap(PAGE_RSV_ID_CHECK, static_cast<uint32_t>(TNumberPad::kDone));
  settle(600);
  EXPECT_FALSE(pad()->isOpen());
}

TEST_F(TPageRsvIdCheckTest, Screenshot) {
  openFor(8, PAGE_RSV_DATE_TIME);
  typeKeys("9001011234");
  EXPECT_TRUE(screenMatches("page_rsv_id_check_480x800"));
}

}  // namespace
}  // namespace pagestest
