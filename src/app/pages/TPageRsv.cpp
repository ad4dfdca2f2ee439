/*
 * Runs the menu around one request at a time. A booking button empties the reservation, turns the
 * busy state on and sends its request through the store; onRequestComplete then opens the path's
 * page or shows a notice, and turns the busy state off. m_busy records whether a request is
 * running, and the back key and the other buttons act on it. onShow fetches the store pointer that
 * the handlers use.
 */
#include "app/pages/TPageRsv.h"

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"
#include "app/pages/TAppMessageBox.h"
#include "app/pages/TMainApplication.h"
#include "app/pages/TPageNumber.h"
#include "base/Cp949Text.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvDate.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvPlace.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TImageLabel.h"

namespace {

// The text for a negative status that is neither a full storage nor a network failure.
constexpr const char* kFailure = cp949::text<"실패했습니다.">;

uint32_t idOf(const TEvent& event) {
  TComponent* component = event.getComponent();
  return component ? component->getId() : 0;
}

}  // namespace

TPageRsv::TPageRsv() = default;

TPageRsv::~TPageRsv() = default;

const TNotificationMapEntry* TPageRsv::getNotificationMap() {
  // Built on the first call and shared by later ones. kPageMapEnd closes the list, so a new entry
  // has to stand before it.
  static const TNotificationMapEntry map[] = {
      pageMapEntry(&TPageRsv::onChildClosed, PageRsvMov::Form, PageRsvMov::Form, 0x42),
      pageMapEntry(&TPageRsv::onChildClosed, PageRsvPlace::Form, PageRsvPlace::Form, 0x42),
      pageMapEntry(&TPageRsv::onChildClosed, PageRsvDate::Form, PageRsvDate::Form, 0x42),
      pageMapEntry(&TPageRsv::onCommand, -1, -1, 0x1),
      pageMapEntry(&TPageRsv::onKey, -1, -1, 0x4),
      kPageMapEnd,
  };
  return map;
}

void TPageRsv::onCreate() {
  TWindow* form = getForm();
  // The form's raw input reaches the map (the back key).
  form->setHasBehavior(true);

  // The main area reaches down to the bar, and the bar sits on the task bar.
  fitAboveBar(form->findComponentById(PageRsv::MainArea), form->findComponentById(PageRsv::BottomBar));

  TComponent* cover = form->findComponentById(PageRsv::BusyCover);
  auto* label = dynamic_cast<TImageLabel*>(form->findComponentById(PageRsv::BusyLabel));
  if (label) label->setBounds(206, 300, 94, 132);
  if (cover) {
    cover->setBounds(0, 0, 480, 800);
    cover->repaint();
    // The cover spans 480 by 800, so it stays hidden until a request runs; left visible it would
    // lie over the menu's buttons.
    cover->setVisible(false);
  }
  setBusyParts(cover, label);
  if (TContainer* client = form->getClientContainer()) client->setOptionFlag4(true);
}

void TPageRsv::onShow(int) {
  // An animation left running by a request that is abandoned here would
  // never stop.
  if (m_busy || isBusy()) setBusy(0);
  m_store = TDataStore::getInstance();
  // The reservation, the connection and the current film are all reset, so a choice made on one
  // path does not carry over into the next.
  m_store->clearReservation();
  m_store->releaseConnection();
  m_store->setCurrentMovie(nullptr);
}

// A value other than 0 or 1 leaves the animation as it is but still lands in m_busy, cut to 8
// bits.
void TPageRsv::setBusy(int on) {
  if (on == 1) startBusy();
  else if (on == 0) stopBusy();
  m_busy = static_cast<uint8_t>(on);
}

// Ends the request and the animation only; the reservation is left as it stands.
void TPageRsv::abandonRequest() {
  m_store->releaseConnection();
  setBusy(0);
}

// Drops what the closed page may have left running in the store. The busy state needs no change,
// since it ended when that page was opened.
int TPageRsv::onChildClosed(TEvent&) {
  m_store->releaseConnection();
  return 0;
}

