/*
 * Holds one selected date and changes it from arrow keys, button touches, grid touches and typed
 * digits. Those paths end in moveTo or setDate, which store the date, send change events measured
 * against the last reported date, and only then record the new date as reported. The buttons sit
 * in two child containers and are found again by id whenever they are needed. Touch handling keeps
 * the held button between events, so that holding it repeats a step and OK or Cancel acts only on
 * release.
 */
#include "widgets/TCalendar.h"

#include <algorithm>

#include "base/TEventGuard.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "ui/TBehavior.h"
#include "ui/TComponentUi.h"
#include "ui/TWindowStack.h"
#include "widgets/TButton.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int kZoomKind = 8;

// Both century cases fall within the calendar's range: 1900 is no leap year, 2000 is one.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A date before 29 February of its year.
bool beforeLeapDay(const TTimeSpan& date) {
  return date.getMonth() == 1 || (date.getMonth() == 2 && date.getDay() < 29);
}

TTimeSpan dayAt(int year, int month, int day) { return TTimeSpan(year, month, day, 0, 0, 0, 0); }

TContainer* makeButtons(TContainer* client, uint32_t containerId, uint32_t firstId, int count,
                        const char* const* texts) {
  auto* container = new TContainer();
  if (!container) return nullptr;
  container->setId(containerId);
  for (int i = 0; i < count; ++i) {
    auto* button = new TButton();
    if (!button) continue;
    button->setFocusable(true);
    // Ids run on from firstId, so 3 with four buttons gives 3 to 6. The order must match the enum,
    // because clearPressed and the touch loop walk the ids as one run.
    button->setId(firstId + static_cast<uint32_t>(i));
    if (texts) button->setText(TString(texts[i]));
    container->add(button);
  }
  if (client) client->add(container);
  return container;
}

}  // namespace

// m_notifiedDate is copied from m_date, so m_date has to stay declared before it in the class.
// Starting them equal means the first move is compared with today.
TCalendar::TCalendar() : m_date(TTimeSpan::now()), m_notifiedDate(m_date) {
  TContainer* client = getClientContainer();
  makeButtons(client, ID_YEAR_MONTH_BUTTONS, ID_PREV_YEAR, 4, nullptr);
  const char* const answers[] = {"\xC8\xAE\xC0\xCE", "\xC3\xEB\xBC\xD2"};  // "확인", "취소"
  makeButtons(client, ID_ANSWER_BUTTONS, ID_OK, 2, answers);
}

TCalendar::~TCalendar() = default;

TContainer* TCalendar::getButtonContainer(uint32_t id) {
  TContainer* client = getClientContainer();
  for (int i = 0; client && i < client->getChildCount(); ++i) {
    auto* container = dynamic_cast<TContainer*>(client->getChildAt(i));
    if (container && container->getId() == id) return container;
  }
  return nullptr;
}

TButton* TCalendar::getButton(uint32_t id) {
  // The id alone picks the container: up to ID_NEXT_MONTH (6) it is the year and month group,
  // above that the answers. A new button id must respect this split.
  TContainer* container = getButtonContainer(id <= ID_NEXT_MONTH ? ID_YEAR_MONTH_BUTTONS : ID_ANSWER_BUTTONS);
  for (int i = 0; container && i < container->getChildCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(container->getChildAt(i));
    if (button && button->getId() == id) return button;
  }
  return nullptr;
}

int TCalendar::getStyleB() { return m_styleB; }

// The change events, year first, each only for a part that changed.
void TCalendar::sendChanges(bool year, bool month, bool day) {
  // Handlers run between the loop's steps, and the object is used again after each, so the pin
  // covers the whole loop.
  Pin pin(this);
  const int codes[] = {kYearChanged, kMonthChanged, kDayChanged};
  const bool changed[] = {year, month, day};
  for (int i = 0; i < 3; ++i) {
    if (!changed[i]) continue;
    fireEvent(codes[i], 0);
  }
}

void TCalendar::notifyChanges(const TTimeSpan& from, const TTimeSpan& to) {
  // All three comparisons are finished before the first event goes out, so a handler that moves
  // the date cannot change which events follow.
  sendChanges(from.getYear() != to.getYear(), from.getMonth() != to.getMonth(), from.getDay() != to.getDay());
}

int TCalendar::moveTo(const TTimeSpan& date) {
  m_date = date;
  notifyChanges(m_notifiedDate, m_date);
  // Recorded after the events, and read from m_date again, so a date set by a handler in the
  // meantime is the one that counts as reported.
  m_notifiedDate = m_date;
  return kMoved;
}

int TCalendar::setDate(int year, int month, int day) {
  // Only the year is checked here, and a refusal leaves the date untouched. Success answers 1, not
  // kMoved, so the result must not be compared with kMoved.
  if (year < kFirstYear || year > kLastYear) return 0;
  m_date = dayAt(year, month, day);
  // The requested parts, not the resulting date, are compared.
  sendChanges(m_notifiedDate.getYear() != year, m_notifiedDate.getMonth() != month, m_notifiedDate.getDay() != day);
  m_notifiedDate = m_date;
  return 1;
}

int TCalendar::setDay(int day) { return setDate(m_date.getYear(), m_date.getMonth(), day); }

int TCalendar::stepBy(int64_t seconds) {
  // The step is tried on a copy: one day after 31 December 2099 falls in 2100 and is refused
  // before anything has changed.
  const TTimeSpan next(m_date.getSeconds() + seconds);
  const int year = next.getYear();
  if (year < kFirstYear || year > kLastYear) return kRefused;
  const int oldMonth = m_date.getMonth();
  const int oldYear = m_date.getYear();
  moveTo(next);
  m_monthEntry = oldMonth;
  m_yearEntry = oldYear;
  return kMoved;
}

int TCalendar::nextDay() { return stepBy(kDay); }
int TCalendar::prevDay() { return stepBy(-kDay); }
int TCalendar::nextWeek() { return stepBy(7 * kDay); }
int TCalendar::prevWeek() { return stepBy(-7 * kDay); }

int TCalendar::nextYear() {
  const int year = m_date.getYear();
  if (year + 1 > kLastYear) return kRefused;
  int days = 365;
  // The step is 366 days when it crosses a 29 February. From 15 January 2024 that day lies in the
  // same year; from 1 March 2023 it lies in 2024, hence year + 1. From 29 February 2024 the step
  // is 365 days and lands on 28 February 2025.
  if (beforeLeapDay(m_date) ? isLeap(year) : isLeap(year + 1)) ++days;
  return moveTo(TTimeSpan(m_date.getSeconds() + days * kDay));
}

int TCalendar::prevYear() {
  const int year = m_date.getYear();
  if (year - 1 < kFirstYear) return kRefused;
  int days = 365;
  // The mirror of nextYear: going back from 15 January 2025 crosses the leap day of 2024, and
  // going back from 1 March 2024 crosses the one in its own year, so both take 366 days.
  if (beforeLeapDay(m_date) ? isLeap(year - 1) : isLeap(year)) ++days;
  return moveTo(TTimeSpan(m_date.getSeconds() - days * kDay));
}

int TCalendar::nextMonth() {
  int year = m_date.getYear();
  int month = m_date.getMonth() + 1;
  if (month > 12) {
    month = 1;
    ++year;
  }
  if (year > kLastYear) return kRefused;
  // The day is cut to the length of the new month: 31 January 2023 becomes 28 February. The date
  // is then rebuilt from its parts, which sets the time of day to zero.
  const int day = std::min(m_date.getDay(), TTimeSpan::getDaysInMonth(year, month));
  return moveTo(dayAt(year, month, day));
}

int TCalendar::prevMonth() {
  int year = m_date.getYear();
  int month = m_date.getMonth() - 1;
  if (month < 1) {
    month = 12;
    --year;
  }
  // Goes back by the length of the preceding month: from 15 March 2023 that is 28 days, giving 15
  // February. From January the month is December of the year before.
  const TTimeSpan previous(m_date.getSeconds() - TTimeSpan::getDaysInMonth(year, month) * kDay);
  if (previous.getYear() < kFirstYear) return kRefused;
  return moveTo(previous);
}

int TCalendar::typeMonthDigit(int digit) {
  // Digits are joined to the pending one: 1 selects January at once, and a following 2 makes 12,
  // December. After 1, a 3 would make 13, so the entry starts afresh and March is selected.
  int month = m_monthEntry == 0 ? digit : m_monthEntry * 10 + digit;
  if (month > 12 || month == 0) {
    m_monthEntry = 0;
    month = digit;
  }
  if (month > 9) {
    // After 11 the second 1 stays pending, so another 2 still gives 12. After 10 or 12 nothing is
    // pending.
    m_monthEntry = month == 11 ? 1 : 0;
  } else {
    m_monthEntry = digit;
  }
  // A lone 0 names no month, so the date stays as it is.
  if (month != 0) moveTo(dayAt(m_date.getYear(), month, m_date.getDay()));
  return kMoved;
}

int TCalendar::typeYearDigit(int digit) {
  const int year = m_yearEntry + digit;
  // Until the number reaches 1900 it is shifted left to await the next digit. Typing 2, 0, 2, 4
  // stores 20, 200 and 2020, then 2024 is in range and is applied. Typing 2, 1, 0, 0 ends at 2100,
  // which is dropped.
  if (year < kFirstYear) {
    m_yearEntry = year * 10;
  } else if (year <= kLastYear) {
    m_yearEntry = 0;
    moveTo(dayAt(year, m_date.getMonth(), m_date.getDay()));
  } else {
    m_yearEntry = 0;
  }
  return kMoved;
}

void TCalendar::clearPressed() {
  for (uint32_t id = ID_PREV_YEAR; id <= ID_CANCEL; ++id) {
    TButton* button = getButton(id);
    if (button && button->isFocusVisible()) {
      button->setFocusVisible(false, false);
      button->repaint();
    }
  }
}

void TCalendar::letGo() { m_pressedButton.release(); }

void TCalendar::repaintContainers() {
  for (uint32_t id : {ID_YEAR_MONTH_BUTTONS, ID_ANSWER_BUTTONS})
    if (TContainer* container = getButtonContainer(id)) container->repaint();
}

void TCalendar::close(int argument) {
  Pin pin(this);
  // Sent while the calendar is still on its stack; the pin spans the handlers because the stack is
  // looked up afterwards.
  fireEvent(kClosing, argument);
  if (TWindowStack* stack = getWindowStack()) stack->removeWindow(nullptr, false);
}

bool TCalendar::processKeyEvent(TEvent& event) {
  if (event.getType() != TEvent::KEY_EVENT || event.getSubType() != TEvent::KEY_DOWN) return false;
  Pin pin(this);
  // An action bound to the key by the behavior comes before the built-in keys, so it can replace
  // even Back and Select.
  if (TBehavior* behavior = getBehavior()) {
    TString action;
    if (behavior->getActionForEvent(event, action) && action.length() > 0) {
      sendEvent(event);
      return true;
    }
  }
  int moved = -1;
  switch (event.getKeyValue()) {
    case ZIM_KEY_BACK: close(1); return true;
    case ZIM_KEY_SELECT: close(0); return true;
    case ZIM_KEY_UP: moved = prevWeek(); break;
    case ZIM_KEY_DOWN: moved = nextWeek(); break;
    case ZIM_KEY_LEFT: moved = prevDay(); break;
    case ZIM_KEY_RIGHT: moved = nextDay(); break;
    default: return TWindow::processKeyEvent(event);
  }
  // Only the four arrow keys get this far. A refused one leaves the date alone, so there is
  // nothing to repaint.
  if (moved == kMoved) {
    if (TContainer* client = getClientContainer()) client->repaint();
  } else {
    fireEvent(kStepRefused, 0);
  }
  return true;
}

