// The start page's three film lists: rows by table, the row-by-row build,
// the ranking's ranks 1 to 10, posters shared with the ranking, a build that
// resumes after a tab switch, the list positions kept or reset when a window
// above closes; then the whole start against the stand-in service, with
// reference screenshots, and with replies that are not its lists.
#include "FilmPagesFixture.h"
#include "StandInPagesFixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/data/TRequestType.h"
#include "app/data/TWebClient.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/spine/TProgressDialog.h"
#include "base/CZimPoint.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "host/Settings.h"
#include "ids/PageMovieInfo.h"
#include "support/Golden.h"
#include "support/ScriptedHttpServer.h"
#include "support/StandIn.h"
#include "ui/TContainer.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

struct Film {
  const char* code;
  const char* title;
  const char* grade;
  const char* score;
  const char* openDate;
  const char* rate;
  int rank;
};

TMovieDetailRow* makeRows(const std::vector<Film>& films) {
  auto* rows = static_cast<TMovieDetailRow*>(std::calloc(films.size() ? films.size() : 1, sizeof(TMovieDetailRow)));
  for (size_t i = 0; i < films.size(); ++i) {
    const Film& f = films[i];
    TMovieDetailRow& r = rows[i];
    r.MovieIdx = TDataText::copy(f.code);
    r.GroupTitle = TDataText::copy(cp(f.title).c_str());
    r.HeroName = TDataText::copy(cp("배우 하나, 배우 둘").c_str());
    r.Grade = TDataText::copy(f.grade);
    r.AverageSpoint = TDataText::copy(f.score);
    r.OpenDate = TDataText::copy(f.openDate);
    r.TICKETRATE = TDataText::copy(f.rate);
    r.RANK = f.rank;
  }
  return rows;
}

// The start page with the notice hidden and no service: the film lists are
// put into the store by the test.
class MovieListsTest : public FilmPagesFixture {
 protected:
  TPageMovieInfo* start() const { return dynamic_cast<TPageMovieInfo*>(manager_->getPage(1)); }
  // Lists as the load leaves them, every list poster fetched already.
  void setLists(const std::vector<Film>& running, const std::vector<Film>& coming, const std::vector<Film>& chart) {
    store_->setMovieList(0, nullptr, 0, makeRows(running), static_cast<int>(running.size()));
    store_->setMovieList(1, nullptr, 0, makeRows(coming), static_cast<int>(coming.size()));
    store_->setChart(makeRows(chart), static_cast<int>(chart.size()));
    store_->runningPosterCounter = static_cast<int>(running.size());
    store_->comingPosterCounter = static_cast<int>(coming.size());
    start()->takeListsFromStore();
  }
  void command(uint32_t id) { commandOn(start(), id); }
  int rows(int tab) const { return start()->getList(tab)->getItemCount(); }
  // The child of a row content whose bounds start at (x, y), null when none.
  static TComponent* partAt(TContainer* row, int x, int y) {
    for (int i = 0; row && i < row->getChildCount(); ++i) {
      TRectangle b;
      row->getChildAt(i)->getBounds(b);
      if (b.getX() == x && b.getY() == y) return row->getChildAt(i);
    }
    return nullptr;
  }
  static std::string textAt(TContainer* row, int x, int y) {
    auto* label = dynamic_cast<TLabel*>(partAt(row, x, y));
    return label ? std::string(label->getText().c_str()) : "<none>";
  }
  static TImage* imageAt(TContainer* row, int x, int y) {
    auto* label = dynamic_cast<TImageLabel*>(partAt(row, x, y));
    return label ? label->getImage(false) : nullptr;
  }
  // A poster file for a film: an image 54 x 80, fitted to 86 x 128 on its row
  // (the placeholder is 90 x 128).
  void writePoster(const char* code) const {
    std::ifstream png(std::string(QEV_SOURCE_DIR) + "/resources/art/common/rank_digit_1.png", std::ios::binary);
    std::stringstream bytes;
    bytes << png.rdbuf();
    folder_.write(std::string("PosterImage/") + code + ".gif", bytes.str());
  }
  static bool isPoster(TImageLabel* label) {
    TImage* image = label ? label->getImage(false) : nullptr;
    return image && image->getWidth() < 90 && image->getHeight() == 128;
  }
};

TEST_F(MovieListsTest, RowsShowTheirPartsByTable) {
  setLists({{"R1", "하나", "02", "7", "20260101", "", 0},
            {"R2", "둘", "233", "8", "20260101", "", 0},
            {"R3", "셋", "xx", "10", "20260101", "", 0},
            {"R4", "넷", "03", "0", "20260101", "", 0}},
           {{"C1", "오는 영화", "01", "0", "20270315", "", 0}, {"C2", "날짜 없음", "04", "0", "2027031", "", 0},
            {"C3", "글자 날짜", "04", "0", "2027O315", "", 0}},
           {{"K1", "셋째", "02", "7", "", "12.5", 3}, {"K2", "열째", "03", "9", "", "3.25", 10}});
  // The ranking tab is shown first and fills row by row.
  EXPECT_EQ(start()->getCurrentTab(), 2);
  start()->selectTab(2);
  EXPECT_EQ(rows(2), 0);
  run(100);
  EXPECT_EQ(rows(2), 1);
  settle(300);
  ASSERT_EQ(rows(2), 2);
  EXPECT_TRUE(start()->isTabBuilt(2));
  TContainer* third = start()->getRowContent(2, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getId(), 10000u);
  EXPECT_EQ(textAt(third, 320, 90), cp("예매율12.5%"));
  EXPECT_EQ(partAt(third, 370, 52), nullptr);  // one digit
  EXPECT_TRUE(sameImage(imageAt(third, 424, 52), common(0x25800139 + 3)));
  TContainer* tenth = start()->getRowContent(2, 1);
  EXPECT_TRUE(sameImage(imageAt(tenth, 370, 52), common(0x25800139 + 1)));
  EXPECT_TRUE(sameImage(imageAt(tenth, 424, 52), common(0x25800139 + 0)));

  command(PageMovieInfo::TabRunning);
  settle(500);
  ASSERT_EQ(rows(0), 4);
  struct Case {
    int row, stars;
    const char* score;
    int grade;  // -1 hidden
  };
  for (const Case& c : {Case{0, 4, "7", 1}, Case{1, 4, "8", 3}, Case{2, 5, "10", -1}, Case{3, 0, "0", 0}}) {
    TContainer* row = start()->getRowContent(0, c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getId(), 10000u + c.row);
    int full = 0;
    for (int k = 0; k < 5; ++k) full += sameImage(imageAt(row, 108 + 28 * k, 90), common(0x25800162)) ? 1 : 0;
    EXPECT_EQ(full, c.stars) << c.score;
    EXPECT_EQ(textAt(row, 250, 90), c.score + cp("점"));
    auto* grade = partAt(row, 436, 18);
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->isVisible(), c.grade >= 0) << c.row;
    if (c.grade >= 0) {
      EXPECT_TRUE(sameImage(imageAt(row, 436, 18), common(0x25800143 + c.grade)));
    }
    EXPECT_EQ(partAt(row, 108, 96), nullptr);  // no date on running rows
    // No poster file: the placeholder.
    EXPECT_TRUE(sameImage(imageAt(row, 0, 0), common(0x2580015e)));
  }

  command(PageMovieInfo::TabComing);
  settle(400);
  ASSERT_EQ(rows(1), 3);
  EXPECT_EQ(start()->getRowContent(1, 0)->getId(), 11000u);
  EXPECT_EQ(textAt(start()->getRowContent(1, 0), 108, 96), cp("개봉일 2027-03-15"));
  EXPECT_EQ(textAt(start()->getRowContent(1, 1), 108, 96), cp("개봉일 "));
  EXPECT_EQ(textAt(start()->getRowContent(1, 2), 108, 96), cp("개봉일 "));
  EXPECT_EQ(partAt(start()->getRowContent(1, 0), 108, 90), nullptr);  // no stars
  // The fully built lists of the other tabs were emptied on the way.
  EXPECT_EQ(rows(0), 0);
}

TEST_F(MovieListsTest, TheRankingStopsAtTheFirstRowRankedAboveTen) {
  std::vector<Film> chart;
  for (int i = 0; i < 15; ++i) chart.push_back({"K", "순위", "02", "6", "", "1", i + 1});
  setLists({}, {}, chart);
  start()->selectTab(2);
  settle(2000);
  EXPECT_EQ(rows(2), 10);
  EXPECT_TRUE(start()->isTabBuilt(2));
  EXPECT_FALSE(start()->isBuilding());
  // A row ranked 0 ends the ranking as well.
  chart[3].rank = 0;
  command(PageMovieInfo::TabRunning);
  store_->setChart(makeRows(chart), 15);
  start()->takeListsFromStore();
  command(PageMovieInfo::TabRanking);
  settle(1000);
  EXPECT_EQ(rows(2), 3);
}

