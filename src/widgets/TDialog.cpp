/*
 * Puts a frame on a window stack and takes it off again, by call or by timer. show() pushes the
 * dialog, onAttached() arms the timer if auto-close is set, and onTimer() ends the showing through
 * removeCoveredWindow() or close(). Flags, timeout, value and timer sit in one record, and the
 * getters fall back to fixed values when that record could not be made. Auto-close and timeout are
 * read at attach time, so they must be set before show() to count for that showing.
 */
#include "widgets/TDialog.h"

#include "base/TRef.h"
#include "base/TTimer.h"
#include "base/ZimNew.h"
#include "ui/TWindowStack.h"

struct TDialog::Record {
  uint32_t flags = DFLAG_DIM_BACKGROUND | DFLAG_CENTRED;
  int timeout = kDefaultTimeout;
  int value = kDefaultValue;
  TRef timer;
};

TDialog::TDialog() : m_dialogRecord(zimNew<Record>()) {
  setCloseOnOutsideTouch(false);
  if (TContainer* client = getClientContainer()) client->setOptionFlag64(true);
}

// The timer points back at this dialog, so it is stopped and detached before the record goes; a
// tick after that would call into a destroyed object.
TDialog::~TDialog() {
  if (m_dialogRecord) {
    if (auto* timer = m_dialogRecord->timer.as<TTimer>()) {
      timer->resetTimer();
      timer->setRunnable(nullptr);
    }
  }
  zimDelete(m_dialogRecord);
  m_dialogRecord = nullptr;
}

int TDialog::brokerFunction(TString name, void* arg1, void* arg2, void* arg3) {
  return TFrame::brokerFunction(name, arg1, arg2, arg3);
}

void TDialog::setDialogFlag(uint32_t flag, bool on) {
  if (!m_dialogRecord) return;
  if (on)
    m_dialogRecord->flags |= flag;
  else
    m_dialogRecord->flags &= ~flag;
}

uint32_t TDialog::getDialogFlags() const { return m_dialogRecord ? m_dialogRecord->flags : 0; }

bool TDialog::isDimBackground() { return (getDialogFlags() & DFLAG_DIM_BACKGROUND) != 0; }
void TDialog::setDimBackground(bool dim) { setDialogFlag(DFLAG_DIM_BACKGROUND, dim); }
void TDialog::setAutoClose(bool on) { setDialogFlag(DFLAG_AUTO_CLOSE, on); }
bool TDialog::isAutoClose() const { return (getDialogFlags() & DFLAG_AUTO_CLOSE) != 0; }
void TDialog::setFlag2(bool on) { setDialogFlag(DFLAG_CENTRED, on); }
bool TDialog::isFlag2() const { return (getDialogFlags() & DFLAG_CENTRED) != 0; }
bool TDialog::isFlag3() const { return (getDialogFlags() & DFLAG_SIZED_TO_CONTENT) != 0; }

// Switching it off leaves centring as it is: on and then off ends with DFLAG_CENTRED set and
// DFLAG_SIZED_TO_CONTENT clear.
void TDialog::setFlag3(bool on) {
  if (on) setDialogFlag(DFLAG_CENTRED, true);
  setDialogFlag(DFLAG_SIZED_TO_CONTENT, on);
}

void TDialog::setTimeout(int ms) {
  if (m_dialogRecord && ms > 0) m_dialogRecord->timeout = ms;
}
int TDialog::getTimeout() const { return m_dialogRecord ? m_dialogRecord->timeout : kDefaultTimeout; }

void TDialog::setValue(int value) {
  if (m_dialogRecord) m_dialogRecord->value = value;
  setUiLayoutDirty(true);
}
int TDialog::getValue() const { return m_dialogRecord ? m_dialogRecord->value : kDefaultValue; }

void TDialog::stopTimer() {
  if (!m_dialogRecord) return;
  auto* timer = m_dialogRecord->timer.as<TTimer>();
  if (timer && timer->isRunning()) timer->resetTimer();
}

void TDialog::show(TWindowStack* stack, bool animate) {
  (void)animate;
  if (stack) stack->pushWindow(this, nullptr);
}

void TDialog::close() {
  stopTimer();
  TWindowStack* stack = getWindowStack();
  if (stack && stack->getTopWindow() == this) stack->removeWindow(nullptr, false);
}

bool TDialog::onAttached(TWindowStack* stack) {
  if (m_dialogRecord && isAutoClose()) {
    if (!m_dialogRecord->timer) m_dialogRecord->timer = new TTimer();
    if (auto* timer = m_dialogRecord->timer.as<TTimer>()) {
      // The timer is kept from one showing to the next, so a run still under way is reset first
      // and the new showing gets its full timeout.
      if (timer->isRunning()) timer->resetTimer();
      timer->setRunnable(this);
      timer->setTimer(getTimeout(), nullptr);
    }
  }
  return TWindow::onAttached(stack);
}

void TDialog::onTimer(void* userData) {
  (void)userData;
  stopTimer();
  // The time is up also for a dialog another window covers: it goes from
  // where it stands (close() alone leaves a covered dialog in place).
  TWindowStack* stack = getWindowStack();
  // If the stack does not remove the covered dialog, control falls through to close(), which acts
  // only when the dialog is on top.
  if (stack && stack->getTopWindow() != this && stack->removeCoveredWindow(this)) return;
  close();
}

bool TDialog::clearShownFlag() {
  stopTimer();
  releaseTouchCapture();
  return TWindow::clearShownFlag();
}
