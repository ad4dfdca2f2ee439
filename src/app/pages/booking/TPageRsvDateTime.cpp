#include "app/pages/booking/TPageRsvDateTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/booking/ShowRows.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/CZimPoint.h"
#include "base/TEvent.h"
#include "base/TFont.h"
#include "base/TObjTString.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvDateTime.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TTextLayout.h"

namespace {

// The strip's band: a date above 62 or below 168 is no longer the chosen
// one; the first date cannot sink below 282, the last not rise above 0.
constexpr int kBandTop = 62;
constexpr int kBandBottom = 168;
constexpr int kTopEnd = 282;
// Pixels beside a date text that its glyphs may still reach (bold overhang).
constexpr int kInkMargin = 8;

constexpr const char* kNoShowText =
    cp949::text<"선택 가능한 영화시간이 없습니다.\n다른 날짜를 선택해 주세요.">;
constexpr const char* kMonth = cp949::text<"월 ">;
constexpr const char* kDay = cp949::text<"일 ">;

int yOf(const TRef& label) {
  auto* c = label.as<TComponent>();
  if (!c) return 0;
  TRectangle r;
  c->getBounds(r);
  return r.getY();
}

}  // namespace

const PageRecord TPageRsvDateTime::kRecord = {
    .number = PAGE_RSV_DATE_TIME,
    .form = PageRsvDateTime::Form,
    .close = PageClose::Slide,
    .busy = {.cover = PageRsvDateTime::BusyCover, .label = PageRsvDateTime::BusyLabel},
    .clientOptionFlag4 = true,
};

PAGE_EVENTS(TPageRsvDateTime,
            ON_MESSAGE_CLOSED(TPageRsvDateTime::kNoShowBox, &TPageRsvDateTime::onMessageClosed),
            ON_RAW_INPUT(PageRsvDateTime::DateStrip, &TPageRsvDateTime::onStripTouch),
            ON_SELECT(kAnyId, &TPageRsvDateTime::onCommand),
            ON_SHOWN(PageRsvDateTime::Form, &TPageRsvDateTime::onRootShown),
            ON_REQUEST(REQ_TIMETABLE, &TPageRsvDateTime::onTimetable),
            ON_ANY_REQUEST(&TPageRsvDateTime::onOtherRequest));

TPageRsvDateTime::TPageRsvDateTime() { m_store = TDataStore::getInstance(); }

TPageRsvDateTime::~TPageRsvDateTime() {
  m_dateLabels.clear();
  clearTimetable();
  if (isBusy()) stopBusy();
  m_store->freeTimetable();
  if (m_store->getCompletionTarget() == this) m_store->clearCompletionTarget(this);
}

void TPageRsvDateTime::onCreate() {
  m_list.assign(find<TList>(PageRsvDateTime::Timetable));
  m_strip.assign(find<TContainer>(PageRsvDateTime::DateStrip));
  m_confirm.assign(find(PageRsvDateTime::Confirm));
  m_hint.assign(find(PageRsvDateTime::Hint));
  m_area.assign(find(PageRsvDateTime::TimetableArea));
  if (auto* strip = m_strip.as<TContainer>()) {
    strip->setHasBehavior(true);
    strip->setOptionFlag64(true);
  }
  if (TComponent* panel = find(PageRsvDateTime::DatePanel)) panel->setHasBehavior(true);
  composePanelBackdrop();
  if (TComponent* confirm = m_confirm.as<TComponent>()) {
    TRef normal(applook::imageBackground(CommonResource::ConfirmButton, 5, 5, 5, 5));
    TRef focused(applook::imageBackground(CommonResource::ConfirmButtonFocused, 5, 5, 5, 5));
    confirm->setBackgroundForState(normal.as<TBackground>(), TComponent::BG_FOCUSABLE);
    confirm->setBackgroundForState(focused.as<TBackground>(), TComponent::BG_FOCUSED);
  }
  m_rows = std::make_unique<ShowRows>();
}

void TPageRsvDateTime::onShow(int) { m_store = TDataStore::getInstance(); }

