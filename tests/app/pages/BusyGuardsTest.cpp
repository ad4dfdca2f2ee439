// Every button that sends a request (the confirms of the resident-number
// check, the ticket counts and the seats, the timetable's date, the date
// choice's OK and its chosen day pressed again, the pays and the
// certification, the cancellation on my reservations) sends it once:
// pressed again while the request runs, by a tap and by the select key on
// it, nothing more goes to the service. The service holds every request of
// the run (it never answers), so each one sent is counted.
#include "BusyFace.h"
#include "ClientPathsFixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/data/TRequestType.h"
#include "app/pages/spine/PageTable.h"
#include "host/Host.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvList.h"

namespace pagestest {
namespace {

struct Row {
  const char* name;
  int page;            // where the button is
  uint32_t button;     // the button pressed
  int request;         // the request type it sends
  const char* prefix;  // the path and query its requests begin with
  bool busyFace = true;  // the page shows its busy state (the ticket counts show none)
};

constexpr Row kRows[] = {
    {"NumberCheckForThePrices", PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm, REQ_PRICE,
     "/RESERVE/ticket/booking/booking2.aspx?pageCode=PM"},
    {"NumberCheckForMyReservations", PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm, REQ_MY_RESERVATIONS,
     "/RESERVE/ticket/booking/MyReserveList.aspx"},
    {"TicketCounts", PAGE_RSV_COUNT, PageRsvCount::Confirm, REQ_SEAT_MAP, "/RESERVE/SrvGetinfo.asmx/GetMap", false},
    {"Seats", PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm, REQ_RESERVE_SEATS,
     "/RESERVE/SrvGetinfo.asmx/ReserveSeatsYUX"},
    {"TimetableDate", PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm, REQ_TIMETABLE,
     "/RESERVE/SrvGetinfo.asmx/GetTimeTable"},
    {"DateOk", PAGE_RSV_DATE, PageRsvDate::Ok, REQ_AREAS, "/RESERVE/SCHEDULE_XML/areas.xml"},
    {"DateChosenDayAgain", PAGE_RSV_DATE, 0, REQ_AREAS, "/RESERVE/SCHEDULE_XML/areas.xml"},
    {"CardPay", PAGE_RSV_CARD, PageRsvCard::Pay, REQ_PAYMENT,
     "/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX"},
    {"PhoneCertification", PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode, REQ_MOBILE_AUTH,
     "/RESERVE/ticket/booking/booking2.aspx?pageCode=MOB"},
    {"PhonePay", PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay, REQ_PAYMENT,
     "/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX"},
    {"CancelOnMyReservations", PAGE_RSV_LIST, PageRsvList::Cancel, REQ_CANCEL,
     "/RESERVE/ticket/booking/MyReserveCancel.aspx"},
};

class BusyGuards : public ClientPathsFixture, public ::testing::WithParamInterface<Row> {
 protected:
  // The service answers no request of the button's while the test looks.
  void holdItsRequests() { standin->fault(GetParam().prefix, "stall", 3, 0, 60); }
  // The requests of the button's type the service received.
  int received() const {
    int n = 0;
    for (const datatest::Json& e : standin->log())
      if (e.at("type").is_number() && e.at("type").get<int>() == GetParam().request) ++n;
    return n;
  }
  // The button's id (the date choice's chosen day: its cell).
  uint32_t button() const { return GetParam().button ? GetParam().button : m_dayCell; }
  void pressByKey() {
    TComponent* c = manager_->getPage(GetParam().page)->getForm()->findComponentById(button());
    ASSERT_NE(c, nullptr);
    c->requestFocus(0);
    press(ZIM_KEY_SELECT);
  }

