#pragma once
// The program with the pages of payment and of the user's reservations as
// the application builds them, against the stand-in service; every other
// page is a recording page over its real form. The store is brought to the
// state the booking pages leave through its own operations and requests
// (a show chosen, seats held, prices fetched), or to a paid booking.
#include "MenuPagesFixture.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "host/Settings.h"
#include "support/StandIn.h"
#include "widgets/TScrollPane.h"

namespace pagestest {

inline bool isPaymentPage(int n) {
  return n == PAGE_RSV || n == PAGE_RSV_PAY_INFO || n == PAGE_RSV_CARD_SORT || n == PAGE_RSV_CARD ||
         n == PAGE_PAY_DONE || n == PAGE_RSV_LIST || n == PAGE_RSV_PHONE_STEP2;
}

inline TPage* makePaymentPages(int n) {
  if (isPaymentPage(n)) return pageLine(n)->make();
  return new RecordingPage(n);
}

// One store request run to its completion at the target; its status, -1000
// when nothing was sent, -2000 when no completion came.
inline int runRequest(datatest::Recorder& target, int type, const std::function<int()>& call) {
  target.calls.clear();
  if (call() != 0) return -1000;
  if (!datatest::runUntil([&] { return target.hasType(type); })) return -2000;
  return target.calls.back().second;
}

// The store as the booking pages leave it on the way to the summary: a show
// of theater 1001 on the day `dayIndex` of the play dates (0 today), the
// counts, `adults` seats held for the resident number `jumin`, the unit
// prices, the total.
inline ::testing::AssertionResult holdSeatsAt(datatest::Recorder& target, const char* jumin, int adults = 2,
                                              int dayIndex = 1, int showIndex = 2) {
  auto request = [&](int type, const std::function<int()>& call) { return runRequest(target, type, call); };
  TDataStore* s = TDataStore::getInstance();
  s->setTheaterCode("1001");
  s->setTheaterName(datatest::cp949("큐브시네마 강남").c_str());
  if (request(REQ_SCHEDULES_THEATER_DATE, [&] { return s->requestMovieSchedules(&target); }) != REQUEST_OK ||
      s->playDateCount <= dayIndex)
    return ::testing::AssertionFailure() << "no play dates";
  const std::string date = s->playDates[dayIndex];
  s->setMovieDate(date.c_str());
  if (request(REQ_TIMETABLE, [&] { return s->requestTimeTable(&target, "1001", "", date.c_str()); }) != REQUEST_OK)
    return ::testing::AssertionFailure() << "no timetable";
  TTimeTableRow* show = s->getTimetableRow(showIndex);
  if (!show) return ::testing::AssertionFailure() << "no show " << showIndex;
  s->setMovieCode(show->Movie);
  s->setMovieName(show->MovieNm);
  s->setGradeCode(show->Rating);
  s->setScreenNum(show->Screen);
  s->setScreenSchedule(show->PlayNum);
  s->setJojoCode(show->PlayCl);
  s->setTimeCode(show->StartHHMM);
  const std::string start = show->StartHHMM ? show->StartHHMM : "";
  if (start.size() >= 4) s->setMovieTime((start.substr(0, 2) + ":" + start.substr(2, 2)).c_str());
  s->setAdultCount(std::to_string(adults).c_str());
  s->setKidCount("0");
  if (request(REQ_SEAT_MAP, [&] { return s->requestSeatMap(&target); }) != REQUEST_OK)
    return ::testing::AssertionFailure() << "no seat map";
  std::string seats;
  int picked = 0;
  for (int r = 0; r < s->seatMap.rows && picked < adults; ++r)
    for (int c = 0; c < s->seatMap.columns && picked < adults; ++c)
      if (s->seatMap.status[r][c] == 'Y') {
        if (picked++) seats += ",";
        seats += s->seatMap.codes[r][c];
      }
  if (picked < adults) return ::testing::AssertionFailure() << "no free seats";
  s->setSeatCode(seats.c_str());
  s->setJumin(jumin);
  if (request(REQ_RESERVE_SEATS, [&] { return s->requestReserveSeats(&target, seats.c_str(), adults); }) !=
      REQUEST_OK)
    return ::testing::AssertionFailure() << "hold refused: " << s->serverMessage;
  if (request(REQ_PRICE, [&] { return s->requestPrice(&target); }) != REQUEST_OK || s->adultUnitPrice <= 0)
    return ::testing::AssertionFailure() << "no prices";
  s->setAdultCost(std::to_string(s->adultUnitPrice).c_str());
  s->setKidCost(std::to_string(s->youthUnitPrice).c_str());
  s->setTotalMoney(std::to_string(adults * s->adultUnitPrice).c_str());
  return ::testing::AssertionSuccess();
}

// A booking held (holdSeatsAt) and paid by card through the store, on the
// phone 01012345678 with the card expiry (year first). The stand-in refuses
// a card whose expiry month has passed: the tests' cards expire in December
// 2099, so that they are taken on any day the tests run.
inline ::testing::AssertionResult payByCardAt(datatest::Recorder& target, const char* jumin, int adults = 2,
                                              int dayIndex = 1, int showIndex = 2, const char* expiry = "9912") {
  if (auto held = holdSeatsAt(target, jumin, adults, dayIndex, showIndex); !held) return held;
  TDataStore* s = TDataStore::getInstance();
  s->setCardCode("BCC");
  const std::string total = s->reservation.TotalMoney;
  const char* phone = "01012345678";
  const int status = runRequest(target, REQ_PAYMENT, [&] {
    return s->requestCardPayment(&target, "1234567812345678", "12", expiry, total.c_str(), phone, phone, nullptr,
                                 phone);
  });
  if (status != REQUEST_OK) return ::testing::AssertionFailure() << "payment: " << status << " " << s->serverMessage;
  return ::testing::AssertionSuccess();
}
// The stand-in's list of the bookings of the resident number in the store.
inline ::testing::AssertionResult listMineAt(datatest::Recorder& target, const char* jumin) {
  TDataStore* s = TDataStore::getInstance();
  const int status =
      runRequest(target, REQ_MY_RESERVATIONS, [&] { return s->requestMyReservations(&target, "01012345678", jumin); });
  if (status != REQUEST_OK) return ::testing::AssertionFailure() << "list: " << status;
  return ::testing::AssertionSuccess();
}

// The centre of a component of a page's form where it shows now, in form
// coordinates: scroll panes above it move it by their scroll position.
inline void shownCentre(TPage* page, uint32_t id, int& x, int& y) {
  ASSERT_NE(page, nullptr);
  TComponent* c = page->getForm()->findComponentById(id);
  ASSERT_NE(c, nullptr) << std::hex << id;
  TRectangle r;
  c->getBounds(r);
  x = r.getX() + r.getWidth() / 2;
  y = r.getY() + r.getHeight() / 2;
  for (TComponent* p = c->getParent(); p; p = p->getParent()) {
    TRectangle pr;
    p->getBounds(pr);
    x += pr.getX();
    y += pr.getY();
    if (auto* pane = dynamic_cast<TScrollPane*>(p)) {
      CZimPoint at;
      pane->getScrollPosition(at);
      x -= at.x;
      y -= at.y;
    }
  }
}

class PaymentPagesFixture : public MenuPagesFixture {
 protected:
  static constexpr const char* kPhone = "01012345678";
  static constexpr const char* kJumin = "8001011234567";