void TPageRsvDateTime::composePanelBackdrop() {
  // The date panel's fill and the band behind the chosen date never change:
  // painted once into a picture of the panel (the strip has no labels yet),
  // they are one copy at each move of the strip instead of a fill and a blend.
  TComponent* panel = find(PageRsvDateTime::DatePanel);
  TComponent* band = find(PageRsvDateTime::Band);
  if (!panel || !band) return;
  TRectangle bounds;
  panel->getBounds(bounds);
  TRef image(TImage::createImage(bounds.getWidth(), bounds.getHeight()));
  auto* picture = image.as<TImage>();
  TRef graphics(picture ? picture->createGraphics() : nullptr);
  auto* g = graphics.as<CZimGraphics>();
  if (!g) return;
  g->translate(CZimPoint(-bounds.getX(), -bounds.getY()));
  g->setClip(bounds);
  panel->paint(g);
  auto* backdrop = new TBackground();
  TRef held(backdrop);
  backdrop->setType(2);
  backdrop->setImage(picture, TRectangle(0, 0, 0, 0));
  backdrop->setImageMode(1);
  panel->setBackgroundForState(backdrop, TComponent::BG_NORMAL);
  band->setVisible(false);
  // The title bar, the panel and the timetable area cover the form: with the
  // form's white fill on the area instead, no paint fills the panel's pixels
  // twice.
  TWindow* form = getForm();
  TComponent* area = find(PageRsvDateTime::TimetableArea);
  TBackground* white = form ? form->getBackgroundForState(TComponent::BG_NORMAL) : nullptr;
  if (!area || !white) return;
  area->setBackgroundForState(white, TComponent::BG_NORMAL);
  form->put(TString("bg.shows"), new TObjTString(TString("false")));
}

// --- Modes and dates -------------------------------------------------------------

void TPageRsvDateTime::setDateMode(int on) {
  if (auto* list = m_list.as<TComponent>()) list->setVisible(on == 0);
  if (auto* confirm = m_confirm.as<TComponent>()) confirm->setVisible(on == 1);
  if (auto* hint = m_hint.as<TComponent>()) hint->setVisible(on == 1);
  m_dateMode = static_cast<uint8_t>(on);
  if (auto* area = m_area.as<TComponent>()) area->repaint();
}

std::string TPageRsvDateTime::dateText(int month, int day, int weekday) {
  std::string text = std::to_string(month) + kMonth + std::to_string(day) + kDay;
  text += ShowRows::weekdayName(weekday);
  return text;
}

void TPageRsvDateTime::loadPlayDates() {
  m_playDates.clear();
  for (int i = 0; i < m_store->playDateCount; ++i) {
    const char* text = m_store->playDates ? m_store->playDates[i] : nullptr;
    // The same check as the date choice's: a date in another form, or one
    // that does not exist, is no play date.
    int year = 0, month = 0, day = 0;
    if (!parsePlayDate(text, year, month, day)) continue;
    m_playDates.emplace_back(year, month, day, 0, 0, 0, -1);
    if (year == m_todayYear && month == m_todayMonth && day == m_todayDay)
      m_selDate = static_cast<int>(m_playDates.size()) - 1;
  }
}

void TPageRsvDateTime::buildDateStrip() {
  auto* strip = m_strip.as<TContainer>();
  TRef font(applook::font("Tahoma", 28, 1));
  m_dateLabels.clear();
  int widest = 0;
  for (size_t i = 0; i < m_playDates.size(); ++i) {
    const TTimeSpan& d = m_playDates[i];
    const std::string text = dateText(d.getMonth(), d.getDay(), d.getDayOfWeek());
    if (auto* f = font.as<TFont>()) widest = std::max(widest, f->getStringWidth(text.c_str(), static_cast<int>(text.size())));
    auto* label = new TLabel(TString(text.c_str()));
    TRef held(label);
    label->setBounds(0, kChosenY - kPitch * m_selDate + kPitch * static_cast<int>(i), kLabelWidth, kLabelHeight);
    label->setAlignment(0x12);
    label->setVisible(true);
    TComponentUi* look = applook::privateLook(label);
    applook::setObject(look, lookprop::kLabelFont, font.get());
    applook::setInt(look, lookprop::kLabelDisabledColor, 0x000000);
    label->setFocusable(true);
    label->setId(kDateIdBase + static_cast<uint32_t>(i));
    // A drag paints the same texts at every step: each keeps its glyphs composed.
    if (TTextLayout* layout = label->getTextLayout()) layout->setKeepsComposedLine(true);
    if (strip) strip->add(label);
    m_dateLabels.push_back(held);
  }
  // The labels draw nothing but their centred texts: the columns of the
  // widest one (with its margin) are all a move of the strip changes.
  m_inkLeft = std::max(0, (kLabelWidth - widest) / 2 - kInkMargin);
  m_inkRight = std::min(kLabelWidth, (kLabelWidth + widest + 1) / 2 + kInkMargin);
}

int TPageRsvDateTime::labelY(int i) const {
  if (i < 0 || i >= static_cast<int>(m_dateLabels.size())) return 0;
  return yOf(m_dateLabels[i]);
}

bool TPageRsvDateTime::isStripMoving() const {
  return m_flingTimer.isRunning() || m_dragTimer.isRunning();
}

int TPageRsvDateTime::scrollDates(int direction) {
  const int count = static_cast<int>(m_dateLabels.size());
  if (count == 0) return 0;
  const int before = m_selDate;
  const int y0 = yOf(m_dateLabels[0]);
  auto finish = [&](int answer) {
    if (m_selDate != before && m_dateMode == 0) setDateMode(1);
    return answer;
  };
  if (direction < 0 && y0 + m_step >= kTopEnd) {
    m_selDate = 0;
    return finish(0);
  }
  if (direction >= 0 && yOf(m_dateLabels[count - 1]) - m_step + kLabelHeight <= 0) {
    m_selDate = count - 1;
    return finish(0);
  }
  const int first = direction < 0 ? y0 + m_step : y0 - m_step;
  for (int k = 0; k < count; ++k)
    if (auto* label = m_dateLabels[k].as<TComponent>()) label->setBounds(0, first + kPitch * k, kLabelWidth, kLabelHeight);
  const int y = yOf(m_dateLabels[m_selDate]);
  if (direction < 0) {
    if (m_selDate > 0 && (y > kBandBottom || (y < kBandTop && m_selDate != count - 1))) --m_selDate;
  } else {
    // A zero direction moves the strip up (a fling after a last move with no
    // vertical part): the chosen date follows the band as for any move up,
    // or it would leave the screen and the snap would lose it.
    if (m_selDate < count - 1 && (y < kBandTop || (y > kBandBottom && m_selDate != 0))) ++m_selDate;
  }
  if (auto* strip = m_strip.as<TComponent>()) {
    TRectangle bounds;
    strip->getBounds(bounds);
    strip->repaintRect(TRectangle(m_inkLeft, 0, m_inkRight - m_inkLeft, bounds.getHeight()));
  }
  return finish(1);
}

int TPageRsvDateTime::speedClass() const { return m_flingSpeed < 400 ? 0 : m_flingSpeed < 600 ? 1 : 2; }

void TPageRsvDateTime::armFling(int ms, Action action) {
  m_flingTimer.stop();
  m_flingAction = action;
  m_flingTimer.start(ms);
}

void TPageRsvDateTime::startSnap() {
  if (m_dateLabels.empty()) return;
  const int y = yOf(m_dateLabels[m_selDate]);
  m_snapDone = 0;
  m_delta = y - kChosenY;
  m_snapDistance = std::abs(m_delta);
  m_step = m_snapDistance < 18 ? m_snapDistance : m_snapDistance < 28 ? 8 : m_snapDistance < 130 ? 12 : 15;
  if (m_snapDistance <= 124) m_period = 5;
  armFling(m_period, SNAP);
}

