// Every way out of the pages of a booking (ticket counts to payment complete,
// the resident-number check, my reservations), walked as a user does over
// the application's pages against the stand-in: home, the back key,
// previous, the cancel questions, the end key, paid by card and on the
// phone bill, refused, a payment whose reply was lost, and the phone bill
// certified then given up for the card. After each: the store holds no
// personal value, no copy of any fragment the pages showed unmasked (the
// resident number's halves, the card's groups, the expiry as sent, the
// texted code) is left in the process's writable memory, as bytes or in the
// UTF-16 of the text conversion for drawing, the marker of a
// phone payment exists only while one is certified and unpaid, and the
// service holds at most one payment of the reservation.
#include "ClientPathsFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/TDataText.h"
#include "app/pages/spine/TPage.h"
#include "ids/PageRsvCardSort.h"
#include "ids/PageRsvMovieInfo.h"
#include "support/MemoryScan.h"

namespace pagestest {
namespace {

using qevtest::findInWritableMemory;
using qevtest::findTextInWritableMemory;

// What the user types; fragments of each are shown unmasked on some page.
constexpr char kCard[] = "4931726538575527";
constexpr char kExpirySent[] = "9909";  // year 99 then month 09, as the service takes it
constexpr char kJuminFirst[] = "900101";
constexpr char kJuminSecond[] = "1234568";
// The card's groups shown unmasked (1, 2 and 4; group 3 is masked).
constexpr const char* kFragments[] = {kJuminTyped, kJuminFirst, kJuminSecond, kCard,
                                      "4931",      "7265",      "5527",       kExpirySent};

enum class Way {
  HomeFromTheNumberCheck,
  HomeFromTheCounts,
  BackKeyFromTheCounts,
  PreviousFromTheCountsThenFromTheCheck,
  HomeFromTheSeats,
  BackKeyFromTheSeats,
  HomeFromTheSummary,
  BackKeyFromTheSummary,
  HomeFromTheCompanies,
  HomeQuestionOnTheCardPage,
  CancelQuestionOnTheCardPage,
  PreviousFromTheCardPageThenHome,
  BackKeyFromTheCardPageThenHome,
  PaidByCard,
  UnreadableReplyThenHome,
  PaymentReplyLostThenPaidAgainThenHome,
  CertifiedThenCancelQuestion,
  CertifiedThenPreviousThenPaidByCard,
  PaidOnThePhoneBill,
  CertifiedThenEndKey,
  MyReservationsEmptyThenPrevious,
};

struct Row {
  Way way;
  const char* name;
  bool markerAfter;  // a phone payment certified and unpaid
};

class WaysOutOfABooking : public ClientPathsFixture, public ::testing::WithParamInterface<Row> {
 protected:
  // The log shows no personal value: it is read into this process.
  bool revealPersonal() const override { return false; }
  void TearDown() override {
    TDataText::wipeBytes(code_, sizeof code_);
    unsetenv("QEV_HTTP_TIMEOUT_MS");
    ClientPathsFixture::TearDown();
  }
  int top() const { return stackPages().back(); }
  bool reachTop(int page) { return until([&] { return top() == page; }); }

