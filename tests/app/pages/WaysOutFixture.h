#pragma once
// The pages of a booking walked as a user walks them against the stand-in,
// for the tests of the ways out of a booking: to each page of the way, the
// two ways to pay, and what must be left after any end: no personal value
// in the store, no copy of any fragment the pages showed unmasked (the
// resident number's halves, the card's groups, the expiry as sent, the
// texted code, the certification's values) nor of the requests and replies
// that carried them in the process's writable memory, as bytes or in the
// UTF-16 of the text conversion for drawing.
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

// What the user types; fragments of each are shown unmasked on some page.
inline constexpr char kCard[] = "4931726538575527";
// A card the service declines (by its first digits).
inline constexpr char kDeclinedCard[] = "0000418273645546";
inline constexpr char kExpirySent[] = "9909";  // year 99 then month 09, as the service takes it
inline constexpr char kCardPassword[] = "12";  // the stand-in's test cards' password
inline constexpr char kJuminFirst[] = "900101";
inline constexpr char kJuminSecond[] = "1234568";
// The card's groups shown unmasked (1, 2 and 4; group 3 is masked).
inline constexpr const char* kFragments[] = {kJuminTyped, kJuminFirst, kJuminSecond, kCard,
                                             "4931",      "7265",      "5527",       kExpirySent};
// Texts that only a request or a reply with personal values holds: the card
// payment's request (its password and expiry), the paid payment's reply,
// the user's reservation list (the member named by the handset's number).
inline constexpr const char* kRequestAndReplyTexts[] = {"&cardPwd=12&validPeriod=9909&", "&pay_id=P",
                                                        "MemberName=\"01012345678\""};