int TPageRsv::onCommand(TEvent& event) {
  const uint32_t id = idOf(event);
  TMainApplication* app = TMainApplication::getInstance();
  switch (id) {
    case static_cast<uint32_t>(PageRsv::Home):
      app->showPage(PAGE_MOVIE_INFO, 1);
      break;
    case static_cast<uint32_t>(PageRsv::Favourites):
      // A request still running would open its page over the favourites.
      if (m_busy) abandonRequest();
      app->showPage(PAGE_SCRAP, 1);
      break;
    case static_cast<uint32_t>(PageRsv::ByMovie):
    case static_cast<uint32_t>(PageRsv::ByTheater):
    case static_cast<uint32_t>(PageRsv::ByDate):
      startPath(id);
      break;
    case static_cast<uint32_t>(PageRsv::MyReservations):
      m_store->clearReservation();
      m_store->releaseConnection();
      // The animation of a request given up here would run on below.
      if (m_busy) setBusy(0);
      // Set before the page is shown, so that the value is in place when the check opens.
      m_store->idCheckPurpose = 3;
      app->showPage(PAGE_RSV_ID_CHECK, 1);
      break;
    default:
      break;
  }
  return 0;
}

void TPageRsv::startPath(uint32_t id) {
  m_store->clearReservation();
  m_store->releaseConnection();
  // Busy goes on before the request is sent. Should a completion run inside the request call, its
  // setBusy(0) then comes last, and the m_busy test at the end keeps the same request from being
  // finished twice.
  setBusy(1);
  int type = REQ_SCHEDULES;
  int sent = 0;
  if (id == static_cast<uint32_t>(PageRsv::ByMovie)) {
    sent = m_store->requestMovieSchedules(this);
  } else if (id == static_cast<uint32_t>(PageRsv::ByTheater)) {
    type = REQ_AREAS;
    sent = m_store->requestAreas(this);
  } else {
    // Takes any id but the first two; onCommand passes only the three booking buttons, so this is
    // the path by date.
    type = REQ_ALL_SCHEDULES;
    sent = m_store->requestAllSchedules(this);
  }
  // A request that could not even be sent brings no completion: it ends
  // here as a failure instead of leaving the menu busy.
  if (sent == -1 && m_busy) {
    m_store->releaseConnection();
    onRequestComplete(type, REQUEST_REFUSED);
  }
}

int TPageRsv::onKey(TEvent& event) {
  // The raw input event travels as the argument of the outer event. A missing one, a key release
  // or another key gives 0; both uses of the back key give 1.
  const auto* input = reinterpret_cast<const TEvent*>(event.getArgument());
  if (!input || input->getType() != TEvent::KEY_EVENT || input->getSubType() != TEvent::KEY_DOWN ||
      input->getKeyValue() != ZIM_KEY_BACK)
    return 0;
  // With a request running, the first press only gives it up and the menu stays. m_busy is 0 after
  // that, so the next press closes the page.
  if (m_busy == 1) {
    abandonRequest();
    return 1;
  }
  TMainApplication::getInstance()->closePage(PAGE_RSV, 1);
  return 1;
}

void TPageRsv::onRequestComplete(int type, int status) {
  if (status < 0) {
    // The animation ends before the notice is built, so the box does not come up over a busy menu.
    setBusy(0);
    showFailure(status);
    return;
  }
  if (status == REQUEST_OK) {
    TMainApplication* app = TMainApplication::getInstance();
    switch (type) {
      case REQ_SCHEDULES:
        // The flow mode is stored before the page is shown, so it is already set when the path's
        // first page opens.
        m_store->setFlowMode(4);
        app->showPage(PAGE_RSV_MOV, 1);
        break;
      case REQ_AREAS:
        m_store->setFlowMode(5);
        app->showPage(PAGE_RSV_PLACE, 1);
        break;
      case REQ_ALL_SCHEDULES:
        m_store->setFlowMode(7);
        app->showPage(PAGE_RSV_DATE, 1);
        break;
      default:
        break;
    }
  }
  // Reached after a success, once the next page has been shown, and also for a status that is
  // neither negative nor REQUEST_OK, which opens nothing.
  setBusy(0);
}

void TPageRsv::showFailure(int status) {
  const char* text = kFailure;
  if (status == REQUEST_STORAGE_FULL) {
    text = kStorageFullText;
  } else if (isNetworkFailure(status)) {
    text = kNetworkFailureText;
    // Only a network failure closes the web client; a full storage and the general failure leave
    // it open.
    TWebClient::getInstance()->close();
  }
  TWindow* form = getForm();
  TWindowStack* stack = form ? form->getWindowStack() : nullptr;
  // Without a window stack there is nowhere to show the box, so the failure ends without a notice;
  // the caller has already ended the busy state.
  if (!stack) return;
  // A box of its own for this notice: the stack holds it while it is up.
  TRef box(new TAppMessageBox());
  auto* notice = box.as<TAppMessageBox>();
  notice->setType(1);
  notice->setMessage(TString(text));
  notice->setAutoClose(true);
  notice->setTimeout(kNoticeMs);
  notice->show(stack, true);
}
