#include "app/pages/payment/TPageRsvIdCheck.h"

#include <cstdio>
#include <cstring>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TNumberPad.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "graphics/TBackground.h"
#include "gup/GupDevice.h"
#include "ids/PageRsvIdCheck.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/TLabel.h"

namespace {

constexpr int kFieldBoxImage = 0x25800166;
constexpr int kFrameImage = 0x25800170;
constexpr int kFrameHighlightImage = 0x25800171;

constexpr const char* kPendingQuestion = cp949::text<"결재가 완료되지 못한\n예약 정보가 있습니다.\n결재하시겠습니까?">;
constexpr const char* kNoReservations = cp949::text<"예매 내역이 없습니다.">;

constexpr int kYes = 3;

}  // namespace

const PageRecord TPageRsvIdCheck::kRecord = {
    .number = PAGE_RSV_ID_CHECK,
    .form = PageRsvIdCheck::Form,
    .back = PageBack::Page,
    .busy = {.cover = PageRsvIdCheck::BusyCover, .label = PageRsvIdCheck::BusyLabel},
    .fit = {.bar = PageRsvIdCheck::BottomBar, .areas = {PageRsvIdCheck::MainArea}},
    .clientOptionFlag4 = true,
    .personal = true,
};

PAGE_EVENTS(TPageRsvIdCheck,
            ON_MESSAGE_CLOSED(kPendingBox, &TPageRsvIdCheck::onPendingAnswered),
            ON_SHOWN(PageRsvIdCheck::Form, &TPageRsvIdCheck::onShown),
            ON_RAW_INPUT(PageRsvIdCheck::Form, &TPageRsvIdCheck::onKey),
            ON_SELECT(PageRsvIdCheck::FirstField, &TPageRsvIdCheck::onFirstField),
            ON_SELECT(PageRsvIdCheck::SecondField, &TPageRsvIdCheck::onSecondField),
            ON_SELECT_RANGE(TNumberPad::kFirstButton, TNumberPad::kDone, &TPageRsvIdCheck::onPadCommand),
            ON_SELECT(PageRsvIdCheck::Confirm, &TPageRsvIdCheck::onConfirm),
            ON_SELECT(PageRsvIdCheck::Previous, &TPageRsvIdCheck::onPrevious),
            ON_SELECT(PageRsvIdCheck::Home, &TPageRsvIdCheck::onHome),
            ON_REQUEST(REQ_PRICE, &TPageRsvIdCheck::onPricesLoaded),
            ON_REQUEST(REQ_MY_RESERVATIONS, &TPageRsvIdCheck::onReservationsLoaded),
            ON_ANY_REQUEST(&TPageRsvIdCheck::onOtherRequest));

TPageRsvIdCheck::TPageRsvIdCheck() = default;

TPageRsvIdCheck::~TPageRsvIdCheck() {
  // The number typed goes with the page.
  for (int i = 0; i < 2; ++i)
    if (TLabel* f = field(i)) f->setText(TString(""));
  delete m_pad;
}

TNumberPad* TPageRsvIdCheck::getPad() const { return m_pad; }

TLabel* TPageRsvIdCheck::field(int index) const { return m_fields[index].as<TLabel>(); }

void TPageRsvIdCheck::onCreate() {
  TWindow* form = getForm();
  m_fields[0].assign(find<TLabel>(PageRsvIdCheck::FirstField));
  m_fields[1].assign(find<TLabel>(PageRsvIdCheck::SecondField));
  m_frames[0].assign(find(PageRsvIdCheck::FirstFrame));
  m_frames[1].assign(find(PageRsvIdCheck::SecondFrame));
  if (TComponent* box = find(PageRsvIdCheck::FieldBox)) {
    TRef face(applook::imageBackground(kFieldBoxImage, 10, 10, 10, 10));
    box->setBackgroundForState(face.as<TBackground>(), TComponent::BG_FOCUSABLE);
  }
  m_normalFrame.assign(applook::imageBackground(kFrameImage, 10, 10, 10, 10));
  m_highlightedFrame.assign(applook::imageBackground(kFrameHighlightImage, 10, 10, 10, 10));
  highlight(-1);
  m_pad = new TNumberPad(form);
  m_pad->addField(field(1));
  m_pad->setTarget(field(0));
  m_focusIndex = 0;
  // The form's raw input reaches the table: the handset's keys.
  form->setHasBehavior(true);
}