class WaysOutFixture : public ClientPathsFixture {
 protected:
  // The log shows no personal value: it is read into this process.
  bool revealPersonal() const override { return false; }
  void TearDown() override {
    TDataText::wipeBytes(code_, sizeof code_);
    TDataText::wipeBytes(learnt_, sizeof learnt_);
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
  // From the summary to the card page, the card's values typed.
  void cardFromTheSummary(const char* card = kCard) {
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
    ASSERT_TRUE(reachTop(PAGE_RSV_CARD_SORT));
    settle(600);
    tap(PAGE_RSV_CARD_SORT, 57000);
    ASSERT_TRUE(reachTop(PAGE_RSV_CARD));
    settle(600);
    typeTheCard(card);
  }
  // The card's values typed from the first field on (the pane dragged down
  // to its top first: typing leaves it scrolled to the last field).
  void typeTheCard(const char* card) {
    stylusStroke(240, 100, 240, 700, 12, 30, 100);
    settle(1000);
    tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
    settle(600);  // the keypad slides up
    typeKeys(card);
    typeKeys("09");
    typeKeys("99");
    typeKeys(kCardPassword);
    tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
  }
  void toCardPage() {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    ASSERT_NO_FATAL_FAILURE(cardFromTheSummary());
  }
  void payByCard() {
    tap(PAGE_RSV_CARD, PageRsvCard::Pay);
    ASSERT_TRUE(until([&] { return top() == PAGE_PAY_DONE || boxOnTop(); }));
  }
  // From the summary to the phone-bill page, certified (the marker written)
  // and the texted code read.
  void certifyFromTheSummary() {
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    ASSERT_TRUE(reachTop(PAGE_RSV_PHONE_STEP2));
    settle(600);
    ASSERT_NO_FATAL_FAILURE(certify());
  }
  // On the phone-bill page: certified (the marker written) and the texted
  // code read.
  void certify() {
    auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    ASSERT_TRUE(until([&] { return !phone->isBusy(); }));
    ASSERT_EQ(boxOnTop(), nullptr) << messageOf(boxOnTop());
    ASSERT_EQ(store()->hasSavedReservation(), 1);
    ASSERT_NO_FATAL_FAILURE(readTextedCode());
  }
  void toCertified() {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    ASSERT_NO_FATAL_FAILURE(certifyFromTheSummary());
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
  void typeTheCode(const char* code) {
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
    settle(600);
    typeKeys(code);
    tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
  }
  void payOnThePhoneBill() {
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
  // The service's bookings in a state ("held", "paid", "cancelled").
  int serviceBookingsIn(const char* state) const {
    int n = 0;
    for (const auto& [no, s] : standin->bookings()) n += s == state;
    return n;
  }

  // The scan finds a fragment that is there, in either form (planted a
  // byte at a time).
  void scanFindsWhatIsThere() {
    for (int unit : {1, 2}) {
      std::vector<char> planted(unit * sizeof kJuminFirst);
      volatile char* to = planted.data();
      for (size_t i = 0; i < sizeof kJuminFirst; ++i) to[unit * i] = kJuminFirst[i];
      const std::vector<qevtest::TextCopy> found = qevtest::findTextInWritableMemory(kJuminFirst);
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const qevtest::TextCopy& c) {
        return c.at == reinterpret_cast<uintptr_t>(planted.data()) && c.unit == unit;
      })) << unit;
      TDataText::wipeBytes(planted.data(), planted.size());
    }
  }
  // After an end: no personal value in the store, the marker of a phone
  // payment only where one is certified and unpaid, at most one payment of
  // the reservation at the service, no fragment in memory, nor any of the
  // values given (or learnt, below).
  void expectNothingLeft(bool markerAfter, std::vector<const char*> alsoLookFor = {}) {
    settle(300);
    const TReservation& r = store()->reservation;
    for (const char* v : {r.jumin, r.CardCode, r.MobTransNo, r.PhoneId, r.CertiResult, r.VanCode})
      EXPECT_TRUE(!v || !*v) << v;
    EXPECT_STREQ(store()->savedJumin(), "");
    EXPECT_EQ(store()->hasSavedReservation(), markerAfter ? 1 : 0);
    EXPECT_LE(serviceBookingsIn("paid"), 1);
    std::vector<const char*> needles(std::begin(kFragments), std::end(kFragments));
    needles.insert(needles.end(), std::begin(kRequestAndReplyTexts), std::end(kRequestAndReplyTexts));
    if (code_[0]) needles.push_back(code_);
    for (const auto& value : learnt_)
      if (value[0]) needles.push_back(value);
    needles.insert(needles.end(), alsoLookFor.begin(), alsoLookFor.end());
    expectNoCopies(needles, "at the end");
  }
  // No copy of any of these texts in the process's writable memory, as bytes
  // or as the UTF-16 the text conversion for drawing makes.
  void expectNoCopies(const std::vector<const char*>& needles, const char* when) {
    for (const char* needle : needles) {
      std::vector<qevtest::TextCopy> copies = qevtest::findTextInWritableMemory(needle);
      // The needles learnt are this test's own buffers. A fragment inside a
      // longer number is no text of its own: a run of digits (a port number
      // of the environment, say; the whole numbers are looked for as well)
      // or of lower-case hexadecimal digits (an address in the text of the
      // memory map, which the scan and the sanitizer read).
      const bool number = std::strspn(needle, "0123456789") == std::strlen(needle);
      std::erase_if(copies, [&](const qevtest::TextCopy& c) {
        return isOwnBuffer(c.at) || (number && insideANumber(c, std::strlen(needle)));
      });
      EXPECT_TRUE(copies.empty()) << when << ": " << copies.size() << " copies of the text of length "
                                  << std::strlen(needle) << " starting " << needle[0] << ", the first at 0x"
                                  << std::hex << (copies.empty() ? 0 : copies[0].at) << std::dec
                                  << " in characters of " << (copies.empty() ? 0 : copies[0].unit)
                                  << " bytes, amid " << around(copies);
    }
  }
  // A value the service gave that the store holds (a certification's
  // transaction number or phone id), copied a byte at a time into this
  // test's own buffer (which the scans leave out), so that no other copy is
  // made here: the scans at the end look for it too.
  void learn(const char* value) {
    ASSERT_NE(value, nullptr);
    for (auto& slot : learnt_) {
      if (slot[0]) continue;
      volatile char* to = slot;
      for (size_t i = 0; value[i] && i + 1 < sizeof slot; ++i) to[i] = value[i];
      return;
    }
    FAIL() << "no room to learn more values";
  }
  bool isOwnBuffer(uintptr_t at) const {
    const auto in = [&](const void* buffer, size_t n) {
      const auto begin = reinterpret_cast<uintptr_t>(buffer);
      return at >= begin && at < begin + n;
    };
    return in(code_, sizeof code_) || in(learnt_, sizeof learnt_);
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
    std::string read = qevtest::bytesAt(copies[0].at - 24, 64);
    for (unsigned char c : read) out += c >= '0' && c <= '9' ? '#' : c >= 32 && c < 127 ? static_cast<char>(c) : '.';
    // The bytes read hold the copy: wiped, so that no later scan finds this.
    TDataText::wipeBytes(read.data(), read.size());
    return out;
  }
  char code_[8] = {};
  char learnt_[6][24] = {};
};

}  // namespace pagestest
