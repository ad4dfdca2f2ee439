// Every booking path (by film, by theater, by date, from the film's detail
// page), paid by card or on the phone bill, with one fault of the service's
// line at one request of the way: a 500, a reset after half the reply, a
// stall past the client's time-out, a 200 reply whose body is garbage, a
// reply cut short, a reply that trickles past the time-out. Each run ends
// with the user told what the service holds: the payment-complete page only
// with the booking paid; with the booking paid and no such page, the notice
// that the outcome is unknown; every stop that is no success shows a notice
// (no silent stop). A fault that the client rides over (a reading request
// sent again) ends at the payment-complete page.
// One test per path, payment, request and fault, so that the runs spread
// over the parallel test processes.
#include "ClientPathsFixture.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/pages/spine/TPage.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvMovieInfo.h"

namespace pagestest {
namespace {

constexpr const char* kFaults[] = {"500", "close", "stall", "garbage", "short", "trickle"};
constexpr int kFaultCount = 6;

// The requests of a way, each named by what it asks for. The seat map is
// asked for twice: by the ticket counts, and again by the seat page as it
// first shows.
enum Step {
  kFilms,
  kAreas,
  kTheaters,
  kDates,
  kTimetable,
  kPrices,
  kSeatMap,
  kSeatMapAgain,
  kHold,
  kCertification,
  kPayment
};
constexpr const char* kStepNames[] = {"Films",  "Areas",        "Theaters", "Dates", "Timetable",     "Prices",
                                      "SeatMap", "SeatMapAgain", "Hold",     "Certification", "Payment"};
constexpr const char* kPathNames[] = {"ByFilm", "ByTheater", "ByDate", "FromTheDetailPage"};

// Every request of the booking service's that a way sends, in order.
std::vector<Step> stepsOf(Path path, Pay pay) {
  std::vector<Step> steps;
  switch (path) {
    case Path::ByFilm:
    case Path::FromTheDetailPage:
      steps = {kFilms, kAreas, kTheaters, kDates, kTimetable};
      break;
    case Path::ByTheater:
      steps = {kAreas, kTheaters, kFilms, kDates, kTimetable};
      break;
    case Path::ByDate:
      steps = {kDates, kAreas, kTheaters, kFilms, kTimetable};
      break;
  }
  steps.insert(steps.end(), {kPrices, kSeatMap, kSeatMapAgain, kHold});
  if (pay == Pay::PhoneBill) steps.push_back(kCertification);
  steps.push_back(kPayment);
  return steps;
}

struct Run {
  Path path;
  Pay pay;
  Step step;
  int fault;
};

std::vector<Run> everyRun() {
  std::vector<Run> runs;
  for (Path path : {Path::ByFilm, Path::ByTheater, Path::ByDate, Path::FromTheDetailPage})
    for (Pay pay : {Pay::Card, Pay::PhoneBill})
      for (Step step : stepsOf(path, pay))
        for (int fault = 0; fault < kFaultCount; ++fault) runs.push_back(Run{path, pay, step, fault});
  return runs;
}

class BookingFaultMatrix : public ClientPathsFixture, public ::testing::WithParamInterface<Run> {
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
  // The fault armed on the next request of the booking service (posters and
  // film lists pass), when this is the step of the run. The seat page's own
  // seat map is the second one asked for after the ticket counts' confirm.
  void arm(Step step) {
    if (step != GetParam().step) return;
    const char* kind = kFaults[GetParam().fault];
    if (step == kSeatMapAgain) standin->fault("/RESERVE/SrvGetinfo.asmx/GetMap", kind, 1, 1);
    else standin->fault("/RESERVE/", kind, 1);
  }
  // A step of the way: the fault armed, the user's action, the page it leads to.
  template <class Act>
  bool step(Step s, Act&& act, int next) {
    arm(s);
    act();
    if (!reachOrNotice(next)) return false;
    settle(600);
    return true;
  }
  // The first show with seats left of the timetable in the store, chosen on
  // its page: the resident-number check.
  bool chooseShow(int page, uint32_t idBase) {
    int i = 0;
    while (i < store()->timetableCount && TDataText::equals(store()->timetable[i].SeatQty, "0")) ++i;
    if (i >= store()->timetableCount) return reachOrNotice(-1);
    commandOn(manager_->getPage(page), idBase + static_cast<uint32_t>(i));
    if (!reachOrNotice(PAGE_RSV_ID_CHECK)) return false;
    settle(600);
    return true;
  }
  // The timetable page: today's shows asked for, one chosen.
  bool timetable() {
    arm(kTimetable);
    auto* page = pageOf<TPageRsvDateTime>(PAGE_RSV_DATE_TIME);
    tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
    until([&] { return !page->isBusy() || boxOnTop(); });
    settle(100);
    if (!reachOrNotice(PAGE_RSV_DATE_TIME)) return false;
    return chooseShow(PAGE_RSV_DATE_TIME, TPageRsvDateTime::kShowIdBase);
  }
  auto tapOn(int page, uint32_t id) {
    return [this, page, id] { tap(page, id); };
  }
  auto tapRow(int page, int index) {
    return [this, page, index] { tap(page, static_cast<uint32_t>(rowBase(page) + index)); };
  }

