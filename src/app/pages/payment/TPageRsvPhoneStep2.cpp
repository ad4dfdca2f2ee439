/*
 * Takes a code typed on the keypad and pays the booking on the phone bill with it. onRequestCode
 * asks for the certification, onPay reads the code from the field and sends the payment, and the
 * replies arrive in onCertified, onPaid and onLookedUp. The store remembers a payment whose
 * outcome is unknown, and while it does, onPay looks that one up instead of sending another. A
 * direct success and a successful look-up both end in completePayment, which clears the code,
 * settles the booking in the store and changes the pages.
 */
#include "app/pages/payment/TPageRsvPhoneStep2.h"

#include <cstdlib>
#include <cstring>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/payment/PaymentFlow.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TNumberPad.h"
#include "base/Cp949Text.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "base/ZimCodes.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvPhoneStep2.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace {
using payflow::kCancelQuestion;
constexpr const char* kWon = cp949::text<"원">;
}  // namespace

// Back is left to the page, because onKey first uses it to erase digits and closes the page when
// there is nothing to erase.
const PageRecord TPageRsvPhoneStep2::kRecord = {
    .number = PAGE_RSV_PHONE_STEP2,
    .form = PageRsvPhoneStep2::Form,
    .back = PageBack::Page,
    .busy = {.cover = PageRsvPhoneStep2::BusyCover, .label = PageRsvPhoneStep2::BusyLabel},
    .fit = {.bar = PageRsvPhoneStep2::BottomBar, .areas = {PageRsvPhoneStep2::MainArea}},
    .clientOptionFlag4 = true,
    .personal = true,
};

// The cancel and the home box share onGiveUp, so both lead home. kNoticeBox has no entry: after a
// failure the page stays open for another try.
PAGE_EVENTS(TPageRsvPhoneStep2,
            ON_SHOWN(PageRsvPhoneStep2::Form, &TPageRsvPhoneStep2::onShown),
            ON_RAW_INPUT(kAnyId, &TPageRsvPhoneStep2::onKey),
            ON_SELECT(PageRsvPhoneStep2::Code, &TPageRsvPhoneStep2::onCodeField),
            ON_SELECT_RANGE(TNumberPad::kFirstButton, TNumberPad::kDone, &TPageRsvPhoneStep2::onPadCommand),
            ON_SELECT(PageRsvPhoneStep2::RequestCode, &TPageRsvPhoneStep2::onRequestCode),
            ON_SELECT(PageRsvPhoneStep2::Pay, &TPageRsvPhoneStep2::onPay),
            ON_SELECT(PageRsvPhoneStep2::Previous, &TPageRsvPhoneStep2::onPrevious),
            ON_SELECT(PageRsvPhoneStep2::Cancel, &TPageRsvPhoneStep2::onCancel),
            ON_SELECT(PageRsvPhoneStep2::Home, &TPageRsvPhoneStep2::onHome),
            ON_MESSAGE_CLOSED(TPageRsvPhoneStep2::kCancelBox, &TPageRsvPhoneStep2::onGiveUp),
            ON_MESSAGE_CLOSED(TPageRsvPhoneStep2::kHomeBox, &TPageRsvPhoneStep2::onGiveUp),
            ON_REQUEST(REQ_MOBILE_AUTH, &TPageRsvPhoneStep2::onCertified),
            ON_REQUEST(REQ_PAYMENT, &TPageRsvPhoneStep2::onPaid),
            ON_REQUEST(REQ_MY_RESERVATIONS, &TPageRsvPhoneStep2::onLookedUp));

TPageRsvPhoneStep2::TPageRsvPhoneStep2() = default;

TPageRsvPhoneStep2::~TPageRsvPhoneStep2() {
  // The code is taken out of the label before the page goes, however it was left.
  setCode("");
  // The keypad is made with new in onCreate and belongs to the page.
  delete m_pad;
}

