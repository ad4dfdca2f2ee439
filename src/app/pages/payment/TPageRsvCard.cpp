/*
 * Takes a card's number, expiry and password digits, with another person's resident number if
 * wanted, and pays the booking. Screen buttons and raw keys both lead to onPadButton, which lets
 * the keypad edit its target and moves to the next field when one is full. m_focus and the
 * keypad's target must name the same field while digits are typed. Pay gathers the digits and
 * sends them; the reply completes the payment, shows a notice or starts a look-up of the bookings.
 * The ways out of the page wipe the fields first.
 */
#include "app/pages/payment/TPageRsvCard.h"

#include <algorithm>
#include <cstdio>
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
#include "app/pages/spine/TPageManager.h"
#include "base/Cp949Text.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "base/ZimCodes.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "gup/GupDevice.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvCard.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TScrollPane.h"

namespace {

using payflow::kCancelQuestion;

// The pane's scroll: the first step's distance from the target and the most
// a later step moves.
constexpr int kScrollNear = 15;
constexpr int kScrollStep = 5;

// The first of the other person's two fields.
constexpr int kFirstOtherField = 8;

// The other-number box closed and open.
constexpr int kOtherBoxClosed[4] = {6, 440, 468, 114};
// Each set is x, y, width and height for setBounds; opening makes the box 236 - 114 = 122 pixels
// taller.
constexpr int kOtherBoxOpen[4] = {6, 440, 468, 236};

}  // namespace

// The position in this table is the field's number everywhere: 0 to 3 the card groups, 4 month, 5
// year, 6 and 7 the password digits, 8 and 9 the other person's number. It is also the order in
// which typing moves on. sendPayment, onPay and kFirstOtherField use these numbers directly, so a
// row moved here must be moved there too.
const TPageRsvCard::Field TPageRsvCard::kFields[kFieldCount] = {
    {PageRsvCard::CardNumber1, PageRsvCard::CardNumber1Frame, 4, false, 0},
    {PageRsvCard::CardNumber2, PageRsvCard::CardNumber2Frame, 4, false, 0},
    {PageRsvCard::CardNumber3, PageRsvCard::CardNumber3Frame, 4, true, 0},
    {PageRsvCard::CardNumber4, PageRsvCard::CardNumber4Frame, 4, false, 0},
    {PageRsvCard::ExpiryMonth, PageRsvCard::ExpiryMonthFrame, 2, false, 140},
    {PageRsvCard::ExpiryYear, PageRsvCard::ExpiryYearFrame, 2, false, 140},
    {PageRsvCard::Password1, PageRsvCard::Password1Frame, 1, true, 286},
    {PageRsvCard::Password2, PageRsvCard::Password2Frame, 1, true, 286},
    {PageRsvCard::OtherFirst, PageRsvCard::OtherFirstFrame, 6, false, 490},
    {PageRsvCard::OtherSecond, PageRsvCard::OtherSecondFrame, 7, true, 490},
};

const PageRecord TPageRsvCard::kRecord = {
    .number = PAGE_RSV_CARD,
    .form = PageRsvCard::Form,
    .back = PageBack::Page,
    .busy = {.cover = PageRsvCard::BusyCover, .label = PageRsvCard::BusyLabel},
    .fit = {.bar = PageRsvCard::BottomBar, .areas = {PageRsvCard::Pane}},
    .clientOptionFlag4 = true,
    .personal = true,
};