TEST_F(MovieListsTest, SwitchingTabsMidBuildKeepsThePartialListAndResumesIt) {
  // Fewer running films than ranking rows already built: the ranking still
  // resumes.
  std::vector<Film> chart;
  for (int i = 0; i < 8; ++i) chart.push_back({"K", "순위", "02", "6", "", "1", i + 1});
  setLists({{"R", "상영", "02", "6", "", "", 0}, {"R", "상영", "02", "6", "", "", 0}}, {}, chart);
  start()->selectTab(2);
  settle(300);
  ASSERT_EQ(rows(2), 3);
  command(PageMovieInfo::TabRunning);
  EXPECT_EQ(rows(2), 3);  // not built yet: kept
  EXPECT_FALSE(start()->getList(2)->isVisible());
  settle(300);
  EXPECT_EQ(rows(0), 2);
  EXPECT_TRUE(start()->isTabBuilt(0));
  command(PageMovieInfo::TabRanking);
  EXPECT_EQ(rows(0), 0);  // built, so emptied
  EXPECT_EQ(rows(2), 3);
  settle(1000);
  EXPECT_EQ(rows(2), 8);
  EXPECT_TRUE(start()->isTabBuilt(2));
  command(PageMovieInfo::TabRunning);
  EXPECT_EQ(rows(2), 0);
  settle(300);
  EXPECT_EQ(rows(0), 2);
}

TEST_F(MovieListsTest, ARowIsFoundFromItsIdAndChecked) {
  setLists({{"R1", "하나", "02", "7", "", "", 0}, {"R2", "둘", "02", "7", "", "", 0}}, {}, {});
  command(PageMovieInfo::TabRunning);
  settle(300);
  ASSERT_EQ(rows(0), 2);
  TComponent* row = start()->getRowContent(0, 1);
  TEvent e;
  e.setComponentEvent(row, 1, 0);
  start()->getForm()->handleEvent(e);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2}));
  EXPECT_EQ(store_->detailListKind, 0);
  EXPECT_EQ(store_->detailIndex, 1);
  manager_->closePage(2, 0);
  // An id past the list opens nothing.
  TContainer stray;
  stray.setId(10007);
  e.setComponentEvent(&stray, 1, 0);
  start()->handleNotification(e);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

TEST_F(MovieListsTest, ARunningPosterIsSharedWithTheRankingRowOfTheSameFilm) {
  setLists({{"R1", "하나", "02", "7", "", "", 0}, {"R2", "둘", "02", "7", "", "", 0}}, {},
           {{"R2", "둘", "02", "7", "", "20", 1}, {"X9", "다른", "02", "7", "", "10", 2}});
  store_->runningPosterCounter = 1;  // R2's poster is on its way
  start()->selectTab(2);
  settle(300);
  ASSERT_EQ(rows(2), 2);
  EXPECT_FALSE(start()->hasRankingPoster(0));
  store_->releaseConnection();
  // The poster of running row 1 (R2), the last one of its list, arrives.
  writePoster("R2");
  start()->onRequestComplete(8, 1);
  EXPECT_TRUE(start()->hasRankingPoster(0));
  EXPECT_FALSE(start()->hasRankingPoster(1));
  EXPECT_EQ(store_->singlePosterCode, nullptr);  // no request of its own
  TImageLabel* poster = dynamic_cast<TImageLabel*>(partAt(start()->getRowContent(2, 0), 0, 0));
  ASSERT_NE(poster, nullptr);
  EXPECT_TRUE(isPoster(poster));
  // The list posters are in: the film in neither list gets its own request.
  store_->runningPosterCounter = 2;
  start()->onRequestComplete(8, 100);
  ASSERT_NE(store_->singlePosterCode, nullptr);
  EXPECT_STREQ(store_->singlePosterCode, "X9");
  store_->releaseConnection();
}