void TPageRsvDateTime::onFlingTimer() {
  const Action action = m_flingAction;
  m_flingAction = NONE;
  static constexpr int kPeriods[3] = {15, 10, 5};
  static constexpr int kSlowSteps[3] = {5, 9, 12};
  if (action == FLING) {
    if (m_flingDone >= m_flingSteps) {
      startSnap();
      return;
    }
    if (!scrollDates(m_delta)) {
      m_period = kPeriods[speedClass()];
      startSnap();
      return;
    }
    if (m_flingSteps - m_flingDone <= m_slowDownAt) {
      m_period = kPeriods[speedClass()];
      m_step = kSlowSteps[speedClass()];
    }
    armFling(m_period, FLING);
    ++m_flingDone;
  } else if (action == SNAP) {
    if (m_snapDone >= m_snapDistance) return;
    scrollDates(m_delta);
    m_snapDone += m_step;
    const int remainder = m_snapDistance - m_snapDone;
    if (remainder < m_step) m_step = std::abs(remainder);
    armFling(m_period, SNAP);
  }
}

void TPageRsvDateTime::onDragTimer() {
  startSnap();
  m_dragPaused = 1;
}

// --- Stylus ----------------------------------------------------------------------------

int TPageRsvDateTime::onStripTouch(TEvent& event) {
  const TEvent* input = rawInputOf(event);
  if (!input || input->getType() != TEvent::TOUCH_EVENT) return 0;
  const CZimPoint p = input->getPoint();
  switch (input->getSubType()) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK:  // a quick second stroke starts like any other
      m_flingTimer.stop();
      m_flingAction = NONE;
      m_pressX = m_prevX = m_lastX = p.x;
      m_pressY = m_prevY = m_lastY = p.y;
      m_pressTime = getLocalTimeMillis();
      m_dragPaused = 0;
      return 0;
    case ZIM_TOUCH_MOVE:
      if (m_dragPaused) {
        m_lastX = p.x;
        m_lastY = p.y;
        return 1;
      }
      m_delta = m_lastY - p.y;
      m_prevX = m_lastX = p.x;
      m_prevY = m_lastY = p.y;
      if (std::abs(p.y - m_pressY) >= std::abs(p.x - m_pressX)) {
        m_step = std::abs(m_delta);
        scrollDates(m_delta);
      }
      if (m_dragTimer.isRunning()) {
        m_dragTimer.stop();
        m_dragPaused = 0;
      }
      m_dragTimer.start(kDragPauseMs);
      return 1;
    case ZIM_TOUCH_RELEASE: {
      if (m_dragTimer.isRunning()) {
        m_dragTimer.stop();
        m_dragPaused = 0;
      }
      m_lastX = p.x;
      m_lastY = p.y;
      // A stroke that rested has snapped the date under the box already: its
      // release flings nothing, or the strip would run off with the snap's
      // own movement, back to the date the stroke left.
      if (m_dragPaused) return 1;
      const uint32_t dt = getLocalTimeMillis() - m_pressTime;
      if (dt == 0) {
        startSnap();
        return 1;
      }
      const int distance = std::abs(p.y - m_pressY);
      m_flingSpeed = static_cast<int>(static_cast<int64_t>(distance) * 1000 / dt);
      if (m_flingSpeed < 200) {
        startSnap();
        return 1;
      }
      static constexpr int kSteps[3] = {10, 18, 25}, kPeriods[3] = {15, 10, 5}, kStepPx[3] = {8, 12, 15},
                           kSlow[3] = {4, 9, 18};
      const int c = speedClass();
      m_flingSteps = kSteps[c];
      m_period = kPeriods[c];
      m_step = kStepPx[c];
      m_slowDownAt = kSlow[c];
      m_flingDone = 0;
      // The fling goes the way the stroke went (up when the pen went up),
      // whatever the last movement of the strip was.
      m_delta = m_pressY - p.y;
      if (distance > 60) armFling(m_period, FLING);
      else startSnap();
      return 1;
    }
    default:
      return 1;
  }
}

// --- Appearance and commands ------------------------------------------------------------

int TPageRsvDateTime::onRootShown() {
  if (m_initialised) return 0;
  const TTimeSpan now = TTimeSpan::now();
  m_todayYear = now.getYear();
  m_todayMonth = now.getMonth();
  m_todayDay = now.getDay();
  setDateMode(1);
  loadPlayDates();
  buildDateStrip();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  m_initialised = 1;
  return 0;
}

