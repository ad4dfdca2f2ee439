/*
 * Lists the films of a booking as rows and turns a tap on one into the request for whichever page
 * comes next. Each showing rebuilds the rows from one of two sources in the data store, schedule
 * films or version codes, and row ids run from kRowBase so that an id gives back the index into
 * that source. A tap stores code, name and grade first, because the timetable request in goNext
 * reads the film back from the booking. An adults-only film puts a notice in between, whose
 * closing resumes the same path through goNext; the reply handlers then open the page.
 */
#include "app/pages/booking/TPageRsvMov.h"


#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "base/TString.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ids/PageRsvMov.h"
#include "ui/TWindow.h"
#include "widgets/TList.h"

namespace {

constexpr const char* kAdultsOnly = cp949::text<
    "청소년 관람 불가 영화를\n선택하셨습니다.\n본 영화는 보호자를 동반하여도\n청소년은 관람하실 수 없습니다.">;
constexpr const char* kNoFilm = cp949::text<"선택 가능한 영화가 없습니다.\n다른 영화관을 선택해주세요.">;

// The rating icons from here on, in ratingIndex order: 12, 15, 18 and all
// ages.
constexpr int kRatingIcon = CommonResource::Grade0;

}  // namespace

const PageRecord TPageRsvMov::kRecord = {
    .number = PAGE_RSV_MOV,
    .form = PageRsvMov::Form,
    .close = PageClose::Slide,
    .busy = {.cover = PageRsvMov::BusyCover, .label = PageRsvMov::BusyLabel},
    .clientOptionFlag4 = true,
};

PAGE_EVENTS(TPageRsvMov,
            ON_SELECT_RANGE(kRowBase, kRowBase + 999, &TPageRsvMov::onRow),
            ON_SELECT(PageRsvMov::Back, &TPageRsvMov::onBack),
            ON_SELECT(PageRsvMov::Home, &TPageRsvMov::onHome),
            ON_SHOWN(PageRsvMov::Form, &TPage::onRootShown),
            ON_MESSAGE_CLOSED(kAdultsBox, &TPageRsvMov::onAdultsNoticeClosed),
            ON_MESSAGE_CLOSED(PageRsvMov::BusyCover, &TPage::swallowNotification),
            ON_REQUEST(REQ_AREAS, &TPageRsvMov::onAreasLoaded),
            ON_REQUEST(REQ_SCHEDULES_AREA_THEATER_MOVIE, &TPageRsvMov::onDatesLoaded),
            ON_REQUEST(REQ_TIMETABLE, &TPageRsvMov::onTimetableLoaded),
            ON_ANY_REQUEST(&TPageRsvMov::onOtherRequest));

TPageRsvMov::TPageRsvMov() = default;

TPageRsvMov::~TPageRsvMov() {
  // The rows come off the list here, while m_rows and m_versionRows still exist; as members they
  // are destroyed only after this body.
  if (TList* list = m_list.as<TList>()) list->removeAllChildren();
}

void TPageRsvMov::onCreate() {
  m_list.assign(find<TList>(PageRsvMov::FilmList));
  for (int i = 0; i < 4; ++i) m_ratingIcons[i].assign(TAppResources::getInstance()->getImage(kRatingIcon + i, 0));
  // Until onShow has finished its fill, onRow swallows taps.
  m_filling = true;
}

void TPageRsvMov::onShow(int) {
  TList* list = m_list.as<TList>();
  if (!list) return;
  // A page shown again lists the films afresh, not twice.
  list->removeAllChildren();
  // An empty m_codes is what tells onRow that the rows are schedule films, so codes of an earlier
  // showing must not survive.
  m_codes.clear();
  m_rowCount = 0;
  ChoiceRows::setUp(list);
  if (m_store->currentMovie) fillFromCodes();
  else fillFromSchedules();
  list->setScrollPosition(CZimPoint(0, 0));
  applook::focusFirstRow(list);
  m_filling = false;
}

void TPageRsvMov::onFirstShown() {
  TMainApplication::getInstance()->repaint();
  if (m_rowCount == 0) showMessage(1, kNoFilmBox, kNoFilm, 1, kNoticeMs);
}

void TPageRsvMov::fillFromSchedules() {
  TList* list = m_list.as<TList>();
  for (int i = 0; i < m_store->movieCount; ++i) {
    const TMovieRow& film = m_store->movies[i];
    // A missing rating code becomes an empty text, and a negative ratingIndex shows the row
    // without an icon.
    const int icon = ratingIndex(TString(film.RatingCd ? film.RatingCd : ""));
    m_rows.add(list, kRowBase + i, film.MovieName, 400, 28, icon >= 0 ? m_ratingIcons[icon].as<TImage>() : nullptr,
               436, 28, 28);
    ++m_rowCount;
  }
}

