// The reservation menu against the stand-in service: each booking path
// sends its request and on success sets the flow mode and opens its first
// page; a failed request shows its notice and opens nothing; the back key
// abandons a running request; the other buttons; the page's screenshot.
#include "MenuPagesFixture.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "host/Settings.h"
#include "ids/PageRsv.h"
#include "support/StandIn.h"

namespace pagestest {
namespace {

struct Path {
  const char* name;
  uint32_t button;
  const char* servicePath;  // the request's path on the service
  int loggedType;           // the stand-in logs 21 as 1
  int flowMode;
  int page;
};
const Path kPaths[] = {
    {"by movie", PageRsv::ByMovie, "/RESERVE/SrvGetinfo.asmx/GetSchedules", 1, 4, PAGE_RSV_MOV},
    {"by theater", PageRsv::ByTheater, "/RESERVE/SCHEDULE_XML/areas.xml", 0, 5, PAGE_RSV_PLACE},
    {"by date", PageRsv::ByDate, "/RESERVE/SrvGetinfo.asmx/GetSchedules", 1, 7, PAGE_RSV_DATE},
};

class TPageRsvTest : public MenuPagesFixture {
 protected:
  void prepareFolder() override {
    MenuPagesFixture::prepareFolder();
    standin = std::make_unique<datatest::StandIn>(folder_.path());
    ASSERT_TRUE(standin->running());
    standin->pointClientHere();
  }
  void TearDown() override {
    MenuPagesFixture::TearDown();
    standin.reset();
    datatest::StandIn::pointClientAway();
  }
  TDataStore* store() const { return TDataStore::getInstance(); }
  // The logged requests of a path.
  std::vector<datatest::Json> logOf(const std::string& path) const {
    std::vector<datatest::Json> out;
    for (const datatest::Json& e : standin->log())
      if (e.at("path").get<std::string>() == path) out.push_back(e);
    return out;
  }
  bool busyShown() const {
    TComponent* cover = menu()->getForm()->findComponentById(PageRsv::BusyCover);
    return cover && cover->isVisible();
  }
  // Real time passes with the loop running and the virtual clock moving on.
  void runFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      run(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::unique_ptr<datatest::StandIn> standin;
};

TEST_F(TPageRsvTest, EachBookingPathLoadsItsDataThenSetsTheFlowAndOpensItsPage) {
  for (const Path& p : kPaths) {
    SCOPED_TRACE(p.name);
    standin->clearLog();
    open(PAGE_RSV);
    ASSERT_NE(menu(), nullptr);
    store()->setTheaterCode("1001");  // cleared by the path before its request
    tap(PAGE_RSV, p.button);
    EXPECT_TRUE(menu()->isRequestRunning());
    EXPECT_TRUE(busyShown());
    EXPECT_EQ(store()->getCompletionTarget(), menu());
    ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(p.page) != nullptr; }));
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, p.page}));
    EXPECT_EQ(store()->getFlowMode(), p.flowMode);
    EXPECT_FALSE(menu()->isRequestRunning());
    EXPECT_FALSE(menu()->isBusy());
    EXPECT_FALSE(busyShown());
    EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
    const auto sent = logOf(p.servicePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("type").get<int>(), p.loggedType);
    EXPECT_EQ(sent[0].at("status").get<int>(), 200);
    if (p.loggedType == 1) {
      for (const char* k : {"AreaCd", "TheaterCd", "MovieCd", "PlayYMD"})
        EXPECT_EQ(sent[0].at("query").at(k).get<std::string>(), "") << k;
    }
    // What the path's first page chooses from is in the store.
    if (p.page == PAGE_RSV_MOV) {
      EXPECT_GT(store()->movieCount, 0);
    }
    if (p.page == PAGE_RSV_PLACE) {
      EXPECT_GT(store()->areaCount, 0);
    }
    if (p.page == PAGE_RSV_DATE) {
      EXPECT_GT(store()->playDateCount, 0);
    }

    // Back on the menu the connection is released.
    store()->setCompletionTarget(menu());
    manager_->closePage(p.page, 1);
    host::headless::pump();
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
    EXPECT_EQ(store()->getCompletionTarget(), nullptr);
    manager_->closePage(PAGE_RSV, 1);
  }
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvTest, AFailedRequestShowsItsNoticeAndOpensNothing) {
  open(PAGE_RSV);
  for (const Path& p : kPaths) {
    SCOPED_TRACE(p.name);
    standin->fault(p.servicePath, "404");
    tap(PAGE_RSV, p.button);
    ASSERT_TRUE(datatest::runUntil([&] { return boxOnTop() != nullptr; }));
    TAppMessageBox* box = boxOnTop();
    EXPECT_EQ(messageOf(box), cp949("네트워크 접속에 실패했습니다."));
    EXPECT_EQ(box->getType(), 1);
    EXPECT_FALSE(menu()->isRequestRunning());
    EXPECT_FALSE(busyShown());
    EXPECT_EQ(manager_->getPage(p.page), nullptr);
    // The box at its fixed place, its one line centred above the button.
    if (p.page == kPaths[0].page) {
      EXPECT_TRUE(screenMatches("page_rsv_failure_480x800"));
    }
    // The notice closes itself after three seconds; the menu stays.
    settle(TPageRsv::kNoticeMs - 100);
    EXPECT_EQ(boxOnTop(), box);
    settle(200);
    EXPECT_EQ(boxOnTop(), nullptr);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  }
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
  // The next back key closes the menu.
  EXPECT_TRUE(backKey());
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

TEST_F(TPageRsvTest, EveryFailureStatusHasItsNotice) {
  struct Case {
    int status;
    const char* text;  // null: no notice
  };
  const Case cases[] = {
      {-20, "저장공간이 부족합니다.\n저장공간 확보 후\n다시 시도하십시오."},
      {-22, "네트워크 접속에 실패했습니다."},
      {-23, "네트워크 접속에 실패했습니다."},
      {-1, "실패했습니다."},
      {-5, "실패했습니다."},
      {0, nullptr},
      {99, nullptr},
  };
  open(PAGE_RSV);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    menu()->setBusy(1);
    menu()->onRequestComplete(REQ_AREAS, c.status);
    EXPECT_FALSE(menu()->isRequestRunning());
    EXPECT_FALSE(menu()->isBusy());
    EXPECT_EQ(manager_->getPage(PAGE_RSV_PLACE), nullptr);
    if (!c.text) {
      EXPECT_EQ(boxOnTop(), nullptr);
      continue;
    }
    ASSERT_NE(boxOnTop(), nullptr);
    EXPECT_EQ(messageOf(boxOnTop()), cp949(c.text));
    settle(TPageRsv::kNoticeMs + 100);
    EXPECT_EQ(boxOnTop(), nullptr);
  }
  // A success of another kind of request only ends the busy state.
  menu()->setBusy(1);
  menu()->onRequestComplete(REQ_TIMETABLE, 100);
  EXPECT_FALSE(menu()->isBusy());
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
}