  // The number check of a booking by film, nothing typed yet.
  void toNumberCheck() {
    startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
    choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_PLACE);
    choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
    choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
    ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
    settle(600);
  }
  void toCounts() {
    ASSERT_NO_FATAL_FAILURE(toNumberCheck());
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(reachTop(PAGE_RSV_COUNT));
    settle(600);
  }
  void toSeats() {
    ASSERT_NO_FATAL_FAILURE(toCounts());
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);
    ASSERT_TRUE(reachTop(PAGE_RSV_SEATSEL));
    auto* seats = pageOf<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    ASSERT_TRUE(until([&] { return !seats->isBusy(); }));
    settle(600);
  }
  void toSummary() {
    ASSERT_NO_FATAL_FAILURE(book(Path::ByFilm));
    settle(600);
  }
  void toCardPage() {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
    ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
    settle(600);
    tap(PAGE_RSV_CARD_SORT, 57000);
    ASSERT_TRUE(reachTop(PAGE_RSV_CARD));
    settle(600);
    tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
    settle(600);  // the keypad slides up
    typeKeys(kCard);
    typeKeys("09");
    typeKeys("99");
    typeKeys("46");
    tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
  }
  void payByCard() {
    tap(PAGE_RSV_CARD, PageRsvCard::Pay);
    ASSERT_TRUE(until([&] { return top() == PAGE_PAY_DONE || boxOnTop(); }));
  }
  void toCertified() {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    ASSERT_TRUE(reachTop(PAGE_RSV_PHONE_STEP2));
    settle(600);
    auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    ASSERT_TRUE(until([&] { return !phone->isBusy(); }));
    ASSERT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
    ASSERT_EQ(store()->hasSavedReservation(), 1);
    ASSERT_NO_FATAL_FAILURE(readTextedCode());
  }
  // The code the handset shows, read from the stand-in's console into a
  // buffer of this test that is wiped (no other copy is made here).
  void readTextedCode() {
    static char console[8192];
    const int fd = ::open(standin->consoleFile().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const ssize_t n = ::read(fd, console, sizeof console - 1);
    ::close(fd);
    ASSERT_GT(n, 0);
    console[n] = 0;
    const char* tag = "certification code ";
    const char* last = nullptr;
    for (const char* p = console; (p = std::strstr(p, tag)); ++p) last = p;
    ASSERT_NE(last, nullptr);
    std::memcpy(code_, last + std::strlen(tag), 6);
    code_[6] = 0;
    TDataText::wipeBytes(console, sizeof console);
  }
  void payOnThePhoneBill() {
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
    settle(600);
    typeKeys(code_);
    tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
    ASSERT_TRUE(until([&] { return top() == PAGE_PAY_DONE || boxOnTop(); }));
  }
  void leavePaid() {
    ASSERT_TRUE(reachTop(PAGE_PAY_DONE)) << messageOf(boxOnTop());
    settle(600);
    tap(PAGE_PAY_DONE, PageRsvMovieInfo::Done);
    ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
  }
  // The box on top has gone by itself.
  void boxGone() { ASSERT_TRUE(until([&] { return !boxOnTop(); })); }

  void walk(Way way) {
    switch (way) {
      case Way::HomeFromTheNumberCheck:
        // The number typed and confirmed once; back to the check, home.
        ASSERT_NO_FATAL_FAILURE(toCounts());
        tap(PAGE_RSV_COUNT, PageRsvCount::Back);
        ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
        settle(600);
        typeKeys(kJuminFirst);
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Home);
        break;
      case Way::HomeFromTheCounts:
        ASSERT_NO_FATAL_FAILURE(toCounts());
        tap(PAGE_RSV_COUNT, PageRsvCount::Home);
        break;
      case Way::BackKeyFromTheCounts:
        ASSERT_NO_FATAL_FAILURE(toCounts());
        press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_PLACE_SEL));  // the theater choice: the show's page closed itself
        break;
      case Way::PreviousFromTheCountsThenFromTheCheck:
        ASSERT_NO_FATAL_FAILURE(toCounts());
        tap(PAGE_RSV_COUNT, PageRsvCount::Back);
        ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
        settle(600);
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_DATE_TIME));
        settle(600);
        break;
      case Way::HomeFromTheSeats:
        ASSERT_NO_FATAL_FAILURE(toSeats());
        tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Home);
        break;
      case Way::BackKeyFromTheSeats:
        ASSERT_NO_FATAL_FAILURE(toSeats());
        press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_PLACE_SEL));  // the theater choice: the show's page closed itself
        break;
      case Way::HomeFromTheSummary:
        ASSERT_NO_FATAL_FAILURE(toSummary());
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::Home);
        break;
      case Way::BackKeyFromTheSummary:
        ASSERT_NO_FATAL_FAILURE(toSummary());
        press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_PLACE_SEL));  // the theater choice: the show's page closed itself
        break;
      case Way::HomeFromTheCompanies:
        ASSERT_NO_FATAL_FAILURE(toSummary());
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
        settle(600);
        tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Home);
        break;
      case Way::HomeQuestionOnTheCardPage:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        tap(PAGE_RSV_CARD, PageRsvCard::Home);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      case Way::CancelQuestionOnTheCardPage:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        tap(PAGE_RSV_CARD, PageRsvCard::Cancel);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        ASSERT_TRUE(reachTop(PAGE_MOVIE_INFO));
        break;
      case Way::PreviousFromTheCardPageThenHome:
      case Way::BackKeyFromTheCardPageThenHome:
        // The card's digits typed, the page left for the card companies,
        // then home from there.
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        if (way == Way::PreviousFromTheCardPageThenHome) tap(PAGE_RSV_CARD, PageRsvCard::Previous);
        else press(ZIM_KEY_BACK);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
        EXPECT_EQ(manager_->getPage(PAGE_RSV_CARD), nullptr);
        settle(600);
        tap(PAGE_RSV_CARD_SORT, PageRsvCardSort::Home);
        break;
      case Way::PaidByCard:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Way::UnreadableReplyThenHome:
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        // A 200 reply that is no payment reply: never "paid", and the user
        // is told the outcome is unknown (the service holds no payment).
        standin->fault("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX", "garbage", 1);
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NE(boxOnTop(), nullptr);
        EXPECT_EQ(messageOf(boxOnTop()), TPage::kPaymentUnknownText);
        ASSERT_NO_FATAL_FAILURE(boxGone());
        tap(PAGE_RSV_CARD, PageRsvCard::Home);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      case Way::PaymentReplyLostThenPaidAgainThenHome: {
        ASSERT_NO_FATAL_FAILURE(toCardPage());
        // The payment is carried out; its reply trickles past the time-out.
        setenv("QEV_HTTP_TIMEOUT_MS", "400", 1);
        standin->fault("/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX", "trickle", 1);
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NE(boxOnTop(), nullptr);
        EXPECT_EQ(messageOf(boxOnTop()), TPage::kPaymentUnknownText);
        ASSERT_NO_FATAL_FAILURE(boxGone());
        unsetenv("QEV_HTTP_TIMEOUT_MS");
        // Paid again: the service refuses the second payment of the
        // reservation, and the page shows the refusal.
        ASSERT_NO_FATAL_FAILURE(payByCard());
        ASSERT_NE(boxOnTop(), nullptr);
        EXPECT_NE(messageOf(boxOnTop()), TPage::kPaymentUnknownText);
        EXPECT_EQ(manager_->getPage(PAGE_PAY_DONE), nullptr);
        ASSERT_NO_FATAL_FAILURE(boxGone());
        int paid = 0;
        for (const auto& [no, state] : standin->bookings()) paid += state == "paid";
        EXPECT_EQ(paid, 1);
        tap(PAGE_RSV_CARD, PageRsvCard::Home);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      }
      case Way::CertifiedThenCancelQuestion:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Cancel);
        ASSERT_NO_FATAL_FAILURE(answerYes());
        break;
      case Way::CertifiedThenPreviousThenPaidByCard:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV_PAY_INFO));
        settle(600);
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
        settle(600);
        tap(PAGE_RSV_CARD_SORT, 57000);
        ASSERT_TRUE(reachTop(PAGE_RSV_CARD));
        settle(600);
        tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
        settle(600);
        typeKeys(kCard);
        typeKeys("093846");
        tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
        settle(600);
        ASSERT_NO_FATAL_FAILURE(payByCard());
        // Paid: no payment is pending any more, before any way home.
        ASSERT_TRUE(reachTop(PAGE_PAY_DONE)) << messageOf(boxOnTop());
        EXPECT_EQ(store()->hasSavedReservation(), 0) << "the booking paid by card is still pending";
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Way::PaidOnThePhoneBill:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        ASSERT_NO_FATAL_FAILURE(payOnThePhoneBill());
        ASSERT_NO_FATAL_FAILURE(leavePaid());
        break;
      case Way::CertifiedThenEndKey:
        ASSERT_NO_FATAL_FAILURE(toCertified());
        key(TEvent::KEY_DOWN, ZIM_KEY_END);
        key(TEvent::KEY_UP, ZIM_KEY_END);
        break;
      case Way::MyReservationsEmptyThenPrevious:
        show(PAGE_RSV);
        tap(PAGE_RSV, PageRsv::MyReservations);
        ASSERT_TRUE(reachTop(PAGE_RSV_ID_CHECK));
        settle(600);
        typeKeys(kJuminTyped);
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
        ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
        EXPECT_EQ(messageOf(boxOnTop()), cp949("예매 내역이 없습니다."));
        ASSERT_NO_FATAL_FAILURE(boxGone());
        tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Previous);
        ASSERT_TRUE(reachTop(PAGE_RSV));
        break;
    }
  }

  void expectNothingLeft(bool markerAfter) {
    settle(300);
    const TReservation& r = store()->reservation;
    for (const char* v : {r.jumin, r.CardCode, r.MobTransNo, r.PhoneId, r.CertiResult, r.VanCode})
      EXPECT_TRUE(!v || !*v) << v;
    EXPECT_STREQ(store()->savedJumin(), "");
    EXPECT_EQ(store()->hasSavedReservation(), markerAfter ? 1 : 0);
    int paid = 0;
    for (const auto& [no, state] : standin->bookings()) paid += state == "paid";
    EXPECT_LE(paid, 1);
    std::vector<const char*> needles(std::begin(kFragments), std::end(kFragments));
    if (code_[0]) needles.push_back(code_);
    for (const char* needle : needles) {
      // As bytes, and as the UTF-16 the text conversion for drawing makes.
      std::vector<qevtest::TextCopy> copies = findTextInWritableMemory(needle);
      // The code's needle is this test's own buffer. A fragment inside a
      // longer number is no text of its own: a run of digits (a port number
      // of the environment, say; the whole numbers are looked for as well)
      // or of lower-case hexadecimal digits (an address in the text of the
      // memory map, which the scan and the sanitizer read).
      std::erase_if(copies, [&](const qevtest::TextCopy& c) {
        return c.at == reinterpret_cast<uintptr_t>(code_) || insideANumber(c, std::strlen(needle));
      });
      EXPECT_TRUE(copies.empty()) << copies.size() << " copies of the fragment of length " << std::strlen(needle)
                                  << " starting " << needle[0] << ", the first at 0x" << std::hex
                                  << (copies.empty() ? 0 : copies[0].at) << std::dec << " in characters of "
                                  << (copies.empty() ? 0 : copies[0].unit) << " bytes, amid " << around(copies);
    }
  }
  // Only the neighbours are read, as the scan reads them (a copy may lie
  // in a block given back, which the address sanitizer guards): no further
  // copy of the fragment is made.
  static bool insideANumber(const qevtest::TextCopy& c, size_t n) {
    const size_t unit = static_cast<size_t>(c.unit);
    auto inNumber = [&](const std::string& q) {
      if (q.size() != unit || (unit == 2 && q[1] != 0)) return false;
      return (q[0] >= '0' && q[0] <= '9') || (q[0] >= 'a' && q[0] <= 'f');
    };
    return inNumber(qevtest::bytesAt(c.at - unit, unit)) || inNumber(qevtest::bytesAt(c.at + n * unit, unit));
  }
  // The printable bytes around the first copy (digits masked), to tell
  // whose buffer it is.
  static std::string around(const std::vector<qevtest::TextCopy>& copies) {
    if (copies.empty()) return "";
    std::string out;
    for (unsigned char c : qevtest::bytesAt(copies[0].at - 24, 64))
      out += c >= '0' && c <= '9' ? '#' : c >= 32 && c < 127 ? static_cast<char>(c) : '.';
    return out;
  }
  char code_[8] = {};
};

