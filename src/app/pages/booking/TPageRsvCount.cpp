/*
 * Turns pen strokes and digit selections on two number wheels into ticket counts, amounts and a
 * seat-map request. onWheelInput and stepTowards start a motion, the wheel's two timers carry it
 * on through runTimer, and moveWheel shifts the digits, picks the new value and refreshes the
 * totals. The counts live in the label texts, which onConfirm reads back, while the amounts live
 * in m_amounts. onCreate has to bind the labels before onShow fills them, and both unit prices
 * must already be in the store, or onRootShown shows a notice whose closing leaves the page.
 */
#include "app/pages/booking/TPageRsvCount.h"

#include <cstdio>
#include <cstdlib>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "ids/PageRsvCount.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"

namespace {

// Blue marks the digit that is the wheel's value, grey the ones beside it.
constexpr int kCurrentColor = 0x3175C6;
constexpr int kOtherColor = 0x787878;

// The digit labels of each wheel, for the values 0 to 8.
constexpr uint32_t kDigitIds[2][TPageRsvCount::kDigits] = {
    {PageRsvCount::Adult0, PageRsvCount::Adult1, PageRsvCount::Adult2, PageRsvCount::Adult3, PageRsvCount::Adult4,
     PageRsvCount::Adult5, PageRsvCount::Adult6, PageRsvCount::Adult7, PageRsvCount::Adult8},
    {PageRsvCount::Youth0, PageRsvCount::Youth1, PageRsvCount::Youth2, PageRsvCount::Youth3, PageRsvCount::Youth4,
     PageRsvCount::Youth5, PageRsvCount::Youth6, PageRsvCount::Youth7, PageRsvCount::Youth8},
};

// The notices say that the total may not exceed 8 persons, that at least 1 person is needed, and
// that fetching the prices failed. The 8 is written into the text, so a change of kMaxPersons
// needs a change here too.
constexpr const char* kTooManyText = cp949::text<"총 인원수는 8명을 넘을 수 없습니다.">;
constexpr const char* kNoneText = cp949::text<"인원수가 1명 이상 되어야 합니다.">;
constexpr const char* kPriceFailureText = cp949::text<"요금정보 받아오는데 실패하였습니다.\n다시 시도해 주세요.">;

// A missing component, or one that is no label, counts as 0, so the sums in updateTotals and the
// checks in onConfirm work without null tests of their own.
int labelValue(TComponent* label) {
  auto* l = dynamic_cast<TLabel*>(label);
  return l ? l->getText().toInt() : 0;
}

// A label whose text changes is repainted; one that keeps it is left alone,
// so that a wheel step repaints the wheel and nothing more.
void setLabelText(const TRef& label, const char* text) {
  auto* l = label.as<TLabel>();
  if (!l || l->getText() == TString(text)) return;
  l->setText(TString(text));
  l->repaint();
}

std::string decimal(int value) { return std::to_string(value); }

// The left edge of a component, or 0 when there is none; a caller cannot tell that 0 from a digit
// that really stands at x 0.
int labelX(TComponent* c) {
  if (!c) return 0;
  TRectangle r;
  c->getBounds(r);
  return r.getX();
}

}  // namespace

// The busy cover named here is the one that both completion handlers look up by id and hide.
const PageRecord TPageRsvCount::kRecord = {
    .number = PAGE_RSV_COUNT,
    .form = PageRsvCount::Form,
    .busy = {.cover = PageRsvCount::BusyCover, .label = PageRsvCount::BusyLabel},
    .fit = {.bar = PageRsvCount::BottomBar, .areas = {PageRsvCount::MainArea}},
    .clientOptionFlag4 = true,
    .personal = true,
};

PAGE_EVENTS(TPageRsvCount,
            ON_MESSAGE_CLOSED(TPageRsvCount::kPriceBox, &TPageRsvCount::onPriceBoxClosed),
            ON_SHOWN(PageRsvCount::Form, &TPageRsvCount::onRootShown),
            ON_SELECT(PageRsvCount::Back, &TPageRsvCount::onBack),
            ON_SELECT(PageRsvCount::Home, &TPageRsvCount::onHome),
            ON_SELECT(PageRsvCount::Confirm, &TPageRsvCount::onConfirm),
            ON_SELECT(kAnyId, &TPageRsvCount::onCommand),
            ON_RAW_INPUT(PageRsvCount::AdultWheel, &TPageRsvCount::onWheelInput),
            ON_RAW_INPUT(PageRsvCount::YouthWheel, &TPageRsvCount::onWheelInput),
            ON_REQUEST(REQ_SEAT_MAP, &TPageRsvCount::onSeatMap),
            ON_ANY_REQUEST(&TPageRsvCount::onOtherRequest));

TPageRsvCount::TPageRsvCount() { m_store = TDataStore::getInstance(); }

// The count, price and total labels go back to 0. The store must also drop this page as its
// completion target, or a request still running would report to a destroyed object; the test keeps
// another page's registration untouched.
TPageRsvCount::~TPageRsvCount() {
  for (int k = 0; k < 2; ++k) {
    setLabelText(m_countLabels[k], "0");
    setLabelText(m_priceLabels[k], "0");
  }
  setLabelText(m_totalPersons, "0");
  setLabelText(m_totalAmount, "0");
  if (m_store && m_store->getCompletionTarget() == this) m_store->clearCompletionTarget(this);
}

void TPageRsvCount::onCreate() {
  m_priceLabels[ADULT].assign(find<TLabel>(PageRsvCount::AdultPrice));
  m_priceLabels[YOUTH].assign(find<TLabel>(PageRsvCount::YouthPrice));
  m_countLabels[ADULT].assign(find<TLabel>(PageRsvCount::AdultCount));
  m_countLabels[YOUTH].assign(find<TLabel>(PageRsvCount::YouthCount));
  m_amountLabels[ADULT].assign(find<TLabel>(PageRsvCount::AdultAmount));
  m_amountLabels[YOUTH].assign(find<TLabel>(PageRsvCount::YouthAmount));
  m_totalPersons.assign(find<TLabel>(PageRsvCount::TotalPersons));
  m_totalAmount.assign(find<TLabel>(PageRsvCount::TotalMoney));
  m_wheelComponents[ADULT].assign(find<TContainer>(PageRsvCount::AdultWheel));
  m_wheelComponents[YOUTH].assign(find<TContainer>(PageRsvCount::YouthWheel));
  for (int k = 0; k < 2; ++k) {
    auto* wheel = m_wheelComponents[k].as<TContainer>();
    if (wheel) {
      // The wheel's raw touches reach onWheelInput.
      wheel->setHasBehavior(true);
      wheel->setOptionFlag64(true);
    }
    TRectangle wb;
    if (wheel) wheel->getBounds(wb);
    for (int i = 0; i < kDigits; ++i) {
      TLabel* label = find<TLabel>(kDigitIds[k][i]);
      m_digits[k][i].assign(label);
      if (!label) continue;
      // Digit 0 starts at -46, digit 1 at 82 and digit 2 at 210, so digit 1 stands exactly at
      // kRestX, which matches the starting value 1 set below. The height difference is halved to
      // centre the row vertically.
      label->setBounds(-46 + kDigitWidth * i, (wb.getHeight() - kDigitHeight) / 2, kDigitWidth, kDigitHeight);
      label->setAlignment(18);
      label->setVisible(true);
      label->setFocusable(true);
    }
    m_wheels[k] = Wheel{};
    m_wheels[k].value = 1;
    // Only the value and its two neighbours get their colours here; the other digits are coloured
    // by moveWheel when they come next to the value.
    setDigitLook(k, 0, false);
    setDigitLook(k, 1, true);
    setDigitLook(k, 2, false);
  }
}

// Fills the labels from the store's prices and the wheels' present values. The amounts and count
// labels are zeroed first because each updateTotals call adds up both kinds: during the first call
// the youth part must be 0 and not left over. The wheels themselves are not turned back.
void TPageRsvCount::onShow(int) {
  m_store = TDataStore::getInstance();
  m_amounts[ADULT] = m_amounts[YOUTH] = 0;
  for (int k = 0; k < 2; ++k) {
    setLabelText(m_countLabels[k], "0");
    setLabelText(m_priceLabels[k], "0");
  }
  setLabelText(m_priceLabels[ADULT], formatThousands(m_store->adultUnitPrice));
  setLabelText(m_priceLabels[YOUTH], formatThousands(m_store->youthUnitPrice));
  updateTotals(ADULT);
  updateTotals(YOUTH);
}

// --- Look-ups ------------------------------------------------------------------

TLabel* TPageRsvCount::digit(int kind, int value) const {
  if (kind < 0 || kind > 1 || value < 0 || value >= kDigits) return nullptr;
  return m_digits[kind][value].as<TLabel>();
}

TComponent* TPageRsvCount::wheelComponent(int kind) const { return m_wheelComponents[kind].as<TComponent>(); }

int TPageRsvCount::digitX(int kind, int value) const { return labelX(digit(kind, value)); }

bool TPageRsvCount::wheelMoving(int kind) const {
  // timer() hands out a changeable reference and has no const form, so the constness is cast away
  // for a call that only asks whether the timers run.
  auto* self = const_cast<TPageRsvCount*>(this);
  return self->timer(kind, true).isRunning() || self->timer(kind, false).isRunning();
}

int TPageRsvCount::unitPrice(int kind) const {
  return kind == ADULT ? m_store->adultUnitPrice : m_store->youthUnitPrice;
}

PageTimer& TPageRsvCount::timer(int kind, bool timerA) {
  if (kind == ADULT) return timerA ? m_adultA : m_adultB;
  return timerA ? m_youthA : m_youthB;
}

// Timer A drives the fling, the settling and the first step of a tap. It is stopped before the
// action is replaced, so that the earlier start cannot expire under the new action.
void TPageRsvCount::armA(int kind, int ms, Action action) {
  PageTimer& t = timer(kind, true);
  t.stop();
  m_wheels[kind].actionA = action;
  t.start(ms);
}

// Timer B carries the later tap steps and the drag pause, so a pause can be waiting while timer A
// is used for something else.
void TPageRsvCount::armB(int kind, int ms, Action action) {
  PageTimer& t = timer(kind, false);
  t.stop();
  m_wheels[kind].actionB = action;
  t.start(ms);
}

// The paused mark is cleared only if the timer was still pending. Once DRAG_PAUSE has fired, the
// mark therefore outlives the next move's call and goes with the one after it, when the timer
// armed by that move is running.
void TPageRsvCount::stopB(int kind) {
  PageTimer& t = timer(kind, false);
  if (t.isRunning()) {
    t.stop();
    m_wheels[kind].paused = 0;
  }
}

// --- Digits and totals -----------------------------------------------------------

void TPageRsvCount::setDigitLook(int kind, int value, bool current) {
  TLabel* label = digit(kind, value);
  if (!label) return;
  // Each digit gets its own look once; a step only recolours it when its
  // part changes.
  int8_t& shown = m_digitCurrent[kind][value];
  if (shown == (current ? 1 : 0)) return;
  if (shown < 0) m_digitLooks[kind][value].assign(applook::privateLook(label));
  applook::setInt(m_digitLooks[kind][value].as<TComponentUi>(), lookprop::kLabelFocusableColor,
                  current ? kCurrentColor : kOtherColor);
  shown = current ? 1 : 0;
}

// Copies the current digit's text into the count label and derives the money from it: 2 adults at
// 7000 give 14000, and with 1 youth at 6000 the totals become 3 persons and 20000. The person
// total is read from both count labels, so the other kind's label must be valid already.
void TPageRsvCount::updateTotals(int kind) {
  TLabel* current = digit(kind, m_wheels[kind].value);
  const TString text = current ? current->getText() : TString("0");
  setLabelText(m_countLabels[kind], text.c_str());
  m_amounts[kind] = text.toInt() * unitPrice(kind);
  setLabelText(m_amountLabels[kind], formatThousands(m_amounts[kind]));
  const int persons = labelValue(m_countLabels[ADULT].as<TComponent>()) +
                      labelValue(m_countLabels[YOUTH].as<TComponent>());
  setLabelText(m_totalPersons, decimal(persons).c_str());
  setLabelText(m_totalAmount, formatThousands(m_amounts[ADULT] + m_amounts[YOUTH]));
}

// --- The wheel -----------------------------------------------------------------------

void TPageRsvCount::moveWheel(int delta, int kind) {
  Wheel& w = m_wheels[kind];
  const int v = w.value;
  // The wheel is a ring: 8 stands to the left of 0, and 0 to the right of 8.
  const int prev = v == 0 ? kDigits - 1 : v - 1;
  const int next = v == kDigits - 1 ? 0 : v + 1;
  TLabel* label = digit(kind, v);
  if (!label) return;
  TRectangle r;
  label->getBounds(r);
  const int x = delta < 0 ? r.getX() + w.step : r.getX() - w.step;
  const int y = r.getY();
  label->setBounds(x, y, kDigitWidth, kDigitHeight);
  label->setVisible(true);
  if (TLabel* p = digit(kind, prev)) {
    p->setBounds(x - kDigitWidth, y, kDigitWidth, kDigitHeight);
    p->setVisible(true);
  }
  if (TLabel* n = digit(kind, next)) {
    n->setBounds(x + kDigitWidth, y, kDigitWidth, kDigitHeight);
    n->setVisible(true);
  }
  // The value changes after half a width, 64 pixels, from the rest position. Moving right from 140
  // by 10 gives 150, beyond 146, so 3 becomes 2; moving left from 20 by 10 gives 10, whose right
  // edge 138 is below 146, so 3 becomes 4.
  if (delta < 0 && x > kChangeX) w.value = prev;
  else if (delta >= 0 && x + kDigitWidth < kChangeX) w.value = next;
  // The value is coloured last because it is one of the three digits just turned grey.
  setDigitLook(kind, prev, false);
  setDigitLook(kind, next, false);
  setDigitLook(kind, v, false);
  setDigitLook(kind, w.value, true);
  updateTotals(kind);
  if (TComponent* wheel = wheelComponent(kind)) wheel->repaint();
}

// Measures how far the current digit is from its rest position and starts the steps back. A digit
// at 100 has delta 18, so it goes left in steps of 5; below a distance of 14 the step is 3. At
// distance 0 the first settleStep ends at once.
void TPageRsvCount::settleWheel(int kind) {
  Wheel& w = m_wheels[kind];
  w.delta = digitX(kind, w.value) - kRestX;
  w.settleProgress = 0;
  w.settleDistance = std::abs(w.delta);
  w.step = w.settleDistance < 14 ? 3 : 5;
  w.interval = 5;
  armA(kind, 5, SETTLE);
}

void TPageRsvCount::settleStep(int kind) {
  Wheel& w = m_wheels[kind];
  if (w.settleProgress >= w.settleDistance) return;
  moveWheel(w.delta, kind);
  w.settleProgress += w.step;
  // The last step is cut to what remains, so the digit stops exactly at kRestX: a distance of 18
  // is covered as 5, 5, 5 and 3. The step then becomes 0, and the next run returns without arming
  // the timer.
  if (w.settleDistance - w.settleProgress < w.step) w.step = w.settleDistance - w.settleProgress;
  armA(kind, w.interval, SETTLE);
}

void TPageRsvCount::flingStep(int kind) {
  Wheel& w = m_wheels[kind];
  if (w.stepCounter < w.stepLimit) {
    moveWheel(w.delta, kind);
    // The last slowDownAt steps run at a fixed slower pace. With a limit of 10 and slowDownAt 4
    // this starts at counter 6, where the interval is set to 120 and halved to 60 below. The
    // smaller step counts from the following move, since this one is already done.
    if (w.stepLimit - w.stepCounter <= w.slowDownAt) {
      if (w.speed < 600) {
        w.interval = 120;
        w.step = 5;
      } else if (w.speed < 800) {
        w.interval = 90;
        w.step = 8;
      } else {
        w.interval = 70;
        w.step = 10;
      }
    }
    // Before the slow part the halving builds up from step to step: 80 becomes 40, then 20, then
    // 10. In the slow part the interval is set anew each time, so it stays constant.
    w.interval /= 2;
    armA(kind, w.interval, FLING);
    ++w.stepCounter;
  } else {
    // With the steps used up, the wheel may stand between two digits, so settling finishes the
    // motion.
    settleWheel(kind);
  }
  TMainApplication::getInstance()->repaint();
}

void TPageRsvCount::stepTowards(int kind, int target) {
  Wheel& w = m_wheels[kind];
  // A digit that is already the value needs no motion, and while timer A is pending the selection
  // is ignored, because it would overwrite the delta and step of the motion under way.
  if (target == w.value || timer(kind, true).isRunning()) return;
  // At the ends of the ring the plain comparison would turn the wrong way: from 0 the digit 8 lies
  // to the left, so delta is negative although 8 is larger, and from 8 the digit 0 lies to the
  // right.
  if (target == kDigits - 1) {
    if (w.value == 0) w.delta = -10;
    else if (w.value == kDigits - 2) w.delta = 10;
  } else if (target == 0) {
    if (w.value == 1) w.delta = -10;
    else if (w.value == kDigits - 1) w.delta = 10;
  } else {
    w.delta = target > w.value ? 10 : -10;
  }
  w.step = 10;
  armA(kind, 5, TAP);
}

// The first four runs move the wheel by 10 pixels each, 40 together, one started by timer A and
// the others by timer B. The fifth resets the counter and hands over to settleWheel.
void TPageRsvCount::tapStep(int kind, bool) {
  Wheel& w = m_wheels[kind];
  ++m_tapSteps;
  if (m_tapSteps < 5) {
    moveWheel(w.delta, kind);
    armB(kind, 5, TAP);
    return;
  }
  m_tapSteps = 0;
  settleWheel(kind);
}

void TPageRsvCount::runTimer(int kind, bool timerA) {
  Wheel& w = m_wheels[kind];
  const Action action = timerA ? w.actionA : w.actionB;
  // The action is taken out before it runs, because most steps arm the timer again; clearing it
  // afterwards would wipe the action just set.
  if (timerA) w.actionA = NONE;
  else w.actionB = NONE;
  switch (action) {
    case FLING: flingStep(kind); break;
    case SETTLE: settleStep(kind); break;
    case TAP: tapStep(kind, timerA); break;
    case DRAG_PAUSE:
      settleWheel(kind);
      w.paused = 1;
      break;
    case NONE: break;
  }
}

int TPageRsvCount::onWheelInput(TEvent& event) {
  const TEvent* input = rawInputOf(event);
  TComponent* source = event.getComponent();
  if (!input || !source || input->getType() != TEvent::TOUCH_EVENT) return 0;
  const int kind = source->getId() == PageRsvCount::YouthWheel ? YOUTH : ADULT;
  Wheel& w = m_wheels[kind];
  const CZimPoint p = input->getPoint();
  switch (input->getSubType()) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK:  // a quick second stroke starts like any other
      // Touching the wheel halts a fling or a settling at its present position, so that the drag
      // goes on from there.
      timer(kind, true).stop();
      w.actionA = NONE;
      w.pressX = w.currentX = w.lastX = p.x;
      w.pressY = w.currentY = w.lastY = p.y;
      w.pressTime = getLocalTimeMillis();
      w.stepLimit = 0;
      w.paused = 0;
      return 1;
    case ZIM_TOUCH_MOVE:
      // After a pause the last point is moved up to the pen first, so delta is 0 and the move does
      // not shift the wheel.
      if (w.paused) {
        w.lastX = p.x;
        w.lastY = p.y;
      }
      w.delta = w.lastX - p.x;
      w.currentX = w.lastX = p.x;
      w.currentY = w.lastY = p.y;
      // A stroke that has gone further up or down than sideways since the press does not turn the
      // wheel, though its points are still followed.
      if (std::abs(p.y - w.pressY) <= std::abs(p.x - w.pressX)) {
        w.step = std::abs(w.delta);
        moveWheel(w.delta, kind);
      }
      // Every move restarts the pause timer, so it expires only when the pen rests for
      // kDragPauseMs.
      stopB(kind);
      armB(kind, kDragPauseMs, DRAG_PAUSE);
      return 1;
    case ZIM_TOUCH_RELEASE: {
      stopB(kind);
      w.lastX = p.x;
      w.lastY = p.y;
      uint32_t elapsed = getLocalTimeMillis() - w.pressTime;
      // A release within the same millisecond as the press is counted as one second, which avoids
      // a division by zero and gives a speed equal to the distance.
      if (elapsed == 0) elapsed = 1000;
      const int distance = std::abs(p.x - w.pressX);
      // Pixels per second: 120 pixels in 240 ms give 500, the slowest of the three flings. The
      // product is formed in 64 bits so that it cannot overflow.
      w.speed = static_cast<int>(static_cast<int64_t>(distance) * 1000 / elapsed);
      if (w.speed >= 400) {
        if (w.speed < 600) {
          w.stepLimit = 10, w.interval = 80, w.step = 8, w.slowDownAt = 4;
        } else if (w.speed < 800) {
          w.stepLimit = 15, w.interval = 50, w.step = 10, w.slowDownAt = 9;
        } else {
          w.stepLimit = 20, w.interval = 30, w.step = 12, w.slowDownAt = 14;
        }
        w.stepCounter = 0;
        // A fling needs both a speed of at least 400 and a distance above 60; a short flick only
        // settles. Its direction is the delta of the last move.
        if (distance > 60) {
          armA(kind, w.interval, FLING);
          return 1;
        }
      }
      settleWheel(kind);
      return 1;
    }
    default:
      return 1;
  }
}

// --- Commands ------------------------------------------------------------------------

int TPageRsvCount::onCommand(TEvent& event) {
  TComponent* source = event.getComponent();
  if (!source) return 0;
  const uint32_t id = source->getId();
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < kDigits; ++i)
      if (kDigitIds[k][i] == id) {
        stepTowards(k, i);
        return 0;
      }
  return 0;
}

// Drops the stored counts and total before going back to the resident-number check.
int TPageRsvCount::onBack() {
  m_store->clearAdultCount();
  m_store->clearKidCount();
  m_store->clearTotalMoney();
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_COUNT, 0);
  app->showPage(PAGE_RSV_ID_CHECK, 0);
  return 0;
}

int TPageRsvCount::onHome() {
  goHome();
  return 0;
}

int TPageRsvCount::onConfirm() {
  // One seat-map request at a time: a second OK while it runs would only
  // replace it.
  if (m_requestRunning) return 0;
  const int total = labelValue(m_totalPersons.as<TComponent>());
  // Each wheel reaches 8 by itself, so the two together can show up to 16; the limit is enforced
  // only here.
  if (total > kMaxPersons) {
    showMessage(1, kCountBox, kTooManyText, 1, kNoticeMs);
    return 0;
  }
  if (total <= 0) {
    showMessage(1, kCountBox, kNoneText, 1, kNoticeMs);
    return 0;
  }
  const std::string money = decimal(m_amounts[ADULT] + m_amounts[YOUTH]);
  m_store->setTotalMoney(money.c_str());
  m_store->setAdultCost(decimal(m_amounts[ADULT]).c_str());
  m_store->setKidCost(decimal(m_amounts[YOUTH]).c_str());
  m_store->setAdultCount(decimal(labelValue(m_countLabels[ADULT].as<TComponent>())).c_str());
  m_store->setKidCount(decimal(labelValue(m_countLabels[YOUTH].as<TComponent>())).c_str());
  // The mark is set before the request is started, so that a completion arriving during the call
  // would still be able to clear it.
  m_requestRunning = 1;
  finishUnsent(REQ_SEAT_MAP, m_store->requestSeatMap(this));
  return 0;
}

// Runs its work until it has once found both prices; later showings return at the guard. If either
// price is 0, m_shown stays 0 and the notice appears, and onPriceBoxClosed then leads back to the
// resident-number check.
int TPageRsvCount::onRootShown() {
  if (m_shown) return 0;
  m_amounts[ADULT] = m_amounts[YOUTH] = 0;
  // The amounts follow the wheels again, or a count shown would be charged 0.
  updateTotals(ADULT);
  updateTotals(YOUTH);
  if (m_store->adultUnitPrice != 0 && m_store->youthUnitPrice != 0) {
    if (TWindow* form = getForm()) form->repaint();
    TMainApplication::getInstance()->repaint();
    m_shown = 1;
    return 0;
  }
  showMessage(1, kPriceBox, kPriceFailureText, 1, kNoticeMs);
  return 1;
}

int TPageRsvCount::onPriceBoxClosed() {
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_COUNT, 0);
  app->showPage(PAGE_RSV_ID_CHECK, 0);
  return 0;
}

// Ends the busy state whatever the outcome, so that Confirm works again. A negative status shows
// the failure and keeps the page with its counts; REQUEST_OK opens the seat choice; another status
// does nothing more.
void TPageRsvCount::onSeatMap(int status) {
  m_requestRunning = 0;
  if (TComponent* cover = find(PageRsvCount::BusyCover)) cover->setVisible(false);
  if (status < 0) {
    // The storage, network or service text; never the count notice.
    showFailureNotice(status, kCountBox, kNoticeMs, m_store->serverMessage);
    return;
  }
  if (status == REQUEST_OK) {
    TMainApplication* app = TMainApplication::getInstance();
    app->closePage(PAGE_RSV_COUNT, 0);
    app->showPage(PAGE_RSV_SEATSEL, 1);
  }
}

// A completion of another type also ends the busy state, but its success opens no page.
void TPageRsvCount::onOtherRequest(int, int status) {
  m_requestRunning = 0;
  if (TComponent* cover = find(PageRsvCount::BusyCover)) cover->setVisible(false);
  if (status < 0) showFailureNotice(status, kCountBox, kNoticeMs, m_store->serverMessage);
}