  // revealPersonal: the stand-in logs what it deciphered as it is.
  explicit PaymentPagesFixture(bool revealPersonal = false) : revealPersonal_(revealPersonal) {}

  void prepareFolder() override {
    TPageManager::setPageFactory(&makePaymentPages);
    standin = std::make_unique<datatest::StandIn>(folder_.path(), revealPersonal_);
    ASSERT_TRUE(standin->running());
    standin->pointClientHere();
  }
  void TearDown() override {
    MenuPagesFixture::TearDown();
    standin.reset();
    datatest::StandIn::pointClientAway();
  }
  TDataStore* store() const { return TDataStore::getInstance(); }

  int request(int type, const std::function<int()>& call) { return runRequest(target, type, call); }
  // Runs the loop until done() holds (false after 20 s).
  static bool until(const std::function<bool()>& done) { return datatest::runUntil(done); }
  ::testing::AssertionResult holdSeats(int adults = 2, int dayIndex = 1, int showIndex = 2) {
    return holdSeatsAt(target, kJumin, adults, dayIndex, showIndex);
  }

  // A booking paid by card through the store, then the stand-in's list of
  // the user's bookings in the store (as the resident-number page leaves it
  // before it opens page 15).
  ::testing::AssertionResult payByCard(int adults = 2, int showIndex = 2) {
    return payByCardAt(target, kJumin, adults, 1, showIndex);
  }
  ::testing::AssertionResult listMine() {
    store()->clearReservation();
    return listMineAt(target, kJumin);
  }

  // The logged requests of a path.
  std::vector<datatest::Json> logOfPath(const std::string& path) const {
    std::vector<datatest::Json> out;
    for (const datatest::Json& e : standin->log())
      if (e.at("path").get<std::string>() == path) out.push_back(e);
    return out;
  }
  // A tap at the centre of a component of page n's form where it shows now:
  // scroll panes above it move it by their scroll position.
  void tapShown(int n, uint32_t id) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(shownCentre(manager_->getPage(n), id, x, y));
    host::headless::stylusDown(x, y);
    host::headless::pump();
    host::headless::stylusUp(x, y);
    host::headless::pump();
  }
  // Answers the box on top with its button `part` (3 yes, 4 no) by the
  // select key, as a user does. `thenRun` false returns straight after the
  // key, before any reply the answer sent can be taken in.
  void answer(int part, bool thenRun = true) {
    settle(1000);  // the box's opening zoom
    TAppMessageBox* box = boxOnTop();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->focusButton(part));
    key(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
    key(TEvent::KEY_UP, ZIM_KEY_SELECT);
    if (thenRun) run(100);
  }

  std::unique_ptr<datatest::StandIn> standin;
  datatest::Recorder target;

 private:
  bool revealPersonal_;
};

}  // namespace pagestest
