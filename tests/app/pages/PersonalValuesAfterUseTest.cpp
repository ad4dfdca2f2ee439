// Each personal value a booking uses is gone once it has been used, freed
// blocks and the dead stack included: the application's pages driven as a
// user drives them against the stand-in through a card payment refused and
// then paid after a phone certification (the marker written, and read back
// when the card payment goes out), a phone payment refused and then paid,
// and my reservations, once with a read of the list that fails half way.
// Right after each refusal, while the booking is still open, no copy of the
// values that went with the refused request is left (the card number the
// card page put together on its stack, the request's text with the card's
// password and expiry, the code the phone page copied); after each walk,
// none of any value, request or reply of it (the texted code, the
// certification's transaction number and phone id, the marker's text, the
// replies of the payment, the certification and the list).
//
// A refused request is sent from deep below the test's frame
// (qevtest::belowTheScans), so that what the page's send leaves on the
// stack stays below all that runs after it; freed blocks are read as they
// were left (support/MemoryScan.h).
#include "WaysOutFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "graphics/CZimGraphics.h"
#include "ids/PageRsvList.h"

namespace pagestest {
namespace {

// Codes that are not the one texted (the second where the first is).
constexpr char kWrongCode[] = "582914";
constexpr char kOtherWrongCode[] = "582915";

enum class Walk {
  CertifiedThenCardRefusedThenPaid,
  PhonePaymentRefusedThenPaid,
  MyReservationsThenPrevious,
  MyReservationsWhoseReadFailsHalfWay,
};

struct Row {
  Walk walk;
  const char* name;
  size_t listReads;  // the requests of the user's list the walk made
};

class PersonalValuesAfterUse : public WaysOutFixture, public ::testing::WithParamInterface<Row> {
 protected:
  // The press whose request the service refuses, from deep below this
  // frame; the refusal told.
  void refused(int page, uint32_t button, const char* told) {
    qevtest::belowTheScans([&] { tap(page, button); });
    ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
    EXPECT_EQ(messageOf(boxOnTop()), cp949(told));
  }
  // While the booking's pages are open, what they drew is kept for the next
  // paint (and wiped when the last of them goes): let go here, so that what
  // is left is what the refused request left.
  void expectNoCopiesAfterTheRefusal(const std::vector<const char*>& needles) {
    CZimGraphics::forgetDrawnTexts();
    expectNoCopies(needles, "after the refusal");
  }
  void learnTheCertification() {
    ASSERT_NO_FATAL_FAILURE(learn(store()->reservation.MobTransNo));
    ASSERT_NO_FATAL_FAILURE(learn(store()->reservation.PhoneId));
  }
  void paidThenMyReservations() {
    ASSERT_NO_FATAL_FAILURE(toCardPage());
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_NO_FATAL_FAILURE(leavePaid());
    ASSERT_NO_FATAL_FAILURE(openMyReservations());
    settle(600);
    ASSERT_EQ(store()->myReservationCount, 1);
    tap(PAGE_RSV_LIST, PageRsvList::Previous);
    ASSERT_TRUE(reachTop(PAGE_RSV));
  }

  void walk(Walk walk) {
    switch (walk) {
      case Walk::CertifiedThenCardRefusedThenPaid:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        ASSERT_NO_FATAL_FAILURE(learnTheCertification());
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_PAY_INFO));
        settle(600);
        ASSERT_NO_FATAL_FAILURE(cardFromTheSummary(kDeclinedCard));
        ASSERT_NO_FATAL_FAILURE(refused(PAGE_RSV_CARD, PageRsvCard::Pay, "카드 승인이 거절되었습니다."));
        // The card payment went out: the phone payment is no longer under
        // way (its marker read back and ended).
        EXPECT_EQ(store()->hasSavedReservation(), 0);
        expectNoCopiesAfterTheRefusal({kDeclinedCard, kRequestAndReplyTexts[0]});
        ASSERT_NO_FATAL_FAILURE(boxGone());
        ASSERT_NO_FATAL_FAILURE(typeTheCard(kCard));
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Walk::PhonePaymentRefusedThenPaid: {
        ASSERT_NO_FATAL_FAILURE(toCertified());
        ASSERT_NO_FATAL_FAILURE(learnTheCertification());
        const char* wrong = std::strcmp(code_, kWrongCode) ? kWrongCode : kOtherWrongCode;
        typeTheCode(wrong);
        ASSERT_NO_FATAL_FAILURE(refused(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay, "인증번호가 일치하지 않습니다."));
        EXPECT_EQ(store()->hasSavedReservation(), 0);
        ASSERT_NO_FATAL_FAILURE(boxGone());
        // The field taken again for the next code: emptied.
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
        settle(600);
        expectNoCopiesAfterTheRefusal({wrong});
        tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
        settle(600);
        // A new code, and the payment with it.
        ASSERT_NO_FATAL_FAILURE(certify());
        ASSERT_NO_FATAL_FAILURE(learnTheCertification());
        typeTheCode(code_);
        ASSERT_NO_FATAL_FAILURE(payOnThePhoneBill());
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      }
      case Walk::MyReservationsThenPrevious:
        ASSERT_NO_FATAL_FAILURE(paidThenMyReservations());
        break;
      case Walk::MyReservationsWhoseReadFailsHalfWay:
        // The list's reply is cut off half way (and read again).
        standin->fault(kMyReservePath, "short", 1);
        ASSERT_NO_FATAL_FAILURE(paidThenMyReservations());
        break;
    }
  }
};

TEST_P(PersonalValuesAfterUse, NoCopyIsLeftOnceUsed) {
  if (!qevtest::inAFreshProcess()) return;
  scanFindsWhatIsThere();
  ASSERT_NO_FATAL_FAILURE(walk(GetParam().walk));
  expectNothingLeft(false, {kDeclinedCard, kWrongCode, kOtherWrongCode});
  // The log is read once the scans are done (it shows the card's last
  // digits).
  EXPECT_EQ(logOf(kMyReservePath).size(), GetParam().listReads);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    , PersonalValuesAfterUse,
    ::testing::Values(Row{Walk::CertifiedThenCardRefusedThenPaid, "CertifiedThenCardRefusedThenPaid", 0},
                      Row{Walk::PhonePaymentRefusedThenPaid, "PhonePaymentRefusedThenPaid", 0},
                      Row{Walk::MyReservationsThenPrevious, "MyReservationsThenPrevious", 1},
                      Row{Walk::MyReservationsWhoseReadFailsHalfWay, "MyReservationsWhoseReadFailsHalfWay", 2}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagestest
