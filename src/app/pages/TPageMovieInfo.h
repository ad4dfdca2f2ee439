#pragma once
// Page 1, the start page and the bottom window of the whole run. At the
// first start it shows the data-charges notice (whose check box hides it for
// good through the flag file), then loads the running films, the coming
// films and the ranking in one chain of requests under the busy animation;
// a failed film load ends the program when its box closes. Its menu leads
// to the reservation menu, the favourites, the landscape view and the
// program information.
//
// The tabs' movie rows are not built yet: the lists stay empty.
#include "app/pages/TPage.h"
#include "base/TRef.h"

class TPageMovieInfo : public TPage {
 public:
  // Boxes of the page.
  static constexpr int kBoxStorage = 50001;
  static constexpr int kBoxFailure = 50002;
  static constexpr int kBoxNotice = 50003;
  // The file whose existence hides the notice.
  static constexpr const char* kNoticeFlagFile = "MESSGABOX_ID_INIT";
  // The progress dialog of the poster downloads and its closing timer.
  static constexpr int kProgressId = 70077;
  static constexpr int kProgressCloseTick = 1003;
  static constexpr int kProgressCloseMs = 500;

  TPageMovieInfo();
  ~TPageMovieInfo() override;

  const TNotificationMapEntry* getNotificationMap() override;
  void onCreate() override;
  void onFirstShown() override;
  void onRequestComplete(int requestType, int status) override;

  int onCommand(TEvent& event);
  int onChildClosed(TEvent& event);
  int onMessageClosed(TEvent& event);

  // The page's own message helper: the box's place and parts as the start
  // page shows them, without the show animation.
  void showStartMessage(int type, int id, const char* text, int focusPart, int autoCloseMs);

  void onTimer(void* arg) override;
  // The share of posters in, shown on the progress dialog.
  void updateProgress();

  int getCurrentTab() const { return m_currentTab; }
  class TProgressDialog* getProgressDialog() const;
  bool isProgressShown() const { return m_progressShown != 0; }
  bool isLoadStarted() const { return m_requestsStarted != 0; }
  int getLastFailedType() const { return m_lastFailedType; }

 private:
  void startLoad();
  void stopTimers();

  TRef m_progress;
  TRef m_progressTimer;
  uint8_t m_progressShown = 0;
  int m_currentTab = 2;
  int m_requestsStarted = 0;
  int m_lastFailedType = -1;
};
