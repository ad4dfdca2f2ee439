/*
 * Carries what the pages have in common: the link to their form, the busy animation, the message
 * box and one-shot timers. The animation runs as a chain in which each tick draws a frame and
 * starts the timer for the next one, so stopping the timer ends it. The message box is made at the
 * first message and then reused, which means every message must set all the properties it depends
 * on. The destructor unhooks the page from the timer, form, box and data store, since each of them
 * could otherwise call a page that is gone.
 */
#include "app/pages/TPage.h"

#include "app/data/TDataStore.h"
#include "app/pages/TAppMessageBox.h"
#include "app/pages/TAppResources.h"
#include "app/pages/TMainApplication.h"
#include "base/TRectangle.h"
#include "base/TTimer.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TImageLabel.h"

TPage::TPage() : m_store(TDataStore::getInstance()) {}

TPage::~TPage() {
  dropPageTimer(m_busyTimer);
  if (TWindow* form = getForm()) form->setNotificationHandler(nullptr);
  // A box that is still up names no page any more.
  if (TAppMessageBox* box = getMessageBox()) {
    // The handler is cleared only if it is still this page, so one set by someone else stays.
    if (box->getNotificationHandler() == this) box->setNotificationHandler(nullptr);
  }
  // A completion still under way reaches nobody.
  if (m_store) m_store->clearCompletionTarget(this);
}

void TPage::setForm(TWindow* form) { m_form.assign(form); }

TWindow* TPage::getForm() const { return m_form.as<TWindow>(); }

int TPage::onRootShown(TEvent&) {
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  return 0;
}

int TPage::swallowNotification(TEvent&) { return 1; }

void TPage::setBusyParts(TComponent* cover, TImageLabel* label) {
  m_busyCover.assign(cover);
  m_busyLabel.assign(label);
}

// Frame 8 gives 0x2580003A and frame 9 gives 0x2580003C; 0x2580003B is skipped. A frame out of
// range gives 0.
int TPage::busyFrameImageId(int frame) {
  if (frame < 0 || frame >= kBusyFrameCount) return 0;
  // Frames 0 to 8, then 9 and 10 after a gap of one id.
  return 0x25800032 + frame + (frame >= 9 ? 1 : 0);
}

void TPage::startBusy() {
  if (auto* cover = m_busyCover.as<TComponent>()) {
    cover->setVisible(true);
    cover->repaint();
  } else if (TWindow* form = getForm()) {
    form->repaint();
  }
  // Every start begins at frame 0, but the first image is set only by the first tick, one period
  // later.
  m_busyFrame = 0;
  startPageTimer(m_busyTimer, kBusyPeriodMs, kBusyTick);
}

void TPage::stopBusy() {
  stopPageTimer(m_busyTimer);
  if (auto* cover = m_busyCover.as<TComponent>()) cover->setVisible(false);
  if (TWindow* form = getForm()) form->repaint();
}

bool TPage::isBusy() const {
  auto* timer = m_busyTimer.as<TTimer>();
  return timer && timer->isRunning();
}

void TPage::onTimer(void* arg) {
  if (reinterpret_cast<intptr_t>(arg) == kBusyTick) busyTick();
}

// Draws the current frame and then advances, so getBusyFrame names the frame that comes next.
// After frame 10 the count returns to 0. The timer is started again even without a label, because
// isBusy depends on it running.
void TPage::busyTick() {
  if (auto* label = m_busyLabel.as<TImageLabel>()) {
    TRef image(TAppResources::getInstance()->getImage(busyFrameImageId(m_busyFrame), 0));
    label->setImage(image.as<TImage>(), false, false);
  }
  m_busyFrame = m_busyFrame + 1 >= kBusyFrameCount ? 0 : m_busyFrame + 1;
  startPageTimer(m_busyTimer, kBusyPeriodMs, kBusyTick);
  if (auto* label = m_busyLabel.as<TComponent>()) label->repaint();
}

TAppMessageBox* TPage::getMessageBox() const { return m_box.as<TAppMessageBox>(); }

TAppMessageBox* TPage::prepareMessage(int type, int id, const char* text, int focusPart, int autoCloseMs) {
  if (!m_box) {
    auto* made = new TAppMessageBox();
    m_box.assign(made);
    made->setFocusable(true);
  }
  TAppMessageBox* box = getMessageBox();
  TWindow* form = getForm();
  // Without a form on a window stack there is nowhere to show the box. showMessage relies on this
  // null answer and uses the form and its stack unchecked after a successful call.
  if (!box || !form || !form->getWindowStack()) return nullptr;
  box->setType(type);
  box->focusButton(focusPart);
  box->setMessage(TString(text ? text : ""));
  box->setId(static_cast<uint32_t>(id));
  box->setNotificationHandler(this);
  // An autoCloseMs of 0 also switches off the automatic closing that an earlier message may have
  // set on the same box.
  box->setAutoClose(autoCloseMs > 0);
  box->setTimeout(autoCloseMs);
  box->setFlag3(true);
  return box;
}

void TPage::showMessage(int type, int id, const char* text, int focusPart, int autoCloseMs) {
  if (TAppMessageBox* box = prepareMessage(type, id, text, focusPart, autoCloseMs))
    box->show(getForm()->getWindowStack(), true);
}

int TPage::fitAboveBar(TComponent* area, TComponent* bar) const {
  if (!area || !bar) return 0;
  TWindow* form = getForm();
  // A form that is not on a stack yet falls back on the application's stack, which is needed only
  // for the task bar's height. If no graphics can be reached, that height counts as 0.
  TWindowStack* stack = form && form->getWindowStack() ? form->getWindowStack()
                                                       : TMainApplication::getInstance()->getWindowStack();
  CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
  const int taskBar = graphics ? graphics->getTaskBarHeight() : 0;
  TRectangle a, b;
  area->getBounds(a);
  bar->getBounds(b);
  // With the area at y 100, a bar 60 high and a task bar of 26, the height is 800 - 60 - 100 - 26
  // = 614. The bar then goes to y 714 and ends at 774, where the task bar begins.
  const int height = 800 - b.getHeight() - a.getY() - taskBar;
  area->setBounds(a.getX(), a.getY(), a.getWidth(), height);
  bar->setBounds(b.getX(), a.getY() + height, b.getWidth(), b.getHeight());
  return height;
}

void TPage::startPageTimer(TRef& slot, int ms, int tick) {
  if (!slot) {
    auto* timer = new TTimer(true);
    timer->setRunnable(this);
    slot.assign(timer);
  }
  // The tick travels inside the pointer argument and is cast back to a number in onTimer; it does
  // not point to anything.
  slot.as<TTimer>()->setTimer(ms, reinterpret_cast<void*>(static_cast<intptr_t>(tick)));
}

void TPage::stopPageTimer(const TRef& slot) {
  if (auto* timer = slot.as<TTimer>(); timer && timer->isRunning()) timer->resetTimer();
}

void TPage::dropPageTimer(TRef& slot) {
  if (auto* timer = slot.as<TTimer>()) {
    timer->resetTimer();
    // The page is unhooked before the reference goes, so the timer cannot call back even if
    // something else still holds it.
    timer->setRunnable(nullptr);
  }
  slot.assign(nullptr);
}
