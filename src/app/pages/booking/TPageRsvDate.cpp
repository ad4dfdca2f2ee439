/*
 * Runs a month calendar in which one of the store's play dates is picked and handed on as the
 * booking's date. The first showing parses the play dates and lays out the current month; paging
 * lays the same grid out again for another month. m_cells ties a cell to its date, m_selected
 * keeps the choice across months, and m_selIndex with m_savedImage describes only the cell marked
 * in the month on screen. Confirming writes the date to the store, then asks for the areas under
 * the busy state; the reply ends that state and, on success, opens the next page.
 */
#include "app/pages/booking/TPageRsvDate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "base/TString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvDate.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace {

constexpr const char* kChooseDate = cp949::text<"날짜를 선택해 주십시오.">;
constexpr const char* kCaptionHead = cp949::text<"현재날짜 : ">;
constexpr const char* kMonthWord = cp949::text<"월 ">;
constexpr const char* kDayWord = cp949::text<"일 (">;
// Indexed by getDayOfWeek(), 0 for Sunday. The closing bracket here matches the one opened at the
// end of kDayWord.
constexpr const char* kWeekdays[7] = {cp949::text<"일)">, cp949::text<"월)">, cp949::text<"화)">,
                                      cp949::text<"수)">, cp949::text<"목)">, cp949::text<"금)">,
                                      cp949::text<"토)">};

// The day tables (TPageRsvDate::DayImage): play date and not (Monday to
// Saturday, then Sundays), two ids apart; the selected day, one apart.
int dayImageId(int table, int day) {
  // The ids of two tables interleave, hence the factor 2: day 3 lies 4 above its table's first id,
  // but only 2 above it in the selected table.
  switch (table) {
    case TPageRsvDate::PLAY_DAY: return CommonResource::DayPlayDate1 + 2 * (day - 1);
    case TPageRsvDate::OTHER_DAY: return CommonResource::DayNoPlay1 + 2 * (day - 1);
    case TPageRsvDate::PLAY_SUNDAY: return CommonResource::SundayPlayDate1 + 2 * (day - 1);
    case TPageRsvDate::OTHER_SUNDAY: return CommonResource::SundayNoPlay1 + 2 * (day - 1);
    default: return CommonResource::DaySelected1 + (day - 1);
  }
}

constexpr int64_t kDay = 24 * 60 * 60;

TPageRsvDate::Date dateOf(const TTimeSpan& t) { return {t.getYear(), t.getMonth(), t.getDay()}; }

}  // namespace

const PageRecord TPageRsvDate::kRecord = {
    .number = PAGE_RSV_DATE,
    .form = PageRsvDate::Form,
    .close = PageClose::Slide,
    .busy = {.cover = PageRsvDate::BusyCover, .label = PageRsvDate::BusyLabel},
    .fit = {.bar = PageRsvDate::BottomBar, .areas = {PageRsvDate::MainArea}},
    .clientOptionFlag4 = true,
};

PAGE_EVENTS(TPageRsvDate,
            ON_SHOWN(PageRsvDate::Form, &TPageRsvDate::onShown),
            ON_SELECT(PageRsvDate::BusyCover, &TPage::swallowNotification),
            ON_SELECT_RANGE(PageRsvDate::Day0, PageRsvDate::Day41, &TPageRsvDate::onCell),
            ON_SELECT(PageRsvDate::Ok, &TPageRsvDate::onOk),
            ON_SELECT(PageRsvDate::PreviousMonth, &TPageRsvDate::onPreviousMonth),
            ON_SELECT(PageRsvDate::NextMonth, &TPageRsvDate::onNextMonth),
            ON_SELECT(PageRsvDate::Back, &TPageRsvDate::onBack),
            ON_SELECT(PageRsvDate::Home, &TPageRsvDate::onHome),
            ON_REQUEST(REQ_AREAS, &TPageRsvDate::onAreasLoaded),
            ON_ANY_REQUEST(&TPageRsvDate::onOtherRequest));

TPageRsvDate::TPageRsvDate() = default;

TPageRsvDate::~TPageRsvDate() = default;

