/*
 * Keeps a time of day as an hour from 0 to 23 and a minute from 0 to 59, and changes it one
 * selected field at a time. Keys and touches both end in stepUp or stepDown, and these and setTime
 * finish with normalize, which restores the ranges and the PM mark. An arrow key steps on the
 * press, a touched arrow on the release, and a drag hands its distance to a timer whose calls do
 * the stepping. Both buttons leave through finish.
 */
#include "widgets/TTimePicker.h"

#include "base/TEventGuard.h"
#include "base/TTimer.h"
#include "platform/ZimPlatform.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "ui/TWindowStack.h"
#include "widgets/TButton.h"

namespace {

constexpr int kZoomKind = 8;

// Returns null when no button could be made. With a null client the button is still made but sits
// in no container.
TButton* makeButton(const char* text, TContainer* client) {
  auto* button = new TButton();
  if (!button) return nullptr;
  button->setText(TString(text));
  button->setFocusable(true);
  if (client) client->add(button);
  button->setFocus(false);
  return button;
}

}  // namespace

TTimePicker::TTimePicker() {
  TContainer* client = getClientContainer();
  // The captions are escaped bytes, so they do not depend on the encoding this source is saved in.
  m_okButton.assign(makeButton("\xC8\xAE\xC0\xCE", client));      // "확인"
  m_cancelButton.assign(makeButton("\xC3\xEB\xBC\xD2", client));  // "취소"
}

TTimePicker::~TTimePicker() {
  // The timer has the picker as its runnable, so it is reset before the picker goes. Before the
  // first drag there is no timer.
  if (auto* timer = m_stepTimer.as<TTimer>()) timer->resetTimer();
}

TButton* TTimePicker::getOkButton() { return m_okButton.as<TButton>(); }
TButton* TTimePicker::getCancelButton() { return m_cancelButton.as<TButton>(); }

bool TTimePicker::setTime(int hour, int minute) {
  // A refused time leaves the old one untouched and causes no repaint.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  m_hour = hour;
  m_minute = minute;
  normalize();
  repaint();
  return true;
}

// Hours 13 to 23 become 1 to 11, so 15 gives 3; 0 to 12 come back unchanged.
int TTimePicker::getHour12() const { return m_hour > 12 ? m_hour - 12 : m_hour; }

void TTimePicker::normalize() {
  // The minute goes first because its carry can push the hour out of range: 23:59 plus one minute
  // is 23:60, then 24:00, then 0:00. One correction is enough, as a step moves the minute by at
  // most 10 and the hour by at most 12.
  if (m_minute >= 60) {
    m_minute -= 60;
    ++m_hour;
  } else if (m_minute < 0) {
    m_minute += 60;
    --m_hour;
  }
  if (m_hour >= 24) m_hour -= 24;
  if (m_hour < 0) m_hour += 24;
  m_pm = m_hour >= 12 ? 1 : 0;
}

void TTimePicker::stepUp(int field) {
  switch (field) {
    case FIELD_AMPM: m_hour += 12; break;
    case FIELD_HOUR_TENS:
      // Only hours whose 12-hour form stays valid with a leading 1 move: 1 becomes 11 and 13
      // becomes 23. 14 becomes 24, which normalize turns into 0.
      if (m_hour == 1 || m_hour == 2 || m_hour == 13 || m_hour == 14) m_hour += 10;
      break;
    case FIELD_HOUR_ONES: m_hour += 1; break;
    case FIELD_MINUTE_TENS: m_minute += 10; break;
    case FIELD_MINUTE_ONES: m_minute += 1; break;
    default: break;
  }
  normalize();
}

void TTimePicker::stepDown(int field) {
  switch (field) {
    case FIELD_AMPM: m_hour -= 12; break;
    case FIELD_HOUR_TENS:
      // 0 goes to 14, undoing the step up from 14 to 0. Hours not named in this chain stay as they
      // are.
      if (m_hour == 10) m_hour = 9;
      else if (m_hour == 0) m_hour = 14;
      else if (m_hour == 11 || m_hour == 12 || m_hour == 23) m_hour -= 10;
      break;
    case FIELD_HOUR_ONES: m_hour -= 1; break;
    case FIELD_MINUTE_TENS: m_minute -= 10; break;
    case FIELD_MINUTE_ONES: m_minute -= 1; break;
    default: break;
  }
  normalize();
}

// The result goes out as a component event, then the picker leaves the
// stack.
void TTimePicker::finish(int code) {
  // The event's receiver runs before the picker has finished with itself: getWindowStack is still
  // called on it afterwards.
  Pin pin(this);
  fireEvent(code, 0);
  if (TWindowStack* stack = getWindowStack()) stack->removeWindow(nullptr, false);
}

// The visible focus mark doubles as the pressed state of a button: a touch press sets it, and
// sliding away clears it.
bool TTimePicker::buttonPressed(TButton* button) { return button && button->isFocusVisible(); }

void TTimePicker::clearPressed(TButton* button) {
  if (button && button->isFocusVisible()) button->setFocusVisible(false, true);
}

bool TTimePicker::processKeyEvent(TEvent& event) {
  Pin pin(this);
  if (sendInputToBehavior(event)) return true;
  if (event.getType() != TEvent::KEY_EVENT) return TWindow::processKeyEvent(event);
  if (event.getSubType() == TEvent::KEY_UP) {
    // A key release is consumed only if an arrow was shown pressed; otherwise the base class gets
    // it.
    if (m_upPressed || m_downPressed) {
      m_upPressed = m_downPressed = 0;
      repaint();
      return true;
    }
    return TWindow::processKeyEvent(event);
  }
  switch (event.getKeyValue()) {
    case ZIM_KEY_LEFT:
      // Adding kFieldCount - 1 steps back without a negative operand for %: field 0 gives 4, field
      // 3 gives 7 % 5 = 2.
      m_selectedField = (m_selectedField + kFieldCount - 1) % kFieldCount;
      repaint();
      return true;
    case ZIM_KEY_RIGHT:
      m_selectedField = (m_selectedField + 1) % kFieldCount;
      repaint();
      return true;
    case ZIM_KEY_UP:
      m_upPressed = 1;
      m_downPressed = 0;
      stepUp(m_selectedField);
      repaint();
      return true;
    case ZIM_KEY_DOWN:
      m_downPressed = 1;
      m_upPressed = 0;
      stepDown(m_selectedField);
      repaint();
      return true;
    case ZIM_KEY_SELECT: {
      // Select on a focused button answers as that button: OK confirms the
      // time, Cancel gives it up; the picker closes either way.
      TContainer* client = getClientContainer();
      TComponent* focused = client ? client->getFocusedChild() : nullptr;
      // The null test matters: with nothing focused and no OK button made, two null pointers would
      // otherwise compare equal and confirm the time.
      if (focused && focused == getOkButton()) {
        finish(kOkEvent);
        return true;
      }
      if (focused && focused == getCancelButton()) {
        finish(kCancelEvent);
        return true;
      }
      return TWindow::processKeyEvent(event);
    }
    default:
      return TWindow::processKeyEvent(event);
  }
}

