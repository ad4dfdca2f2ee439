/*
 * Supplies what the pages share: binding a page to its form and its table record, handing finished
 * requests to handlers, the busy ring, the message box and the texts for failures. setForm has to
 * come before applyRecord, which looks up the busy parts and fits the areas through the form.
 * requestUnderBusy starts the ring and sends; the completion then reaches a handler through
 * onRequestComplete, also when nothing could be sent. Neither of these stops the ring, so that is
 * left to the code that deals with the completion.
 */
#include "app/pages/spine/TPage.h"

#include <iterator>

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TNumberPad.h"
#include "app/pages/spine/TPageManager.h"
#include "ids/CommonResource.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TImageLabel.h"

TPage::TPage() : m_store(TDataStore::getInstance()) {}

TPage::~TPage() {
  m_busyTimer.stop();
  // The form may outlive the page and must not notify a destroyed object. The box below is
  // detached only if it still names this page, since its handler may have been changed.
  if (TWindow* form = getForm()) form->setNotificationHandler(nullptr);
  // A box that is still up names no page any more.
  if (TAppMessageBox* box = getMessageBox()) {
    if (box->getNotificationHandler() == this) box->setNotificationHandler(nullptr);
  }
  // A completion still under way reaches nobody.
  if (m_store) m_store->clearCompletionTarget(this);
}

void TPage::setForm(TWindow* form) { m_form.assign(form); }

TWindow* TPage::getForm() const { return m_form.as<TWindow>(); }

TComponent* TPage::findComponent(uint32_t id) const {
  TWindow* form = getForm();
  return form ? form->findComponentById(id) : nullptr;
}

void TPage::applyRecord(const PageRecord& record) {
  // Only the address is kept, so the record has to outlive the page. It is noted even when there
  // is no form, in which case nothing else is applied.
  m_record = &record;
  TWindow* form = getForm();
  if (!form) return;
  // The cover dims the whole page and the ring stands on a white panel of
  // its own, so that the ring reads the same over every control below it
  // (a blue button hid its dots).
  auto faces = [](TComponent* c, TBackground* face) {
    for (int state : {TComponent::BG_NORMAL, TComponent::BG_FOCUSABLE, TComponent::BG_FOCUSED, TComponent::BG_DISABLED})
      c->setBackgroundForState(face, state);
  };
  // An id of 0 in the record means that the page has no such part.
  auto* label = record.busy.label ? find<TImageLabel>(record.busy.label) : nullptr;
  if (label) {
    label->setBounds(kBusyLabelBounds[0], kBusyLabelBounds[1], kBusyLabelBounds[2], kBusyLabelBounds[3]);
    TRef panel(applook::busyPanelFace());
    faces(label, panel.as<TBackground>());
  }
  TComponent* cover = record.busy.cover ? find(record.busy.cover) : nullptr;
  if (cover) {
    // The cover takes the whole screen and waits hidden; its place is
    // painted clean before it goes.
    cover->setBounds(0, 0, 480, 800);
    TRef dim(applook::dimFace());
    faces(cover, dim.as<TBackground>());
    cover->repaint();
    cover->setVisible(false);
  }
  // Also called with null parts; startBusy then has no cover to show and just repaints the form.
  setBusyParts(cover, label);
  if (TComponent* bar = record.fit.bar ? find(record.fit.bar) : nullptr) {
    for (uint32_t area : record.fit.areas)
      if (area) fitAboveBar(find(area), bar);
  }
  if (record.clientOptionFlag4) {
    if (TContainer* client = form->getClientContainer()) client->setOptionFlag4(true);
  }
}

void TPage::onRequestComplete(int type, int status) {
  const PageRequestEntry* entry = getRequestMap();
  if (!entry) return;
  const PageRequestEntry* any = nullptr;
  // The table ends at the first entry without a handler. An exact type wins wherever it stands, so
  // the loop goes on past an entry of type -1 and only remembers the first of them as the
  // fallback.
  for (; entry->handler; ++entry) {
    if (entry->type == type) {
      (this->*(entry->handler))(type, status);
      return;
    }
    if (entry->type == -1 && !any) any = entry;
  }
  if (any) (this->*(any->handler))(type, status);
}

int TPage::onRootShown(TEvent&) {
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  return 0;
}

int TPage::swallowNotification(TEvent&) { return 1; }

const TEvent* TPage::rawInputOf(const TEvent& event) {
  if (event.getType() != TEvent::COMPONENT_EVENT || event.getSubType() != ZIM_EVENT_RAW_INPUT) return nullptr;
  return reinterpret_cast<const TEvent*>(event.getArgument());
}

bool TPage::isBackKeyDown(const TEvent& keyEvent) {
  return keyEvent.getType() == TEvent::KEY_EVENT && keyEvent.getSubType() == TEvent::KEY_DOWN &&
         keyEvent.getKeyValue() == ZIM_KEY_BACK;
}

void TPage::goHome() {
  // The page may go with the pages it closes: it is held to the end.
  TRef keep(this);
  m_store->endBooking(BookingEnd::GivenUp);
  m_store->releaseConnection();
  TPageManager::getInstance()->closeAll();
}

int TPage::takeKeypadKey(const TEvent& event, TNumberPad* pad, const std::function<void(int button)>& typed,
                         const std::function<void()>& leave) {
  const TEvent* input = rawInputOf(event);
  if (!input || input->getType() != TEvent::KEY_EVENT) return 0;
  // Checked before the kind of key, so a busy page swallows releases, arrows and the select key as
  // well.
  if (isBusy()) return 1;
  const int key = input->getKeyValue();
  // Answering 0 leaves the keys that move or press the focus to the caller, even while the keypad
  // is open.
  if (key == ZIM_KEY_SELECT || key == ZIM_KEY_UP || key == ZIM_KEY_DOWN || key == ZIM_KEY_LEFT ||
      key == ZIM_KEY_RIGHT)
    return 0;
  // Only the press acts; a release answers 0, so one key stroke types one digit.
  if (input->getSubType() != TEvent::KEY_DOWN) return 0;
  // isOpen turns false as soon as the closing slide starts, so a back key during that slide leaves
  // the page and does not delete a digit.
  if (pad && pad->isOpen()) {
    const int button = TNumberPad::keyToButton(key);
    TLabel* field = pad->getTarget();
    // The label's length will do for masked fields too, since it shows one asterisk for each kept
    // digit. Backspace therefore deletes until the field is empty, and the next press leaves.
    if (button == TNumberPad::kBackspace && (!field || field->getText().length() == 0)) leave();
    else if (button) typed(button);
  } else if (key == ZIM_KEY_BACK) {
    leave();
  }
  return 1;
}

bool TPage::closeWindowOnBack(TWindow* window) {
  if (!window || window != getForm()) return false;
  TPageManager* pages = TPageManager::getInstance();
  const int n = pages->pageOfWindow(window);
  // 0 means that the page manager does not count this window as a page, so the key is not taken.
  if (!n) return false;
  pages->closePage(n, 1);
  return true;
}

void TPage::setBusyParts(TComponent* cover, TImageLabel* label) {
  m_busyCover.assign(cover);
  m_busyLabel.assign(label);
}

int TPage::busyFrameImageId(int frame) {
  // Frames 0 to 8, then 9 and 10 after a gap of one id.
  static constexpr int kFrames[] = {CommonResource::Busy0, CommonResource::Busy1, CommonResource::Busy2,
                                    CommonResource::Busy3, CommonResource::Busy4, CommonResource::Busy5,
                                    CommonResource::Busy6, CommonResource::Busy7, CommonResource::Busy8,
                                    CommonResource::Busy9, CommonResource::Busy10};
  // busyTick wraps at kBusyFrameCount, so a change to the table without the count has to fail the
  // build.
  static_assert(std::size(kFrames) == kBusyFrameCount);
  if (frame < 0 || frame >= kBusyFrameCount) return 0;
  return kFrames[frame];
}

void TPage::raiseToTop(TComponent* c) {
  auto* parent = c ? dynamic_cast<TContainer*>(c->getParent()) : nullptr;
  if (!parent) return;
  const int at = parent->indexOfChild(c);
  // A component that already stands last is on top, and a removal and new insertion would be
  // wasted.
  if (at < 0 || at == parent->getChildCount() - 1) return;
  // Removal can drop the parent's reference; this one keeps the component alive until it is added
  // again.
  TRef keep(c);
  parent->removeChild(c);
  parent->add(c);
}

void TPage::startBusy() {
  if (auto* cover = m_busyCover.as<TComponent>()) {
    // The cover and its ring stand over everything on the page.
    raiseToTop(cover);
    // Raised after the cover, so that the ring ends up above it; the other order would put the
    // cover over the ring.
    if (auto* label = m_busyLabel.as<TComponent>()) raiseToTop(label);
    cover->setVisible(true);
    cover->repaint();
  } else if (TWindow* form = getForm()) {
    form->repaint();
  }
  m_busyFrame = 0;
  // The first frame shows with the cover, in the frame that follows the
  // input that started the request; the ticks then run from frame 0 on.
  showBusyFrame(0);
  m_busyTimer.start(kBusyPeriodMs);
}

void TPage::stopBusy() {
  m_busyTimer.stop();
  if (auto* cover = m_busyCover.as<TComponent>()) cover->setVisible(false);
  if (TWindow* form = getForm()) form->repaint();
}

// The timer is the busy state itself: keys are held back from the moment startBusy arms it until
// stopBusy stops it.
bool TPage::isBusy() const { return m_busyTimer.isRunning(); }

void TPage::showBusyFrame(int frame) {
  if (auto* label = m_busyLabel.as<TImageLabel>()) {
    TRef image(TAppResources::getInstance()->getImage(busyFrameImageId(frame), 0));
    label->setImage(image.as<TImage>(), false, false);
    label->repaint();
  }
}

void TPage::busyTick() {
  showBusyFrame(m_busyFrame);
  // Runs from 0 to 10 and back: after frame 10 the sum is 11, which equals the count, so the next
  // frame is 0.
  m_busyFrame = m_busyFrame + 1 >= kBusyFrameCount ? 0 : m_busyFrame + 1;
  m_busyTimer.start(kBusyPeriodMs);
}

TAppMessageBox* TPage::getMessageBox() const { return m_box.as<TAppMessageBox>(); }

TAppMessageBox* TPage::prepareMessage(int type, int id, const char* text, int focusPart, int autoCloseMs) {
  // One box is made on first use and kept for the page's later messages, so every setting below is
  // written again each time and nothing is left from the message before.
  if (!m_box) {
    auto* made = new TAppMessageBox();
    m_box.assign(made);
    made->setFocusable(true);
  }
  TAppMessageBox* box = getMessageBox();
  TWindow* form = getForm();
  // Without a form on a window stack there is nothing to show the box on; null tells showMessage
  // to do nothing.
  if (!box || !form || !form->getWindowStack()) return nullptr;
  box->setType(type);
  box->focusButton(focusPart);
  box->setMessage(TString(text ? text : ""));
  box->setId(static_cast<uint32_t>(id));
  box->setNotificationHandler(this);
  box->setAutoClose(autoCloseMs > 0);
  box->setTimeout(autoCloseMs);
  box->setFlag3(true);
  return box;
}

void TPage::showMessage(int type, int id, const char* text, int focusPart, int autoCloseMs) {
  // A box that is not null also proves that the form and its window stack exist, so they need no
  // second test.
  if (TAppMessageBox* box = prepareMessage(type, id, text, focusPart, autoCloseMs))
    box->show(getForm()->getWindowStack(), true);
}

const char* TPage::failureText(int status, const char* otherwise, int requestType) {
  // The order decides: storage, network and unknown outcome have fixed texts, and only the
  // remaining statuses use the caller's text, or the general one if that is null or empty.
  if (status == REQUEST_STORAGE_FULL) return kStorageFullText;
  if (isNetworkFailure(status)) return kNetworkFailureText;
  // Not a failure of the network: the request went out, and what became
  // of it is not known. A message left by an earlier reply is not its text.
  if (status == REQUEST_OUTCOME_UNKNOWN) return outcomeUnknownText(requestType);
  return otherwise && *otherwise ? otherwise : kFailureText;
}

const char* TPage::outcomeUnknownText(int requestType) {
  switch (requestType) {
    case REQ_PAYMENT:
      return kPaymentUnknownText;
    case REQ_CANCEL:
      return kCancelUnknownText;
    case REQ_RESERVE_SEATS:
      return kHoldUnknownText;
    case REQ_MOBILE_AUTH:
      return kCertificationUnknownText;
    default:
      return kOutcomeUnknownText;
  }
}

void TPage::showFailureNotice(int status, int boxId, int autoCloseMs, const char* otherwise, int requestType) {
  // After these statuses the connection is closed and not used again; any other status leaves it
  // open.
  if (isNetworkFailure(status) || status == REQUEST_OUTCOME_UNKNOWN) TWebClient::getInstance()->close();
  showMessage(1, boxId, failureText(status, otherwise, requestType), 1, autoCloseMs);
}

bool TPage::finishUnsent(int requestType, int sendResult) {
  // -1 means that the request never went out, so no reply will follow. The completion is made
  // here, and the handler runs before this call returns.
  if (sendResult != -1) return false;
  m_store->releaseConnection();
  onRequestComplete(requestType, REQUEST_REFUSED);
  return true;
}

void TPage::requestUnderBusy(int requestType, const std::function<int()>& send) {
  // The ring starts before the send, because a refused send completes at once; started afterwards,
  // it would run on after the handler had finished.
  startBusy();
  finishUnsent(requestType, send());
}

int TPage::fitAboveBar(TComponent* area, TComponent* bar) const {
  if (!area || !bar) return 0;
  TWindow* form = getForm();
  // A form that is not on a stack yet borrows the application's, so that the task bar is still
  // counted.
  TWindowStack* stack = form && form->getWindowStack() ? form->getWindowStack()
                                                       : TMainApplication::getInstance()->getWindowStack();
  CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
  const int taskBar = graphics ? graphics->getTaskBarHeight() : 0;
  TRectangle a, b;
  area->getBounds(a);
  bar->getBounds(b);
  // With the area at 100, a bar of 80 and a task bar of 40 the height is 580. The bar then stands
  // at 680 and ends at 760, the same foot that screenFoot gives.
  const int height = 800 - b.getHeight() - a.getY() - taskBar;
  area->setBounds(a.getX(), a.getY(), a.getWidth(), height);
  // The area's own top cancels out, so the bar lands in the same place for each area of a record,
  // whatever their order.
  bar->setBounds(b.getX(), a.getY() + height, b.getWidth(), b.getHeight());
  return height;
}
