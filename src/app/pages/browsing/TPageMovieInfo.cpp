/*
 * Shows running, coming and ranking films in three tabs and fills them while lists and posters are
 * still arriving. The first request starts after the page is first shown; replies come back
 * through onRequestComplete, which fills the ranking and puts posters on rows. Selecting a tab
 * starts the step timer, and each tick of onStep adds one row until the tab is marked built. Film
 * data stay in the store, while m_rows keeps the code and the changeable labels of each row, and
 * m_rankingPosterSet a poster state per ranking entry. A build that was interrupted goes on from
 * the rows its list already has.
 */
#include "app/pages/browsing/TPageMovieInfo.h"

#include <algorithm>
#include <cstring>

#include "app/data/AppHelpers.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"
#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageNumber.h"
#include "app/pages/spine/TProgressDialog.h"
#include "base/Cp949Text.h"
#include "base/CZimPoint.h"
#include "base/TFont.h"
#include "base/TTimer.h"
#include "base/TRectangle.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "gup/GupFile.h"
#include "host/Host.h"
#include "ids/CommonResource.h"
#include "ids/PageMovieInfo.h"
#include "ids/PageMovieWideInfo.h"
#include "ui/TComponentUi.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace {

constexpr const char* kNoticeTitle = cp949::text<"알려드립니다.">;
constexpr const char* kNoticeText = cp949::text<
    "QEV 어플리케이션은 영화정보확인\n및 영화예매시 많은 양의 데이터\n통화료가 발생할 수있습니다.\n"
    "반드시 데이터존 프리 가입 후\n이용해주세요. 승인선택 이후 최근\n영화정보 불러오기를 실행합니다.\n"
    "(최초 실행 시 3~4MB 데이터를 불러옴)\n원하지 않으시면\n휴대폰의 종료 버튼을 눌러\n"
    "QEV 어플리케이션을 종료해 주세요.\n">;
constexpr const char* kNoticeCheck = cp949::text<"안내문 다시보지 않기">;
constexpr const char* kLoadFailure = cp949::text<"실패했습니다">;
constexpr const char* kProgressTitle = cp949::text<"영화정보 불러오는 중...">;
constexpr const char* kOpenDatePrefix = cp949::text<"개봉일 ">;
constexpr const char* kRatePrefix = cp949::text<"예매율">;

// Common images.
constexpr int kRankDigitImage = CommonResource::RankDigit0;
constexpr int kGradeImage = CommonResource::Grade0;
constexpr int kFavouriteMarkImage = CommonResource::FavouriteMark;
constexpr int kPosterPlaceholderImage = CommonResource::PosterPlaceholder;
// The tab buttons, in tab order, and their faces: not selected, selected,
// held down.
constexpr uint32_t kTabIds[3] = {PageMovieInfo::TabRunning, PageMovieInfo::TabComing, PageMovieInfo::TabRanking};
constexpr int kTabImages[3][3] = {
    {CommonResource::TabRunning, CommonResource::TabRunningSelected, CommonResource::TabRunningPressed},
    {CommonResource::TabComing, CommonResource::TabComingSelected, CommonResource::TabComingPressed},
    {CommonResource::TabRanking, CommonResource::TabRankingSelected, CommonResource::TabRankingPressed}};

// A failure of these types is fatal to the page: onRequestComplete shows the network failure box
// only for them, and onFailureClosed quits the program when one of them was the last to fail.
bool isFilmLoad(int type) { return type == 5 || type == 6 || type == 18; }

}  // namespace

const PageRecord TPageMovieInfo::kRecord = {
    .number = PAGE_MOVIE_INFO,
    .form = PageMovieInfo::Form,
    .show = PageShow::Home,
    .close = PageClose::Direct,
    .back = PageBack::Quit,
    .busy = {.cover = PageMovieInfo::BusyCover, .label = PageMovieInfo::BusyLabel},
    .fit = {.bar = PageMovieInfo::MenuBar, .areas = {PageMovieInfo::ContentArea}},
    .clientOptionFlag4 = true,
};

// Coming rows take their ids from another base than the other two lists, yet they arrive through
// the same range entry, so kRowIdBase to kRowIdLast has to cover both bases. The three tab buttons
// share onTab, which tells them apart by id.
PAGE_EVENTS(TPageMovieInfo,
            ON_SHOWN(PageMovieInfo::Form, &TPageMovieInfo::onRootShown),
            ON_SELECT_RANGE(TPageMovieInfo::kRowIdBase, TPageMovieInfo::kRowIdLast, &TPageMovieInfo::onRowSelected),
            ON_SELECT(PageMovieInfo::Reserve, &TPageMovieInfo::onReserve),
            ON_SELECT(PageMovieInfo::Favourites, &TPageMovieInfo::onFavourites),
            ON_SELECT(PageMovieInfo::Landscape, &TPageMovieInfo::onLandscape),
            ON_SELECT(PageMovieInfo::TabRunning, &TPageMovieInfo::onTab),
            ON_SELECT(PageMovieInfo::TabComing, &TPageMovieInfo::onTab),
            ON_SELECT(PageMovieInfo::TabRanking, &TPageMovieInfo::onTab),
            ON_SELECT(PageMovieInfo::ProgramInfo, &TPageMovieInfo::onProgramInfo),
            ON_WINDOW_CLOSED(kAnyId, &TPageMovieInfo::onChildClosed),
            ON_MESSAGE_CLOSED(kAnyId, &TPageMovieInfo::onAnyBoxClosed),
            ON_MESSAGE_CLOSED(TPageMovieInfo::kBoxStorage, &TPageMovieInfo::onFailureClosed),
            ON_MESSAGE_CLOSED(TPageMovieInfo::kBoxFailure, &TPageMovieInfo::onFailureClosed),
            ON_MESSAGE_CLOSED(TPageMovieInfo::kBoxNotice, &TPageMovieInfo::onNoticeClosed));

TPageMovieInfo::TPageMovieInfo() = default;

// A tick of the step timer must not reach a page that is being destroyed.
TPageMovieInfo::~TPageMovieInfo() { stopTimers(); }

TProgressDialog* TPageMovieInfo::getProgressDialog() const { return m_progress.as<TProgressDialog>(); }

TList* TPageMovieInfo::getList(int tab) const { return tab >= 0 && tab < 3 ? m_lists[tab].as<TList>() : nullptr; }

TComponent* TPageMovieInfo::getTabButton(int tab) const {
  return tab >= 0 && tab < 3 ? m_tabButtons[tab].as<TComponent>() : nullptr;
}

bool TPageMovieInfo::isBuilding() const { return m_stepTimer.isRunning(); }

// The row box made by addRow sits inside a container of the list's own, as child 1. Null comes
// back for a row not built yet as well as for a child of another type.
TContainer* TPageMovieInfo::getRowContent(int tab, int row) const {
  TList* list = getList(tab);
  if (!list || row < 0 || row >= list->getChildCount()) return nullptr;
  auto* wrapper = dynamic_cast<TContainer*>(list->getChildAt(row));
  return wrapper ? dynamic_cast<TContainer*>(wrapper->getChildAt(1)) : nullptr;
}

// Only state 1 counts as having a poster. Rows in state 0 (not tried) or 2 (tried without result)
// answer false, so shareWithRanking may still give them one.
bool TPageMovieInfo::hasRankingPoster(int row) const {
  return row >= 0 && row < static_cast<int>(m_rankingPosterSet.size()) && m_rankingPosterSet[row] == 1;
}

// --- Texts of the rows -------------------------------------------------------

std::string TPageMovieInfo::openingDateText(const char* openDate) {
  // Only a date of eight digits is shown; anything else leaves the date part empty.
  const bool valid = openDate && std::strlen(openDate) == 8 &&
                     std::all_of(openDate, openDate + 8, [](char c) { return c >= '0' && c <= '9'; });
  // "20310704" becomes the prefix and 2031-07-04; null, "203107" or "2031-7-4" leave the prefix
  // alone. The length is tested before the digits, so the eight characters examined are there.
  std::string text = std::string(kOpenDatePrefix);
  if (valid) {
    text += std::string(openDate, 4) + "-" + std::string(openDate + 4, 2) + "-" + std::string(openDate + 6, 2);
  }
  return text;
}

// "12.3" becomes the prefix and 12.3%; a null rate leaves the prefix and a bare percent sign.
std::string TPageMovieInfo::rateText(const char* rate) { return std::string(kRatePrefix) + (rate ? rate : "") + "%"; }


// --- Creation ----------------------------------------------------------------

void TPageMovieInfo::onCreate() {
  TAppResources* resources = TAppResources::getInstance();
  auto image = [&](int id) { return TRef(resources->getImage(id, 0)); };
  for (int d = 0; d < 10; ++d) m_rankDigitImages[d] = image(kRankDigitImage + d);
  for (int g = 0; g < 4; ++g) m_gradeImages[g] = image(kGradeImage + g);
  m_favouriteMarkImage = image(kFavouriteMarkImage);
  // The order has to match the TAB_ values and kTabIds, because one index picks the list, its
  // button and its faces.
  const uint32_t listIds[3] = {PageMovieInfo::RunningList, PageMovieInfo::ComingList, PageMovieInfo::RankingList};
  for (int t = 0; t < 3; ++t) {
    m_lists[t].assign(find<TList>(listIds[t]));
    m_tabButtons[t].assign(find(kTabIds[t]));
  }
  // A tab's face fills the whole button; its caption is the button's text.
  for (int t = 0; t < 3; ++t)
    for (int f = 0; f < 3; ++f) m_tabFaces[t][f].assign(applook::imageBackground(kTabImages[t][f], 0, 0, 0, 0));
  m_contentArea.assign(find(PageMovieInfo::ContentArea));
  // The page opens on the ranking. The store's detailListKind is kept equal to the current tab
  // from here on, as selectTab does with each change.
  m_currentTab = TAB_RANKING;
  m_store->detailListKind = TAB_RANKING;
  for (uint8_t& built : m_tabBuilt) built = 0;

  // The three lists of film rows, 134 high, on one copy of tab 0's list
  // look (a list look keeps nothing of the list it paints).
  TRef rowLook(applook::rowListLook(getList(TAB_RUNNING), kRowHeight));
  for (int t = 0; t < 3; ++t) applook::setUpRowList(getList(t), rowLook.as<TComponentUi>());
  // Tab captions: bar text on the navy faces, accent on the selected one.
  TRef tabFont(applook::font("Tahoma", 24, 1));
  for (int t = 0; t < 3; ++t) {
    TComponentUi* look = applook::privateLook(getTabButton(t));
    applook::setObject(look, lookprop::kLabelFont, tabFont.get());
    applook::setInt(look, lookprop::kLabelFocusedColor, 0xFCFCFC);
    applook::setInt(look, lookprop::kLabelFocusableColor, 0xFCFCFC);
    applook::setInt(look, lookprop::kLabelDisabledColor, 0x255AC5);
  }

  m_rowLook.emplace();

  // The lists fill the content area below the tabs; the record has fitted
  // the area above the bar and the task bar.
  if (TComponent* area = m_contentArea.as<TComponent>()) {
    TRectangle fitted;
    area->getBounds(fitted);
    // A fitted area 640 high leaves lists of 580, starting at 60 under the tab buttons.
    for (int t = 0; t < 3; ++t)
      if (TList* list = getList(t)) list->setBounds(0, 60, 480, fitted.getHeight() - 60);
  }
  m_posterPlaceholder = image(kPosterPlaceholderImage);
  // Behind a poster (90 x 128 in its 94 x 132 label): the row's own white,
  // so that no grey band shows above and below it as a seam between rows.
  m_posterBackground.assign(applook::colourFace(0xFFFFFF));

  auto* progress = new TProgressDialog(kProgressTitle);
  m_progress.assign(progress);
  progress->setId(TMainApplication::kProgressDialogId);
  m_progressShown = 0;
  // -1 is no film load, so a box closed before any failure cannot make onFailureClosed quit the
  // program.
  m_lastFailedType = -1;
  m_requestsStarted = 0;
}

void TPageMovieInfo::onShow(int) { selectTab(m_currentTab); }

// --- Timers --------------------------------------------------------------------

void TPageMovieInfo::stopTimers() {
  // Halts the row building but leaves the progress dialog's closing timer running. Rows already
  // added stay in their list, and the fill methods later go on from its child count.
  if (isBusy()) stopBusy();
  m_stepTimer.stop();
}

void TPageMovieInfo::onStep() {
  const int tab = m_currentTab;
  TList* list = getList(tab);
  if (!list) return;
  // The count is asked for again at each tick, so rows that reach the store during the build are
  // still added.
  const int count = tab == TAB_RANKING ? rankingRowsToBuild() : storeCount(tab);
  if (m_stepIndex < count) {
    addRow(tab, m_stepIndex);
    ++m_stepIndex;
    // The timer is started anew for each row, which returns control to the event loop between rows
    // and keeps the page responding during a long build.
    m_stepTimer.start(kStepMs);
    return;
  }
  // From here on clearBuiltLists may empty this tab; a list whose flag is still 0 keeps its rows
  // for the build to go on.
  m_tabBuilt[tab] = 1;
  if (tab == TAB_RANKING) {
    // Ranking posters wait until both film lists are through with theirs, because shareWithRanking
    // then fills the ranking rows of the same films without another download.
    if (allListPostersFetched() && list->getChildCount() > 0) requestNextRankingPoster();
  } else {
    continuePosterDownloads();
  }
}

void TPageMovieInfo::onProgressCloseTime() {
  TProgressDialog* progress = getProgressDialog();
  if (progress) progress->close();
  // With the flag down, a later updateProgress shows the dialog again instead of only setting its
  // percentage.
  m_progressShown = 0;
  if (progress) progress->repaint();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
}

void TPageMovieInfo::updateProgress() {
  const int total = m_store->runningMovieCount + m_store->comingMovieCount;
  const int done = m_store->runningPosterCounter + m_store->comingPosterCounter;
  TProgressDialog* progress = getProgressDialog();
  // A total of 0 would divide by zero below, and counters beyond the total would give more than
  // 100 percent; both leave the dialog as it is.
  if (total == 0 || total - done < 0 || !progress) return;
  // Integer division rounds down: 3 posters done of 16 give 300 / 16 = 18 percent.
  const int percent = done * 100 / total;
  if (!m_progressShown) {
    // Shown only on the first report; the flag keeps later reports from pushing the dialog onto
    // the window stack again.
    progress->show(getForm()->getWindowStack(), false);
    m_progressShown = 1;
  }
  progress->setPercent(percent);
  // Painted when the completion has run, as every posted completion is.
  progress->repaint();
}

// Only a dialog that is still on the window stack gets the closing timer. It stays up for
// kProgressCloseMs so that the last percentage can be seen; with complete false that percentage is
// left where the downloads stopped.
void TPageMovieInfo::finishProgress(bool complete) {
  TProgressDialog* progress = getProgressDialog();
  TWindowStack* stack = getForm()->getWindowStack();
  if (m_progressShown && progress && stack && stack->indexOf(progress) >= 0) {
    if (complete) progress->setPercent(100);
    progress->repaint();
    m_progressTimer.start(kProgressCloseMs);
  }
}

// --- The load ------------------------------------------------------------------

void TPageMovieInfo::onFirstShown() {
  // A nonzero answer brings up the notice, and the load then waits for onNoticeClosed, so nothing
  // is downloaded before the user has answered.
  if (GUPStd_exists(kNoticeFlagFile, 1) != 0) {
    showStartMessage(7, kBoxNotice, "", 1, 0);
    if (TWindow* form = getForm()) form->repaint();
    return;
  }
  startLoad();
}

void TPageMovieInfo::startLoad() {
  startBusy();
  // Only the first list is requested here. The store goes on with the others by itself, and each
  // completion comes to onRequestComplete because this page is passed as the receiver.
  m_store->requestRunningMovies(this);
  m_requestsStarted = 1;
}

void TPageMovieInfo::showStartMessage(int type, int id, const char* text, int focusPart, int autoCloseMs) {
  // The look is adjusted between preparing and showing the box, so it opens with its final size
  // and texts. Type 7 is the start notice with its check box, and other types use the plain layout
  // that spans the screen.
  TAppMessageBox* box = prepareMessage(type, id, text, focusPart, autoCloseMs);
  if (!box) return;
  TComponentUi* look = applook::privateLook(box);
  if (type == 7) {
    // 26 on the left and a width of 428 leave 26 on the right of the 480 wide screen.
    applook::setMargins(look, lookprop::kDialogBox, 26, 56, 428, 600);
    applook::setInt(look, lookprop::kMessageBoxMessageLineHeight, 15);
    applook::setInt(look, lookprop::kMessageBoxMessageGap, 2);
    applook::setInt(look, lookprop::kMessageBoxSubLineSpacing, 1);
    box->setMessage(TString(kNoticeTitle));
    box->setSubMessage(TString(kNoticeText));
    box->setCheckText(TString(kNoticeCheck));
    box->insetPanel(false);
  } else {
    applook::setMargins(look, lookprop::kDialogBox, 0, 230, 480, 358);
    applook::setInt(look, lookprop::kMessageBoxMessageLineHeight, 14);
    applook::setInt(look, lookprop::kMessageBoxSubLineHeight, 14);
    box->setSubMessage(TString(""));
    box->setCheckText(TString(""));
    // The box spans the screen's width: its panel keeps off the screen sides.
    box->insetPanel(true);
  }
  box->show(getForm()->getWindowStack(), false);
}

