#pragma once
// Page 1, the start page and the bottom window of the whole run. At the
// first start it shows the data-charges notice (whose check box hides it for
// good through the flag file), then loads the running films, the coming
// films and the ranking in one chain of requests under the busy animation;
// a failed film load ends the program when its box closes. Its menu leads
// to the reservation menu, the favourites, the landscape view and the
// program information.
//
// The three tabs (running, coming, ranking) each show a list of film rows,
// built one row every 100 ms: poster, title, cast, grade icon, favourite
// mark and, by tab, stars with the score, the opening date, or the
// reservation rate with a large rank number. Posters arrive one download
// after another and are put on their rows as they come; a ranking row takes
// the poster of the same film from the running or coming downloads, and only
// films in neither get a download of their own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TPage.h"
#include "base/TRef.h"

struct TMovieDetailRow;
class TContainer;
class TImage;
class TImageLabel;
class TLabel;
class TList;

class TPageMovieInfo : public TPage {
  PAGE_EVENT_TABLE();

 public:
  static const PageRecord kRecord;
  // Boxes of the page.
  static constexpr uint32_t kBoxStorage = 50001;
  static constexpr uint32_t kBoxFailure = 50002;
  static constexpr uint32_t kBoxNotice = 50003;
  // The file whose existence hides the notice.
  static constexpr const char* kNoticeFlagFile = "MESSGABOX_ID_INIT";
  // The progress dialog of the poster downloads (TMainApplication::
  // kProgressDialogId) closes this long after the last poster.
  static constexpr int kProgressCloseMs = 500;
  // The row-building step.
  static constexpr int kStepMs = 100;
  // Tabs, and the ids of their rows: running and ranking rows 10000 + row,
  // coming rows 11000 + row.
  enum Tab { TAB_RUNNING = 0, TAB_COMING = 1, TAB_RANKING = 2 };
  static constexpr int kRowIdBase = 10000;
  static constexpr int kComingRowIdBase = 11000;
  static constexpr int kRowIdLast = 12999;
  // Ranking rows are built for these ranks only.
  static constexpr int kTopRank = 10;
  // Row geometry.
  static constexpr int kRowHeight = applook::FilmRowLook::kHeight;
  static constexpr int kPosterWidth = 90;
  static constexpr int kPosterHeight = 128;

  TPageMovieInfo();
  ~TPageMovieInfo() override;

  void onCreate() override;
  void onShow(int arg) override;
  void onFirstShown() override;
  void onRequestComplete(int requestType, int status) override;

  int onRootShown(TEvent& event);
  int onChildClosed(TEvent& event);

  // The page's own message helper: the box's place and parts as the start
  // page shows them, without the show animation.
  void showStartMessage(int type, int id, const char* text, int focusPart, int autoCloseMs);

  // The share of posters in, shown on the progress dialog.
  void updateProgress();

  // Tabs and rows.
  void selectTab(int tab);
  void fillRunningTab();
  void fillComingTab();
  void fillRankingTab();
  void addRunningRow(int row);
  void addComingRow(int row);
  void addRankingRow(int row);
  void setPoster(int tab, int index);
  void continuePosterDownloads();
  void updateFavouriteMarks(int tab);
  void clearRunningList();
  void clearComingList();
  void clearRankingList();
  void takeListsFromStore();

  int getCurrentTab() const { return m_currentTab; }
  TList* getList(int tab) const;
  TComponent* getTabButton(int tab) const;
  bool isTabBuilt(int tab) const { return tab >= 0 && tab < 3 && m_tabBuilt[tab] != 0; }
  bool isBuilding() const;
  // The content of row `row` of a tab's list (the container the page built),
  // null when there is none.
  TContainer* getRowContent(int tab, int row) const;
  bool hasRankingPoster(int row) const;
  class TProgressDialog* getProgressDialog() const;
  bool isProgressShown() const { return m_progressShown != 0; }
  bool isLoadStarted() const { return m_requestsStarted != 0; }
  int getLastFailedType() const { return m_lastFailedType; }

  // Row texts, as the rows show them.
  static std::string openingDateText(const char* openDate);
  static std::string rateText(const char* rate);

 private:
  // What the page keeps of each built row (grown as the rows are built: a
  // list of a thousand films is built a row a step).
  struct BuiltRow {
    std::string code;  // the movie code
    TRef poster;       // the poster label
    TRef mark;         // the favourite mark
  };

  // The menu bar, the tabs and the rows.
  int onRowSelected(TEvent& event);
  int onReserve();
  int onFavourites();
  int onLandscape();
  int onTab(TEvent& event);
  int onProgramInfo();
  // Boxes closed: any of them (the progress dialog is down), a failure's
  // (a failed film load ends the program), the notice's (the load starts).
  int onAnyBoxClosed();
  int onFailureClosed();
  int onNoticeClosed();
  // The timers: the next row is built; the progress dialog closes.
  void onStep();
  void onProgressCloseTime();

  void startLoad();
  void stopTimers();
  void clearBuiltLists();
  void clearList(int tab);
  void fillListTab(int tab);
  void addRow(int tab, int row);
  // The store's rows and count of a tab's film list.
  TMovieDetailRow* storeRows(int tab) const;
  int storeCount(int tab) const;
  // The number of ranking rows that are built: the leading rows ranked 1 to 10.
  int rankingRowsToBuild() const;
  bool allListPostersFetched() const;
  // The poster of `code` from the poster folder; empty when there is none.
  TRef loadRowPoster(const char* code);
  // Shows the poster of `code` (or the placeholder) on a poster label;
  // true when the poster was there.
  bool showPoster(TImageLabel* label, const char* code);
  // The same with the poster read already (empty: the placeholder).
  bool showPoster(TImageLabel* label, const TRef& poster);
  // The ranking rows of the film `code` take its poster; `loaded` is that
  // poster when the caller has read it already, else it is read here once.
  void shareWithRanking(const char* code, const TRef* loaded);
  // Asks for the poster of the next ranking row that has none (type 19).
  bool requestNextRankingPoster();
  // The downloads have ended: the dialog closes half a second later, showing
  // 100 % when every poster came in.
  void finishProgress(bool complete);
  TLabel* makeTextLabel(int x, int y, int w, int h, const std::string& text, int style);
  TImageLabel* makeImageLabel(int x, int y, int w, int h, TImage* image);

  TRef m_progress;
  PageTimer m_progressTimer{this, &TPageMovieInfo::onProgressCloseTime};
  PageTimer m_stepTimer{this, &TPageMovieInfo::onStep};
  TRef m_tabButtons[3];
  TRef m_tabFaces[3][3];  // per tab: not selected, selected, held down
  TRef m_rankDigitImages[10];
  TRef m_gradeImages[4];
  TRef m_favouriteMarkImage;
  TRef m_posterPlaceholder;
  TRef m_lists[3];
  TRef m_contentArea;
  std::optional<applook::FilmRowLook> m_rowLook;
  TRef m_posterBackground;
  std::vector<BuiltRow> m_rows[3];
  std::vector<uint8_t> m_rankingPosterSet;  // 0 none, 1 on the row, 2 its download failed
  int m_rankingPosterPending = -1;          // the ranking row whose poster is being fetched
  bool m_chartArriving = false;             // the ranking's completion runs
  int m_stepIndex = 0;
  uint8_t m_tabBuilt[3] = {};
  uint8_t m_progressShown = 0;
  int m_currentTab = 2;
  int m_requestsStarted = 0;
  int m_lastFailedType = -1;
};