TImageLabel* TPageRsvDate::cell(int i) const {
  // An index outside the grid gives null, so callers may pass m_selIndex while it is -1.
  return i >= 0 && i < kCells ? m_cellLabels[i].as<TImageLabel>() : nullptr;
}

TImage* TPageRsvDate::digit(int n) const { return n >= 0 && n <= 9 ? m_digitImages[n].as<TImage>() : nullptr; }

void TPageRsvDate::onCreate() {
  TAppResources* resources = TAppResources::getInstance();
  m_caption.assign(find<TLabel>(PageRsvDate::Caption));
  for (int k = 0; k < 4; ++k) m_yearDigits[k].assign(find<TImageLabel>(PageRsvDate::Year0 + k));
  m_monthDigits[0].assign(find<TImageLabel>(PageRsvDate::Month0));
  m_monthDigits[1].assign(find<TImageLabel>(PageRsvDate::Month1));
  for (int i = 0; i < kCells; ++i) m_cellLabels[i].assign(find<TImageLabel>(PageRsvDate::Day0 + i));
  m_mainArea.assign(find(PageRsvDate::MainArea));
  for (int n = 0; n < 10; ++n) m_digitImages[n].assign(resources->getImage(CommonResource::DateDigit0 + n, 0));
  // The 155 day images are fetched once here; laying out a month or moving the mark then only
  // swaps pointers.
  for (int t = 0; t < 5; ++t)
    for (int d = 1; d <= 31; ++d) m_dayImages[t][d - 1].assign(resources->getImage(dayImageId(t, d), 0));
  auto* selection = new TBackground();
  m_selectionBackground.assign(selection);
  selection->setType(2);
  TRef image(resources->getImage(CommonResource::DaySelection, 0));
  selection->setImage(image.as<TImage>(), TRectangle(0, 0, 0, 0));
  m_selIndex = -1;
}

bool TPageRsvDate::parsePlayDate(const char* text, Date* out) {
  Date d;
  // On failure *out keeps its old value.
  if (!out || !::parsePlayDate(text, d.year, d.month, d.day)) return false;
  *out = d;
  return true;
}

bool TPageRsvDate::formatDate(const Date& d, char* out, size_t size) {
  // These ranges guarantee four, two and two digits, so the text is exactly 8 characters: 2024, 3,
  // 5 gives "20240305". The buffer needs 9 bytes, as snprintf returns the full length even when it
  // has to cut the text.
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  return std::snprintf(out, size, "%04d%02d%02d", d.year, d.month, d.day) == 8;
}

void TPageRsvDate::loadPlayDates() {
  m_playDates.clear();
  for (int i = 0; i < m_store->playDateCount && m_store->playDates; ++i) {
    Date d;
    // A date the service sent in another form, or that does not exist, is
    // no play date.
    if (parsePlayDate(m_store->playDates[i], &d)) m_playDates.push_back(d);
  }
  // A zero date means that nothing is chosen; onOk tests for it.
  m_selected = Date{};
}

bool TPageRsvDate::isPlayDate(const Date& d) const {
  for (const Date& p : m_playDates)
    if (p == d) return true;
  return false;
}

int TPageRsvDate::dayTable(int cellIndex, bool play) {
  // Rows hold seven cells and start on Sunday, so cells 0, 7, 14 and so on are the Sundays.
  const bool sunday = cellIndex % 7 == 0;
  return sunday ? (play ? PLAY_SUNDAY : OTHER_SUNDAY) : (play ? PLAY_DAY : OTHER_DAY);
}

TImage* TPageRsvDate::dayImage(int table, const Date& d) const {
  if (d.day < 1 || d.day > 31 || table < 0 || table > SELECTED_DAY) return nullptr;
  return m_dayImages[table][d.day - 1].as<TImage>();
}

int TPageRsvDate::onShown() {
  // The setup runs once. A later showing of the same page keeps the month, the choice and the mark
  // as they were.
  if (m_initialised) return 0;
  for (int i = 0; i < kCells; ++i)
    if (TImageLabel* c = cell(i)) c->setImage(nullptr, true, false);
  // Read once and kept, so that the month opened and the caption come from the same moment.
  m_today = TTimeSpan::now();
  unmarkSelected();
  m_selIndex = -1;
  loadPlayDates();
  const Date today = dateOf(m_today);
  buildMonth(today.year, today.month);
  showCaption();
  stopBusy();
  getForm()->repaint();
  TMainApplication::getInstance()->repaint();
  m_initialised = true;
  return 0;
}