void TPageRsvIdCheck::onShow(int) {
  m_purpose = m_store->idCheckPurpose;
  const bool list = m_purpose == kReservationList;
  if (TComponent* c = find(PageRsvIdCheck::ListCaption)) c->setVisible(list);
  if (TComponent* c = find(PageRsvIdCheck::PriceCaption)) c->setVisible(!list);
  if (TComponent* c = find(PageRsvIdCheck::Home)) c->setVisible(!list);
  highlight(0);
}

void TPageRsvIdCheck::highlight(int index) {
  for (int i = 0; i < 2; ++i) {
    TComponent* frame = m_frames[i].as<TComponent>();
    if (!frame) continue;
    TRef& face = i == index ? m_highlightedFrame : m_normalFrame;
    frame->setBackgroundForState(face.as<TBackground>(), TComponent::BG_NORMAL);
    frame->repaint();
  }
}

int TPageRsvIdCheck::onShown() {
  if (m_shown) return 0;
  // A payment left pending is asked about only once the service's bookings
  // have come in (the number confirmed): a marker that does not read back
  // whole and valid goes now.
  if (m_purpose == kReservationList) m_store->checkSavedReservation();
  if (!m_pad->isOpen()) m_pad->open();
  getForm()->repaint();
  TMainApplication::getInstance()->repaint();
  m_shown = true;
  return 0;
}

int TPageRsvIdCheck::onPendingAnswered(TEvent& event) {
  // Finished with the number the bookings were asked for; a marker gone
  // meanwhile leaves the bookings as they came.
  if (event.getArgument() == kYes && resume()) return 1;
  // Given up: its marker goes, and the bookings show, once the question has
  // left (its box is the page's box for the notice too).
  if (event.getArgument() != kYes) m_store->endBooking(BookingEnd::ResumeDeclined);
  m_afterQuestion.start(1);
  return 1;
}

void TPageRsvIdCheck::chooseField(int index) {
  m_pad->setTarget(field(index));
  m_focusIndex = index;
  highlight(index);
  getForm()->repaint();
}

int TPageRsvIdCheck::onFirstField() {
  chooseField(0);
  if (!m_pad->isOpen()) m_pad->open();
  return 1;
}

int TPageRsvIdCheck::onSecondField() {
  chooseField(1);
  if (!m_pad->isOpen()) m_pad->open();
  return 1;
}

int TPageRsvIdCheck::onPadCommand(TEvent& event) {
  TComponent* button = event.getComponent();
  onPadButton(event, button ? static_cast<int>(button->getId()) : 0);
  return 1;
}

int TPageRsvIdCheck::onKey(TEvent& event) {
  // Digits type and back erases; back on an empty field, or with the keypad
  // closed, returns to the opener (never from the reservation list's check,
  // which is left by its button).
  return takeKeypadKey(event, m_pad, [&](int button) { onPadButton(event, button); }, [&] {
    if (m_purpose != kReservationList) leave();
  });
}

void TPageRsvIdCheck::onPadButton(const TEvent& event, int id) {
  TLabel* current = field(m_focusIndex);
  if (!current) return;
  const int shown = current->getText().length();
  const int max = m_focusIndex == 0 ? kFirstLength : kSecondLength;
  if (id == TNumberPad::kDone) {
    m_pad->handleEvent(event);
    highlight(-1);
    return;
  }
  if (id == TNumberPad::kBackspace) {
    m_pad->handleEvent(event);
    return;
  }
  if (shown >= max) return;
  m_pad->handleEvent(event);
  if (m_focusIndex == 0 && current->getText().length() >= kFirstLength) {
    chooseField(1);
    if (TLabel* second = field(1)) second->requestFocus(0);
  }
}