bool TCalendar::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  TContainer* client = getClientContainer();
  if (!client) return false;
  TRectangle clientBounds;
  client->getBounds(clientBounds);
  const CZimPoint point(event.getPoint().x - clientBounds.getX(), event.getPoint().y - clientBounds.getY());
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  // Highlights are wiped on every event and set again below if the finger is still on a button, so
  // sliding off a button clears it.
  clearPressed();

  auto* held = m_pressedButton.as<TButton>();
  auto hitButton = [&](uint32_t id) {
    TButton* button = getButton(id);
    if (!button) return false;
    TRectangle parent;
    button->getParent()->getBounds(parent);
    TRectangle bounds;
    button->getBounds(bounds);
    // Button bounds are relative to their container. With the point at (35, 50) and the container
    // at (20, 40), the test uses (15, 10).
    return bounds.contains(CZimPoint(point.x - parent.getX(), point.y - parent.getY()));
  };

  if (action == ZIM_TOUCH_RELEASE) {
    releaseTouchCapture();
    // OK and Cancel act here, and only if the finger lifts over the button it holds. Sliding away
    // first abandons the answer.
    if (held && hitButton(held->getId())) {
      const uint32_t id = held->getId();
      if (id == ID_OK || id == ID_CANCEL) {
        letGo();
        close(id == ID_OK ? 0 : 1);
        // The calendar is off the stack now: nothing more is done with it.
        return true;
      }
    }
  } else {
    if (action != ZIM_TOUCH_REPEAT) captureTouch();
    for (uint32_t id = ID_PREV_YEAR; id <= ID_CANCEL; ++id) {
      if (!hitButton(id)) continue;
      TButton* button = getButton(id);
      // The finger is still on the held button: its highlight comes back, but the date does not
      // step again.
      if (button == held && action != ZIM_TOUCH_REPEAT) {
        button->setFocusVisible(true, false);
        return false;
      }
      // A fresh press steps once and each repeat steps again, so a held year or month button keeps
      // going.
      if ((!held && isTouchPress(action)) || (held && action == ZIM_TOUCH_REPEAT)) {
        button->requestFocus(0);
        button->setFocusVisible(true, false);
        button->repaint();
        m_pressedButton.assign(button);
        switch (id) {
          case ID_PREV_YEAR: prevYear(); break;
          case ID_NEXT_YEAR: nextYear(); break;
          case ID_PREV_MONTH: prevMonth(); break;
          case ID_NEXT_MONTH: nextMonth(); break;
          default: break;
        }
        repaintContainers();
      }
      return true;
    }
    letGo();
    TContainer* grid = getButtonContainer(ID_ANSWER_BUTTONS);
    TComponentUi* look = getUi();
    if (isTouchPress(action) && grid && look) {
      TRectangle gridBounds;
      grid->getBounds(gridBounds);
      if (gridBounds.contains(point)) {
        const int day = look->contains(this, CZimPoint(point.x - gridBounds.getX(), point.y - gridBounds.getY()));
        // The look's answer counts only if it is a day of the shown month; any other value falls
        // through to the container.
        if (day >= 1 && day <= TTimeSpan::getDaysInMonth(m_date.getYear(), m_date.getMonth())) {
          setDate(m_date.getYear(), m_date.getMonth(), day);
          repaintContainers();
          return true;
        }
      }
    }
  }
  letGo();
  repaintContainers();
  return TContainer::processTouchEvent(event);
}

bool TCalendar::onAttached(TWindowStack* stack) {
  // Half-typed digits and old highlights must not carry over into a new showing.
  m_monthEntry = 0;
  m_yearEntry = 0;
  clearPressed();
  return TDialog::onAttached(stack);
}

bool TCalendar::clearShownFlag() {
  m_monthEntry = 0;
  m_yearEntry = 0;
  if (TWindowStack* stack = getWindowStack()) stack->markAllDirty();
  return TDialog::clearShownFlag();
}

// Shown without animation it is pushed all the same (a calendar that never
// reached the stack could not be used).
void TCalendar::show(TWindowStack* stack, bool animate) {
  TDialog::show(stack, animate);
  if (!animate) return;
  auto* manager = dynamic_cast<TAnimationManager*>(getAnimationManager());
  // The dialog has already been shown by now, so a missing manager or animation costs only the
  // zoom.
  if (!manager) return;
  manager->setSelfPresenting(true);
  TAnimation* zoom = manager->createAnimation(kZoomKind, this, true);
  if (!zoom) return;
  zoom->setParameter(TAnimationParam(0, kZoomFrames));
  zoom->start(static_cast<TObject*>(this), nullptr);
}