void TPageRsvDate::showCaption() {
  auto* caption = m_caption.as<TLabel>();
  if (!caption) return;
  const Date today = dateOf(m_today);
  const int weekday = m_today.getDayOfWeek();
  std::string text = kCaptionHead;
  text += std::to_string(today.month) + kMonthWord + std::to_string(today.day) + kDayWord;
  // A weekday out of range still closes the bracket.
  text += weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : ")";
  caption->setText(TString(text.c_str()));
}

void TPageRsvDate::buildMonth(int year, int month) {
  // A month out of range leaves the grid, the mark and the shown month untouched.
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return;
  // Noon keeps the day arithmetic clear of the day's edges.
  const TTimeSpan first(year, month, 1, 12, 0, 0, -1);
  // The weekday of the 1st is also the number of cells before it. With the 1st on a Wednesday w is
  // 3: cell 0 lies three days earlier, cell 3 is the 1st, and a 31-day month ends in cell 33.
  int w = first.getDayOfWeek();
  if (w < 0 || w > 6) w = 0;
  // The cells are about to get other dates, so the old mark and its saved image no longer belong
  // to them.
  m_selIndex = -1;
  m_savedImage.assign(nullptr);
  for (int i = 0; i < kCells; ++i) {
    const Date d = dateOf(TTimeSpan(first.getSeconds() + static_cast<int64_t>(i - w) * kDay));
    // Stored before the label check, so the date is known even for a cell without a label.
    m_cells[i] = d;
    TImageLabel* c = cell(i);
    if (!c) continue;
    const bool play = isPlayDate(d);
    m_cellImages[i] = dayTable(i, play);
    c->setImage(dayImage(m_cellImages[i], d), true, false);
    c->setFocusable(play);
    c->setBackgroundForState(nullptr, TComponent::BG_NORMAL);
    // A choice is marked only in its own month: a neighbour month's day in
    // the grid, chosen there, shows as chosen again when its month does.
    if (i >= w && m_selected.year == year && m_selected.month == month && d == m_selected) {
      m_selIndex = i;
      // The plain image is saved while m_cellImages still names its table; the next lines
      // overwrite that with SELECTED_DAY.
      m_savedImage.assign(dayImage(m_cellImages[i], d));
      c->setBackgroundForState(m_selectionBackground.as<TBackground>(), TComponent::BG_NORMAL);
      m_cellImages[i] = SELECTED_DAY;
      c->setImage(dayImage(SELECTED_DAY, d), true, false);
    }
  }
  // Set before showMonthDigits, which reads both.
  m_shownYear = year;
  m_shownMonth = month;
  showMonthDigits();
}

void TPageRsvDate::showMonthDigits() {
  // For 2024 this gives 2, 0, 2, 4; a month below 10 gets a leading 0.
  const int year[4] = {m_shownYear / 1000 % 10, m_shownYear % 1000 / 100, m_shownYear % 100 / 10, m_shownYear % 10};
  for (int k = 0; k < 4; ++k)
    if (auto* label = m_yearDigits[k].as<TImageLabel>()) label->setImage(digit(year[k]), false, false);
  const int month[2] = {m_shownMonth / 10, m_shownMonth % 10};
  for (int k = 0; k < 2; ++k)
    if (auto* label = m_monthDigits[k].as<TImageLabel>()) label->setImage(digit(month[k]), false, false);
}

void TPageRsvDate::unmarkSelected() {
  // Only the look is undone: m_selIndex and m_selected stay, and the caller or buildMonth replaces
  // the index. Without a marked cell nothing happens.
  if (TImageLabel* c = cell(m_selIndex)) {
    c->setBackgroundForState(nullptr, TComponent::BG_NORMAL);
    if (auto* saved = m_savedImage.as<TImage>()) {
      c->setImage(saved, true, false);
      m_cellImages[m_selIndex] = dayTable(m_selIndex, isPlayDate(m_cells[m_selIndex]));
    }
    c->repaint();
  }
}