  // From the reservation menu (or the detail page) to the resident-number
  // check; false where the way stopped.
  bool toTheCheck() {
    show(PAGE_RSV);
    switch (GetParam().path) {
      case Path::ByFilm:
        return step(kFilms, tapOn(PAGE_RSV, PageRsv::ByMovie), PAGE_RSV_MOV) &&
               step(kAreas, [&] { tapRow(PAGE_RSV_MOV, filmRow())(); }, PAGE_RSV_PLACE) &&
               step(kTheaters, tapRow(PAGE_RSV_PLACE, 0), PAGE_RSV_PLACE_SEL) &&
               step(kDates, tapRow(PAGE_RSV_PLACE_SEL, 0), PAGE_RSV_DATE_TIME) && timetable();
      case Path::ByTheater:
        return step(kAreas, tapOn(PAGE_RSV, PageRsv::ByTheater), PAGE_RSV_PLACE) &&
               step(kTheaters, tapRow(PAGE_RSV_PLACE, 0), PAGE_RSV_PLACE_SEL) &&
               step(kFilms, tapRow(PAGE_RSV_PLACE_SEL, 0), PAGE_RSV_MOV) &&
               step(kDates, [&] { tapRow(PAGE_RSV_MOV, filmRow())(); }, PAGE_RSV_DATE_TIME) && timetable();
      case Path::ByDate: {
        // Today on the month shown: chosen, then pressed again.
        const uint32_t cell = PageRsvDate::Day0 + static_cast<uint32_t>(todayCell());
        auto today = [&] {
          tap(PAGE_RSV_DATE, cell);
          settle(100);
          tap(PAGE_RSV_DATE, cell);
        };
        return step(kDates, tapOn(PAGE_RSV, PageRsv::ByDate), PAGE_RSV_DATE) &&
               step(kAreas, today, PAGE_RSV_PLACE) && step(kTheaters, tapRow(PAGE_RSV_PLACE, 0), PAGE_RSV_PLACE_SEL) &&
               step(kFilms, tapRow(PAGE_RSV_PLACE_SEL, 0), PAGE_RSV_MOV) &&
               step(kTimetable, [&] { tapRow(PAGE_RSV_MOV, filmRow())(); }, PAGE_RSV_CUR_DATE_TIME) &&
               chooseShow(PAGE_RSV_CUR_DATE_TIME, TPageRsvCurDateTime::kRowIdBase);
      }
      case Path::FromTheDetailPage: {
        // The film lists as the start page leaves them; the detail page of a
        // running film, its reserve button.
        datatest::Recorder lists;
        store()->requestRunningMovies(&lists);
        if (!datatest::runUntil([&] { return lists.hasType(REQ_CHART); })) return false;
        store()->clearCompletionTarget(&lists);
        store()->setCurrentMovie("30103");
        show(PAGE_MOVIE_INFO_DETAIL);
        return step(kFilms, tapOn(PAGE_MOVIE_INFO_DETAIL, PageMovieInfoDetail::Reserve), PAGE_RSV_MOV) &&
               step(kAreas, tapRow(PAGE_RSV_MOV, 0), PAGE_RSV_PLACE) &&
               step(kTheaters, tapRow(PAGE_RSV_PLACE, 0), PAGE_RSV_PLACE_SEL) &&
               step(kDates, tapRow(PAGE_RSV_PLACE_SEL, 0), PAGE_RSV_DATE_TIME) && timetable();
      }
    }
    return false;
  }