  // To the page of the row, ready for its button.
  void arrive() {
    const Row& r = GetParam();
    switch (r.page) {
      case PAGE_RSV_ID_CHECK:
        if (r.request == REQ_PRICE) {
          startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
          choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_PLACE);
          choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
          choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
          ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
        } else {
          show(PAGE_RSV);
          tap(PAGE_RSV, PageRsv::MyReservations);
          ASSERT_TRUE(reach(PAGE_RSV_ID_CHECK));
        }
        settle(600);
        typeKeys(kJuminTyped);
        break;
      case PAGE_RSV_DATE_TIME:
        startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
        choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_PLACE);
        choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
        choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
        settle(600);
        break;
      case PAGE_RSV_COUNT:
      case PAGE_RSV_SEATSEL:
        ASSERT_NO_FATAL_FAILURE(walkToSeats(r.page == PAGE_RSV_SEATSEL));
        break;
      case PAGE_RSV_DATE: {
        startPath(PageRsv::ByDate, PAGE_RSV_DATE);
        m_dayCell = PageRsvDate::Day0 + static_cast<uint32_t>(todayCell());
        tap(PAGE_RSV_DATE, m_dayCell);
        settle(100);
        break;
      }
      case PAGE_RSV_CARD:
        ASSERT_NO_FATAL_FAILURE(book(Path::ByFilm));
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
        ASSERT_TRUE(reach(PAGE_RSV_CARD_SORT));
        tap(PAGE_RSV_CARD_SORT, 57000);
        ASSERT_TRUE(reach(PAGE_RSV_CARD));
        tap(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
        settle(600);
        typeKeys("1234567812345678129912");
        tap(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
        settle(600);
        break;
      case PAGE_RSV_PHONE_STEP2:
        ASSERT_NO_FATAL_FAILURE(book(Path::ByFilm));
        tap(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
        ASSERT_TRUE(reach(PAGE_RSV_PHONE_STEP2));
        if (r.request == REQ_PAYMENT) {
          auto* phone = pageOf<TPageRsvPhoneStep2>(PAGE_RSV_PHONE_STEP2);
          tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
          ASSERT_TRUE(until([&] { return !phone->isBusy(); }));
          tap(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
          settle(600);
          typeKeys(textedCode().c_str());
          tap(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
          settle(600);
        }
        break;
      case PAGE_RSV_LIST:
        ASSERT_FALSE(bookAndPay(Path::ByFilm, Pay::Card).empty());
        ASSERT_NO_FATAL_FAILURE(leavePayDone());
        ASSERT_NO_FATAL_FAILURE(openMyReservations());
        settle(600);
        break;
    }
  }
  // The counts (two adults, a youth) or the seats chosen (three).
  void walkToSeats(bool seatsChosen) {
    startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
    choose(PAGE_RSV_MOV, filmRow(), PAGE_RSV_PLACE);
    choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
    choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
    ASSERT_NO_FATAL_FAILURE(showFromTheTimetable());
    typeKeys(kJuminTyped);
    tap(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    ASSERT_TRUE(reach(PAGE_RSV_COUNT));
    if (!seatsChosen) return;
    tap(PAGE_RSV_COUNT, PageRsvCount::Confirm);  // one adult, one youth
    ASSERT_TRUE(reach(PAGE_RSV_SEATSEL));
    auto* seats = pageOf<TPageRsvSeatsel>(PAGE_RSV_SEATSEL);
    ASSERT_TRUE(until([&] { return !seats->isBusy() && seats->overviewSeat(0, 0); }));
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
    ASSERT_EQ(chosen, 2);
    tap(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  }

  // A tap on the button: the frame presented right after its release shows
  // the page's busy state, the dimmed page and the ring on its panel (a user
  // who sees nothing taps again).
  void tapAndLookAtTheNextFrame() {
    TPage* page = manager_->getPage(GetParam().page);
    TComponent* c = page->getForm()->findComponentById(button());
    ASSERT_NE(c, nullptr);
    CZimPoint at;
    c->getAbsolutePosition(at);
    TRectangle b;
    c->getBounds(b);
    host::headless::stylusDown(at.x + b.getWidth() / 2, at.y + b.getHeight() / 2);
    host::headless::pump();
    m_frame.clear();
    host::headless::setPresentObserver(&firstFrame, this);
    host::headless::stylusUp(at.x + b.getWidth() / 2, at.y + b.getHeight() / 2);
    host::headless::pump();
    host::headless::setPresentObserver(nullptr, nullptr);
    if (!GetParam().busyFace) return;
    ASSERT_FALSE(m_frame.empty()) << "nothing presented after the release";
    const PageRecord* record = pageRecord(GetParam().page);
    TComponent* ring = page->find(record->busy.label);
    ASSERT_NE(ring, nullptr);
    ring->getAbsolutePosition(at);
    ring->getBounds(b);
    const TRectangle panel(at.x, at.y, b.getWidth(), b.getHeight());
    EXPECT_EQ(undimmedPixels(m_frame, host::primaryPitchPixels(), host::primaryHeight(), panel), 0)
        << "the page not dimmed after the release";
    EXPECT_GT(ringDots(m_frame, host::primaryPitchPixels(), panel), 40) << "no ring after the release";
  }
  static void firstFrame(const host::Rect&, void* self) {
    auto* test = static_cast<BusyGuards*>(self);
    if (!test->m_frame.empty()) return;
    const uint16_t* p = host::primarySurface();
    test->m_frame.assign(p, p + static_cast<size_t>(host::primaryPitchPixels()) * host::primaryHeight());
  }

  uint32_t m_dayCell = 0;
  std::vector<uint16_t> m_frame;
};

TEST_P(BusyGuards, ARequestingButtonSendsOnce) {
  const Row& r = GetParam();
  ASSERT_NO_FATAL_FAILURE(arrive());
  ASSERT_EQ(stackPages().back(), r.page);
  holdItsRequests();
  standin->clearLog();
  if (r.page == PAGE_RSV_LIST) {
    tap(r.page, button());
    ASSERT_NO_FATAL_FAILURE(answerYes());  // the question first
  } else {
    ASSERT_NO_FATAL_FAILURE(tapAndLookAtTheNextFrame());
  }
  ASSERT_TRUE(datatest::runUntil([&] { return received() == 1; })) << "the first press sent nothing";
  // Pressed again, by a tap and by the select key, while it runs.
  // A question that comes up again is answered yes.
  auto yesToAQuestion = [&] {
    if (boxOnTop()) answerYes();
  };
  tap(r.page, button());
  ASSERT_NO_FATAL_FAILURE(yesToAQuestion());
  ASSERT_NO_FATAL_FAILURE(pressByKey());
  ASSERT_NO_FATAL_FAILURE(yesToAQuestion());
  run(200);
  // A request sent reaches the service's log within moments: the loop runs
  // on a while before the count.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) host::headless::pump();
  EXPECT_EQ(received(), 1);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(, BusyGuards, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagestest
