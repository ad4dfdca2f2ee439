/*
 * Runs the film information page and the program's first load. When the page is first shown it
 * either puts up a notice or starts the load, and closing the notice starts the load as well.
 * Request completions then drive the rest: they advance a progress dialog, stop the busy
 * animation, or show a failure box. The type of the last failed request is remembered, because the
 * handler of the closed box uses it to decide whether the program ends. A separate timer closes
 * the dialog shortly after it reaches 100 percent.
 */
#include "app/pages/TPageMovieInfo.h"

#include "app/data/TDataStore.h"
#include "app/data/TRequestStatus.h"
#include "app/data/TWebClient.h"
#include "app/pages/AppLook.h"
#include "app/pages/TAppMessageBox.h"
#include "app/pages/TMainApplication.h"
#include "app/pages/TProgressDialog.h"
#include "base/TTimer.h"
#include "base/TRectangle.h"
#include "gup/GupFile.h"
#include "host/Host.h"
#include "ids/PageMovieInfo.h"
#include "ui/TComponentUi.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/TImageLabel.h"

namespace {

constexpr const char* kNoticeTitle = "알려드립니다.";
constexpr const char* kNoticeText =
    "QEV 어플리케이션은 영화정보확인\n및 영화예매시 많은 양의 데이터\n통화료가 발생할 수있습니다.\n"
    "반드시 데이터존 프리 가입 후\n이용해주세요. 승인선택 이후 최근\n영화정보 불러오기를 실행합니다.\n"
    "(최초 실행 시 3~4MB 데이터를 불러옴)\n원하지 않으시면\n휴대폰의 종료 버튼을 눌러\n"
    "QEV 어플리케이션을 종료해 주세요.\n";
constexpr const char* kNoticeCheck = "안내문 다시보지 않기";
constexpr const char* kStorageFull = "저장공간이 부족합니다.\n저장공간 확보 후\n다시 시도하십시오.";
constexpr const char* kNetworkFailure = "네트워크 접속에 실패했습니다.";
constexpr const char* kRankingFailure = "실패했습니다";

// Look properties of the message box look (its box rectangle and part
// metrics).
constexpr int kBoxRect = 21009;
constexpr int kButtonSpacing = 50005;
constexpr int kSubMessageGap = 50009;
constexpr int kSubMessageSpacing = 50010;
constexpr int kCheckGap = 50011;

// These are the loads the program cannot go on without: when the failure box of one of them
// closes, onMessageClosed quits.
bool isFilmLoad(int type) { return type == 5 || type == 6 || type == 18; }

}  // namespace

TPageMovieInfo::TPageMovieInfo() = default;

TPageMovieInfo::~TPageMovieInfo() {
  stopTimers();
  // The base destructor drops only the busy timer, so the page's own timer has to be unhooked
  // here.
  if (auto* timer = m_progressTimer.as<TTimer>()) {
    timer->resetTimer();
    timer->setRunnable(nullptr);
  }
}

TProgressDialog* TPageMovieInfo::getProgressDialog() const { return m_progress.as<TProgressDialog>(); }

const TNotificationMapEntry* TPageMovieInfo::getNotificationMap() {
  static const TNotificationMapEntry map[] = {
      pageMapEntry<TPage>(&TPage::onRootShown, PageMovieInfo::Form, PageMovieInfo::Form, 68),
      pageMapEntry(&TPageMovieInfo::onCommand, -1, 0, 1),
      pageMapEntry(&TPageMovieInfo::onChildClosed, -1, 0, 66),
      pageMapEntry(&TPageMovieInfo::onMessageClosed, -1, 0, 160),
      kPageMapEnd,
  };
  return map;
}

void TPageMovieInfo::onCreate() {
  // The form is used unchecked, so setForm must have been called before this. The cover and the
  // label may be missing; the busy animation copes with either being null.
  TWindow* form = getForm();
  m_currentTab = 2;
  m_store->detailListKind = 2;
  auto* cover = form->findComponentById(PageMovieInfo::BusyCover);
  auto* label = dynamic_cast<TImageLabel*>(form->findComponentById(PageMovieInfo::BusyLabel));
  if (cover) {
    cover->setVisible(false);
    cover->setBounds(0, 0, 480, 800);
  }
  if (label) label->setBounds(206, 300, 94, 132);
  setBusyParts(cover, label);
  if (TContainer* client = form->getClientContainer()) client->setOptionFlag4(true);
  auto* progress = new TProgressDialog("영화정보 불러오는 중...");
  m_progress.assign(progress);
  progress->setId(kProgressId);
  // Made here but not started; onRequestComplete starts it when the load is done.
  auto* timer = new TTimer(true);
  timer->setRunnable(this);
  m_progressTimer.assign(timer);
  m_progressShown = 0;
  // -1 is no film load, so a box that closes before any failure does not end the program.
  m_lastFailedType = -1;
  m_requestsStarted = 0;
}

void TPageMovieInfo::onTimer(void* arg) {
  if (reinterpret_cast<intptr_t>(arg) != kProgressCloseTick) {
    // Other ticks belong to the base class. Without this call the busy animation would stop after
    // its first period, since each tick has to start the next one.
    TPage::onTimer(arg);
    return;
  }
  TProgressDialog* progress = getProgressDialog();
  if (progress) progress->close();
  // Cleared so that a later updateProgress shows the dialog again.
  m_progressShown = 0;
  if (progress) progress->repaint();
  if (TWindow* form = getForm()) form->repaint();
  TMainApplication::getInstance()->repaint();
}

// Counts the posters of both lists together: with 12 running and 8 coming films and 5 posters
// done, the dialog shows 5 * 100 / 20 = 25 percent. Fractions are cut off, so 1 of 3 gives 33.
void TPageMovieInfo::updateProgress() {
  const int total = m_store->runningMovieCount + m_store->comingMovieCount;
  const int done = m_store->runningPosterCounter + m_store->comingPosterCounter;
  TProgressDialog* progress = getProgressDialog();
  // A total of 0 would divide by zero, and more posters done than films known would give over 100
  // percent; in both cases the dialog is left as it is.
  if (total == 0 || total - done < 0 || !progress) return;
  const int percent = done * 100 / total;
  // The dialog is shown by the first update that has a usable total, and later updates only change
  // its number.
  if (!m_progressShown) {
    progress->show(getForm()->getWindowStack(), false);
    m_progressShown = 1;
  }
  progress->setPercent(percent);
  // Painted when the completion has run, as every posted completion is.
  progress->repaint();
}

void TPageMovieInfo::onFirstShown() {
  // A nonzero answer brings up the notice, and the load then waits for onMessageClosed. That
  // handler writes the flag file if the user ticked the check box.
  if (GUPStd_exists(kNoticeFlagFile, 1) != 0) {
    showStartMessage(7, kBoxNotice, "", 1, 0);
    if (TWindow* form = getForm()) form->repaint();
    return;
  }
  startLoad();
}

void TPageMovieInfo::startLoad() {
  startBusy();
  m_store->requestRunningMovies(this);
  m_requestsStarted = 1;
}

// Ends only the busy animation. The timer that closes the progress dialog keeps running, so the
// dialog still goes away after a change of page.
void TPageMovieInfo::stopTimers() { stopBusy(); }

// Does the work of showMessage but adjusts the look between preparing and showing the box. For
// type 7 the notice's own title replaces the text that was passed in.
void TPageMovieInfo::showStartMessage(int type, int id, const char* text, int focusPart, int autoCloseMs) {
  TAppMessageBox* box = prepareMessage(type, id, text, focusPart, autoCloseMs);
  if (!box) return;
  TComponentUi* look = applook::privateLook(box);
  if (type == 7) {
    applook::setMargins(look, kBoxRect, 26, 56, 428, 600);
    applook::setInt(look, kButtonSpacing, 15);
    applook::setInt(look, kSubMessageGap, 2);
    applook::setInt(look, kCheckGap, 1);
    box->setMessage(TString(kNoticeTitle));
    box->setSubMessage(TString(kNoticeText));
    box->setCheckText(TString(kNoticeCheck));
  } else {
    applook::setMargins(look, kBoxRect, 0, 230, 480, 358);
    applook::setInt(look, kButtonSpacing, 14);
    applook::setInt(look, kSubMessageSpacing, 14);
    // The box is reused, so the notice's sub message and check text must be cleared or they would
    // appear in a failure box.
    box->setSubMessage(TString(""));
    box->setCheckText(TString(""));
  }
  // prepareMessage answered a box, so the form and its stack are known to exist.
  box->show(getForm()->getWindowStack(), false);
}

int TPageMovieInfo::onCommand(TEvent& event) {
  TComponent* component = event.getComponent();
  const int id = component ? static_cast<int>(component->getId()) : 0;
  TMainApplication* app = TMainApplication::getInstance();
  switch (id) {
    case PageMovieInfo::Reserve:
      // Each command that leaves the page stops the busy animation first, so it does not go on
      // ticking behind the new page.
      stopTimers();
      app->showPage(3, 1);
      break;
    case PageMovieInfo::Favourites:
      stopTimers();
      app->showPage(17, 1);
      break;
    case PageMovieInfo::Landscape:
      stopTimers();
      // Hands the current tab to the landscape page through the store; onChildClosed reads the
      // value back when that window is removed.
      m_store->detailListKind = m_currentTab;
      app->showPage(18, 1);
      break;
    case PageMovieInfo::ProgramInfo:
      stopTimers();
      // Tells onChildClosed to ignore the next closed window, so that returning from page 22
      // leaves the tab and rotation alone.
      m_store->keepListPosition = 1;
      app->showPage(22, 1);
      break;
    default:
      break;
  }
  return 0;
}

int TPageMovieInfo::onChildClosed(TEvent& event) {
  // The mark works once: it is cleared here, and the close after it is handled normally.
  if (m_store->keepListPosition) {
    m_store->keepListPosition = 0;
    return 1;
  }
  TComponent* removed = event.getComponent();
  // Only the window with this id restores the rotation and takes over the list kind, which may
  // have changed while it was open.
  if (removed && removed->getId() == 0x2a800002u) {
    TApplication::setRotateGraphics(false, true);
    m_currentTab = m_store->detailListKind;
  }
  return 1;
}

int TPageMovieInfo::onMessageClosed(TEvent& event) {
  m_progressShown = 0;
  TComponent* component = event.getComponent();
  const int id = component ? static_cast<int>(component->getId()) : 0;
  if (id == kBoxStorage || id == kBoxFailure) {
    // A film load that failed ends the program.
    if (isFilmLoad(m_lastFailedType)) host::postQuitMessage(0);
  } else if (id == kBoxNotice) {
    TAppMessageBox* box = getMessageBox();
    if (box && box->isChecked()) m_store->writeCacheFile("OK", 2, "", kNoticeFlagFile);
    // The load starts whether or not the check box was ticked; the tick only decides if the flag
    // file is written.
    startLoad();
  }
  return 0;
}

// Handles failures first, then the request types, and last the end of a load. A negative status
// that is neither a full storage nor a network failure passes on to the switch, where type 18
// shows its own box and the others end quietly.
void TPageMovieInfo::onRequestComplete(int type, int status) {
  if (status < 0) {
    stopBusy();
    // Stored before a box is shown, because onMessageClosed reads it when that box closes.
    m_lastFailedType = type;
    // This box appears for every request type, but closing it ends the program only after a film
    // load.
    if (status == REQUEST_STORAGE_FULL) {
      showStartMessage(1, kBoxStorage, kStorageFull, 3, 3000);
      TMainApplication::clearBusy();
      TMainApplication::getInstance()->repaint();
      return;
    }
    if (status == REQUEST_NETWORK_FAILURE || status == -22) {
      // Other requests fail without a box, yet the connection is closed for them too.
      if (isFilmLoad(type)) {
        showStartMessage(1, kBoxFailure, kNetworkFailure, 3, 2000);
        TMainApplication::clearBusy();
        TMainApplication::getInstance()->repaint();
      }
      TWebClient::getInstance()->close();
      return;
    }
  }
  switch (type) {
    case 8:  // a running film's poster: its row is built with the list
      if (status >= 0 && status != REQUEST_OK) updateProgress();
      break;
    case 10:  // a coming film's poster
      if (status > 0 && status != REQUEST_OK) updateProgress();
      break;
    case 18:
      // The busy animation runs through the successful ends of types 5 and 6 and stops only here,
      // for success and failure alike.
      stopBusy();
      if (status < 0) {
        showStartMessage(1, kBoxFailure, kRankingFailure, 3, 2000);
        return;
      }
      updateProgress();
      break;
    case 5:
    case 6:
      // Leaves before the steps below, so the connection is not released after these types.
      return;
    default:
      break;
  }
  if (status != REQUEST_OK) return;
  m_store->releaseConnection();
  TProgressDialog* progress = getProgressDialog();
  TWindowStack* stack = getForm()->getWindowStack();
  // The dialog may have left the stack in the meantime, so the flag alone is not enough.
  if (m_progressShown && progress && stack && stack->indexOf(progress) >= 0) {
    progress->setPercent(100);
    // Closing is put off by kProgressCloseMs so that the full bar can be seen; onTimer then closes
    // the dialog.
    m_progressTimer.as<TTimer>()->setTimer(kProgressCloseMs,
                                           reinterpret_cast<void*>(static_cast<intptr_t>(kProgressCloseTick)));
  }
}