  // From the resident-number check to the payment's result; false where the
  // way stopped.
  bool fromTheCheck() {
    arm(kPrices);
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    if (!reachOrNotice(PAGE_RSV_COUNT)) return false;
    settle(600);
    arm(kSeatMap);
    arm(kSeatMapAgain);
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);  // one adult, one youth
    if (!reachOrNotice(PAGE_RSV_SEATSEL)) return false;
    auto* seats = pageOf<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    until([&] { return (!seats->isBusy() && seats->overviewSeat(0, 0)) || boxOnTop(); });
    if (!reachOrNotice(PAGE_RSV_SEATSEL)) return false;
    const CZimPoint g = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
    stroke(g.x + 7, g.y + 7, g.x + 7, g.y + 7, 0, 0);
    const TSeatMap& m = store()->seatMap;
    int chosen = 0;
    for (int i = 2; i < 7 && i < m.rows && chosen < 2; ++i)
      for (int j = 0; j < 5 && j < m.columns && chosen < 2; ++j) {
        if (m.status[i][j] != 'Y') continue;
        const CZimPoint v = origin(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
        stroke(v.x + 76 * j + 38, v.y + 72 * i + 36, v.x + 76 * j + 38, v.y + 72 * i + 36, 0, 0);
        ++chosen;
      }
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
    arm(kHold);
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
    if (!reachOrNotice(PAGE_RSV_PAY_INFO)) return false;
    settle(600);
    if (GetParam().pay == Pay::Card) {
      tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
      if (!reachOrNotice(PAGE_RSV_CARD_SORT)) return false;
      settle(600);
      tap(PAGE_RSV_CARD_SORT, 57000);
      if (!reachOrNotice(PAGE_RSV_CARD)) return false;
      settle(600);
      tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
      settle(600);
      typeKeys("1234567812345678129912");
      tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
      settle(600);
      arm(kPayment);
      tap(PAGE_RSV_CARD, PageRsvCard::Pay);
      return reachOrNotice(PAGE_PAY_DONE);
    }
    tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    if (!reachOrNotice(PAGE_RSV_PHONE_STEP2)) return false;
    settle(600);
    auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
    arm(kCertification);
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    until([&] { return !phone->isBusy(); });
    if (!reachOrNotice(PAGE_RSV_PHONE_STEP2)) return false;
    const std::string code = codeFromConsole();
    tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
    settle(600);
    typeKeys(code.c_str());
    tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
    settle(600);
    arm(kPayment);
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
  const bool done = toTheCheck() && fromTheCheck();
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
  if (paid) {
    EXPECT_EQ(notice_, TPage::kPaymentUnknownText) << "paid, and told otherwise";
  }
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

std::string runName(const ::testing::TestParamInfo<Run>& info) {
  const Run& run = info.param;
  std::string fault = kFaults[run.fault];
  fault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fault[0])));
  return std::string(kPathNames[static_cast<int>(run.path)]) + kStepNames[run.step] +
         (run.pay == Pay::Card ? "ByCard" : "OnThePhoneBill") + fault;
}

INSTANTIATE_TEST_SUITE_P(, BookingFaultMatrix, ::testing::ValuesIn(everyRun()), runName);

}  // namespace
}  // namespace pagestest