int TPageRsvDateTime::onMessageClosed() {
  setDateMode(1);
  if (TWindow* form = getForm()) form->repaint();
  return 0;
}

int TPageRsvDateTime::onCommand(TEvent& event) {
  TComponent* source = event.getComponent();
  if (!source) return 0;
  const uint32_t id = source->getId();
  TMainApplication* app = TMainApplication::getInstance();
  if (id >= kShowIdBase && id < kShowIdBase + 1000) {
    // The no-seat notice consumes the command.
    return chooseShow(id);
  }
  if (id >= kDateIdBase && id < kDateIdBase + m_dateLabels.size()) {
    m_selDate = static_cast<int>(id - kDateIdBase);
    startSnap();
    setDateMode(1);
    return 0;
  }
  switch (id) {
    case PageRsvDateTime::Back:
      m_store->freeTimetable();
      m_store->clearScreenSchedule();
      m_store->clearScreenNum();
      m_store->clearTimeCode();
      m_store->clearJojoCode();
      app->closePage(PAGE_RSV_DATE_TIME, 0);
      break;
    case PageRsvDateTime::Confirm: confirmDate(); break;
    case PageRsvDateTime::Home:
      goHome();
      break;
    default: break;
  }
  return 0;
}

int TPageRsvDateTime::chooseShow(uint32_t id) {
  // The row the event names, checked against the rows built and the store's.
  switch (ShowRows::choose(m_list.as<TList>(), m_showCount, static_cast<int>(id - kShowIdBase), 8)) {
    case ShowRows::FULL: showMessage(1, kNoSeatBox, ShowRows::kNoSeatText, 1, kNoticeMs); return 1;
    case ShowRows::NONE: return 0;
    case ShowRows::STORED: break;
  }
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_DATE_TIME, 0);
  app->showPage(PAGE_RSV_ID_CHECK, 1);
  return 0;
}

void TPageRsvDateTime::confirmDate() {
  // Pressed again while the timetable is asked for: one request is enough.
  if (isBusy()) return;
  // Without play dates there is nothing to ask for.
  if (m_playDates.empty()) {
    showMessage(1, kNoShowBox, kNoShowText, 1, kNoticeMs);
    return;
  }
  const TTimeSpan& d = m_playDates[m_selDate];
  char date[9] = {};
  std::snprintf(date, sizeof date, "%04d%02d%02d", d.getYear(), d.getMonth(), d.getDay());
  m_store->setMovieDate(date);
  clearTimetable();
  const TReservation& r = m_store->reservation;
  startBusy();
  if (TWindow* form = getForm()) form->repaint();
  setDateMode(0);
  finishUnsent(REQ_TIMETABLE, m_store->requestTimeTable(this, r.TheaterCode, r.MovieCode, r.MovieDate));
}

// --- The timetable --------------------------------------------------------------------------

void TPageRsvDateTime::clearTimetable() {
  ShowRows::clear(m_list.as<TList>());
  m_showCount = 0;
}

void TPageRsvDateTime::buildTimetable() {
  auto* list = m_list.as<TList>();
  clearTimetable();
  m_showCount = m_store->timetable ? m_store->timetableCount : 0;
  if (m_showCount <= 0) {
    m_showCount = 0;
    showMessage(1, kNoShowBox, kNoShowText, 1, kNoticeMs);
    return;
  }
  m_rows->prepare(list);
  for (int i = 0; i < m_showCount; ++i) m_rows->add(list, m_store->timetable[i], kShowIdBase + static_cast<uint32_t>(i));
  // The shows listed, the keys start on the first.
  applook::focusFirstRow(list);
  if (list) list->repaint();
  TMainApplication::getInstance()->repaint();
}

void TPageRsvDateTime::onTimetable(int status) {
  stopBusy();
  if (TWindow* form = getForm()) form->repaint();
  if (status < 0) {
    showFailureNotice(status, kFailureBox, kFailureMs);
    return;
  }
  buildTimetable();
}

void TPageRsvDateTime::onOtherRequest(int, int status) {
  stopBusy();
  if (status < 0) showFailureNotice(status, kFailureBox, kFailureMs);
}
