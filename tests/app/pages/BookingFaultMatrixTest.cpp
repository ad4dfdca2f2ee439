// A booking by film paid by card or on the phone bill, with one fault of the
// service's line at one request of the way: a 500, a reset after half the
// reply, a stall past the client's time-out, a 200 reply whose body is
// garbage, a reply cut short, a reply that trickles past the time-out. Each
// run ends with the user told what the service holds: the payment-complete
// page only with the booking paid; with the booking paid and no such page,
// the notice that the outcome is unknown; every stop that is no success
// shows a notice (no silent stop). A fault that the client rides over (a
// reading request sent again) ends at the payment-complete page.
// One test per request, payment and fault, so that the runs spread over
// the parallel test processes.
#include "ClientPathsFixture.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <tuple>

#include "app/pages/TPage.h"
#include "ids/PageRsvMovieInfo.h"

namespace pagestest {
namespace {

constexpr const char* kFaults[] = {"500", "close", "stall", "garbage", "short", "trickle"};

// The steps of the way, each with the request it sends first.
enum Step { kFilms, kAreas, kTheaters, kDates, kTimetable, kPrices, kSeatMap, kHold, kCertification, kPayment, kSteps };
constexpr const char* kStepNames[] = {"Films", "Areas",  "Theaters",      "Dates",  "Timetable",
                                      "Prices", "SeatMap", "Hold", "Certification", "Payment"};

struct Run {
  Step step;
  Pay pay;
};

class BookingFaultMatrix : public ClientPathsFixture, public ::testing::WithParamInterface<std::tuple<Run, int>> {
 protected:
  bool revealPersonal() const override { return false; }
  void SetUp() override {
    // Stalls and trickles end soon.
    setenv("QEV_HTTP_TIMEOUT_MS", "400", 1);
    ClientPathsFixture::SetUp();
  }
  void TearDown() override {
    ClientPathsFixture::TearDown();
    unsetenv("QEV_HTTP_TIMEOUT_MS");
  }
  int top() const { return stackPages().back(); }
  // Runs until the page is on top or a box is up: true for the page.
  bool reachOrNotice(int page) {
    until([&] { return (!boxOnTop() && top() == page) || boxOnTop(); });
    if (TAppMessageBox* box = boxOnTop()) {
      notice_ = messageOf(box);
      return false;
    }
    return top() == page;
  }
  // The fault armed on the next request of the service, when this is the
  // step of the run.
  void arm(Step step, const char* kind) {
    if (step == std::get<0>(GetParam()).step) standin->fault("/", kind, 1);
  }
  // The way, step by step; false where it stopped.
  bool walk(const char* kind) {
    arm(kFilms, kind);
    show(PAGE_RSV);
    tap(PAGE_RSV, PageRsv::ByMovie);
    if (!reachOrNotice(PAGE_RSV_MOV)) return false;
    settle(600);
    arm(kAreas, kind);
    tap(PAGE_RSV_MOV, static_cast<uint32_t>(TPageRsvMov::kRowBase + filmRow()));
    if (!reachOrNotice(PAGE_RSV_PLACE)) return false;
    settle(600);
    arm(kTheaters, kind);
    tap(PAGE_RSV_PLACE, static_cast<uint32_t>(TPageRsvPlace::kRowBase));
    if (!reachOrNotice(PAGE_RSV_PLACE_SEL)) return false;
    settle(600);
    arm(kDates, kind);
    tap(PAGE_RSV_PLACE_SEL, static_cast<uint32_t>(TPageRsvPlaceSel::kRowBase));
    if (!reachOrNotice(PAGE_RSV_DATE_TIME)) return false;
    settle(600);
    arm(kTimetable, kind);
    auto* timetable = pageOf<TPageRsvDateTime>(PAGE_RSV_DATE_TIME);
    tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
    until([&] { return !timetable->isBusy() || boxOnTop(); });
    settle(100);
    int row = 0;
    while (row < store()->timetableCount && TDataText::equals(store()->timetable[row].SeatQty, "0")) ++row;
    if (row >= store()->timetableCount) return reachOrNotice(-1);
    commandOn(timetable, TPageRsvDateTime::kShowIdBase + static_cast<uint32_t>(row));
    if (!reachOrNotice(PAGE_RSV_ID_CHECK)) return false;
    settle(600);
    arm(kPrices, kind);
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    if (!reachOrNotice(PAGE_RSV_COUNT)) return false;
    settle(600);
    arm(kSeatMap, kind);
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);  // one adult, one youth
    if (!reachOrNotice(PAGE_RSV_SEATSEL)) return false;
    auto* seats = pageOf<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    until([&] { return (!seats->isBusy() && seats->overviewSeat(0, 0)) || boxOnTop(); });
    if (!reachOrNotice(PAGE_RSV_SEATSEL)) return false;
    const CZimPoint g = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
    stroke(g.x + 7, g.y + 7, g.x + 7, g.y + 7, 0, 0);
    const TSeatMap& m = store()->seatMap;
    int chosen = 0;
    for (int i = 2; i < 7 && chosen < 2; ++i)
      for (int j = 0; j < 5 && chosen < 2; ++j) {
        if (m.status[i][j] != 'Y') continue;
        const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
        stroke(v.x + 76 * j + 38, v.y + 72 * i + 36, v.x + 76 * j + 38, v.y + 72 * i + 36, 0, 0);
        ++chosen;
      }
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
    arm(kHold, kind);
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
    if (!reachOrNotice(PAGE_RSV_PAY_INFO)) return false;
    settle(600);
    if (std::get<0>(GetParam()).pay == Pay::Card) {
      tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
      if (!reachOrNotice(PAGE_RSV_CARD_SORT)) return false;
      settle(600);
      tap(PAGE_RSV_CARD_SORT, 57000);
      if (!reachOrNotice(PAGE_RSV_CARD)) return false;
      settle(600);
      tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
      settle(600);
      typeKeys("1234567812345678102812");
      tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
      settle(600);
      arm(kPayment, kind);
      tap(PAGE_RSV_CARD, PageRsvCard::Pay);
      return reachOrNotice(PAGE_PAY_DONE);
    }
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    if (!reachOrNotice(PAGE_RSV_PHONE_STEP2)) return false;
    settle(600);
    auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
    arm(kCertification, kind);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    until([&] { return !phone->isBusy(); });
    if (!reachOrNotice(PAGE_RSV_PHONE_STEP2)) return false;
    const std::string code = codeFromConsole();
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
    settle(600);
    typeKeys(code.c_str());
    tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
    arm(kPayment, kind);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
    return reachOrNotice(PAGE_PAY_DONE);
  }
  std::string codeFromConsole() const {
    const std::string console = folder_.read("standin-console.txt");
    const size_t at = console.rfind("certification code ");
    return at == std::string::npos ? "" : console.substr(at + 19, 6);
  }
  bool servicePaid() const {
    for (const auto& [no, state] : standin->bookings())
      if (state == "paid") return true;
    return false;
  }
  std::string notice_;
};

TEST_P(BookingFaultMatrix, TheUserIsToldWhatTheServiceHolds) {
  const bool done = walk(kFaults[std::get<1>(GetParam())]);
  settle(300);
  // The way reached its step: the fault was taken by its request.
  EXPECT_EQ(standin->get("/_standin/faults"), "[]\n");
  const bool paid = servicePaid();
  if (done) {
    EXPECT_TRUE(paid) << "payment complete without a paid booking";
    return;
  }
  // Stopped: told something, and never that it failed while it is paid.
  EXPECT_FALSE(notice_.empty()) << "a silent stop on page " << top();
  if (paid) EXPECT_EQ(notice_, TPage::kPaymentUnknownText) << "paid, and told otherwise";
}

std::string runName(const ::testing::TestParamInfo<std::tuple<Run, int>>& info) {
  const Run& run = std::get<0>(info.param);
  std::string fault = kFaults[std::get<1>(info.param)];
  fault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fault[0])));
  return std::string(kStepNames[run.step]) + (run.pay == Pay::Card ? "ByCard" : "OnThePhoneBill") + fault;
}

INSTANTIATE_TEST_SUITE_P(
    , BookingFaultMatrix,
    ::testing::Combine(::testing::Values(Run{kFilms, Pay::Card}, Run{kAreas, Pay::Card}, Run{kTheaters, Pay::Card},
                                         Run{kDates, Pay::Card}, Run{kTimetable, Pay::Card}, Run{kPrices, Pay::Card},
                                         Run{kSeatMap, Pay::Card}, Run{kHold, Pay::Card}, Run{kPayment, Pay::Card},
                                         Run{kHold, Pay::PhoneBill}, Run{kCertification, Pay::PhoneBill},
                                         Run{kPayment, Pay::PhoneBill}),
                       ::testing::Range(0, 6)),
    runName);

}  // namespace
}  // namespace pagestest