bool TTimePicker::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  const int part = contains(event);
  const CZimPoint point = event.getPoint();
  TButton* ok = getOkButton();
  TButton* cancel = getCancelButton();
  switch (action) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK: {
      captureTouch();
      // The press only marks the arrow; the release does the step.
      if (part == PART_UP || part == PART_DOWN) {
        (part == PART_UP ? m_upPressed : m_downPressed) = 1;
        repaint();
        return true;
      }
      if (part == PART_DRAG_AREA) {
        m_dragging = 1;
        m_sampleTime = ZIMPL_timeGetCurrentMsec();
        m_samplePoint = point;
        return true;
      }
      if (part >= PART_FIRST_FIELD && part < PART_FIRST_FIELD + kFieldCount) {
        m_selectedField = part - PART_FIRST_FIELD;
        repaint();
        return true;
      }
      if (part == PART_OK || part == PART_CANCEL) {
        TButton* button = part == PART_OK ? ok : cancel;
        if (button) {
          button->requestFocus(0);
          button->setFocusVisible(true, true);
        }
        repaint();
        return true;
      }
      return false;
    }
    case ZIM_TOUCH_MOVE:
    case ZIM_TOUCH_REPEAT: {
      if (m_dragging) {
        const int64_t now = ZIMPL_timeGetCurrentMsec();
        // The sample moves on only after more than 100 ms, so the release is measured against a
        // recent point and not the start of the drag. A sample from 1000 still stands at 1100 and
        // is replaced at 1101.
        if (now - m_sampleTime > kDragSampleMs) {
          m_sampleTime = now;
          m_samplePoint = point;
        }
      }
      if (part >= PART_FIRST_FIELD && part < PART_FIRST_FIELD + kFieldCount) return false;
      if (part == PART_OK || part == PART_CANCEL) {
        TButton* other = part == PART_OK ? cancel : ok;
        TButton* self = part == PART_OK ? ok : cancel;
        // A finger that slid over from the other button cancels that press and does not start one
        // here.
        if (buttonPressed(other)) {
          clearPressed(other);
          return false;
        }
        if (!m_dragging && self) {
          self->requestFocus(0);
          repaint();
          return true;
        }
        return false;
      }
      clearPressed(ok);
      clearPressed(cancel);
      return false;
    }
    case ZIM_TOUCH_RELEASE: {
      if (ok) ok->repaint();
      if (cancel) cancel->repaint();
      releaseTouchCapture();
      // The arrow counts wherever the finger is lifted, since the part under the release is not
      // looked at here.
      if (m_upPressed || m_downPressed) {
        if (m_upPressed) stepUp(m_selectedField);
        if (m_downPressed) stepDown(m_selectedField);
        m_upPressed = m_downPressed = 0;
        repaint();
        return true;
      }
      if (m_dragging) {
        m_dragging = 0;
        // Screen y grows downwards, so an upward drag is positive: from y 200 to y 170 gives 30.
        m_dragDistance = m_samplePoint.y - point.y;
        if (!m_stepTimer) {
          auto* timer = new TTimer();
          if (timer) {
            timer->setRunnable(this);
            m_stepTimer.assign(timer);
          }
        }
        if (auto* timer = m_stepTimer.as<TTimer>()) timer->setTimer(kDragStepMs, nullptr);
        return true;
      }
      if (part == PART_OK || part == PART_CANCEL) {
        TButton* other = part == PART_OK ? cancel : ok;
        TButton* self = part == PART_OK ? ok : cancel;
        // A button answers only a release on itself while it still bears the mark; a press begun
        // on the other button is dropped.
        if (buttonPressed(other)) {
          clearPressed(other);
          return true;
        }
        if (buttonPressed(self)) {
          finish(part == PART_OK ? kOkEvent : kCancelEvent);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

void TTimePicker::onTimer(void* userData) {
  (void)userData;
  // The sign picks the direction: 30 becomes 25 and steps the field up, -12 becomes -7 and steps
  // it down.
  if (m_dragDistance >= 0) {
    m_dragDistance -= 5;
    stepUp(m_selectedField);
  } else {
    m_dragDistance += 5;
    stepDown(m_selectedField);
  }
  repaint();
}

void TTimePicker::show(TWindowStack* stack, bool animate) {
  TDialog::show(stack, animate);
  if (!animate) return;
  // The zoom is an extra: without a suitable manager or animation the dialog, already shown by the
  // base class, simply appears.
  auto* manager = dynamic_cast<TAnimationManager*>(getAnimationManager());
  if (!manager) return;
  manager->setSelfPresenting(false);
  TAnimation* zoom = manager->createAnimation(kZoomKind, this, true);
  if (!zoom) return;
  zoom->setParameter(TAnimationParam(0, kZoomFrames));
  zoom->start(static_cast<TObject*>(this), nullptr);
}
