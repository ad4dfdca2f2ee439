/*
 * Shows the areas held by the data store and turns a tap into a schedules request for that area.
 * The tap stores the area in the booking first, and the request then takes its parameters from
 * there; the reply handler opens the theater choice or reports that no theater came back. Leaving
 * drops the areas again, and in flow mode 7 the way back goes through a request of its own, whose
 * reply closes the page.
 */
#include "app/pages/booking/TPageRsvPlace.h"

#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "ids/PageRsvPlace.h"

const PageRecord TPageRsvPlace::kRecord = {
    .number = PAGE_RSV_PLACE,
    .form = PageRsvPlace::Form,
    .close = PageClose::Slide,
    .busy = {.cover = PageRsvPlace::BusyCover, .label = PageRsvPlace::BusyLabel},
    .clientOptionFlag4 = true,
};

PAGE_EVENTS(TPageRsvPlace,
            ON_SHOWN(PageRsvPlace::Form, &TPageRsvPlace::onShown),
            ON_SELECT_RANGE(kRowBase, kRowBase + 999, &TPageRsvPlace::onRow),
            ON_SELECT(PageRsvPlace::Back, &TPageRsvPlace::onBack),
            ON_SELECT(PageRsvPlace::Home, &TPageRsvPlace::onHome),
            ON_REQUEST(REQ_SCHEDULES_AREA, &TPageRsvPlace::onTheatersLoaded),
            ON_REQUEST(REQ_ALL_SCHEDULES, &TPageRsvPlace::onDatesReloaded),
            ON_ANY_REQUEST(&TPageRsvPlace::onOtherRequest));

TPageRsvPlace::TPageRsvPlace() : TPlaceChoicePage(PageRsvPlace::AreaList, kRowBase) {}

TPageRsvPlace::~TPageRsvPlace() = default;

// Without an areas array the count is 0 whatever areaCount says, as rowText indexes that array
// directly.
int TPageRsvPlace::storeCount() const { return m_store->areas ? m_store->areaCount : 0; }

const char* TPageRsvPlace::rowText(int row) const { return m_store->areas[row].AreaName; }

int TPageRsvPlace::onRow(TEvent& event) {
  if (!isReady()) return 1;
  const int i = chosenRow(event);
  if (i < 0) return 0;
  const TAreaRow& area = m_store->areas[i];
  m_store->setAreaCode(area.AreaCd);
  m_store->setAreaName(area.AreaName);
  const TReservation& r = m_store->reservation;
  requestUnderBusy(REQ_SCHEDULES_AREA, [&] {
    // A film in the booking decides before a date does: with both set, the area is asked for by
    // film. r refers to the live booking, so r.AreaCode is the area stored just above.
    if (r.MovieCode) return m_store->requestSchedulesByAreaMovie(this, r.AreaCode, r.MovieCode);
    if (r.MovieDate) return m_store->requestSchedulesByAreaDate(this, r.MovieDate, r.AreaCode);
    return m_store->requestSchedulesByArea(this, r.AreaCode);
  });
  return 0;
}

int TPageRsvPlace::onBack() {
  // The area is forgotten before the modes part, so neither way back leaves it in the booking.
  m_store->freeAreas();
  m_store->clearAreaCode();
  m_store->clearAreaName();
  if (m_store->getFlowMode() != 7) {
    TMainApplication::getInstance()->closePage(PAGE_RSV_PLACE, 1);
    return 0;
  }
  // By date: the play dates are loaded again; the page closes when they come.
  m_store->clearReservation();
  m_store->releaseConnection();
  requestUnderBusy(REQ_ALL_SCHEDULES, [&] { return m_store->requestAllSchedules(this); });
  return 0;
}

int TPageRsvPlace::onHome() {
  m_store->freeAreas();
  goHome();
  return 0;
}

void TPageRsvPlace::onTheatersLoaded(int status) {
  if (!finish(status)) return;
  if (m_store->theaterCount == 0) {
    stopBusy();
    showMessage(1, kNoTheaterBox, kNoTheaterText, 1, kNoticeMs);
    return;
  }
  TMainApplication::getInstance()->showPage(PAGE_RSV_PLACE_SEL, 1);
  stopBusy();
}

void TPageRsvPlace::onDatesReloaded(int status) {
  // A failed reload leaves the page open; only a good one closes it.
  if (!finish(status)) return;
  stopBusy();
  TMainApplication::getInstance()->closePage(PAGE_RSV_PLACE, 0);
}

void TPageRsvPlace::onOtherRequest(int, int status) {
  if (finish(status)) stopBusy();
}