TEST_F(MovieListsTest, TheLastPosterOfEachListIsPutOnItsRowAndAskedFor) {
  setLists({{"R1", "하나", "02", "7", "", "", 0}, {"R2", "둘", "02", "7", "", "", 0}},
           {{"C1", "오는", "02", "0", "20270101", "", 0}, {"C2", "또", "02", "0", "20270102", "", 0}}, {});
  // The last running poster is still to come: the finished build asks for it.
  store_->runningPosterCounter = 1;
  command(PageMovieInfo::TabRunning);
  settle(300);
  ASSERT_EQ(rows(0), 2);
  EXPECT_NE(TWebClient::getInstance()->currentUrl().find("/Upload/Movie/R2/"), std::string::npos);
  store_->releaseConnection();
  writePoster("R2");
  start()->onRequestComplete(8, 1);
  EXPECT_TRUE(isPoster(dynamic_cast<TImageLabel*>(partAt(start()->getRowContent(0, 1), 0, 0))));
  EXPECT_FALSE(isPoster(dynamic_cast<TImageLabel*>(partAt(start()->getRowContent(0, 0), 0, 0))));
  store_->runningPosterCounter = 2;
  command(PageMovieInfo::TabComing);
  settle(300);
  ASSERT_EQ(rows(1), 2);
  writePoster("C2");
  start()->onRequestComplete(10, 1);
  EXPECT_TRUE(isPoster(dynamic_cast<TImageLabel*>(partAt(start()->getRowContent(1, 1), 0, 0))));
  // A completion naming a row past the list changes nothing.
  start()->onRequestComplete(10, 7);
  EXPECT_EQ(rows(1), 2);
}

TEST_F(MovieListsTest, AWindowClosingAboveKeepsOrResetsTheListPositions) {
  std::vector<Film> running;
  for (int i = 0; i < 12; ++i) running.push_back({"R", "상영", "02", "6", "", "", 0});
  setLists(running, {}, {});
  command(PageMovieInfo::TabRunning);
  settle(1500);
  ASSERT_EQ(rows(0), 12);
  TList* list = start()->getList(0);
  list->setScrollPosition(CZimPoint(0, 400));
  CZimPoint at;
  list->getScrollPosition(at);
  ASSERT_EQ(at.getY(), 400);
  TContainer closed;
  closed.setId(0x2bc00002);
  TEvent e;
  e.setComponentEvent(&closed, 66, 0);
  store_->keepListPosition = 1;
  EXPECT_EQ(start()->onChildClosed(e), 1);
  EXPECT_EQ(store_->keepListPosition, 0);
  list->getScrollPosition(at);
  EXPECT_EQ(at.getY(), 400);
  EXPECT_EQ(rows(0), 12);
  EXPECT_EQ(start()->onChildClosed(e), 1);
  list->getScrollPosition(at);
  EXPECT_EQ(at.getY(), 0);
  EXPECT_EQ(start()->getCurrentTab(), 0);
  // Back from the landscape page: the tab it remembers.
  closed.setId(0x2a800002);
  store_->detailListKind = 2;
  start()->onChildClosed(e);
  EXPECT_EQ(start()->getCurrentTab(), 2);
}

class MovieListsUnderTaskBarTest : public MovieListsTest {
 protected:
  std::string settings() const override { return "taskbar_height = 26\n"; }
};

TEST_F(MovieListsUnderTaskBarTest, TheListsAndTheBarFitAboveTheTaskBar) {
  TRectangle area, list, bar;
  start()->getForm()->findComponentById(PageMovieInfo::ContentArea)->getBounds(area);
  start()->getList(0)->getBounds(list);
  start()->getForm()->findComponentById(PageMovieInfo::MenuBar)->getBounds(bar);
  EXPECT_EQ(area.getHeight(), 800 - 96 - 26);
  EXPECT_EQ(list.getY(), 60);
  EXPECT_EQ(list.getHeight(), 800 - 96 - 26 - 60);
  EXPECT_EQ(bar.getY(), 800 - 96 - 26);
  EXPECT_EQ(bar.getHeight(), 96);
}

// --- Against the stand-in service --------------------------------------------

class StartAgainstStandInTest : public StandInPagesFixture {
 protected:
  bool runUntil(const std::function<bool()>& done) { return datatest::runUntil(done); }
  void command(uint32_t id) {
    commandOn(start(), id);
    host::headless::pump();
  }
  // Every built row of a tab shows a poster of 128 pixels' height (not the
  // 128-high placeholder: the posters are 200 x 286, fitted to 89 x 128).
  int postersShown(int tab) const {
    int n = 0;
    for (int r = 0; r < start()->getList(tab)->getItemCount(); ++r) {
      auto* poster = dynamic_cast<TImageLabel*>(start()->getRowContent(tab, r)->getChildAt(0));
      if (poster && poster->getImage(false) && poster->getImage(false)->getWidth() < 90) ++n;
    }
    return n;
  }
};