// The ten fields share onField, which tells them apart by component id. The two message boxes ask
// the same question and differ only in their ids, which choose the handler of the answer.
PAGE_EVENTS(TPageRsvCard,
            ON_SHOWN(PageRsvCard::Form, &TPageRsvCard::onRootShown),
            ON_SELECT(PageRsvCard::CardNumber1, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::CardNumber2, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::CardNumber3, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::CardNumber4, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::ExpiryMonth, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::ExpiryYear, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::Password1, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::Password2, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::OtherFirst, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::OtherSecond, &TPageRsvCard::onField),
            ON_SELECT(PageRsvCard::OtherToggle, &TPageRsvCard::onToggle),
            ON_SELECT_RANGE(TNumberPad::kFirstButton, TNumberPad::kDone, &TPageRsvCard::onPadCommand),
            ON_SELECT(PageRsvCard::Pay, &TPageRsvCard::onPay),
            ON_SELECT(PageRsvCard::Previous, &TPageRsvCard::onPrevious),
            ON_SELECT(PageRsvCard::Cancel, &TPageRsvCard::onCancel),
            ON_SELECT(PageRsvCard::Home, &TPageRsvCard::onHome),
            ON_RAW_INPUT(kAnyId, &TPageRsvCard::onKey),
            ON_MESSAGE_CLOSED(TPageRsvCard::kCancelBox, &TPageRsvCard::onCancelClosed),
            ON_MESSAGE_CLOSED(TPageRsvCard::kHomeBox, &TPageRsvCard::onHomeClosed),
            ON_REQUEST(REQ_PAYMENT, &TPageRsvCard::onPaid),
            ON_REQUEST(REQ_MY_RESERVATIONS, &TPageRsvCard::onLookedUp));

TPageRsvCard::TPageRsvCard() = default;

TPageRsvCard::~TPageRsvCard() {
  // Must run before the keypad is deleted, since it empties the masked fields through it.
  wipeFields();
  // The keypad wipes the digits it keeps.
  delete m_pad;
}

void TPageRsvCard::onCreate() {
  m_boxFace.assign(applook::imageBackground(CommonResource::BoxBackground, 10, 10, 10, 10));
  for (uint32_t id : {PageRsvCard::CardBox, PageRsvCard::ExpiryBox, PageRsvCard::PasswordBox, PageRsvCard::OtherBox})
    if (TComponent* box = find(id)) box->setBackgroundForState(m_boxFace.as<TBackground>(), TComponent::BG_FOCUSABLE);
  m_frameFaces[0].assign(applook::imageBackground(CommonResource::FieldFrame, 10, 10, 10, 10));
  m_frameFaces[1].assign(applook::imageBackground(CommonResource::FieldFrameHighlighted, 10, 10, 10, 10));
  for (const Field& f : kFields)
    if (TComponent* frame = find(f.frame)) frame->setBackgroundForState(m_frameFaces[0].as<TBackground>(), TComponent::BG_NORMAL);
  TAppResources* resources = TAppResources::getInstance();
  const int toggle[4] = {CommonResource::OtherNumberOpen, CommonResource::OtherNumberOpenFocused,
                         CommonResource::OtherNumberClosed, CommonResource::OtherNumberClosedFocused};
  // The order is open, open focused, closed, closed focused; onToggle picks the pair 0 and 1 or
  // the pair 2 and 3. The page starts closed, with images 2 and 3, the low box and the hidden
  // panel agreeing.
  for (int i = 0; i < 4; ++i) m_toggleImages[i] = TRef(resources->getImage(toggle[i], 0));
  if (auto* button = find<TImageLabel>(PageRsvCard::OtherToggle)) {
    button->setImage(m_toggleImages[2].as<TImage>(), false, false);
    button->setImage(m_toggleImages[3].as<TImage>(), true, false);
  }
  if (TComponent* box = find(PageRsvCard::OtherBox))
    box->setBounds(kOtherBoxClosed[0], kOtherBoxClosed[1], kOtherBoxClosed[2], kOtherBoxClosed[3]);
  if (TComponent* panel = find(PageRsvCard::OtherPanel)) panel->setVisible(false);
  if (TWindow* form = getForm()) {
    form->setHasBehavior(true);
    m_pad = new TNumberPad(form);
    // Only masked fields are added to the keypad, which keeps their real digits; digitsOf reads
    // the others from their labels.
    for (int i = 0; i < kFieldCount; ++i)
      if (kFields[i].masked) m_pad->addField(field(i));
    m_pad->setTarget(field(0));
  }
  m_focus = 0;
}

void TPageRsvCard::onShow(int) {
  // No field is focused until one is pressed, so keypad digits are ignored until then.
  highlight(-1);
  if (auto* company = find<TLabel>(PageRsvCard::Company))
    company->setText(TString(m_store->reservation.CardName ? m_store->reservation.CardName : ""));
  if (TComponent* spacer = find(PageRsvCard::Spacer)) spacer->setBounds(0, 584, 480, 10);
  if (auto* pane = find<TScrollPane>(PageRsvCard::Pane)) pane->setScrollPosition(CZimPoint(0, 0));
}

// --- Fields ----------------------------------------------------------------------

TLabel* TPageRsvCard::field(int i) const { return i >= 0 && i < kFieldCount ? find<TLabel>(kFields[i].id) : nullptr; }

const char* TPageRsvCard::shownText(int i) const {
  TLabel* l = field(i);
  return l ? l->getText().c_str() : "";
}

int TPageRsvCard::shownLength(int i) const { return static_cast<int>(std::strlen(shownText(i))); }

// Copies the digits of field i into out, n being the whole buffer with its terminator. A bad field
// number gives an empty string.
void TPageRsvCard::digitsOf(int i, char* out, size_t n) const {
  if (!out || n == 0) return;
  out[0] = 0;
  if (i < 0 || i >= kFieldCount) return;
  // The label of a masked field does not serve as the source of its digits; the keypad's own text
  // does.
  if (kFields[i].masked && m_pad) {
    std::strncpy(out, m_pad->getText(field(i)).c_str(), n - 1);
  } else {
    std::strncpy(out, shownText(i), n - 1);
  }
  // strncpy writes no terminator when the text fills the n - 1 bytes it may copy.
  out[n - 1] = 0;
}

// The panel's visibility is the only record of open or closed, so whatever shows or hides it also
// decides whether another person's number is sent.
bool TPageRsvCard::isOtherPanelOpen() const {
  TComponent* panel = find(PageRsvCard::OtherPanel);
  return panel && panel->isVisible();
}

void TPageRsvCard::highlight(int i) {
  // The old frame has to get its plain face back before m_focus is overwritten. With -1 no new
  // frame is lit and no field is focused.
  if (m_focus >= 0 && m_focus < kFieldCount)
    if (TComponent* frame = find(kFields[m_focus].frame))
      frame->setBackgroundForState(m_frameFaces[0].as<TBackground>(), TComponent::BG_NORMAL);
  m_focus = i;
  if (i >= 0 && i < kFieldCount)
    if (TComponent* frame = find(kFields[i].frame))
      frame->setBackgroundForState(m_frameFaces[1].as<TBackground>(), TComponent::BG_NORMAL);
  if (TWindow* form = getForm()) form->repaint();
}

void TPageRsvCard::setTarget(int i) {
  highlight(i);
  // The keypad empties its new target (shown and kept digits).
  if (m_pad && field(i)) m_pad->setTarget(field(i));
}

int TPageRsvCard::scrollTargetOf(int i) const {
  if (i < 0 || i >= kFieldCount) return 0;
  // The other person's fields are on the page only while their panel is
  // open; with it closed the pane keeps the password row (the digits just
  // typed) in view.
  if (i >= kFirstOtherField && !isOtherPanelOpen()) return kFields[kFirstOtherField - 1].scrollTarget;
  return kFields[i].scrollTarget;
}

void TPageRsvCard::scrollToField() {
  // Scrolling to a field matters only while the keypad takes up room, so callers may call this in
  // either state.
  if (!m_pad || !m_pad->isOpen() || m_focus < 0) return;
  glideTo(scrollTargetOf(m_focus));
}

// From 0 to 286 the pane is set to 271, 276, 281 and 286, after waits of 5, 15, 25 and 35 ms. The
// next tick finds it at the target and stops. m_scrollFrom keeps only the direction after the
// start: positive means the pane moves back towards the top.
void TPageRsvCard::glideTo(int target) {
  auto* pane = find<TScrollPane>(PageRsvCard::Pane);
  if (!pane) return;
  CZimPoint at;
  pane->getScrollPosition(at);
  // Stored before the early return on purpose: a glide still running towards another place then
  // sees the pane at its new target and ends at its next tick.
  m_scrollTarget = target;
  if (at.y == target) return;
  // The first step jumps to 15 pixels from the target (or stays, when the
  // pane is nearer); each step after it moves 5 pixels at most.
  m_scrollInterval = 5;
  m_scrollFrom = at.y - target;
  m_scrollAt = std::abs(m_scrollFrom) < kScrollNear ? at.y
               : m_scrollFrom > 0                        ? target + kScrollNear
                                                         : target - kScrollNear;
  m_scrollTimer.stop();
  m_scrollTimer.start(m_scrollInterval);
}

void TPageRsvCard::keepWithinFields() {
  auto* pane = find<TScrollPane>(PageRsvCard::Pane);
  if (!pane) return;
  // The pane glides back (as to a field) until the fields end at its foot
  // or it is at its top: the fields typed stand in view over the bar, not a
  // blank below them.
  TRectangle fields, bounds;
  pane->getChildrenBounds(fields);
  pane->getBounds(bounds);
  CZimPoint at;
  pane->getScrollPosition(at);
  // The furthest scroll that leaves no blank: with fields ending at 676 and a pane 600 high it is
  // 76. Fields shorter than the pane give 0. A pane already above this place is left alone.
  const int last = std::max(0, fields.getBottom() - bounds.getHeight());
  if (at.y > last) glideTo(last);
}

void TPageRsvCard::onScrollStep() {
  auto* pane = find<TScrollPane>(PageRsvCard::Pane);
  if (!pane) return;
  CZimPoint at;
  pane->getScrollPosition(at);
  const int target = m_scrollTarget;
  // Arriving is what ends the glide, as the timer is not started again from here.
  if (at.y == target) return;
  pane->setScrollPosition(CZimPoint(0, m_scrollAt));
  // The step shrinks to the distance left, so the position cannot overshoot a target that is not a
  // multiple of 5 away.
  const int step = std::min(kScrollStep, std::abs(m_scrollAt - target));
  m_scrollAt += m_scrollFrom >= 0 ? -step : step;
  // Each wait is 10 ms longer than the last, which slows the glide towards its end.
  m_scrollInterval += 10;
  m_scrollTimer.start(m_scrollInterval);
  if (TWindow* form = getForm()) form->repaint();
}

void TPageRsvCard::focusNext() {
  // Digits typed into the full last field are dropped.
  if (m_focus >= kFieldCount - 1) return;
  setTarget(m_focus + 1);
  scrollToField();
}

void TPageRsvCard::wipeFields() {
  // Each field in turn the keypad's target: its kept digits are wiped.
  for (int i = 0; i < kFieldCount; ++i) {
    if (m_pad && field(i)) m_pad->setTarget(field(i));
    if (TLabel* l = field(i)) l->setText(TString(""));
  }
  // The loop leaves the keypad on the last field; its target is put back to the focused field, or
  // to the first when none is focused.
  if (m_pad) m_pad->setTarget(field(m_focus >= 0 ? m_focus : 0));
}

int TPageRsvCard::onField(TEvent& event) {
  TComponent* c = event.getComponent();
  if (!c) return 1;
  for (int i = 0; i < kFieldCount; ++i)
    if (kFields[i].id == c->getId()) {
      // Pressing a field that already has digits starts it afresh, because setTarget empties it.
      setTarget(i);
      // The spacer has to grow before the scroll, or the pane may lack the length to reach the
      // lower fields. The keypad has to be open before scrollToField, which otherwise does
      // nothing.
      if (m_pad && !m_pad->isOpen()) {
        // Room below the fields to scroll the lower ones above the keypad.
        if (TComponent* spacer = find(PageRsvCard::Spacer))
          spacer->setBounds(0, 630, 480, isOtherPanelOpen() ? 412 : 372);
        m_pad->open();
      }
      scrollToField();
    }
  return 1;
}

int TPageRsvCard::onToggle() {
  // Read before the panel changes, as the new state is the opposite of its visibility. Closing
  // does not erase digits already typed in the panel; onPay just leaves them out while it is
  // closed.
  const bool open = !isOtherPanelOpen();
  const int* b = open ? kOtherBoxOpen : kOtherBoxClosed;
  if (TComponent* box = find(PageRsvCard::OtherBox)) box->setBounds(b[0], b[1], b[2], b[3]);
  if (TComponent* panel = find(PageRsvCard::OtherPanel)) panel->setVisible(open);
  if (auto* button = find<TImageLabel>(PageRsvCard::OtherToggle)) {
    button->setImage(m_toggleImages[open ? 0 : 2].as<TImage>(), false, false);
    button->setImage(m_toggleImages[open ? 1 : 3].as<TImage>(), true, false);
  }
  if (m_pad && m_pad->isOpen())
    if (TComponent* spacer = find(PageRsvCard::Spacer)) spacer->setBounds(0, 630, 480, open ? 412 : 372);
  // If the focus is in the panel being closed, this brings the password row back into view.
  scrollToField();
  // The panel closed under a pane at its foot.
  if (m_pad && !m_pad->isOpen()) keepWithinFields();
  if (TWindow* form = getForm()) form->repaint();
  return 0;
}

// --- Keys ------------------------------------------------------------------------

int TPageRsvCard::onKey(TEvent& event) {
  // Digits type and back erases; back on an empty field, or with the keypad
  // closed, leaves for the card companies.
  return takeKeypadKey(event, m_pad, [&](int button) { onPadButton(event, button); }, [&] { leaveForCompanies(); });
}

int TPageRsvCard::onPadCommand(TEvent& event) {
  TComponent* button = event.getComponent();
  // An event without a component becomes id 0, which onPadButton ignores.
  onPadButton(event, button ? static_cast<int>(button->getId()) : 0);
  return 1;
}

// The caller has checked m_pad.
void TPageRsvCard::closePad(TEvent& event) {
  highlight(-1);
  // The old glide is stopped before keepWithinFields, which may start a new one on the same timer.
  m_scrollTimer.stop();
  if (TComponent* spacer = find(PageRsvCard::Spacer)) spacer->setBounds(0, 584, 480, 10);
  // Without the keypad's room below them the fields may end above the place
  // the pane scrolled to for the keypad.
  keepWithinFields();
  if (auto* pane = find<TScrollPane>(PageRsvCard::Pane)) pane->repaint();
  m_pad->handleEvent(event);
}

// Decides what a button does to the focused field before the keypad sees the event. The keypad
// itself knows nothing here of the field lengths, so a digit is passed on only while there is
// room: the fourth digit of a card group is taken, then the focus moves to the next field.
void TPageRsvCard::onPadButton(TEvent& event, int id) {
  if (!m_pad) return;
  if (id == TNumberPad::kDone) {
    closePad(event);
    return;
  }
  // Length is counted on the shown text, so a masked label must show one character for each digit.
  const int n = m_focus >= 0 ? shownLength(m_focus) : 0;
  // Backspace works within the focused field and does not step back to the one before.
  if (id == TNumberPad::kBackspace) {
    m_pad->handleEvent(event);
    scrollToField();
    return;
  }
  if (id == 0 || m_focus < 0 || n >= kFields[m_focus].digits) return;  // a full field takes no more
  m_pad->handleEvent(event);
  // The length is read again because the keypad has just changed the label.
  if (shownLength(m_focus) >= kFields[m_focus].digits) focusNext();
  scrollToField();
}

void TPageRsvCard::leaveForCompanies() {
  wipeFields();
  TMainApplication* app = TMainApplication::getInstance();
  // From here on only the local app is used, no member of this page, which is being closed.
  app->closePage(PAGE_RSV_CARD, 0);
  app->showPage(PAGE_RSV_CARD_SORT, 0);
}

int TPageRsvCard::onPrevious() {
  leaveForCompanies();
  return 0;
}

// --- Paying ----------------------------------------------------------------------

int TPageRsvCard::onPay() {
  // A second press while a request is running must not send a second payment.
  if (isBusy()) return 0;
  if (m_store->paymentOutcomeUnknown()) {
    // The payment sent before may be paid: the service is asked first.
    payflow::lookUpPayment(*this);
    return 0;
  }
  // A null number tells sendPayment that no other person's number was given.
  if (!isOtherPanelOpen()) {
    // No other person's number is sent with the panel closed.
    sendPayment(nullptr);
    return 0;
  }
  // Each part holds at most 7 characters, so the joined number needs at most 15 bytes with its
  // terminator and fits in 16. A full entry is 6 + 7 = 13 digits.
  char first[8], second[8], number[16] = {};
  digitsOf(8, first, sizeof first);
  digitsOf(9, second, sizeof second);
  std::snprintf(number, sizeof number, "%.7s%s", first, second);
  // Only 1 lets the payment go out; other results choose the notice.
  const int check = checkResidentNumber(number);
  if (check == 1) sendPayment(number);
  else showMessage(1, kNoticeBox, payflow::residentNumberNotice(check), 1, kNoticeMs);
  // Reached on both branches, after sendPayment has returned, so the request must have no further
  // need of number by then.
  TDataText::wipeBytes(first, sizeof first);
  TDataText::wipeBytes(second, sizeof second);
  TDataText::wipeBytes(number, sizeof number);
  return 0;
}

void TPageRsvCard::sendPayment(const char* otherNumber) {
  char phone[32] = {};
  GUPDev_getPhoneNumber(phone);
  char groups[4][8];
  for (int i = 0; i < 4; ++i) digitsOf(i, groups[i], sizeof groups[i]);
  char card[20] = {};
  size_t used = 0;
  // Four full groups make 16 digits. The bound keeps the last byte of card, zeroed above, as the
  // terminator. Group lengths are not checked here, so a short group simply makes a shorter
  // number.
  for (auto& g : groups)
    for (const char* d = g; *d && used + 1 < sizeof card; ++d) card[used++] = *d;
  // Month "08" and year "27" go out as "2708".
  char month[4], year[4], expiry[5] = {};
  digitsOf(4, month, sizeof month);
  digitsOf(5, year, sizeof year);
  // The second expiry field (the year) comes first.
  std::snprintf(expiry, sizeof expiry, "%.2s%.2s", year, month);
  // The two single-digit fields are joined in order: "1" and "2" give "12".
  char pw1[4], pw2[4], password[3] = {};
  digitsOf(6, pw1, sizeof pw1);
  digitsOf(7, pw2, sizeof pw2);
  std::snprintf(password, sizeof password, "%.1s%.1s", pw1, pw2);

  startBusy();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  // The payment-complete page chooses its card wording by this value.
  m_store->paymentKind = PAGE_RSV_CARD;
  const int sent = m_store->requestCardPayment(this, card, password, expiry, m_store->reservation.TotalMoney, phone,
                                               phone, otherNumber, phone);
  // These wipes run whether or not the request was sent. The second loop measures with strlen, so
  // every buffer in it must still be a terminated string.
  for (auto& g : groups) TDataText::wipeBytes(g, sizeof g);
  for (char* b : {card, month, year, expiry, pw1, pw2, password, phone}) TDataText::wipeBytes(b, std::strlen(b));
  // The booking's payment is on its way by card: a phone payment of it
  // certified before is no longer under way, whatever the reply.
  if (sent == 0) m_store->endPhonePaymentOf(m_store->reservation.SeatReseserveCode);
  finishUnsent(REQ_PAYMENT, sent);
}

void TPageRsvCard::onPaid(int status) {
  stopBusy();
  if (status == REQUEST_OK) {
    completePayment();
    return;
  }
  // A lost reply leaves the payment unknown: the service is asked before
  // anything else is offered. A refusal is the service's word.
  if (status == REQUEST_OUTCOME_UNKNOWN) {
    payflow::lookUpPayment(*this);
    return;
  }
  // Other failures keep the typed fields, so the user can press Pay again. A status that is
  // neither of the two above nor negative ends the busy state without a notice.
  if (status < 0) showMessage(1, kNoticeBox, failureText(status, m_store->serverMessage, REQ_PAYMENT), 1, kNoticeMs);
}

void TPageRsvCard::onLookedUp(int status) {
  // On false the box has already been shown, and the page stays with its fields filled in.
  if (payflow::paymentLookedUp(*this, status, kNoticeBox, kNoticeMs)) completePayment();
}

// Common end of a payment confirmed by its own reply or by the look-up.
void TPageRsvCard::completePayment() {
  // The payment pages close: nothing filled in stays below the result.
  TRef keep(this);
  wipeFields();
  m_store->endBooking(BookingEnd::Paid);
  TMainApplication* app = TMainApplication::getInstance();
  // The result page is opened before the payment pages are closed; keep holds this page, one of
  // them, until the method returns.
  app->showPage(PAGE_PAY_DONE, 1);
  for (int n : {PAGE_RSV_CARD, PAGE_RSV_CARD_SORT, PAGE_RSV_PAY_INFO}) app->closePage(n, 0);
}

// --- Giving up -------------------------------------------------------------------

int TPageRsvCard::onCancel() {
  showMessage(3, kCancelBox, kCancelQuestion, 3, 0);
  return 0;
}

int TPageRsvCard::onHome() {
  showMessage(3, kHomeBox, kCancelQuestion, 3, 0);
  return 0;
}

int TPageRsvCard::onCancelClosed(TEvent& event) {
  // Only the answer 3 gives the booking up; any other leaves the page and its digits as they were.
  if (event.getArgument() != 3) return 0;
  // This page is the first one closed below, yet m_store is still read afterwards, so the
  // reference must last to the end.
  TRef keep(this);
  wipeFields();
  m_store->endBooking(BookingEnd::GivenUp);
  TMainApplication* app = TMainApplication::getInstance();
  for (int n : {PAGE_RSV_CARD, PAGE_RSV_CARD_SORT, PAGE_RSV_PAY_INFO, PAGE_RSV_SEATSEL, PAGE_RSV_COUNT,
                PAGE_RSV_ID_CHECK, PAGE_RSV_CUR_DATE_TIME, PAGE_RSV_DATE_TIME})
    app->closePage(n, 0);
  // Read after endBooking, so that call must leave the flow mode in place. The mode decides which
  // earlier booking pages remain to be closed: 7 adds PAGE_RSV_DATE to those of 5, and the
  // remaining modes close the same three as 5 in another order.
  const int mode = m_store->getFlowMode();
  if (mode == 5) {
    for (int n : {PAGE_RSV_MOV, PAGE_RSV_PLACE_SEL, PAGE_RSV_PLACE}) app->closePage(n, 0);
  } else if (mode == 7) {
    for (int n : {PAGE_RSV_MOV, PAGE_RSV_PLACE_SEL, PAGE_RSV_PLACE, PAGE_RSV_DATE}) app->closePage(n, 0);
  } else {
    for (int n : {PAGE_RSV_PLACE_SEL, PAGE_RSV_PLACE, PAGE_RSV_MOV}) app->closePage(n, 0);
  }
  // Mode 2 closes the film detail, other modes PAGE_RSV. This comes after the booking pages and is
  // the one close that passes 1.
  app->closePage(mode == 2 ? PAGE_MOVIE_INFO_DETAIL : PAGE_RSV, 1);
  if (TPageManager::getInstance()->getPage(PAGE_MOVIE_WIDE_INFO)) app->closePage(PAGE_MOVIE_WIDE_INFO, 0);
  return 0;
}

int TPageRsvCard::onHomeClosed(TEvent& event) {
  if (event.getArgument() != 3) return 0;
  // The fields are wiped while the page is certainly there, as goHome comes last and nothing of
  // the page is used after it.
  wipeFields();
  goHome();
  return 0;
}