int TPageRsvIdCheck::onConfirm() {
  // One request at a time, by key as by touch.
  if (isBusy()) return 0;
  // The number lives in this buffer only as long as it is needed here.
  char number[20] = {};
  const TString second = m_pad->getText(field(1));
  std::snprintf(number, sizeof number, "%s%s", field(0) ? field(0)->getText().c_str() : "", second.c_str());
  const int check = checkResidentNumber(number);
  if (check != 1) {
    showMessage(1, kNoticeBox, payflow::residentNumberNotice(check), 1, kNoticeMs);
    TDataText::wipeBytes(number, sizeof number);
    return 0;
  }
  if (m_purpose == kReservationList) {
    char phone[32] = {};
    GUPDev_getPhoneNumber(phone);
    startBusy();
    TMainApplication::getInstance()->repaint();
    const int sent = m_store->requestMyReservations(this, phone, number);
    TDataText::wipeBytes(phone, sizeof phone);
    TDataText::wipeBytes(number, sizeof number);
    finishUnsent(REQ_MY_RESERVATIONS, sent);
    return 0;
  }
  m_store->setJumin(number);
  TDataText::wipeBytes(number, sizeof number);
  startBusy();
  TMainApplication::getInstance()->repaint();
  finishUnsent(REQ_PRICE, m_store->requestPrice(this));
  return 0;
}

bool TPageRsvIdCheck::resume() {
  if (m_store->restoreSavedReservation() != 1) return false;
  // The payment needs the resident number, which the marker never holds:
  // the one the bookings were just asked for.
  char number[16] = {};
  const char* saved = m_store->savedJumin();
  std::memcpy(number, saved, strnlen(saved, 13));
  m_store->setJumin(number);
  TDataText::wipeBytes(number, sizeof number);
  m_resuming = true;
  startBusy();
  TMainApplication::getInstance()->repaint();
  finishUnsent(REQ_PRICE, m_store->requestPrice(this));
  return true;
}

void TPageRsvIdCheck::leave() {
  TMainApplication* app = TMainApplication::getInstance();
  if (m_resuming) {
    // The booking read back for the pending payment stays with its marker.
    m_store->endBooking(BookingEnd::ResumeLeft);
  }
  if (m_purpose == kReservationList) {
    app->closePage(PAGE_RSV_ID_CHECK, 1);
    return;
  }
  const int opener = m_store->getFlowMode() == 7 ? PAGE_RSV_CUR_DATE_TIME : PAGE_RSV_DATE_TIME;
  app->closePage(PAGE_RSV_ID_CHECK, 0);
  app->showPage(opener, 0);
}

int TPageRsvIdCheck::onPrevious() {
  leave();
  return 0;
}

int TPageRsvIdCheck::onHome() {
  goHome();
  return 0;
}

void TPageRsvIdCheck::fail(int type, int status) {
  // The price lookup of a booking has its own box; its text says what went
  // wrong.
  const bool priceBox = type == REQ_PRICE && !m_resuming;
  showFailureNotice(status, priceBox ? kPriceBox : kNoticeBox, kNoticeMs, m_store->serverMessage);
}

void TPageRsvIdCheck::onPricesLoaded(int status) {
  stopBusy();
  if (status < 0) {
    fail(REQ_PRICE, status);
    return;
  }
  if (status != REQUEST_OK) return;
  // Closing may end this page: the next page is chosen first.
  const int next = m_resuming ? PAGE_RSV_PHONE_STEP2 : PAGE_RSV_COUNT;
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_ID_CHECK, 0);
  app->showPage(next, 1);
}

void TPageRsvIdCheck::onReservationsLoaded(int status) {
  stopBusy();
  if (status < 0) {
    fail(REQ_MY_RESERVATIONS, status);
    return;
  }
  if (status != REQUEST_OK) return;
  // A phone payment left pending is offered only while the service holds
  // its booking unpaid; one paid or cancelled since ends without a question.
  if (m_store->settleSavedReservation() == 1) {
    showMessage(3, kPendingBox, kPendingQuestion, 3, 0);
    return;
  }
  showReservations();
}

void TPageRsvIdCheck::showReservations() {
  if (m_store->myReservationCount > 0) {
    TMainApplication* app = TMainApplication::getInstance();
    app->closePage(PAGE_RSV_ID_CHECK, 0);
    app->showPage(PAGE_RSV_LIST, 1);
    return;
  }
  showMessage(1, kNoticeBox, kNoReservations, 1, kNoticeMs);
}

void TPageRsvIdCheck::onOtherRequest(int type, int status) {
  stopBusy();
  if (status < 0) fail(type, status);
}