TEST_F(StartAgainstStandInTest, TheStartLoadsTheListsFillsTheTabsAndShowsThePosters) {
  TPageMovieInfo* page = start();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isBusy());
  // The ranking arrives: the progress dialog comes up over the posters.
  ASSERT_TRUE(runUntil([&] { return page->isProgressShown(); }));
  EXPECT_FALSE(page->isBusy());
  EXPECT_EQ(stack_->getTopWindow(), page->getProgressDialog());
  ASSERT_TRUE(runUntil([&] {
    return std::string(page->getProgressDialog()->getPercentLabel()->getText().c_str()) == "100%";
  }));
  ASSERT_TRUE(runUntil([&] { return !page->isProgressShown() && page->isTabBuilt(2); }));
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  TDataStore* store = TDataStore::getInstance();
  EXPECT_EQ(store->runningMovieCount, 8);
  EXPECT_EQ(store->comingMovieCount, 4);
  // The ranking: ranks 1 to 8 of the running films, each with its poster
  // from the running downloads, none fetched on its own.
  ASSERT_EQ(page->getList(2)->getItemCount(), 8);
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(page->hasRankingPoster(r)) << r;
  EXPECT_EQ(postersShown(2), 8);
  EXPECT_EQ(store->singlePosterCode, nullptr);
  EXPECT_TRUE(screen("start_ranking_480x800"));

  command(PageMovieInfo::TabRunning);
  ASSERT_TRUE(runUntil([&] { return page->isTabBuilt(0); }));
  EXPECT_EQ(page->getList(2)->getItemCount(), 0);
  ASSERT_EQ(page->getList(0)->getItemCount(), 8);
  EXPECT_EQ(postersShown(0), 8);
  EXPECT_TRUE(screen("start_running_480x800"));

  // A favourite shows its mark when a window above closes.
  TMovieDetailRow& film = store->runningMovies[1];
  TFavouriteRecord record{film.MovieIdx, film.GroupTitle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr};
  ASSERT_EQ(store->addFavourite(&record), 0);
  TContainer closed;
  closed.setId(0x29c00002);
  TEvent e;
  e.setComponentEvent(&closed, 66, 0);
  page->onChildClosed(e);
  auto isMarked = [&](int tab, int row) {
    TContainer* content = page->getRowContent(tab, row);
    for (int i = 0; i < content->getChildCount(); ++i) {
      TRectangle b;
      content->getChildAt(i)->getBounds(b);
      if (b.getX() == 76 && b.getY() == 114) return content->getChildAt(i)->isVisible();
    }
    return false;
  };
  EXPECT_TRUE(isMarked(0, 1));
  EXPECT_FALSE(isMarked(0, 0));
  store->removeFavourite(film.MovieIdx);

  command(PageMovieInfo::TabComing);
  ASSERT_TRUE(runUntil([&] { return page->isTabBuilt(1); }));
  ASSERT_EQ(page->getList(1)->getItemCount(), 4);
  EXPECT_EQ(postersShown(1), 4);
  EXPECT_TRUE(screen("start_coming_480x800"));
  EXPECT_FALSE(quitPosted());
  std::map<std::string, int> posterRequests;
  for (const datatest::Json& entry : standin_->log()) {
    const std::string path = entry.at("path").get<std::string>();
    if (path.rfind("/Upload/Movie/", 0) == 0) ++posterRequests[path];
  }
  // Each poster was fetched once: 8 running and 4 coming films.
  EXPECT_EQ(posterRequests.size(), 12u);
  for (const auto& [path, n] : posterRequests) EXPECT_EQ(n, 1) << path;
}

// A catalogue of 5000 running films and 2500 coming ones: each list keeps
// the 1000 records the readers keep. The running tab is dragged down, then
// scrolled to its end, and its last row, the 1000th, opens its film.
class LargeCatalogueTest : public StartAgainstStandInTest {
 protected:
  int films() const override { return 5000; }
  // A tab of a thousand rows takes a build step of virtual time a row: the
  // clock is moved on a step at a time (no real wait between steps, which
  // under a loaded sanitizer build outlasted runUntil's deadline), for at
  // most one step a row and a few more.
  bool buildUntil(const std::function<bool()>& done, int rows) {
    for (int step = 0; step < rows + 50; ++step) {
      host::headless::pump();
      if (done()) return true;
      host::headless::advance(TPageMovieInfo::kStepMs);
    }
    host::headless::pump();
    return done();
  }
};

TEST_F(LargeCatalogueTest, TheRunningListReachesItsThousandthRowAndOpensIt) {
  TPageMovieInfo* page = start();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(runUntil([&] { return page->isProgressShown(); }));
  ASSERT_TRUE(runUntil([&] { return !page->isProgressShown() && page->isTabBuilt(2); }));
  TDataStore* store = TDataStore::getInstance();
  ASSERT_EQ(store->runningMovieCount, 1000);
  ASSERT_EQ(store->comingMovieCount, 1000);
  ASSERT_EQ(store->runningIndexCount, 1000);
  command(PageMovieInfo::TabRunning);
  ASSERT_TRUE(buildUntil([&] { return page->isTabBuilt(0); }, 1000));
  TList* list = page->getList(0);
  ASSERT_EQ(list->getItemCount(), 1000);
  TRectangle bounds;
  list->getBounds(bounds);
  // Where the list stands on the screen.
  int top = bounds.getY();
  for (TComponent* c = list->getParent(); c; c = c->getParent()) {
    TRectangle b;
    c->getBounds(b);
    top += b.getY();
  }
  // Flung up by its content, stroke after stroke, as a thumb would, until it
  // goes no further: the last row fills the bottom of the view.
  const int end = 1000 * TPageMovieInfo::kRowHeight - bounds.getHeight();
  CZimPoint at;
  int strokes = 0;
  for (int before = -1; strokes < 2000; ++strokes) {
    list->getScrollPosition(at);
    if (at.getY() == before) break;
    before = at.getY();
    const int from = top + bounds.getHeight() - 20;
    host::headless::stylusDown(240, from);
    host::headless::pump();
    for (int k = 1; k <= 4; ++k) {
      run(10);
      host::headless::stylusMove(240, from - 100 * k);
      host::headless::pump();
    }
    host::headless::stylusUp(240, from - 400);
    host::headless::pump();
    for (int t = 0; t < 300 && list->isKineticScrolling(); ++t) run(20);
    run(20);
  }
  list->getScrollPosition(at);
  ASSERT_EQ(at.getY(), end) << "after " << strokes << " strokes";
  tap(240, top + bounds.getHeight() - TPageMovieInfo::kRowHeight / 2);
  ASSERT_TRUE(runUntil([&] { return stackPages() == std::vector<int>{1, 2}; }));
  EXPECT_EQ(store->detailListKind, 0);
  EXPECT_EQ(store->detailIndex, 999);
  // The film of that row: the last of the 1000 kept, in the list's order.
  EXPECT_NE(store->runningMovies[999].MovieIdx, nullptr);
}

class StartWithNoticeTest : public StartAgainstStandInTest {
 protected:
  bool withNotice() const override { return true; }
};

TEST_F(StartWithNoticeTest, TheNoticeComesFirstOverTheEmptyPage) {
  auto* box = dynamic_cast<TAppMessageBox*>(stack_->getTopWindow());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getId(), 50003u);
  EXPECT_TRUE(screen("start_notice_480x800"));
  EXPECT_TRUE(standin_->log().empty());
  box->close();
  ASSERT_TRUE(runUntil([&] { return start()->isTabBuilt(2) && !start()->isProgressShown(); }));
  EXPECT_EQ(start()->getList(2)->getItemCount(), 8);
}

class StartWithFailingListsTest : public StartAgainstStandInTest {
 protected:
  void armFaults() override { standin_->fault("/QEVWebservice", "500", 0); }
};

TEST_F(StartWithFailingListsTest, ANetworkFailureOnTheFilmListsQuitsWhenItsBoxCloses) {
  TAppMessageBox* box = nullptr;
  ASSERT_TRUE(runUntil([&] {
    box = dynamic_cast<TAppMessageBox*>(stack_->getTopWindow());
    return box != nullptr;
  }));
  EXPECT_EQ(box->getId(), 50002u);
  EXPECT_EQ(start()->getLastFailedType(), 5);
  EXPECT_FALSE(start()->isBusy());
  EXPECT_TRUE(screen("start_failure_480x800"));
  EXPECT_FALSE(quitPosted());
  settle(2100);
  EXPECT_TRUE(quitPosted());
  // The stand-in saw the first request and its resends, nothing after.
  for (const datatest::Json& entry : standin_->log())
    EXPECT_EQ(entry.at("path").get<std::string>().rfind("/QEVWebservice/service.asmx/GetRunningMoive", 0), 0u);
}