TEST_P(WaysOutOfABooking, LeaveNothingPersonalBehind) {
  if (!qevtest::inAFreshProcess()) return;
  // The scan finds a fragment that is there, in either form (planted a
  // byte at a time).
  for (int unit : {1, 2}) {
    std::vector<char> planted(unit * sizeof kJuminFirst);
    volatile char* to = planted.data();
    for (size_t i = 0; i < sizeof kJuminFirst; ++i) to[unit * i] = kJuminFirst[i];
    const std::vector<qevtest::TextCopy> found = findTextInWritableMemory(kJuminFirst);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const qevtest::TextCopy& c) {
      return c.at == reinterpret_cast<uintptr_t>(planted.data()) && c.unit == unit;
    })) << unit;
    TDataText::wipeBytes(planted.data(), planted.size());
  }
  ASSERT_NO_FATAL_FAILURE(walk(GetParam().way));
  expectNothingLeft(GetParam().markerAfter);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    , WaysOutOfABooking,
    ::testing::Values(Row{Way::HomeFromTheNumberCheck, "HomeFromTheNumberCheck", false},
                      Row{Way::HomeFromTheCounts, "HomeFromTheCounts", false},
                      Row{Way::BackKeyFromTheCounts, "BackKeyFromTheCounts", false},
                      Row{Way::PreviousFromTheCountsThenFromTheCheck, "PreviousFromTheCountsThenFromTheCheck", false},
                      Row{Way::HomeFromTheSeats, "HomeFromTheSeats", false},
                      Row{Way::BackKeyFromTheSeats, "BackKeyFromTheSeats", false},
                      Row{Way::HomeFromTheSummary, "HomeFromTheSummary", false},
                      Row{Way::BackKeyFromTheSummary, "BackKeyFromTheSummary", false},
                      Row{Way::HomeFromTheCompanies, "HomeFromTheCompanies", false},
                      Row{Way::HomeQuestionOnTheCardPage, "HomeQuestionOnTheCardPage", false},
                      Row{Way::CancelQuestionOnTheCardPage, "CancelQuestionOnTheCardPage", false},
                      Row{Way::PreviousFromTheCardPageThenHome, "PreviousFromTheCardPageThenHome", false},
                      Row{Way::BackKeyFromTheCardPageThenHome, "BackKeyFromTheCardPageThenHome", false},
                      Row{Way::PaidByCard, "PaidByCard", false},
                      Row{Way::UnreadableReplyThenHome, "UnreadableReplyThenHome", false},
                      Row{Way::PaymentReplyLostThenPaidAgainThenHome, "PaymentReplyLostThenPaidAgainThenHome", false},
                      Row{Way::CertifiedThenCancelQuestion, "CertifiedThenCancelQuestion", false},
                      Row{Way::CertifiedThenPreviousThenPaidByCard, "CertifiedThenPreviousThenPaidByCard", false},
                      Row{Way::PaidOnThePhoneBill, "PaidOnThePhoneBill", false},
                      Row{Way::CertifiedThenEndKey, "CertifiedThenEndKey", true},
                      Row{Way::MyReservationsEmptyThenPrevious, "MyReservationsEmptyThenPrevious", false}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagestest
