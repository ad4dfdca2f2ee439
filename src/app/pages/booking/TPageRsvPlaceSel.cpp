/*
 * Offers the theaters held by the data store and, once one is tapped, asks for what the next page
 * of the flow needs. The chosen theater is written to the booking before the flow is consulted and
 * before a request reads its code back. Three kinds of reply lead on, to the play dates, the films
 * or the show times. Both ways back to the areas run through backToAreas, which clears the theater
 * again, and the notice for an empty list takes that way by itself when it closes.
 */
#include "app/pages/booking/TPageRsvPlaceSel.h"

#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "ids/PageRsvPlaceSel.h"

const PageRecord TPageRsvPlaceSel::kRecord = {
    .number = PAGE_RSV_PLACE_SEL,
    .form = PageRsvPlaceSel::Form,
    .close = PageClose::Slide,
    .busy = {.cover = PageRsvPlaceSel::BusyCover, .label = PageRsvPlaceSel::BusyLabel},
    .clientOptionFlag4 = true,
};

PAGE_EVENTS(TPageRsvPlaceSel,
            ON_MESSAGE_CLOSED(kNoTheaterBox, &TPageRsvPlaceSel::onNoTheatersClosed),
            ON_SHOWN(PageRsvPlaceSel::Form, &TPageRsvPlaceSel::onShown),
            ON_SELECT_RANGE(kRowBase, kRowBase + 999, &TPageRsvPlaceSel::onRow),
            ON_SELECT(PageRsvPlaceSel::Back, &TPageRsvPlaceSel::onBack),
            ON_SELECT(PageRsvPlaceSel::Home, &TPageRsvPlaceSel::onHome),
            ON_MESSAGE_CLOSED(PageRsvPlaceSel::BusyCover, &TPage::swallowNotification),
            ON_REQUEST(REQ_SCHEDULES_AREA_THEATER_MOVIE, &TPageRsvPlaceSel::onDatesLoaded),
            ON_REQUEST(REQ_SCHEDULES_THEATER_DATE, &TPageRsvPlaceSel::onMoviesLoaded),
            ON_REQUEST(REQ_TIMETABLE, &TPageRsvPlaceSel::onTimetableLoaded),
            ON_ANY_REQUEST(&TPageRsvPlaceSel::onOtherRequest));

TPageRsvPlaceSel::TPageRsvPlaceSel() : TPlaceChoicePage(PageRsvPlaceSel::TheaterList, kRowBase) {}

TPageRsvPlaceSel::~TPageRsvPlaceSel() = default;

// A missing theaters array counts as 0 rows, because rowText reads the array by index.
int TPageRsvPlaceSel::storeCount() const { return m_store->theaters ? m_store->theaterCount : 0; }

const char* TPageRsvPlaceSel::rowText(int row) const { return m_store->theaters[row].TheaterName; }

// The box id is the link to onNoTheatersClosed: when this notice closes, the page goes back to the
// areas.
void TPageRsvPlaceSel::onEmpty() { showMessage(1, kNoTheaterBox, kNoTheaterText, 1, kNoticeMs); }

int TPageRsvPlaceSel::onRow(TEvent& event) {
  if (!isReady()) return 1;
  const int i = chosenRow(event);
  if (i < 0) return 0;
  const TTheaterRow& theater = m_store->theaters[i];
  m_store->setTheaterCode(theater.TheaterCd);
  m_store->setTheaterName(theater.TheaterName);
  const TReservation& r = m_store->reservation;
  // Only the three pages below start a request; for another answer the theater stays stored and
  // this page stays open.
  switch (m_store->nextFlowPage()) {
    case PAGE_RSV_DATE_TIME:
      requestUnderBusy(REQ_SCHEDULES_AREA_THEATER_MOVIE,
                       [&] { return m_store->requestSchedulesAreaTheaterMovie(this); });
      break;
    case PAGE_RSV_MOV:
      requestUnderBusy(REQ_SCHEDULES_THEATER_DATE, [&] { return m_store->requestMovieSchedules(this); });
      break;
    case PAGE_RSV_CUR_DATE_TIME:
      // By date with a film chosen already: the timetable of the show times.
      requestUnderBusy(REQ_TIMETABLE,
                       [&] { return m_store->requestTimeTable(this, r.TheaterCode, r.MovieCode, r.MovieDate); });
      break;
    default:
      break;
  }
  return 0;
}

void TPageRsvPlaceSel::backToAreas() {
  // The list and the booking's theater go before the close, so the areas page finds no theater
  // left from this visit.
  m_store->freeTheaters();
  m_store->clearTheaterCode();
  m_store->clearTheaterName();
  TMainApplication::getInstance()->closePage(PAGE_RSV_PLACE_SEL, 0);
}

int TPageRsvPlaceSel::onBack() {
  backToAreas();
  return 0;
}

int TPageRsvPlaceSel::onNoTheatersClosed() {
  backToAreas();
  return 0;
}

int TPageRsvPlaceSel::onHome() {
  goHome();
  return 0;
}

void TPageRsvPlaceSel::onDatesLoaded(int status) { openOnSuccess(status, PAGE_RSV_DATE_TIME); }

void TPageRsvPlaceSel::onMoviesLoaded(int status) { openOnSuccess(status, PAGE_RSV_MOV); }

void TPageRsvPlaceSel::onTimetableLoaded(int status) {
  if (!finish(status)) return;
  stopBusy();
  // The busy state has ended by now in both cases. Without shows the notice comes up over this
  // page, and the user can pick another theater.
  if (m_store->timetableCount == 0) showMessage(1, kNoTimesBox, kNoShowTimesText, 1, kNoticeMs);
  else TMainApplication::getInstance()->showPage(PAGE_RSV_CUR_DATE_TIME, 1);
}

void TPageRsvPlaceSel::onOtherRequest(int type, int status) {
  // A theater's films with neither theater nor date come back as the plain
  // schedules; they open the film choice all the same.
  if (type == REQ_SCHEDULES) {
    onMoviesLoaded(status);
    return;
  }
  if (finish(status)) stopBusy();
}