// Each of the start's three requests answered by a 200 reply that is no
// reply of the service (the stand-in's garbage), by the reply of the other
// list (the chart for a film list, the running films for the chart), or by
// a well-formed empty list. The first two are the start's failure: its box,
// then the end of the program, and nothing asked for after it; the third
// leaves that one tab empty and the start goes on. The other replies are the
// stand-in's own, served in the chain's order by a scripted server that the
// movie-information and poster hosts then name.
enum class ListAnswer { Garbage, AnotherList, EmptyList };

// The request and its answer.
using ListCase = std::tuple<int, ListAnswer>;

std::string listCaseName(const ::testing::TestParamInfo<ListCase>& info) {
  const auto [type, answer] = info.param;
  const char* list = type == REQ_RUNNING_MOVIES ? "Running" : type == REQ_COMING_MOVIES ? "Coming" : "Chart";
  return std::string(list) + (answer == ListAnswer::Garbage       ? "Garbage"
                              : answer == ListAnswer::AnotherList ? "AnotherList"
                                                                  : "EmptyList");
}

class StartWithAListAnswerTest : public StartAgainstStandInTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  struct Case {
    int type;
    ListAnswer answer;
  };
  static Case param() { return {std::get<0>(GetParam()), std::get<1>(GetParam())}; }
  // The chain's requests in order.
  static constexpr int kChain[3] = {REQ_RUNNING_MOVIES, REQ_COMING_MOVIES, REQ_CHART};
  static std::string pathOf(int type) {
    return type == REQ_RUNNING_MOVIES  ? "/QEVWebservice/service.asmx/GetRunningMoive"
           : type == REQ_COMING_MOVIES ? "/QEVWebservice/service.asmx/GetNextMovie"
                                       : "/qevwebservice/service.asmx/GetMovieChart";
  }
  static int place(int type) { return type == REQ_RUNNING_MOVIES ? 0 : type == REQ_COMING_MOVIES ? 1 : 2; }
  std::string bodyOf(int type) const {
    int status = 0;
    std::string body = standin_->getAsClient(pathOf(type) + (type == REQ_CHART ? "?ChartType=R" : ""), &status);
    EXPECT_EQ(status, 200) << type;
    return body;
  }
  static qevtest::ScriptedHttpServer::Reply reply(const std::string& body, const char* type) {
    return {"HTTP/1.0 200 OK\r\nContent-Type: " + std::string(type) +
            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body};
  }
  void armFaults() override {
    const Case c = param();
    if (c.answer == ListAnswer::Garbage) {
      standin_->fault(pathOf(c.type), "garbage", 1);
      return;
    }
    std::vector<qevtest::ScriptedHttpServer::Reply> script;
    for (int type : kChain) {
      std::string body = bodyOf(type);
      if (type == c.type && c.answer == ListAnswer::AnotherList) {
        body = bodyOf(type == REQ_CHART ? REQ_RUNNING_MOVIES : REQ_CHART);
      } else if (type == c.type) {
        // The service's DataSet with its tables' records left out.
        body = type == REQ_CHART
                   ? datatest::withoutRecords(body, {{"<Table diffgr", "</Table>"}})
                   : datatest::withoutRecords(body, {{"<Table diffgr", "</Table>"}, {"<Table1 diffgr", "</Table1>"}});
      }
      script.push_back(reply(body, "text/xml; charset=utf-8"));
    }
    // Every poster after them: the stand-in's poster of the first film.
    int status = 0;
    script.push_back(reply(standin_->getAsClient("/Upload/Movie/30101/bp.gif", &status), "image/gif"));
    ASSERT_EQ(status, 200);
    scripted_.script(script);
    const std::string here = "127.0.0.1:" + std::to_string(scripted_.port());
    setenv("QEV_MOVIE_HOST", here.c_str(), 1);
    setenv("QEV_POSTER_HOST", here.c_str(), 1);
    host::reloadSettings();
  }
  // The film-information requests that were made (the chain's and posters').
  std::vector<std::string> filmRequests() const {
    std::vector<std::string> out;
    if (param().answer == ListAnswer::Garbage) {
      for (const datatest::Json& e : standin_->log()) out.push_back(e.at("path").get<std::string>());
      return out;
    }
    for (const std::string& r : scripted_.requests()) out.push_back(r.substr(4, r.find(' ', 4) - 4));
    return out;
  }
  mutable qevtest::ScriptedHttpServer scripted_;
};

TEST_P(StartWithAListAnswerTest, AReplyNotTheListEndsTheStartAndAnEmptyListLeavesItsTabEmpty) {
  const Case c = param();
  TPageMovieInfo* page = start();
  ASSERT_NE(page, nullptr);
  if (c.answer != ListAnswer::EmptyList) {
    TAppMessageBox* box = nullptr;
    ASSERT_TRUE(runUntil([&] {
      box = dynamic_cast<TAppMessageBox*>(stack_->getTopWindow());
      return box != nullptr;
    }));
    EXPECT_EQ(box->getId(), 50002u);
    auto* message = dynamic_cast<TLabel*>(box->getPart(1));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message->getText().c_str()), cp("실패했습니다"));
    EXPECT_EQ(page->getLastFailedType(), c.type);
    EXPECT_FALSE(page->isBusy());
    EXPECT_FALSE(page->isProgressShown());
    EXPECT_FALSE(quitPosted());
    settle(2100);
    EXPECT_TRUE(quitPosted());
    // The chain went no further than the failed list: no later list, no
    // poster, nothing in hand.
    EXPECT_EQ(TDataStore::getInstance()->webClient->currentUrl(), "");
    std::vector<std::string> want;
    for (int i = 0; i <= place(c.type); ++i) want.push_back(pathOf(kChain[i]));
    // The scripted server has the client's requests once it has seen each
    // connection closed (the client closed them before it read the replies).
    if (c.answer != ListAnswer::Garbage) {
      EXPECT_TRUE(scripted_.waitForConnections(want.size()));
    }
    std::vector<std::string> made = filmRequests();
    for (std::string& m : made) m = m.substr(0, m.find('?'));
    EXPECT_EQ(made, want);
    return;
  }
  // The load goes on to its end: the posters under the progress dialog.
  ASSERT_TRUE(runUntil([&] { return page->isProgressShown(); }));
  ASSERT_TRUE(runUntil([&] { return !page->isProgressShown(); }));
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(page->getLastFailedType(), -1);
  // The tab of the empty list has no row; the others their films.
  const int rows[3] = {8, 4, 8};
  for (int tab : {2, 0, 1}) {
    SCOPED_TRACE(tab);
    command(tab == 0 ? PageMovieInfo::TabRunning : tab == 1 ? PageMovieInfo::TabComing : PageMovieInfo::TabRanking);
    if (tab == place(c.type)) {
      settle(500);
      EXPECT_EQ(page->getList(tab)->getItemCount(), 0);
      EXPECT_FALSE(page->isTabBuilt(tab));
    } else {
      ASSERT_TRUE(runUntil([&] { return page->isTabBuilt(tab); }));
      EXPECT_EQ(page->getList(tab)->getItemCount(), rows[tab]);
    }
  }
  EXPECT_EQ(dynamic_cast<TAppMessageBox*>(stack_->getTopWindow()), nullptr);
  EXPECT_FALSE(quitPosted());
}

INSTANTIATE_TEST_SUITE_P(EachRequest, StartWithAListAnswerTest,
                         ::testing::Combine(::testing::Values(REQ_RUNNING_MOVIES, REQ_COMING_MOVIES, REQ_CHART),
                                            ::testing::Values(ListAnswer::Garbage, ListAnswer::AnotherList,
                                                              ListAnswer::EmptyList)),
                         listCaseName);

class StartWithAMissingPosterTest : public StartAgainstStandInTest {
 protected:
  void armFaults() override { standin_->fault("/Upload/Movie/30104/", "404", 1); }
};

TEST_F(StartWithAMissingPosterTest, AFailedPosterEndsTheProgressAndTheNextTabGoesOnWithTheRest) {
  TPageMovieInfo* page = start();
  ASSERT_TRUE(runUntil([&] { return page->isProgressShown(); }));
  // The failure ends the downloads without a box, and the progress dialog
  // does not stay up for good.
  ASSERT_TRUE(runUntil([&] { return !page->isProgressShown() && page->isTabBuilt(2); }));
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(page->getLastFailedType(), 8);
  EXPECT_FALSE(quitPosted());
  TDataStore* store = TDataStore::getInstance();
  EXPECT_LT(store->comingPosterCounter, store->comingMovieCount);
  // The coming tab asks for the posters still missing.
  command(PageMovieInfo::TabComing);
  ASSERT_TRUE(runUntil([&] { return page->isTabBuilt(1) && page->getList(1)->getItemCount() == 4 && postersShown(1) == 4; }));
  EXPECT_TRUE(runUntil([&] { return store->comingPosterCounter >= store->comingMovieCount; }));
}

}  // namespace
}  // namespace pagestest