// --- Handlers --------------------------------------------------------------------

void TPageMovieInfo::clearBuiltLists() {
  // Only finished lists are emptied. A half-built one keeps its rows, and its flag is already 0,
  // so selecting its tab goes on with the first missing row.
  for (int t = 0; t < 3; ++t) {
    if (!m_tabBuilt[t]) continue;
    clearList(t);
    m_tabBuilt[t] = 0;
  }
}

int TPageMovieInfo::onRootShown(TEvent&) {
  // Emptying comes before selectTab, which would otherwise find the rows complete and build
  // nothing; this way they are made again from the store's present data.
  clearBuiltLists();
  selectTab(m_currentTab);
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  return 0;
}

int TPageMovieInfo::onRowSelected(TEvent& event) {
  // The row is the one the event names, checked against the list shown.
  TComponent* component = event.getComponent();
  if (!component) return 0;
  // Has to be the base addRow used for this tab, or the subtraction gives a wrong row: id base + 3
  // is row 3.
  const int base = m_currentTab == TAB_COMING ? kComingRowIdBase : kRowIdBase;
  const int row = static_cast<int>(component->getId()) - base;
  TList* list = getList(m_currentTab);
  // The row must exist both in the store, which the detail page will index, and in the list on
  // screen, which may be shorter while it is being built.
  if (row < 0 || row >= storeCount(m_currentTab) || !list || row >= list->getChildCount()) return 0;
  stopTimers();
  // Kind and index name the film for the page opened next, so both are set before showPage.
  m_store->detailListKind = m_currentTab;
  m_store->detailIndex = row;
  TMainApplication::getInstance()->showPage(PAGE_MOVIE_INFO_DETAIL, 1);
  return 0;
}

int TPageMovieInfo::onReserve() {
  stopTimers();
  TMainApplication::getInstance()->showPage(PAGE_RSV, 1);
  return 0;
}

int TPageMovieInfo::onFavourites() {
  stopTimers();
  TMainApplication::getInstance()->showPage(PAGE_SCRAP, 1);
  return 0;
}

int TPageMovieInfo::onLandscape() {
  stopTimers();
  m_store->detailListKind = m_currentTab;
  TMainApplication::getInstance()->showPage(PAGE_MOVIE_WIDE_INFO, 1);
  return 0;
}

int TPageMovieInfo::onTab(TEvent& event) {
  TComponent* button = event.getComponent();
  if (!button) return 0;
  stopTimers();
  // The build has to be stopped first, or a tick could add rows to a list just emptied. Finished
  // lists are dropped, so the newly selected tab is built from the store again.
  clearBuiltLists();
  for (int t = 0; t < 3; ++t)
    if (button->getId() == kTabIds[t]) selectTab(t);
  if (auto* area = m_contentArea.as<TComponent>()) area->repaint();
  return 0;
}

int TPageMovieInfo::onProgramInfo() {
  stopTimers();
  // Tells onChildClosed to leave tab and scroll position alone once, when the window opened here
  // closes.
  m_store->keepListPosition = 1;
  TMainApplication::getInstance()->showPage(PAGE_QEV_INFO, 1);
  return 0;
}

int TPageMovieInfo::onChildClosed(TEvent& event) {
  if (m_store->keepListPosition) {
    // The flag serves for one close only; the next window that closes resets the lists as usual.
    m_store->keepListPosition = 0;
    return 1;
  }
  for (int t = 0; t < 3; ++t)
    if (TList* list = getList(t)) list->setScrollPosition(CZimPoint(0, 0));
  TComponent* removed = event.getComponent();
  if (removed && removed->getId() == PageMovieWideInfo::Form) {
    TApplication::setRotateGraphics(false, true);
    // The wide page was opened with the current tab in detailListKind. The value may have changed
    // while it was open, so it is read back to choose the tab and ignored when out of range.
    const int remembered = m_store->detailListKind;
    selectTab(remembered >= 0 && remembered < 3 ? remembered : m_currentTab);
  } else {
    selectTab(m_currentTab);
  }
  // Rows still in the list were built with the marks of that time, and the window just closed may
  // have changed the favourites.
  updateFavouriteMarks(m_currentTab);
  return 1;
}

// Runs for whichever message box closes. The next updateProgress then calls show on the progress
// dialog again.
int TPageMovieInfo::onAnyBoxClosed() {
  m_progressShown = 0;
  return 0;
}

// Decides by the last failed request and not by the box: a failed poster leaves the program
// running, whichever of the two failure boxes closed.
int TPageMovieInfo::onFailureClosed() {
  // A film load that failed ends the program.
  if (isFilmLoad(m_lastFailedType)) host::postQuitMessage(0);
  return 0;
}

int TPageMovieInfo::onNoticeClosed() {
  TAppMessageBox* box = getMessageBox();
  // The file written here is the one onFirstShown asks about. The load starts whether or not the
  // box was checked.
  if (box && box->isChecked()) m_store->writeCacheFile("OK", 2, "", kNoticeFlagFile);
  startLoad();
  return 0;
}

// --- Completions -------------------------------------------------------------------

void TPageMovieInfo::onRequestComplete(int type, int status) {
  // A status is one of three things: negative for a failure, REQUEST_OK for a finished request, or
  // otherwise, for posters, the index of the row whose poster has arrived.
  if (status < 0) {
    if (isBusy()) stopBusy();
    else if (TWindow* form = getForm()) form->repaint();
    // Kept before any box is shown, because onFailureClosed reads it when that box closes.
    m_lastFailedType = type;
    // Full storage ends the chain for every type: the switch below is not reached, so no further
    // poster is asked for.
    if (status == REQUEST_STORAGE_FULL) {
      showStartMessage(1, kBoxStorage, kStorageFullText, 3, 3000);
      TMainApplication::clearBusy();
      TMainApplication::getInstance()->repaint();
      return;
    }
    if (isNetworkFailure(status)) {
      if (isFilmLoad(type)) {
        showStartMessage(1, kBoxFailure, kNetworkFailureText, 3, 2000);
        TMainApplication::clearBusy();
        TMainApplication::getInstance()->repaint();
      }
      // Closing the client gives up the connection after a network failure. The return then keeps
      // the poster cases below from asking for the next file over it.
      TWebClient::getInstance()->close();
      // The downloads end here: the progress dialog must not stay up for good.
      if (!isFilmLoad(type)) finishProgress(false);
      return;
    }
  }
  switch (type) {
    case REQ_POSTER_RUNNING:
      // Failures that get this far concern the single file and not the network or the storage, so
      // the chain continues: running films first, then coming ones, then the end of the progress.
      if (status < 0) {
        // The store has passed the failed poster: go on with the next one.
        const int next = m_store->runningPosterCounter;
        if (next < m_store->runningMovieCount) {
          m_store->requestPosterByIndex(this, REQ_POSTER_RUNNING, next);
        } else if (m_store->comingPosterCounter < m_store->comingMovieCount) {
          m_store->requestPosterByIndex(this, REQ_POSTER_COMING, m_store->comingPosterCounter);
        } else {
          finishProgress(false);
        }
        return;
      }
      if (status != REQUEST_OK) {
        // The status is the row index here. The poster goes on before the percentage is worked out
        // again.
        setPoster(TAB_RUNNING, status);
        updateProgress();
      }
      break;
    case REQ_POSTER_COMING:
      if (status < 0) {
        const int next = m_store->comingPosterCounter;
        if (next < m_store->comingMovieCount)
          m_store->requestPosterByIndex(this, REQ_POSTER_COMING, next);
        else
          finishProgress(false);
        return;
      }
      if (status != REQUEST_OK) {
        setPoster(TAB_COMING, status);
        updateProgress();
      }
      break;
    case REQ_CHART:
      if (isBusy()) stopBusy();
      if (status < 0) {
        showStartMessage(1, kBoxFailure, kLoadFailure, 3, 2000);
        return;
      }
      // The poster states must have the ranking's size before rows are built, since addRow records
      // a stored poster only for rows inside that vector.
      takeListsFromStore();
      // While this is set, continuePosterDownloads does nothing. Without it, fillRankingTab would
      // request a poster that the store's own chain is about to request as well.
      m_chartArriving = true;
      fillRankingTab();
      m_chartArriving = false;
      updateProgress();
      break;
    case REQ_POSTER:
      if (status < 0) {
        // That ranking row keeps its placeholder; the next one is asked for.
        if (m_rankingPosterPending >= 0 && m_rankingPosterPending < static_cast<int>(m_rankingPosterSet.size()))
          m_rankingPosterSet[m_rankingPosterPending] = 2;
        // Must be cleared before the next call, which returns at once while a row is pending and
        // would end the chain here.
        m_rankingPosterPending = -1;
        requestNextRankingPoster();
        return;
      }
      if (status != REQUEST_OK) setPoster(TAB_RANKING, status);
      break;
    case REQ_RUNNING_MOVIES:
    case REQ_COMING_MOVIES:
      // A reply that was not the list ends the load as the ranking's does;
      // otherwise the store goes on with the next list.
      if (status < 0) showStartMessage(1, kBoxFailure, kLoadFailure, 3, 2000);
      return;
    default:
      break;
  }
  // A status that carries a row index stops here. REQUEST_OK goes on to release the connection,
  // finish the progress and ask for the next ranking poster.
  if (status != REQUEST_OK) return;
  m_store->releaseConnection();
  finishProgress(true);
  // Ranking films that are in neither list get their posters one by one.
  if (type != REQ_CHART && allListPostersFetched()) requestNextRankingPoster();
}

// --- Tabs ----------------------------------------------------------------------------

void TPageMovieInfo::selectTab(int tab) {
  // Does the whole change of tab: focus, faces, visible list, then filling. It does not empty
  // lists; callers that want fresh rows call clearBuiltLists first.
  if (tab < 0 || tab > 2) return;
  if (TComponent* button = getTabButton(tab)) button->requestFocus(0);
  m_currentTab = tab;
  m_store->detailListKind = tab;
  if (isBusy()) stopBusy();
  for (int t = 0; t < 3; ++t) {
    TComponent* button = getTabButton(t);
    if (!button) continue;
    const bool selected = t == tab;
    auto* face = m_tabFaces[t][selected ? 1 : 0].as<TBackground>();
    // The same face goes on all four states first. The pressed face then replaces the focused one
    // on unselected tabs, so this order matters.
    for (int state : {TComponent::BG_NORMAL, TComponent::BG_FOCUSED, TComponent::BG_FOCUSABLE, TComponent::BG_DISABLED})
      button->setBackgroundForState(face, state);
    // A tab that can be chosen shows its pressed face while it is held.
    if (!selected) button->setBackgroundForState(m_tabFaces[t][2].as<TBackground>(), TComponent::BG_FOCUSED);
    // The selected tab cannot be chosen again, which would rebuild the list already on screen.
    button->setFocusable(!selected);
    button->repaint();
    if (TList* list = getList(t)) list->setVisible(selected);
  }
  if (tab == TAB_RANKING) fillRankingTab();
  else fillListTab(tab);
}

