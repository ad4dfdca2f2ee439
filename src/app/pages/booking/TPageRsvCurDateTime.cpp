/*
 * Lists the showtimes of the timetable held in the store and passes the chosen one on to the
 * resident-number check. onShow writes the date caption and builds the rows, giving each an id
 * made of a base and its timetable index, from which onRow recovers the index. Without showtimes a
 * notice takes the list's place, and closing it closes the page. The timetable must be loaded
 * before the page is shown.
 */
#include "app/pages/booking/TPageRsvCurDateTime.h"

#include <cstdio>
#include <cstring>

#include "app/data/TDataStore.h"
#include "app/pages/booking/ShowRows.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TString.h"
#include "base/TTimeSpan.h"
#include "ids/PageRsvCurDateTime.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace {

// Tells the user that no showtime can be chosen and to pick another movie.
constexpr const char* kNoShowText =
    cp949::text<"선택 가능한 영화시간이 없습니다.\n다른 영화를 선택해 주세요.">;
constexpr const char* kMonth = cp949::text<"월">;
constexpr const char* kDay = cp949::text<"일">;

}  // namespace

const PageRecord TPageRsvCurDateTime::kRecord = {
    .number = PAGE_RSV_CUR_DATE_TIME,
    .form = PageRsvCurDateTime::Form,
    .close = PageClose::Slide,
    .busy = {.cover = PageRsvCurDateTime::BusyCover, .label = PageRsvCurDateTime::BusyLabel},
    .clientOptionFlag4 = true,
};

PAGE_EVENTS(TPageRsvCurDateTime,
            ON_MESSAGE_CLOSED(TPageRsvCurDateTime::kNoShowBox, &TPageRsvCurDateTime::onNoShowClosed),
            ON_SHOWN(PageRsvCurDateTime::Form, &TPageRsvCurDateTime::onShown),
            ON_SELECT(PageRsvCurDateTime::Back, &TPageRsvCurDateTime::onBack),
            ON_SELECT(PageRsvCurDateTime::Home, &TPageRsvCurDateTime::onHome),
            ON_SELECT_RANGE(TPageRsvCurDateTime::kRowIdBase, TPageRsvCurDateTime::kRowIdBase + 999,
                            &TPageRsvCurDateTime::onRow));

TPageRsvCurDateTime::TPageRsvCurDateTime() { m_store = TDataStore::getInstance(); }

// The rows are cleared in the destructor's body, while m_rows still exists; members are destroyed
// only after it.
TPageRsvCurDateTime::~TPageRsvCurDateTime() { ShowRows::clear(m_list.as<TList>()); }

void TPageRsvCurDateTime::onCreate() {
  m_list.assign(find<TList>(PageRsvCurDateTime::TimeList));
  m_caption.assign(find<TLabel>(PageRsvCurDateTime::Caption));
  m_rows = std::make_unique<ShowRows>();
}

std::string TPageRsvCurDateTime::captionOf(const char* movieDate) {
  const int d = movieDate ? TString(movieDate).toInt() : 0;
  // The date is one number, year, month, day: 20240315 splits into 2024, 3 and 15. A null date
  // becomes 0 and gives zeros without a weekday.
  const int year = d / 10000, month = (d / 100) % 100, day = d % 100;
  char text[64];
  std::snprintf(text, sizeof text, "%02d%s %02d%s", month, kMonth, day, kDay);
  // The month is tested first, so getDaysInMonth is asked only about months 1 to 12.
  std::string caption = text;
  // A date the calendar cannot place has no weekday.
  if (month >= 1 && month <= 12 && day >= 1 && day <= TTimeSpan::getDaysInMonth(year, month) && year >= 1900) {
    const int weekday = TTimeSpan(year, month, day, 0, 0, 0, -1).getDayOfWeek();
    if (weekday >= 0 && weekday < 7) caption += std::string(" ") + ShowRows::weekdayName(weekday);
  }
  return caption;
}

void TPageRsvCurDateTime::onShow(int) {
  m_store = TDataStore::getInstance();
  if (auto* caption = m_caption.as<TLabel>()) caption->setText(TString(captionOf(m_store->reservation.MovieDate).c_str()));
  buildTimeList();
}

void TPageRsvCurDateTime::buildTimeList() {
  auto* list = m_list.as<TList>();
  // The old rows go first, so that showing the page again does not add to them, and an empty
  // timetable leaves an empty list.
  ShowRows::clear(list);
  m_rowCount = m_store->timetableCount;
  if (m_rowCount <= 0 || !m_store->timetable) {
    // A missing timetable sets the count to 0 as well, so onRow has no valid row to accept.
    m_rowCount = 0;
    // The notice needs the form on the stack: shown now, or once it is.
    TWindow* form = getForm();
    if (form && form->getWindowStack() && form->getWindowStack()->indexOf(form) >= 0)
      showMessage(1, kNoShowBox, kNoShowText, 1, kNoticeMs);
    else
      m_noShowPending = 1;
    return;
  }
  m_rows->prepare(list);
  for (int i = 0; i < m_rowCount; ++i) m_rows->add(list, m_store->timetable[i], kRowIdBase + static_cast<uint32_t>(i));
  applook::focusFirstRow(list);
  if (list) list->repaint();
}

int TPageRsvCurDateTime::onShown(TEvent& event) {
  if (m_noShowPending) {
    // Cleared before the notice is shown, so that a later shown event does not repeat it.
    m_noShowPending = 0;
    showMessage(1, kNoShowBox, kNoShowText, 1, kNoticeMs);
  }
  return onRootShown(event);
}

int TPageRsvCurDateTime::onNoShowClosed() {
  m_store->freeTimetable();
  TMainApplication::getInstance()->closePage(PAGE_RSV_CUR_DATE_TIME, 0);
  return 0;
}

int TPageRsvCurDateTime::onRow(TEvent& event) {
  TComponent* source = event.getComponent();
  if (!source) return 0;
  // The row the event names, checked against the rows built and the store's.
  const int i = static_cast<int>(source->getId() - kRowIdBase);
  // A full show gets a notice and the page stays open; a row that cannot be matched is ignored.
  // Only a stored choice goes on, and the timetable is not freed on that way.
  switch (ShowRows::choose(m_list.as<TList>(), m_rowCount, i, 20)) {
    case ShowRows::FULL: showMessage(1, kNoSeatBox, ShowRows::kNoSeatText, 1, kNoticeMs); return 1;
    case ShowRows::NONE: return 0;
    case ShowRows::STORED: break;
  }
  TMainApplication* app = TMainApplication::getInstance();
  app->closePage(PAGE_RSV_CUR_DATE_TIME, 0);
  app->showPage(PAGE_RSV_ID_CHECK, 1);
  return 0;
}

// Going back frees the timetable, as closing the no-show notice does.
int TPageRsvCurDateTime::onBack() {
  m_store->freeTimetable();
  TMainApplication::getInstance()->closePage(PAGE_RSV_CUR_DATE_TIME, 0);
  return 0;
}

int TPageRsvCurDateTime::onHome() {
  goHome();
  return 0;
}