TEST_F(TPageRsvTest, ARequestThatCannotBeSentEndsAsAFailure) {
  // A service address too long for a request line: nothing is sent, and no
  // completion would ever come.
  setenv("QEV_RESERVE_HOST", std::string(1100, 'a').c_str(), 1);
  host::reloadSettings();
  open(PAGE_RSV);
  tap(PAGE_RSV, PageRsv::ByTheater);
  EXPECT_FALSE(menu()->isRequestRunning());
  EXPECT_FALSE(menu()->isBusy());
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("실패했습니다."));
  EXPECT_TRUE(standin->log().empty());
}

TEST_F(TPageRsvTest, BackDuringARequestAbandonsItAndNothingOpensLater) {
  open(PAGE_RSV);
  standin->fault(kPaths[1].servicePath, "stall&seconds=1");
  tap(PAGE_RSV, PageRsv::ByTheater);
  ASSERT_TRUE(datatest::runUntil([&] { return !logOf(kPaths[1].servicePath).empty(); }));
  ASSERT_TRUE(menu()->isRequestRunning());
  // The cover keeps taps off the buttons meanwhile.
  tap(PAGE_RSV, PageRsv::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(menu()->isRequestRunning());

  EXPECT_TRUE(backKey());
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  EXPECT_FALSE(menu()->isRequestRunning());
  EXPECT_FALSE(menu()->isBusy());
  EXPECT_FALSE(busyShown());
  EXPECT_EQ(store()->getCompletionTarget(), nullptr);

  // The stalled reply ends: nothing reaches the menu.
  runFor(1500);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  EXPECT_EQ(boxOnTop(), nullptr);

  // The path works again, and the next back key closes the menu.
  tap(PAGE_RSV, PageRsv::ByTheater);
  ASSERT_TRUE(datatest::runUntil([&] { return manager_->getPage(PAGE_RSV_PLACE) != nullptr; }));
  manager_->closePage(PAGE_RSV_PLACE, 1);
  EXPECT_TRUE(backKey());
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvTest, ShowingTheMenuStartsFromAnEmptyReservation) {
  store()->setMovieCode("010101");
  store()->setTheaterCode("1001");
  store()->setCurrentMovie("30101");
  RecordingPage target(99);
  store()->setCompletionTarget(&target);
  open(PAGE_RSV);
  EXPECT_EQ(store()->reservation.MovieCode, nullptr);
  EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
  EXPECT_EQ(store()->currentMovie, nullptr);
  EXPECT_EQ(store()->getCompletionTarget(), nullptr);
  // Shown without the manager's slide, the main area down to the bar and the
  // bar above the task bar.
  EXPECT_TRUE(transitions_.effects.empty());
  TRectangle a;
  TRectangle b;
  menu()->getForm()->findComponentById(PageRsv::MainArea)->getBounds(a);
  menu()->getForm()->findComponentById(PageRsv::BottomBar)->getBounds(b);
  const int taskBar = stack_->getGraphics()->getTaskBarHeight();
  EXPECT_EQ(a.getY() + a.getHeight(), b.getY());
  EXPECT_EQ(b.getY() + b.getHeight(), 800 - taskBar);
}

TEST_F(TPageRsvTest, TheOtherButtons) {
  open(PAGE_RSV);
  tap(PAGE_RSV, PageRsv::Favourites);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 17}));
  manager_->closePage(PAGE_SCRAP, 1);

  store()->setMovieCode("010101");
  tap(PAGE_RSV, PageRsv::MyReservations);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 19}));
  EXPECT_EQ(store()->idCheckPurpose, 3);
  EXPECT_EQ(store()->reservation.MovieCode, nullptr);
  manager_->closePage(PAGE_RSV_ID_CHECK, 1);

  // Home closes the menu: the start page alone.
  tap(PAGE_RSV, PageRsv::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(menu(), nullptr);
}