TMovieDetailRow* TPageMovieInfo::storeRows(int tab) const {
  switch (tab) {
    case TAB_RUNNING: return m_store->runningMovies;
    case TAB_COMING: return m_store->comingMovies;
    case TAB_RANKING: return m_store->chartRows;
    default: return nullptr;
  }
}

int TPageMovieInfo::storeCount(int tab) const {
  // Without a row array the count is 0 whatever the store's counter says, so a loop over this
  // count never touches a null array.
  if (!storeRows(tab)) return 0;
  switch (tab) {
    case TAB_RUNNING: return m_store->runningMovieCount;
    case TAB_COMING: return m_store->comingMovieCount;
    case TAB_RANKING: return m_store->chartCount;
    default: return 0;
  }
}

// May be smaller than storeCount(TAB_RANKING): the store can hold chart entries that get no row.
// The poster states are sized by the full count, the build ends at this one.
int TPageMovieInfo::rankingRowsToBuild() const { return m_store->rankedChartCount(); }

void TPageMovieInfo::takeListsFromStore() {
  const size_t n = static_cast<size_t>(storeCount(TAB_RANKING));
  // States are 0 not tried, 1 shown, 2 tried without result. They restart at 0 only when the size
  // changes; a ranking of equal length keeps them.
  if (m_rankingPosterSet.size() != n) m_rankingPosterSet.assign(n, 0);
}

void TPageMovieInfo::fillRunningTab() { fillListTab(TAB_RUNNING); }

void TPageMovieInfo::fillComingTab() { fillListTab(TAB_COMING); }

void TPageMovieInfo::fillListTab(int tab) {
  TList* list = getList(tab);
  if (!list) return;
  list->setScrollPosition(CZimPoint(0, 0));
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
  const int count = storeCount(tab);
  if (count <= 0) return;
  // With all rows present there is nothing to build, and only the posters may still have to go on.
  if (list->getChildCount() >= count) {
    continuePosterDownloads();
    return;
  }
  // With 5 rows in the list and 12 in the store, the build goes on at row 5.
  m_stepIndex = list->getChildCount();
  if (m_stepIndex < count) m_stepTimer.start(kStepMs);
}

void TPageMovieInfo::fillRankingTab() {
  TList* list = getList(TAB_RANKING);
  if (!list) return;
  list->setScrollPosition(CZimPoint(0, 0));
  const int count = storeCount(TAB_RANKING);
  if (count <= 0) return;
  // Comes before the check of the built flag, so the list posters continue both when rows must
  // still be added and when the ranking is complete.
  continuePosterDownloads();
  if (!m_tabBuilt[TAB_RANKING]) {
    if (m_rankingPosterSet.size() != static_cast<size_t>(count)) takeListsFromStore();
    // An interrupted build goes on from the rows it has.
    m_stepIndex = list->getChildCount();
    // When no row is missing the timer is not started, so the flag that onStep would set is set
    // here.
    if (m_stepIndex < rankingRowsToBuild()) {
      m_stepTimer.start(kStepMs);
    } else {
      m_tabBuilt[TAB_RANKING] = 1;
    }
    return;
  }
  if (allListPostersFetched()) requestNextRankingPoster();
}

// The counters also move past posters that failed, so this means tried and not necessarily shown.
// With both lists empty it is true at once.
bool TPageMovieInfo::allListPostersFetched() const {
  return m_store->runningPosterCounter >= m_store->runningMovieCount &&
         m_store->comingPosterCounter >= m_store->comingMovieCount;
}

void TPageMovieInfo::continuePosterDownloads() {
  // A download under way goes on by itself (replacing it would drop its
  // reply and fetch the poster twice), and so does the chain the store
  // starts after the ranking.
  TWebClient* client = m_store->webClient ? m_store->webClient : TWebClient::getInstance();
  // A non-empty current address means that a transfer is under way.
  if (m_chartArriving || !client->currentUrl().empty()) return;
  const int running = m_store->runningPosterCounter;
  const int coming = m_store->comingPosterCounter;
  // Coming posters are asked for only when the running ones are through. One request is enough,
  // since its completion leads on to the next poster.
  if (running >= 0 && running < m_store->runningMovieCount) {
    m_store->requestPosterByIndex(this, REQ_POSTER_RUNNING, running);
  } else if (coming >= 0 && coming < m_store->comingMovieCount) {
    m_store->requestPosterByIndex(this, REQ_POSTER_COMING, coming);
  }
}

bool TPageMovieInfo::requestNextRankingPoster() {
  // One ranking poster at a time: a pending row counts as success and nothing new is sent.
  if (m_rankingPosterPending >= 0) return true;
  TList* list = getList(TAB_RANKING);
  const std::vector<BuiltRow>& rows = m_rows[TAB_RANKING];
  const int built = list ? list->getChildCount() : 0;
  // Takes the first built row in state 0 that has a code. With states 1, 2, 0, 0 row 2 is asked
  // for. The three bounds differ while the list is being built, so all are checked.
  for (int r = 0; r < built && r < static_cast<int>(m_rankingPosterSet.size()) && r < static_cast<int>(rows.size());
       ++r) {
    if (m_rankingPosterSet[r] != 0 || rows[r].code.empty()) continue;
    // Set before the request, so that a completion running inside the call would already find the
    // row it belongs to.
    m_rankingPosterPending = r;
    if (m_store->requestPoster(this, REQ_POSTER, r, rows[r].code.c_str()) == 0) return true;
    // The request could not be started. State 2 keeps this row from being tried again, and the
    // loop goes on to the next one.
    m_rankingPosterSet[r] = 2;
    m_rankingPosterPending = -1;
  }
  return false;
}

