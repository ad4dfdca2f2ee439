// No resident number and no card number stays in the process's writable
// memory after each way out of the payment pages and of my reservations:
// a card payment completed, a phone payment refused and given up, the
// booking given up on the card payment page,
// my reservations left, home from the summary. The scan is shown to find a
// planted copy first. The numbers are typed group by group, so that the test
// itself never holds them whole.
#include "PaymentPagesFixture.h"

#include <string>
#include <vector>

#include "app/data/TDataText.h"
#include "app/pages/spine/TNumberPad.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvList.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"
#include "support/MemoryScan.h"

namespace pagestest {
namespace {

using qevtest::findInWritableMemory;

constexpr const char kCard[] = "9410555512347788";
constexpr const char* kCardGroups[4] = {"9410", "5555", "1234", "7788"};

class PersonalValuesOnPagesTest : public PaymentPagesFixture {
 protected:
  void SetUp() override {
    PaymentPagesFixture::SetUp();
    // The scan finds a copy that is there (planted a byte at a time).
    std::vector<char> planted(sizeof(kJuminText));
    volatile char* to = planted.data();
    for (size_t i = 0; i < sizeof(kJuminText); ++i) to[i] = kJuminText[i];
    EXPECT_FALSE(findInWritableMemory(kJuminText).empty());
    TDataText::wipeBytes(planted.data(), planted.size());
  }
  static constexpr const char kJuminText[] = "8001011234567";
  void typeGroup(const char* digits) {
    for (const char* d = digits; *d; ++d) {
      key(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(*d));
      key(TEvent::KEY_UP, static_cast<ZimKeyValue>(*d));
    }
  }
  void fillCard() {
    tapShown(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
    settle(600);  // the keypad slides up
    for (const char* g : kCardGroups) typeGroup(g);
    typeGroup("12");
    typeGroup("99");
    typeGroup("12");
    tapShown(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
  }
  void arriveAtCard() {
    open(PAGE_RSV_PAY_INFO);
    open(PAGE_RSV_CARD_SORT);
    commandOn(manager_->getPage(PAGE_RSV_CARD_SORT), 57000);
    host::headless::pump();
    ASSERT_NE(manager_->getPage(PAGE_RSV_CARD), nullptr);
  }
  // No copy of either number, as bytes or in the UTF-16 of the text
  // conversion for drawing.
  void expectNoCopies(const char* what) {
    settle(200);
    for (const char* needle : {kJuminText, kCard}) {
      std::vector<qevtest::TextCopy> copies = qevtest::findTextInWritableMemory(needle);
      EXPECT_TRUE(copies.empty()) << what << ": " << copies.size() << " copies of "
                                  << (needle == kCard ? "the card number" : "the resident number") << ", the first at 0x"
                                  << std::hex << (copies.empty() ? 0 : copies[0].at) << std::dec << " in characters of "
                                  << (copies.empty() ? 0 : copies[0].unit) << " bytes";
    }
  }
};

TEST_F(PersonalValuesOnPagesTest, AfterACardPayment) {
  if (!qevtest::inAFreshProcess()) return;
  ASSERT_TRUE(holdSeats(1));
  arriveAtCard();
  fillCard();
  tap(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(until([&] { return manager_->getPage(PAGE_PAY_DONE) != nullptr; })) << store()->serverMessage;
  expectNoCopies("payment complete");
}

TEST_F(PersonalValuesOnPagesTest, AfterAPhonePayment) {
  if (!qevtest::inAFreshProcess()) return;
  ASSERT_TRUE(holdSeats(1));
  open(PAGE_RSV_PAY_INFO);
  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
  tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
  ASSERT_TRUE(until([&] { return !manager_->getPage(PAGE_RSV_PHONE_STEP2)->isBusy(); }));
  // The code is not known to this test (the stand-in masks it): a refused
  // payment ends the phone payment as well; then the booking is given up.
  tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  settle(2100);
  tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Cancel);
  answer(3);
  ASSERT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
  expectNoCopies("phone payment given up");
}

TEST_F(PersonalValuesOnPagesTest, AfterTheBookingIsGivenUp) {
  if (!qevtest::inAFreshProcess()) return;
  ASSERT_TRUE(holdSeats(1));
  store()->setFlowMode(4);
  open(PAGE_RSV);
  arriveAtCard();
  fillCard();
  tap(PAGE_RSV_CARD, PageRsvCard::Cancel);
  answer(3);
  ASSERT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
  expectNoCopies("given up");
}

TEST_F(PersonalValuesOnPagesTest, AfterMyReservations) {
  if (!qevtest::inAFreshProcess()) return;
  ASSERT_TRUE(payByCard(1));
  ASSERT_TRUE(listMine());
  open(PAGE_RSV_LIST);
  tap(PAGE_RSV_LIST, PageRsvList::Previous);
  ASSERT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
  expectNoCopies("my reservations left");
}

TEST_F(PersonalValuesOnPagesTest, AfterHomeFromTheSummary) {
  if (!qevtest::inAFreshProcess()) return;
  ASSERT_TRUE(holdSeats(1));
  open(PAGE_RSV_PAY_INFO);
  tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::Home);
  ASSERT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
  expectNoCopies("home");
}

}  // namespace
}  // namespace pagestest