TEST_F(TPageRsvTest, BackOnMyReservationsLeavesNoPageWithoutItsForm) {
  open(PAGE_RSV);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tap(PAGE_RSV, PageRsv::MyReservations);
    ASSERT_EQ(stackPages(), (std::vector<int>{1, 3, 19}));
    // The plain form does not take the key: the manager closes the page.
    EXPECT_TRUE(backKey());
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
    EXPECT_EQ(manager_->getPage(PAGE_RSV_ID_CHECK), nullptr);
  }
  EXPECT_TRUE(backKey());
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

TEST_F(TPageRsvTest, LeavingTheMenuAbandonsARunningRequest) {
  struct Case {
    uint32_t button;
    int page;
  };
  open(PAGE_RSV);
  for (const Case& c : {Case{PageRsv::Favourites, PAGE_SCRAP}, Case{PageRsv::MyReservations, PAGE_RSV_ID_CHECK}}) {
    SCOPED_TRACE(c.page);
    standin->clearLog();
    standin->fault(kPaths[1].servicePath, "stall&seconds=1");
    tap(PAGE_RSV, PageRsv::ByTheater);
    ASSERT_TRUE(datatest::runUntil([&] { return !logOf(kPaths[1].servicePath).empty(); }));
    ASSERT_TRUE(menu()->isRequestRunning());
    // Keys still reach the menu's buttons under the cover.
    TEvent e;
    e.setComponentEvent(menu()->getForm()->findComponentById(c.button), 1, 0);
    menu()->getForm()->handleEvent(e);
    EXPECT_FALSE(menu()->isRequestRunning());
    EXPECT_FALSE(menu()->isBusy());
    EXPECT_EQ(store()->getCompletionTarget(), nullptr);
    runFor(1500);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, c.page}));
    manager_->closePage(c.page, 1);
  }
}

TEST_F(TPageRsvTest, Screenshot) {
  open(PAGE_RSV);
  EXPECT_TRUE(screenMatches("page_rsv_480x800"));
}

}  // namespace
}  // namespace pagestest