void TPageRsvMov::fillFromCodes() {
  // Running versions win, and the coming ones are looked up only when there are none. The count
  // getters take no film, so each is called right after its own lookup.
  char** codes = m_store->findRunningCodes(m_store->currentMovie);
  int n = m_store->getRunningCodeCount();
  if (n == 0) {
    codes = m_store->findComingCodes(m_store->currentMovie);
    n = m_store->getComingCodeCount();
  }
  TList* list = m_list.as<TList>();
  for (int i = 0; i < n && codes && codes[i]; ++i) {
    // The code is copied, and one entry is added per row, so m_codes[i] belongs to id kRowBase +
    // i: the third version has id 5002 and index 2.
    m_codes.emplace_back(codes[i]);
    const int icon = ratingIndex(TString(m_store->findMovieGrade(codes[i]) ? m_store->findMovieGrade(codes[i]) : ""));
    m_versionRows.add(list, kRowBase + i, m_store->findMovieTitle(codes[i]), 400, 38,
                      icon >= 0 ? m_ratingIcons[icon].as<TImage>() : nullptr, 436, 28, 28);
    ++m_rowCount;
  }
}

int TPageRsvMov::onRow(TEvent& event) {
  if (m_filling) return 1;
  const int i = ChoiceRows::rowOf(event, kRowBase, m_rowCount);
  if (i < 0) return 0;
  bool adults = false;
  int noticeMs = kNoticeMs;
  if (!m_codes.empty()) {
    if (i >= static_cast<int>(m_codes.size())) return 0;
    const char* code = m_codes[i].c_str();
    const char* grade = m_store->findMovieGrade(code);
    m_store->setMovieCode(code);
    m_store->setMovieName(m_store->findMovieTitle(code));
    m_store->setGradeCode(grade);
    // In this fill two grades count as adults only, "01" and "232"; the schedule fill below tests
    // "01" alone and keeps its notice up for 5000 ms instead of 2000.
    adults = TDataText::equals(grade, "01") || TDataText::equals(grade, "232");
  } else {
    if (i >= m_store->movieCount) return 0;
    const TMovieRow& film = m_store->movies[i];
    m_store->setMovieCode(film.MovieCd);
    m_store->setMovieName(film.MovieName);
    m_store->setGradeCode(film.RatingCd);
    adults = TDataText::equals(film.RatingCd, "01");
    noticeMs = kScheduleAdultsMs;
  }
  // With the notice up nothing is requested yet; onAdultsNoticeClosed asks for the next page again
  // and goes on from there.
  if (adults) showMessage(1, kAdultsBox, kAdultsOnly, 1, noticeMs);
  else goNext(m_store->nextFlowPage());
  return 0;
}

int TPageRsvMov::onAdultsNoticeClosed() {
  if (const int next = m_store->nextFlowPage()) goNext(next);
  return 0;
}

// Each page named here has a request handler in the event table that opens it on the reply; a page
// without a case, zero included, starts nothing.
void TPageRsvMov::goNext(int page) {
  const TReservation& r = m_store->reservation;
  switch (page) {
    case PAGE_RSV_PLACE:
      m_store->freeAreas();
      requestUnderBusy(REQ_AREAS, [&] { return m_store->requestAreas(this); });
      break;
    case PAGE_RSV_DATE_TIME:
      requestUnderBusy(REQ_SCHEDULES_AREA_THEATER_MOVIE,
                       [&] { return m_store->requestSchedulesAreaTheaterMovie(this); });
      break;
    case PAGE_RSV_CUR_DATE_TIME:
      requestUnderBusy(REQ_TIMETABLE,
                       [&] { return m_store->requestTimeTable(this, r.TheaterCode, r.MovieCode, r.MovieDate); });
      break;
    default:
      break;
  }
}

bool TPageRsvMov::finish(int status) { return finishChoiceRequest(*this, status, kFailureBox, kFailureMs); }

void TPageRsvMov::onAreasLoaded(int status) {
  openAfterRequest(*this, status, PAGE_RSV_PLACE, kFailureBox, kFailureMs);
}

void TPageRsvMov::onDatesLoaded(int status) {
  openAfterRequest(*this, status, PAGE_RSV_DATE_TIME, kFailureBox, kFailureMs);
}

void TPageRsvMov::onTimetableLoaded(int status) {
  if (!finish(status)) return;
  // An empty timetable leaves the film choice open under a notice, so another film can be chosen.
  if (m_store->timetableCount == 0) showMessage(1, kNoTimesBox, kNoShowTimesText, 1, kNoticeMs);
  else TMainApplication::getInstance()->showPage(PAGE_RSV_CUR_DATE_TIME, 1);
  stopBusy();
}

void TPageRsvMov::onOtherRequest(int, int status) {
  if (finish(status)) stopBusy();
}

int TPageRsvMov::onBack() {
  // The film is forgotten before the page closes, so the booking does not carry a choice the user
  // has stepped back from.
  m_store->clearMovieCode();
  m_store->clearMovieName();
  m_store->freeMovies();
  TMainApplication::getInstance()->closePage(PAGE_RSV_MOV, 1);
  return 0;
}

int TPageRsvMov::onHome() {
  goHome();
  return 0;
}
