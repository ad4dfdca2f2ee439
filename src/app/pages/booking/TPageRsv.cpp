/*
 * Runs the menu through two tables: the record describes the page's number, form and busy parts,
 * and the event table ties buttons, window closings, the back key and request types to handlers.
 * The booking buttons meet in startPath, which resets the store, turns the busy state on and sends
 * one request. The completions meet in finishPath, which opens the next page or shows a notice and
 * ends the busy state. onShow fetches the store pointer that these steps use.
 */
#include "app/pages/booking/TPageRsv.h"

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TMainApplication.h"
#include "base/TEvent.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvPlace.h"
#include "ui/TWindow.h"

// Designated initialisers have to follow the order in which PageRecord declares its members, and a
// member not named here takes its default.
const PageRecord TPageRsv::kRecord = {
    .number = PAGE_RSV,
    .form = PageRsv::Form,
    .show = PageShow::None,
    .close = PageClose::Direct,
    .back = PageBack::Page,
    .busy = {.cover = PageRsv::BusyCover, .label = PageRsv::BusyLabel},
    .fit = {.bar = PageRsv::BottomBar, .areas = {PageRsv::MainArea}},
    .clientOptionFlag4 = true,
};

// The three path pages share one closing handler, and the three booking buttons share
// onBookingPath, which tells them apart by id. A further path needs entries here for its button,
// its page's closing and its request type.
PAGE_EVENTS(TPageRsv,
            ON_WINDOW_CLOSED(PageRsvMov::Form, &TPageRsv::onPathClosed),
            ON_WINDOW_CLOSED(PageRsvPlace::Form, &TPageRsv::onPathClosed),
            ON_WINDOW_CLOSED(PageRsvDate::Form, &TPageRsv::onPathClosed),
            ON_SELECT(PageRsv::Home, &TPageRsv::onHome),
            ON_SELECT(PageRsv::Favourites, &TPageRsv::onFavourites),
            ON_SELECT(PageRsv::ByMovie, &TPageRsv::onBookingPath),
            ON_SELECT(PageRsv::ByTheater, &TPageRsv::onBookingPath),
            ON_SELECT(PageRsv::ByDate, &TPageRsv::onBookingPath),
            ON_SELECT(PageRsv::MyReservations, &TPageRsv::onMyReservations),
            ON_BACK_KEY(&TPageRsv::onBack),
            ON_REQUEST(REQ_SCHEDULES, &TPageRsv::onMoviesLoaded),
            ON_REQUEST(REQ_AREAS, &TPageRsv::onAreasLoaded),
            ON_REQUEST(REQ_ALL_SCHEDULES, &TPageRsv::onDatesLoaded),
            ON_ANY_REQUEST(&TPageRsv::onOtherRequest));

TPageRsv::TPageRsv() = default;

TPageRsv::~TPageRsv() = default;

void TPageRsv::onCreate() {
  // The form's raw input reaches the table (the back key).
  getForm()->setHasBehavior(true);
}

void TPageRsv::onShow(int) {
  // An animation left running by a request that is abandoned here would
  // never stop.
  if (m_busy || isBusy()) setBusy(0);
  m_store = TDataStore::getInstance();
  // Both the reservation and the current film go, so that nothing chosen on an earlier path is
  // left when the user starts another.
  m_store->clearReservation();
  m_store->releaseConnection();
  m_store->setCurrentMovie(nullptr);
}

// m_busy is kept beside the animation because the handlers ask it whether a request is running;
// changing one without the other would mislead the back key.
void TPageRsv::setBusy(int on) {
  if (on == 1) startBusy();
  else if (on == 0) stopBusy();
  m_busy = static_cast<uint8_t>(on);
}

// The connection goes first, then the animation; the reservation is not touched.
void TPageRsv::abandonRequest() {
  m_store->releaseConnection();
  setBusy(0);
}

int TPageRsv::onPathClosed() {
  // A request the closed page may have left behind ends here, before another path is started.
  m_store->releaseConnection();
  return 0;
}

int TPageRsv::onHome() {
  TMainApplication::getInstance()->showPage(PAGE_MOVIE_INFO, 1);
  return 0;
}

int TPageRsv::onFavourites() {
  // A request still running would open its page over the favourites.
  if (m_busy) abandonRequest();
  TMainApplication::getInstance()->showPage(PAGE_SCRAP, 1);
  return 0;
}

int TPageRsv::onBookingPath(TEvent& event) {
  // The button's id picks the path; an event without a component starts nothing.
  if (TComponent* button = event.getComponent()) startPath(button->getId());
  return 0;
}

int TPageRsv::onMyReservations() {
  m_store->clearReservation();
  m_store->releaseConnection();
  // The animation of a request given up here would run on below.
  if (m_busy) setBusy(0);
  // Has to be stored before showPage, so that the check finds it when it opens.
  m_store->idCheckPurpose = 3;
  TMainApplication::getInstance()->showPage(PAGE_RSV_ID_CHECK, 1);
  return 0;
}

void TPageRsv::startPath(uint32_t id) {
  m_store->clearReservation();
  m_store->releaseConnection();
  // Comes before the send: a completion that runs within the request call clears m_busy again, and
  // the test at the end then skips finishUnsent for a request already finished.
  setBusy(1);
  int type = REQ_SCHEDULES;
  int sent = 0;
  if (id == PageRsv::ByMovie) {
    sent = m_store->requestMovieSchedules(this);
  } else if (id == PageRsv::ByTheater) {
    type = REQ_AREAS;
    sent = m_store->requestAreas(this);
  } else {
    // The event table sends only the three booking buttons here, so what is left is the path by
    // date.
    type = REQ_ALL_SCHEDULES;
    sent = m_store->requestAllSchedules(this);
  }
  // A request that could not even be sent brings no completion: it ends
  // here as a failure instead of leaving the menu busy.
  if (m_busy) finishUnsent(type, sent);
}

int TPageRsv::onBack() {
  // The first press during a request gives up the request and keeps the menu open; with m_busy
  // back at 0, a second press closes the page.
  if (m_busy == 1) {
    abandonRequest();
    return 1;
  }
  TMainApplication::getInstance()->closePage(PAGE_RSV, 1);
  return 1;
}

// In each of the three paths the flow mode equals the number of the page it opens: 4 and page 4
// here, then 5 and 7 below.
void TPageRsv::onMoviesLoaded(int status) { finishPath(status, 4, PAGE_RSV_MOV); }

void TPageRsv::onAreasLoaded(int status) { finishPath(status, 5, PAGE_RSV_PLACE); }

void TPageRsv::onDatesLoaded(int status) { finishPath(status, 7, PAGE_RSV_DATE); }

// Page 0 means that there is nothing to open: a success only ends the busy state, while a failure
// still shows its notice.
void TPageRsv::onOtherRequest(int, int status) { finishPath(status, 0, 0); }

// A negative status ends the busy state, shows the notice and opens nothing. For a success with a
// page, say mode 5 and PAGE_RSV_PLACE, the mode is stored first, so it is set when the page opens.
void TPageRsv::finishPath(int status, int flowMode, int page) {
  if (status < 0) {
    setBusy(0);
    showFailureNotice(status, kNoticeBox, kNoticeMs);
    return;
  }
  if (status == REQUEST_OK && page) {
    m_store->setFlowMode(flowMode);
    TMainApplication::getInstance()->showPage(page, 1);
  }
  // Comes after showPage, so the busy state lasts until the next page has been opened; it also
  // ends a request that had no page to open.
  setBusy(0);
}