// --- Rows ------------------------------------------------------------------------------

TLabel* TPageMovieInfo::makeTextLabel(int x, int y, int w, int h, const std::string& text, int style) {
  return m_rowLook->addText(nullptr, x, y, w, h, text, static_cast<applook::FilmRowLook::Text>(style));
}

TImageLabel* TPageMovieInfo::makeImageLabel(int x, int y, int w, int h, TImage* image) {
  return applook::imageLabel(x, y, w, h, image);
}

TRef TPageMovieInfo::loadRowPoster(const char* code) {
  // Empty for a null or empty code as well as for a poster the store cannot load; showPoster takes
  // both as a reason for the placeholder.
  return TRef(code && *code ? m_store->loadPoster(code, kPosterWidth, kPosterHeight) : nullptr);
}

bool TPageMovieInfo::showPoster(TImageLabel* label, const char* code) { return showPoster(label, loadRowPoster(code)); }

bool TPageMovieInfo::showPoster(TImageLabel* label, const TRef& poster) {
  // The result tells whether a real poster went on, not whether an image did. Callers set the
  // ranking state from it, so the placeholder must count as false.
  TImage* image = poster ? poster.as<TImage>() : m_posterPlaceholder.as<TImage>();
  label->setVisible(true);
  label->setFocusable(false);
  label->setBounds(0, 0, 94, 132);
  label->setAlignment(18);
  if (poster) label->setBackgroundForState(m_posterBackground.as<TBackground>(), TComponent::BG_NORMAL);
  label->setImage(nullptr, false, false);
  label->setImage(image, false, false);
  label->setOptionFlag(true);
  label->setUiLayoutDirty(true);
  return static_cast<bool>(poster);
}

void TPageMovieInfo::addRunningRow(int row) { addRow(TAB_RUNNING, row); }

void TPageMovieInfo::addComingRow(int row) { addRow(TAB_COMING, row); }

void TPageMovieInfo::addRankingRow(int row) { addRow(TAB_RANKING, row); }

void TPageMovieInfo::addRow(int tab, int row) {
  TList* list = getList(tab);
  TMovieDetailRow* rows = storeRows(tab);
  if (!list || !rows || row < 0 || row >= storeCount(tab)) return;
  std::vector<BuiltRow>& rowsKept = m_rows[tab];
  // The vector grows before the reference below is taken and must not be resized while that
  // reference is in use.
  if (static_cast<int>(rowsKept.size()) <= row) rowsKept.resize(static_cast<size_t>(row) + 1);
  BuiltRow& kept = rowsKept[row];
  const TMovieDetailRow& film = rows[row];
  const char* code = film.MovieIdx;
  // A film without a code keeps an empty string, which requestNextRankingPoster and
  // updateFavouriteMarks skip.
  kept.code = code ? code : "";

  TRef content(m_rowLook->newRow());
  auto* box = content.as<TContainer>();

  // Poster: the placeholder until the download puts the poster on.
  TImageLabel* poster = makeImageLabel(0, 0, 94, 132, nullptr);
  box->add(poster);
  kept.poster.assign(poster);
  // A poster the store can already load is shown at once, and state 1 saves its download.
  if (showPoster(poster, code) && tab == TAB_RANKING && row < static_cast<int>(m_rankingPosterSet.size()))
    m_rankingPosterSet[row] = 1;
  box->add(makeTextLabel(108, 18, 320, 28, film.GroupTitle ? film.GroupTitle : "", 0));
  box->add(makeTextLabel(108, 58, 356, 28, film.HeroName ? film.HeroName : "", 1));
  if (tab != TAB_COMING) m_rowLook->addStars(box, film.AverageSpoint, applook::StarRounding::Up);
  if (tab == TAB_COMING) box->add(makeTextLabel(108, 96, 356, 24, openingDateText(film.OpenDate), 2));
  if (tab == TAB_RANKING) box->add(makeTextLabel(320, 90, 130, 26, rateText(film.TICKETRATE), 2));

  // A negative index means an unknown or missing grade. The icon is still added but stays hidden,
  // and m_gradeImages is not indexed.
  const int grade = ratingIndex(TString(film.Grade ? film.Grade : ""));
  TImageLabel* gradeIcon = makeImageLabel(436, 18, 28, 28, grade >= 0 ? m_gradeImages[grade].as<TImage>() : nullptr);
  gradeIcon->setVisible(grade >= 0);
  box->add(gradeIcon);

  // 76 + 18 = 94 and 114 + 18 = 132, so the mark sits in the lower right corner of the poster
  // label. It is made for non-favourites too, hidden, so that updateFavouriteMarks only has to
  // switch it.
  TImageLabel* mark = makeImageLabel(76, 114, 18, 18, m_favouriteMarkImage.as<TImage>());
  mark->setVisible(code && m_store->isFavourite(code) != 0);
  box->add(mark);
  kept.mark.assign(mark);

  if (tab == TAB_RANKING) {
    // Rank 7 gives a single digit at 424; rank 25 puts the 2 at 370 and the 5 at 424. From 100 on
    // only the last two digits appear: 105 shows 0 and 5.
    const int rank = film.RANK;
    if (rank >= 10) box->add(makeImageLabel(370, 52, 54, 80, m_rankDigitImages[(rank / 10) % 10].as<TImage>()));
    box->add(makeImageLabel(424, 52, 54, 80, m_rankDigitImages[rank % 10].as<TImage>()));
  }

  // onRowSelected subtracts the same base to find the row again, so a change to the numbering has
  // to be made in both places.
  const int id = (tab == TAB_COMING ? kComingRowIdBase : kRowIdBase) + row;
  box->setId(static_cast<uint32_t>(id));
  list->addItem(box, nullptr, id, true);
  list->repaint();
  if (tab != TAB_RANKING) TMainApplication::getInstance()->repaint();
}