void TPageRsvPhoneStep2::onCreate() {
  // Index 0 is the plain frame and index 1 the highlighted one, the order highlight relies on.
  m_frameFaces[0].assign(applook::imageBackground(CommonResource::FieldFrame, 10, 10, 10, 10));
  m_frameFaces[1].assign(applook::imageBackground(CommonResource::FieldFrameHighlighted, 10, 10, 10, 10));
  m_boxFace.assign(applook::imageBackground(CommonResource::BoxBackground, 10, 10, 10, 10));
  if (TComponent* box = find(PageRsvPhoneStep2::CodeBox))
    box->setBackgroundForState(m_boxFace.as<TBackground>(), TComponent::BG_FOCUSABLE);
  // Has to follow the assignments to m_frameFaces, which highlight reads.
  highlight(false);
  // The code button: its base as the face, its caption as the image over it.
  m_buttonFaces[0].assign(applook::imageBackground(CommonResource::CodeButtonBase, 5, 5, 5, 5));
  m_buttonFaces[1].assign(applook::imageBackground(CommonResource::CodeButtonBaseFocused, 5, 5, 5, 5));
  TAppResources* resources = TAppResources::getInstance();
  m_buttonLabels[0] = TRef(resources->getImage(CommonResource::CodeButtonLabel, 0));
  m_buttonLabels[1] = TRef(resources->getImage(CommonResource::CodeButtonLabelFocused, 0));
  if (auto* button = find<TImageLabel>(PageRsvPhoneStep2::RequestCode)) {
    button->setBackgroundForState(m_buttonFaces[0].as<TBackground>(), TComponent::BG_FOCUSABLE);
    button->setBackgroundForState(m_buttonFaces[1].as<TBackground>(), TComponent::BG_FOCUSED);
    // The caption is given once for each value of the flag, the focused image with true, to match
    // the faces set for BG_FOCUSABLE and BG_FOCUSED above.
    button->setImage(m_buttonLabels[0].as<TImage>(), false, false);
    button->setImage(m_buttonLabels[1].as<TImage>(), true, false);
  }
  m_heading = TRef(resources->getImage(CommonResource::HeadingPhonePayment, 0));
  if (auto* heading = find<TImageLabel>(PageRsvPhoneStep2::Heading)) {
    // The same picture goes in for both states, so the heading does not change with the focus.
    heading->setImage(m_heading.as<TImage>(), true, false);
    heading->setImage(m_heading.as<TImage>(), false, false);
  }
  if (TComponent* messages = find(PageRsvPhoneStep2::Messages)) messages->setVisible(false);
  if (TWindow* form = getForm()) {
    form->setHasBehavior(true);
    // The code is not registered: the field shows its digits.
    m_pad = new TNumberPad(form);
    m_pad->setTarget(codeField());
  }
}

void TPageRsvPhoneStep2::onShow(int) {
  if (TComponent* messages = find(PageRsvPhoneStep2::Messages)) messages->setVisible(false);
  if (auto* amount = find<TLabel>(PageRsvPhoneStep2::Amount)) {
    const char* total = m_store->reservation.TotalMoney;
    // A missing total is replaced by the text 0 before atoi reads it, since atoi cannot take null.
    const std::string text = std::string(formatThousands(std::atoi(total ? total : "0"))) + kWon;
    amount->setText(TString(text.c_str()));
  }
}

int TPageRsvPhoneStep2::onShown(TEvent& event) {
  // onRootShown gets the first shown event; when the form comes up again the event is dropped.
  if (m_shown) return 0;
  m_shown = true;
  return onRootShown(event);
}

// --- The code ----------------------------------------------------------------------

TLabel* TPageRsvPhoneStep2::codeField() const { return find<TLabel>(PageRsvPhoneStep2::Code); }

const char* TPageRsvPhoneStep2::codeText() const {
  TLabel* l = codeField();
  // Without the label the code counts as empty. onPay copies the text at once and does not keep
  // this pointer.
  return l ? l->getText().c_str() : "";
}

void TPageRsvPhoneStep2::setCode(const char* text) {
  if (TLabel* l = codeField()) l->setText(TString(text));
}

// Marks whether the field is being typed in: onCodeField turns it on and the keypad's done button
// turns it off.
void TPageRsvPhoneStep2::highlight(bool on) {
  if (TComponent* frame = find(PageRsvPhoneStep2::CodeFrame))
    frame->setBackgroundForState(m_frameFaces[on ? 1 : 0].as<TBackground>(), TComponent::BG_NORMAL);
  if (TWindow* form = getForm()) form->repaint();
}

int TPageRsvPhoneStep2::onCodeField() {
  // The field starts afresh (the keypad's target) and takes the digits.
  highlight(true);
  if (m_pad) {
    m_pad->setTarget(codeField());
    // A press on the field while the keypad is already open sets the target again but does not
    // open it a second time.
    if (!m_pad->isOpen()) m_pad->open();
  }
  return 1;
}

int TPageRsvPhoneStep2::onPadCommand(TEvent& event) {
  TComponent* button = event.getComponent();
  // Done ends the typing, so the frame goes back to plain; the event still goes on to the keypad
  // below, like that of any other button.
  if (button && button->getId() == static_cast<uint32_t>(TNumberPad::kDone)) highlight(false);
  if (m_pad) m_pad->handleEvent(event);
  return 1;
}

int TPageRsvPhoneStep2::onKey(TEvent& event) {
  // Digits type and back erases the last one (the keypad); back on an empty
  // code, or with the keypad closed, closes the page.
  return takeKeypadKey(
      event, m_pad, [&](int) { m_pad->handleEvent(event); },
      [] { TMainApplication::getInstance()->closePage(PAGE_RSV_PHONE_STEP2, 1); });
}

// --- Certification and payment ---------------------------------------------------

int TPageRsvPhoneStep2::onRequestCode() {
  // One request at a time: a second press is dropped until onCertified has ended the busy state.
  if (isBusy()) return 0;
  startBusy();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  // The second argument tells the store whether the reservation holds a jumin at this moment.
  finishUnsent(REQ_MOBILE_AUTH, m_store->requestMobileAuth(this, m_store->reservation.jumin != nullptr));
  return 0;
}

int TPageRsvPhoneStep2::onPay() {
  if (isBusy()) return 0;
  // Sending again while the earlier payment may have gone through could pay for the booking twice.
  if (m_store->paymentOutcomeUnknown()) {
    // The payment sent before may be paid: the service is asked first.
    payflow::lookUpPayment(*this);
    return 0;
  }
  // One byte longer than the longest code and filled with zeros. strncpy writes at most kMaxCode
  // bytes and adds no end of its own to a longer text, so the last byte left at zero is what ends
  // the string.
  char code[kMaxCode + 1] = {};
  std::strncpy(code, codeText(), kMaxCode);
  startBusy();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  // Set before the request is made, so the store already has the kind of payment when it sends.
  m_store->paymentKind = PAGE_RSV_PHONE_STEP2;
  const int sent = m_store->requestPhonePayment(this, code);
  // Wipes the copy on the stack whether or not the request went out. The field keeps its digits,
  // so after a failure the user can try again without typing them anew.
  TDataText::wipeBytes(code, sizeof code);
  if (sent == -1) {
    // Nothing went out: the phone payment is still under way (its marker
    // stays), and no message of an earlier reply is its failure.
    stopBusy();
    m_store->releaseConnection();
    showMessage(1, kNoticeBox, kFailureText, 1, kNoticeMs);
  }
  return 0;
}

// A success is noted in the store and brings no message; the user goes on by typing the code and
// paying. A negative status shows the reason, and in each case the busy state ends first.
void TPageRsvPhoneStep2::onCertified(int status) {
  stopBusy();
  if (status == REQUEST_OK) m_store->endBooking(BookingEnd::PhoneCertified);
  else if (status < 0)
    showMessage(1, kNoticeBox, failureText(status, m_store->serverMessage, REQ_MOBILE_AUTH), 1, kNoticeMs);
  if (TWindow* form = getForm()) form->repaint();
}

void TPageRsvPhoneStep2::onPaid(int status) {
  stopBusy();
  // Success returns before PhonePaymentEnded is reported, because completePayment settles the
  // booking as Paid instead.
  if (status == REQUEST_OK) {
    completePayment();
    return;
  }
  // The payment went out and has ended: no payment is under way any more.
  m_store->endBooking(BookingEnd::PhonePaymentEnded);
  // A lost reply leaves the payment unknown: the service is asked before
  // anything else is offered. A refusal is the service's word.
  if (status == REQUEST_OUTCOME_UNKNOWN) {
    payflow::lookUpPayment(*this);
    return;
  }
  // Reached with the payment ended and its outcome known. The code stays in the field and the page
  // stays open.
  if (status < 0) showMessage(1, kNoticeBox, failureText(status, m_store->serverMessage, REQ_PAYMENT), 1, kNoticeMs);
}

void TPageRsvPhoneStep2::onLookedUp(int status) {
  // A true result counts as a payment made and takes the same way out as a direct success;
  // otherwise the page stays.
  if (payflow::paymentLookedUp(*this, status, kNoticeBox, kNoticeMs)) completePayment();
}

void TPageRsvPhoneStep2::completePayment() {
  // Closing this page below may drop the last other reference to it, and the loop still has a
  // second page to close. The extra reference keeps the object alive until the function returns.
  TRef keep(this);
  setCode("");
  // The booking is settled in the store before the pages change, so the page that follows finds it
  // as paid.
  m_store->endBooking(BookingEnd::Paid);
  TMainApplication* app = TMainApplication::getInstance();
  // The closing page is put up first and the two payment pages go afterwards.
  app->showPage(PAGE_PAY_DONE, 1);
  for (int n : {PAGE_RSV_PHONE_STEP2, PAGE_RSV_PAY_INFO}) app->closePage(n, 0);
}

// --- Leaving ---------------------------------------------------------------------

int TPageRsvPhoneStep2::onPrevious() {
  // Going back asks nothing. The destructor clears the code, and the app pointer is held in a
  // local because the page may be gone after closePage.
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_PHONE_STEP2, 0);
  app->showPage(PAGE_RSV_PAY_INFO, 0);
  return 0;
}

int TPageRsvPhoneStep2::onCancel() {
  // The same question as in onHome, under another box id; both answers arrive in onGiveUp.
  showMessage(3, kCancelBox, kCancelQuestion, 3, 0);
  return 0;
}

int TPageRsvPhoneStep2::onHome() {
  showMessage(3, kHomeBox, kCancelQuestion, 3, 0);
  return 0;
}

int TPageRsvPhoneStep2::onGiveUp(TEvent& event) {
  // Any answer other than 3 returns to the page with the code still in its field.
  if (event.getArgument() != 3) return 0;
  // Cleared before goHome, so the code is off the form before the pages change.
  setCode("");
  goHome();
  return 0;
}
