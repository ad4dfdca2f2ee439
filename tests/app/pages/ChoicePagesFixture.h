#pragma once
// The booking choice pages as the application builds them (the reservation
// menu, film, area, theater and date choice, the resident-number check) over
// the stand-in service, with the window stack's real transitions on the
// virtual clock, so that the pages hear their windows shown (event 68). Every
// other page is a recording page over its real form.
#include "MenuPagesFixture.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "host/Settings.h"
#include "support/StandIn.h"

namespace pagestest {

inline TPage* makeChoicePages(int n) {
  switch (n) {
    case PAGE_RSV:
    case PAGE_RSV_MOV:
    case PAGE_RSV_PLACE:
    case PAGE_RSV_PLACE_SEL:
    case PAGE_RSV_DATE:
    case PAGE_RSV_ID_CHECK:
      return pageLine(n)->make();
    default:
      return new RecordingPage(n);
  }
}

class ChoicePagesFixture : public MenuPagesFixture {
 protected:
  // The keypad's first slide tick is 5 ms.
  std::string settings() const override { return "min_timer_ms = 1\n"; }
  void prepareFolder() override {
    TPageManager::setPageFactory(&makeChoicePages);
    standin = std::make_unique<datatest::StandIn>(folder_.path(), revealPersonal(), standinToday());
    ASSERT_TRUE(standin->running());
    standin->pointClientHere();
  }
  void SetUp() override {
    MenuPagesFixture::SetUp();
    // The real transitions: pages hear the end of their show (event 68).
    stack_->setTransitionAnimator(nullptr);
  }
  void TearDown() override {
    MenuPagesFixture::TearDown();
    standin.reset();
    datatest::StandIn::pointClientAway();
  }
  virtual bool revealPersonal() const { return false; }
  virtual std::string standinToday() const { return ""; }

  TDataStore* store() const { return TDataStore::getInstance(); }
  template <class T>
  T* pageOf(int n) const {
    return dynamic_cast<T*>(manager_->getPage(n));
  }
  // Shows page n as its opener does and lets its transition end.
  void show(int n) {
    ASSERT_NE(app_->showPage(n, 1), 0) << n;
    settle(600);
  }
  // Runs the loop until the condition holds (replies arrive on the real
  // clock, transitions on the virtual one); then lets transitions end.
  bool until(const std::function<bool()>& done) {
    if (!datatest::runUntil(done)) return false;
    settle(600);
    return true;
  }
  // The logged requests of a path, and their query values.
  std::vector<datatest::Json> logOf(const std::string& path) const {
    std::vector<datatest::Json> out;
    for (const datatest::Json& e : standin->log())
      if (e.at("path").get<std::string>() == path) out.push_back(e);
    return out;
  }
  bool coverShown(int n, uint32_t cover) const {
    TPage* p = manager_->getPage(n);
    TComponent* c = p ? p->getForm()->findComponentById(cover) : nullptr;
    return c && c->isVisible();
  }
  // The film detail page of a film (its lists loaded) has opened the film
  // choice in flow mode 2, as its reserve button does.
  void filmChoiceFromTheDetailPage(const char* movieIdx) {
    datatest::Recorder lists;
    store()->requestRunningMovies(&lists);
    ASSERT_TRUE(datatest::runUntil([&] { return lists.hasType(REQ_CHART); }));
    store()->clearCompletionTarget(&lists);
    store()->setFlowMode(2);
    store()->setCurrentMovie(movieIdx);
    show(PAGE_MOVIE_INFO_DETAIL);
    show(PAGE_RSV_MOV);
  }
  // Today as the catalogue counts its show dates (the local date).
  static std::string todayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
  }
  // A handset key, both strokes, through the application.
  void press(ZimKeyValue value) {
    key(TEvent::KEY_DOWN, value);
    key(TEvent::KEY_UP, value);
  }
  void typeKeys(const char* digits) {
    for (const char* c = digits; *c; ++c) press(static_cast<ZimKeyValue>(*c));
  }

  std::unique_ptr<datatest::StandIn> standin;
};

inline constexpr const char* kSchedules = "/RESERVE/SrvGetinfo.asmx/GetSchedules";
inline constexpr const char* kAreasPath = "/RESERVE/SCHEDULE_XML/areas.xml";
inline constexpr const char* kTimetablePath = "/RESERVE/SrvGetinfo.asmx/GetTimeTable";
inline constexpr const char* kBookingPath = "/RESERVE/ticket/booking/booking2.aspx";
inline constexpr const char* kMyReservePath = "/RESERVE/ticket/booking/MyReserveList.aspx";

}  // namespace pagestest