int TPageRsvDate::onCell(TEvent& event) {
  TComponent* component = event.getComponent();
  // Relies on the 42 day ids being consecutive from Day0; an event without a component gives -1
  // and is dropped below.
  const int i = component ? static_cast<int>(component->getId() - PageRsvDate::Day0) : -1;
  TImageLabel* c = cell(i);
  if (!c || !isPlayDate(m_cells[i])) return 0;
  if (i == m_selIndex) {
    // The second press on the marked day confirms it, unless a request is already under way.
    if (!isBusy() && !m_requesting) confirm();
    return 0;
  }
  // Must come before m_selIndex changes, since it restores the old cell through that index and
  // m_savedImage.
  unmarkSelected();
  m_selIndex = i;
  c->setBackgroundForState(m_selectionBackground.as<TBackground>(), TComponent::BG_NORMAL);
  // Taken before the selected image goes in, or unmarking would put the selected look back.
  m_savedImage.assign(c->getCurrentImage());
  const Date d = m_cells[i];
  m_cellImages[i] = SELECTED_DAY;
  c->setImage(dayImage(SELECTED_DAY, d), true, false);
  c->repaint();
  // This may be a neighbour month's day; the month on screen stays the same.
  m_selected = d;
  return 0;
}

void TPageRsvDate::confirm() {
  char date[16] = {};
  if (!formatDate(m_selected, date, sizeof date)) return;
  m_store->setMovieDate(date);
  // Set before the request goes out, so that an outcome reported during the call can clear it
  // without being overwritten afterwards.
  m_requesting = true;
  // OK shows the busy state as the day pressed again does: a user who sees
  // nothing happen taps again.
  startBusy();
  finishUnsent(REQ_AREAS, m_store->requestAreas(this));
}

int TPageRsvDate::onOk() {
  // A request under way is not sent again.
  if (m_requesting) return 0;
  if (m_selected.year && m_selected.month && m_selected.day) confirm();
  else showMessage(1, kNoticeBox, kChooseDate, 1, kNoticeMs);
  return 0;
}

int TPageRsvDate::onPreviousMonth() {
  // From January 2025 the month becomes 0 and wraps to December 2024. Before January of kFirstYear
  // the press changes nothing.
  int year = m_shownYear, month = m_shownMonth - 1;
  if (month < 1) {
    month = 12;
    --year;
  }
  if (year < kFirstYear) return 0;
  // Comes before buildMonth, which forgets the marked cell. m_selected survives, so paging back
  // shows the choice again.
  unmarkSelected();
  buildMonth(year, month);
  if (auto* area = m_mainArea.as<TComponent>()) area->repaint();
  return 0;
}

int TPageRsvDate::onNextMonth() {
  int year = m_shownYear, month = m_shownMonth + 1;
  if (month > 12) {
    month = 1;
    ++year;
  }
  if (year > kLastYear) return 0;
  unmarkSelected();
  buildMonth(year, month);
  if (auto* area = m_mainArea.as<TComponent>()) area->repaint();
  return 0;
}

int TPageRsvDate::onBack() {
  unmarkSelected();
  // Going back withdraws the date that an earlier confirmation may have stored.
  m_store->clearMovieDate();
  TMainApplication::getInstance()->closePage(PAGE_RSV_DATE, 1);
  return 0;
}

int TPageRsvDate::onHome() {
  goHome();
  return 0;
}

void TPageRsvDate::onAreasLoaded(int status) {
  stopBusy();
  // Cleared before the status is looked at, so that after a failure the same day can be confirmed
  // again.
  m_requesting = false;
  if (status < 0) {
    showFailureNotice(status, kNoticeBox, kNoticeMs, m_store->serverMessage);
    return;
  }
  TMainApplication::getInstance()->showPage(PAGE_RSV_PLACE, 1);
}

// Other outcomes release the page too, whatever their status, and show no notice; with
// m_requesting left set, OK would stay dead.
void TPageRsvDate::onOtherRequest(int, int) {
  stopBusy();
  m_requesting = false;
}
