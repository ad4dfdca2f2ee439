#pragma once
// The booking pages from the timetable on (8, 9, 10 and 20) as the
// application builds them, over the real window stack, against the
// stand-in service on a fixed day; every other page is a recording page
// over its real form. The reservation in progress is put in the state that
// the choice pages and the resident-number check leave, through the store's
// own setters and requests (static helpers, which the window test uses too).
#include "MenuPagesFixture.h"
#include "StylusStrokes.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "app/data/TSeatMap.h"
#include "app/data/TTimeTableRow.h"
#include "host/Settings.h"
#include "support/StandIn.h"
#include "support/TestClock.h"

namespace pagestest {

inline TPage* makeBookingPages(int n) {
  if (n == PAGE_RSV_DATE_TIME || n == PAGE_RSV_COUNT || n == PAGE_RSV_SEATSEL || n == PAGE_RSV_CUR_DATE_TIME)
    return pageLine(n)->make();
  return new RecordingPage(n);
}

// The reservation in progress as the pages before the timetable and the
// resident-number check leave it, against the stand-in.
struct BookingState {
  // The stand-in's first show day, and the wall clock on it.
  static constexpr const char* kToday = "20271230";
  static constexpr const char* kPhone = "01012345678";
  // Theater 1001 shows film 010301 on screen 1 today: a hall of 12 rows of
  // 18 columns (aisles at columns 5 and 14); its sixth show is sold out.
  static constexpr const char* kTheater = "1001";
  static constexpr const char* kFilm = "010301";

  static TDataStore* store() { return TDataStore::getInstance(); }

  // The film, theater and date chosen, and the day's timetable loaded.
  static void chooseFilmTheaterDate(const char* date = kToday) {
    store()->setTheaterCode(kTheater);
    store()->setMovieCode(kFilm);
    store()->setMovieDate(date);
    datatest::Recorder r;
    ASSERT_EQ(store()->requestTimeTable(&r, kTheater, kFilm, date), 0);
    ASSERT_TRUE(datatest::runUntil([&] { return !r.calls.empty(); }));
    ASSERT_TRUE(r.has(REQ_TIMETABLE, 100));
    ASSERT_GT(store()->timetableCount, 0);
  }
  // The timetable row of a show number on screen 1.
  static const TTimeTableRow* showRow(int playNum) {
    for (int i = 0; i < store()->timetableCount; ++i) {
      const TTimeTableRow& row = store()->timetable[i];
      if (std::string(row.Screen) == "1" && std::atoi(row.PlayNum) == playNum) return &row;
    }
    return nullptr;
  }
  // What the timetable page stores for a show, then what the resident-number
  // check does: the resident number and the prices of the show.
  static void chooseShow(int playNum) {
    chooseFilmTheaterDate();
    const TTimeTableRow* row = showRow(playNum);
    ASSERT_NE(row, nullptr);
    store()->setScreenSchedule(row->PlayNum);
    store()->setScreenNum(row->Screen);
    store()->setTimeCode(row->StartHHMM);
    store()->setJojoCode(row->PlayCl);
    store()->setMovieTime(row->StartHHMM);
    store()->freeTimetable();
    checkResidentNumberAndPrices();
  }
  static void checkResidentNumberAndPrices() {
    store()->setJumin(residentNumber().c_str());
    datatest::Recorder r;
    ASSERT_EQ(store()->requestPrice(&r), 0);
    ASSERT_TRUE(datatest::runUntil([&] { return !r.calls.empty(); }));
    ASSERT_TRUE(r.has(REQ_PRICE, 100));
  }
  // A resident number whose check digit holds.
  static std::string residentNumber() {
    for (char d = '0'; d <= '9'; ++d) {
      std::string n = std::string("900101123456") + d;
      if (checkResidentNumber(n.c_str()) == 1) return n;
    }
    return {};
  }
  // The seats of the show that the service counts as taken now, asked for
  // through the store as the seat page asks (the store's map is replaced).
  static std::set<std::string> takenSeats() {
    datatest::Recorder r;
    EXPECT_EQ(store()->requestSeatMap(&r), 0);
    EXPECT_TRUE(datatest::runUntil([&] { return !r.calls.empty(); }));
    std::set<std::string> out;
    const TSeatMap& m = store()->seatMap;
    for (int i = 0; i < m.rows; ++i)
      for (int j = 0; j < m.columns; ++j)
        if (m.status[i][j] == 'N') out.insert(m.codes[i][j]);
    return out;
  }

};

class BookingPagesFixture : public MenuPagesFixture, public BookingState {
 protected:
  using BookingState::store;
  void prepareFolder() override {
    TPageManager::setPageFactory(&makeBookingPages);
    setenv("QEV_PHONE_NUMBER", kPhone, 1);
    standin = std::make_unique<datatest::StandIn>(folder_.path(), false, kToday);
    ASSERT_TRUE(standin->running());
    standin->pointClientHere();
  }
  void SetUp() override {
    MenuPagesFixture::SetUp();
    // The pages act when their show transition has ended: the real player.
    if (stack_) stack_->setTransitionAnimator(nullptr);
  }
  // Shows page n as its opener does and lets its transition end.
  void open(int n) {
    ASSERT_NE(app_->showPage(n, 1), 0) << n;
    settle(kTransitionMs);
  }
  static constexpr int kTransitionMs = 1000;
  void TearDown() override {
    MenuPagesFixture::TearDown();
    TDataStore::destroyInstance();
    standin.reset();
    datatest::StandIn::pointClientAway();
  }
  template <class T>
  T* pageAs(int n) const {
    return dynamic_cast<T*>(manager_->getPage(n));
  }

  // Entries of the stand-in's log whose path starts with prefix.
  std::vector<datatest::Json> logOf(const std::string& prefix) const {
    std::vector<datatest::Json> out;
    for (const datatest::Json& e : standin->log())
      if (e.at("path").get<std::string>().rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  // The absolute position of a component of page n's form.
  CZimPoint origin(int n, uint32_t id) const { return screenOrigin(manager_->getPage(n), id); }
  void stroke(int x0, int y0, int x1, int y1, int steps, int stepMs, int restMs = 0, bool release = true) {
    stylusStroke(x0, y0, x1, y1, steps, stepMs, restMs, release);
  }
  qevtest::TestClock clock{{.year = 2027, .month = 12, .day = 30, .hour = 7, .minute = 0}};
  std::unique_ptr<datatest::StandIn> standin;
};

}  // namespace pagestest