void TPageMovieInfo::setPoster(int tab, int index) {
  // Failures are negative and name no row.
  if (index < 0) return;
  if (tab == TAB_RUNNING || tab == TAB_COMING) {
    TList* list = getList(tab);
    const std::vector<BuiltRow>& kept = m_rows[tab];
    TRef poster;
    const char* shownCode = nullptr;
    // A row not built yet is passed over; addRow loads the poster itself when it gets there.
    if (list && index < list->getChildCount() && index < static_cast<int>(kept.size())) {
      if (auto* label = kept[index].poster.as<TImageLabel>()) {
        shownCode = kept[index].code.c_str();
        poster = loadRowPoster(shownCode);
        showPoster(label, poster);
        label->repaint();
      }
    }
    // The ranking rows of the same film take the poster too, without reading it again.
    if (index < storeCount(tab)) {
      const char* code = storeRows(tab)[index].MovieIdx;
      // The image just read is handed on only if the row on screen and the store still name the
      // same film. Otherwise null makes shareWithRanking read the right one.
      shareWithRanking(code, shownCode && code && std::strcmp(shownCode, code) == 0 ? &poster : nullptr);
    }
    return;
  }
  TList* list = getList(TAB_RANKING);
  const std::vector<BuiltRow>& kept = m_rows[TAB_RANKING];
  // Cleared even if the row has meanwhile gone from the list; a pending index left behind would
  // block further ranking requests.
  if (m_rankingPosterPending == index) m_rankingPosterPending = -1;
  if (!list || index >= list->getChildCount() || index >= static_cast<int>(kept.size())) return;
  auto* label = kept[index].poster.as<TImageLabel>();
  if (!label) return;
  const bool shown = showPoster(label, kept[index].code.c_str());
  // A poster that arrived but could not be loaded gets state 2 and is not asked for again.
  if (index < static_cast<int>(m_rankingPosterSet.size())) m_rankingPosterSet[index] = shown ? 1 : 2;
  label->repaint();
}

void TPageMovieInfo::shareWithRanking(const char* code, const TRef* loaded) {
  if (!code || !*code) return;
  TList* list = getList(TAB_RANKING);
  if (!list) return;
  const std::vector<BuiltRow>& kept = m_rows[TAB_RANKING];
  const int built = std::min(list->getChildCount(), static_cast<int>(kept.size()));
  TRef read;
  for (int r = 0; r < built; ++r) {
    // Rows that already show a poster are left alone, while rows in state 2 get another chance.
    if (kept[r].code != code || hasRankingPoster(r)) continue;
    auto* label = kept[r].poster.as<TImageLabel>();
    if (!label) continue;
    // Read at the first matching row and then reused, so the image is loaded at most once, and not
    // at all when no row needs it. An empty reference from the caller counts as already read.
    if (!loaded) {
      read = loadRowPoster(code);
      loaded = &read;
    }
    // Without a real poster the state stays as it is, so a row in state 0 can still be requested
    // on its own.
    if (!showPoster(label, *loaded)) continue;
    label->repaint();
    if (r < static_cast<int>(m_rankingPosterSet.size())) m_rankingPosterSet[r] = 1;
  }
}

void TPageMovieInfo::updateFavouriteMarks(int tab) {
  // Marks are left alone until both film lists have entries.
  if (m_store->comingMovieCount <= 0 || m_store->runningMovieCount <= 0) return;
  if (tab < 0 || tab > 2) return;
  const std::vector<BuiltRow>& kept = m_rows[tab];
  TList* list = getList(tab);
  int count = list ? list->getChildCount() : 0;
  count = std::min(count, static_cast<int>(kept.size()));
  // In the ranking only the first kTopRank rows are brought up to date.
  if (tab == TAB_RANKING) count = std::min(count, kTopRank);
  for (int r = 0; r < count; ++r) {
    auto* mark = kept[r].mark.as<TComponent>();
    if (!mark) continue;
    const bool favourite = !kept[r].code.empty() && m_store->isFavourite(kept[r].code.c_str()) != 0;
    // Only a mark that changes is repainted, which spares the other rows.
    if (mark->isVisible() != favourite) {
      mark->setVisible(favourite);
      mark->repaint();
    }
  }
}

void TPageMovieInfo::clearRunningList() { clearList(TAB_RUNNING); }

void TPageMovieInfo::clearComingList() { clearList(TAB_COMING); }

void TPageMovieInfo::clearRankingList() { clearList(TAB_RANKING); }

void TPageMovieInfo::clearList(int tab) {
  if (isBusy()) stopBusy();
  TList* list = getList(tab);
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i)
    if (auto* row = dynamic_cast<TContainer*>(list->getChildAt(i))) row->removeAllChildren();
  list->removeAllChildren();
  // The kept labels belong to the rows just removed, so later posters and marks must not find
  // them. m_tabBuilt is left to the caller, as clearBuiltLists does.
  m_rows[tab].clear();
  // The new rows start with the placeholder, so their states go back to 0; addRow sets 1 again
  // where the store can load the poster.
  if (tab == TAB_RANKING) std::fill(m_rankingPosterSet.begin(), m_rankingPosterSet.end(), 0);
}
