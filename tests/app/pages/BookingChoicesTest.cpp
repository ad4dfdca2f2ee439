// The booking paths through the choice pages against the stand-in, by
// tables: each flow mode (4 by film, 5 by theater, 7 by date from the
// reservation menu, 2 from the film detail page) goes from page to page by
// the replies, each page sending its request with the query keys of what the
// booking holds, up to the timetable or the show times (plain forms still);
// the notices (adults only, no theater, an empty timetable) with their
// times; back on each page; home.
#include "ChoicePagesFixture.h"

#include <cstring>
#include <ctime>
#include <map>

#include "app/data/TRequestStatus.h"
#include "app/data/TRequestType.h"
#include "app/data/TTimeTableRow.h"
#include "app/pages/booking/ShowRows.h"
#include "app/pages/booking/TPageRsvMov.h"
#include "app/pages/booking/TPageRsvPlace.h"
#include "app/pages/booking/TPageRsvPlaceSel.h"
#include "app/data/TDataText.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvPlace.h"
#include "ids/PageRsvPlaceSel.h"
#include "graphics/TBackground.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

using Query = std::map<std::string, std::string>;

class BookingChoicesTest : public ChoicePagesFixture {
 protected:
  // The first row of the page's list that is not for adults only (films),
  // or the first row.
  int firstRow(int page) const {
    if (page == PAGE_RSV_MOV) {
      auto* films = pageOf<TPageRsvMov>(PAGE_RSV_MOV);
      if (!films->codes().empty()) return 0;
      for (int i = 0; i < store()->movieCount; ++i)
        if (!TDataText::equals(store()->movies[i].RatingCd, "01")) return i;
    }
    return 0;
  }
  static int rowBase(int page) {
    return page == PAGE_RSV_MOV ? TPageRsvMov::kRowBase
           : page == PAGE_RSV_PLACE ? TPageRsvPlace::kRowBase
                                    : TPageRsvPlaceSel::kRowBase;
  }
  // Taps row `row` of the page's list and waits for the page that follows.
  void choose(int page, int row, int next) {
    SCOPED_TRACE("page " + std::to_string(page) + " row " + std::to_string(row));
    standin->clearLog();
    tap(page, static_cast<uint32_t>(rowBase(page) + row));
    ASSERT_TRUE(until([&] { return stackPages().back() == next; })) << "stack ends with " << stackPages().back();
  }
  // The one logged request (of the path) and its query.
  Query lastQuery(const std::string& path) const {
    const auto sent = logOf(path);
    EXPECT_EQ(sent.size(), 1u) << path;
    Query q;
    if (sent.empty()) return q;
    for (auto& [k, v] : sent.back().at("query").items()) q[k] = v.get<std::string>();
    return q;
  }
  void startPath(uint32_t button, int first) {
    show(PAGE_RSV);
    standin->clearLog();
    tap(PAGE_RSV, button);
    ASSERT_TRUE(until([&] { return stackPages().back() == first; }));
  }
};

TEST_F(BookingChoicesTest, ByFilm) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  EXPECT_EQ(store()->getFlowMode(), 4);
  auto* films = pageOf<TPageRsvMov>(PAGE_RSV_MOV);
  ASSERT_GT(films->rowCount(), 0);
  EXPECT_EQ(films->rowCount(), store()->movieCount);
  const int film = firstRow(PAGE_RSV_MOV);
  choose(PAGE_RSV_MOV, film, PAGE_RSV_PLACE);
  EXPECT_STREQ(store()->reservation.MovieCode, store()->movies[film].MovieCd);
  EXPECT_EQ(lastQuery(kAreasPath), Query{});
  EXPECT_TRUE(pageOf<TPageRsvPlace>(PAGE_RSV_PLACE)->isReady());

  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  Query q = lastQuery(kSchedules);
  EXPECT_EQ(q["AreaCd"], store()->reservation.AreaCode);
  EXPECT_EQ(q["MovieCd"], store()->reservation.MovieCode);
  EXPECT_EQ(q["TheaterCd"], "");
  EXPECT_EQ(q["PlayYMD"], "");

  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
  q = lastQuery(kSchedules);
  EXPECT_EQ(q["AreaCd"], store()->reservation.AreaCode);
  EXPECT_EQ(q["TheaterCd"], store()->reservation.TheaterCode);
  EXPECT_EQ(q["MovieCd"], store()->reservation.MovieCode);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4, 5, 6, 8}));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});

  // Back unwinds page by page, each forgetting its choice.
  manager_->closePage(PAGE_RSV_DATE_TIME, 1);
  settle(600);
  tap(PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::Back);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
  EXPECT_EQ(store()->theaterCount, 0);
  tap(PAGE_RSV_PLACE, PageRsvPlace::Back);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(store()->reservation.AreaCode, nullptr);
  tap(PAGE_RSV_MOV, PageRsvMov::Back);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  EXPECT_EQ(store()->reservation.MovieCode, nullptr);
  EXPECT_EQ(store()->movieCount, 0);
}

TEST_F(BookingChoicesTest, ByTheater) {
  startPath(PageRsv::ByTheater, PAGE_RSV_PLACE);
  EXPECT_EQ(store()->getFlowMode(), 5);
  auto* areas = pageOf<TPageRsvPlace>(PAGE_RSV_PLACE);
  EXPECT_EQ(areas->rowCount(), store()->areaCount);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  Query q = lastQuery(kSchedules);
  EXPECT_EQ(q["AreaCd"], store()->reservation.AreaCode);
  EXPECT_EQ(q["MovieCd"], "");
  EXPECT_EQ(q["PlayYMD"], "");

  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_MOV);
  q = lastQuery(kSchedules);
  EXPECT_EQ(q["TheaterCd"], store()->reservation.TheaterCode);
  EXPECT_EQ(q["AreaCd"], "");
  const int film = firstRow(PAGE_RSV_MOV);
  choose(PAGE_RSV_MOV, film, PAGE_RSV_DATE_TIME);
  q = lastQuery(kSchedules);
  EXPECT_EQ(q["TheaterCd"], store()->reservation.TheaterCode);
  EXPECT_EQ(q["MovieCd"], store()->reservation.MovieCode);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 5, 6, 4, 8}));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});

  // Home leaves the start page alone, the booking cleared.
  manager_->closePage(PAGE_RSV_DATE_TIME, 1);
  settle(600);
  tap(PAGE_RSV_MOV, PageRsvMov::Home);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
}

TEST_F(BookingChoicesTest, FromTheFilmDetailPage) {
  // The detail page remembers the film and opens the film choice in flow
  // mode 2: one row per reservation code of the film.
  ASSERT_NO_FATAL_FAILURE(filmChoiceFromTheDetailPage("30103"));
  auto* films = pageOf<TPageRsvMov>(PAGE_RSV_MOV);
  EXPECT_EQ(films->codes(), (std::vector<std::string>{"010301", "010302"}));
  choose(PAGE_RSV_MOV, 1, PAGE_RSV_PLACE);
  EXPECT_STREQ(store()->reservation.MovieCode, "010302");
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  EXPECT_EQ(lastQuery(kSchedules)["MovieCd"], "010302");
  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_DATE_TIME);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2, 4, 5, 6, 8}));
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(BookingChoicesTest, AFilmForAdultsOnlyIsNoticedAndTheBookingGoesOn) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  int adults = -1;
  for (int i = 0; i < store()->movieCount; ++i)
    if (TDataText::equals(store()->movies[i].RatingCd, "01")) adults = i;
  ASSERT_GE(adults, 0);
  standin->clearLog();
  tap(PAGE_RSV_MOV, static_cast<uint32_t>(TPageRsvMov::kRowBase + adults));
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvMov::kAdultsBox));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("청소년 관람 불가 영화를\n선택하셨습니다.\n본 영화는 보호자를 동반하여도\n"
                                         "청소년은 관람하실 수 없습니다."));
  settle(4900);
  EXPECT_NE(boxOnTop(), nullptr) << "the schedule film's notice stays 5 s";
  EXPECT_TRUE(standin->log().empty());
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE; }));
  EXPECT_EQ(logOf(kAreasPath).size(), 1u);
}

TEST_F(BookingChoicesTest, AFailedRequestIsNoticedOnceAndThePageStays) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  standin->fault(kAreasPath, "404");
  commandOn(manager_->getPage(PAGE_RSV_MOV), static_cast<uint32_t>(TPageRsvMov::kRowBase + firstRow(PAGE_RSV_MOV)));
  EXPECT_TRUE(coverShown(PAGE_RSV_MOV, PageRsvMov::BusyCover));
  ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
  EXPECT_FALSE(coverShown(PAGE_RSV_MOV, PageRsvMov::BusyCover));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("네트워크 접속에 실패했습니다."));
  standin->clearLog();
  settle(3100);
  // Its closing sends nothing again.
  settle(1000);
  EXPECT_TRUE(standin->log().empty());
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4}));
}

// Storage full: the web client ends the request at once, while the page is
// still sending it. The busy cover is up before the request goes, so the
// completion takes it down again and the notice shows over the page.
TEST_F(BookingChoicesTest, ARequestThatEndsWhileItIsSentLeavesNoBusyCover) {
  struct Step {
    int page;
    uint32_t cover;
    int next;
  };
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  for (const Step& step : {Step{PAGE_RSV_MOV, PageRsvMov::BusyCover, PAGE_RSV_PLACE},
                           Step{PAGE_RSV_PLACE, PageRsvPlace::BusyCover, PAGE_RSV_PLACE_SEL},
                           Step{PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::BusyCover, PAGE_RSV_DATE_TIME}}) {
    SCOPED_TRACE("page " + std::to_string(step.page));
    const uint32_t row = static_cast<uint32_t>(rowBase(step.page) + firstRow(step.page));
    setenv("QEV_FREE_SPACE", "0", 1);
    commandOn(manager_->getPage(step.page), row);
    unsetenv("QEV_FREE_SPACE");
    EXPECT_FALSE(coverShown(step.page, step.cover));
    ASSERT_NE(boxOnTop(), nullptr);
    EXPECT_EQ(messageOf(boxOnTop()), cp949("저장공간이 부족합니다.\n저장공간 확보 후\n다시 시도하십시오."));
    settle(3100);
    EXPECT_EQ(stackPages().back(), step.page);
    EXPECT_FALSE(coverShown(step.page, step.cover));
    // With room again the same row goes on.
    standin->clearLog();
    commandOn(manager_->getPage(step.page), row);
    ASSERT_TRUE(until([&] { return stackPages().back() == step.next; }));
  }
}

TEST_F(BookingChoicesTest, NoTheaterInTheAreaIsNoticedOnTheAreasAndOnAnEmptyTheaterList) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  choose(PAGE_RSV_MOV, firstRow(PAGE_RSV_MOV), PAGE_RSV_PLACE);
  // A schedule reply without theaters (every area of the catalogue shows
  // every film): box 3019 for 2 s, the busy state over, the areas usable.
  auto* areas = pageOf<TPageRsvPlace>(PAGE_RSV_PLACE);
  areas->startBusy();
  store()->freeTheaters();
  areas->onRequestComplete(REQ_SCHEDULES_AREA, REQUEST_OK);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvPlace::kNoTheaterBox));
  EXPECT_EQ(messageOf(boxOnTop()), cp949("해당 지역에 선택 영화를\n상영하는 영화관이 없습니다.\n다른 지역을 선택해 주세요."));
  EXPECT_FALSE(coverShown(PAGE_RSV_PLACE, PageRsvPlace::BusyCover));
  settle(1900);
  EXPECT_NE(boxOnTop(), nullptr);
  settle(200);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4, 5}));
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);

  // The theater list found empty when it is shown: its notice leads back.
  manager_->closePage(PAGE_RSV_PLACE_SEL, 0);
  settle(600);
  store()->freeTheaters();
  show(PAGE_RSV_PLACE_SEL);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvPlaceSel::kNoTheaterBox));
  settle(2100);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(BookingChoicesTest, ByDateWithAFilmChosenTheTheaterAsksForTheTimetable) {
  // The handset's back key on the film choice keeps the film: the theater
  // choice then asks for the show times at once.
  show(PAGE_RSV);
  datatest::Recorder r;
  store()->setFlowMode(7);
  store()->setMovieDate(todayText().c_str());
  store()->requestAreas(&r);
  ASSERT_TRUE(datatest::runUntil([&] { return !r.calls.empty(); }));
  show(PAGE_RSV_PLACE);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  EXPECT_EQ(lastQuery(kSchedules)["PlayYMD"], todayText());
  // A film the first theater shows today.
  ASSERT_GT(store()->theaterCount, 0);
  store()->setTheaterCode(store()->theaters[0].TheaterCd);
  datatest::Recorder films;
  store()->requestMovieSchedules(&films);
  ASSERT_TRUE(datatest::runUntil([&] { return !films.calls.empty(); }));
  ASSERT_GT(store()->movieCount, 0);
  const std::string shown = store()->movies[0].MovieCd;
  store()->clearTheaterCode();
  store()->setCompletionTarget(nullptr);
  struct Case {
    std::string film;
    int next;  // 0: the empty-timetable notice
  };
  for (const Case& c : {Case{shown, PAGE_RSV_CUR_DATE_TIME}, Case{"999999", 0}}) {
    SCOPED_TRACE(c.film);
    store()->setMovieCode(c.film.c_str());
    standin->clearLog();
    tap(PAGE_RSV_PLACE_SEL, TPageRsvPlaceSel::kRowBase);
    if (c.next) {
      ASSERT_TRUE(until([&] { return stackPages().back() == c.next; }));
      manager_->closePage(c.next, 1);
      settle(600);
    } else {
      ASSERT_TRUE(until([&] { return boxOnTop() != nullptr; }));
      EXPECT_EQ(boxOnTop()->getId(), static_cast<uint32_t>(TPageRsvPlaceSel::kNoTimesBox));
      settle(2100);
    }
    const Query q = lastQuery(kTimetablePath);
    EXPECT_EQ(q.at("TheaterCd"), store()->reservation.TheaterCode);
    EXPECT_EQ(q.at("MovieCd"), c.film);
    EXPECT_EQ(q.at("PlayYMD"), todayText());
  }
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// With the keys alone: on each choice page the first select chooses the
// first row (the focus starts there), as a tap on it does; the arrows move
// on from it.
TEST_F(BookingChoicesTest, TheSelectKeyChoosesTheFirstRowOfEachChoicePage) {
  startPath(PageRsv::ByTheater, PAGE_RSV_PLACE);
  settle(600);
  press(ZIM_KEY_SELECT);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_PLACE_SEL; })) << "the areas: select went nowhere";
  EXPECT_STREQ(store()->reservation.AreaCode, store()->areas[0].AreaCd);
  // Down, then select: the second theater.
  ASSERT_GE(store()->theaterCount, 2);
  const std::string second = store()->theaters[1].TheaterCd;
  press(ZIM_KEY_DOWN);
  press(ZIM_KEY_SELECT);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_MOV; })) << "the theaters: select went nowhere";
  EXPECT_EQ(std::string(store()->reservation.TheaterCode), second);
  const int film = firstRow(PAGE_RSV_MOV);
  for (int i = 0; i < film; ++i) press(ZIM_KEY_DOWN);
  press(ZIM_KEY_SELECT);
  ASSERT_TRUE(until([&] { return stackPages().back() == PAGE_RSV_DATE_TIME; })) << "the films: select went nowhere";
  EXPECT_STREQ(store()->reservation.MovieCode, store()->movies[film].MovieCd);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 5, 6, 4, 8}));
}

// The white face of the rows that lead on (areas, theaters, a film's
// versions) is white at alpha 100; the show rows' keeps the type a
// background is made with; the schedule's film rows have none.
TEST_F(BookingChoicesTest, TheRowsWhiteFaces) {
  auto faceOf = [&](int page, uint32_t list, int row) -> TBackground* {
    auto* l = manager_->getPage(page)->find<TList>(list);
    auto* item = l ? dynamic_cast<TContainer*>(l->getChildAt(row)) : nullptr;
    TComponent* content = item ? item->getChildAt(1) : nullptr;
    return content ? content->getBackgroundForState(TComponent::BG_FOCUSABLE) : nullptr;
  };
  auto expectWhiteAt100 = [](TBackground* face, int type) {
    ASSERT_NE(face, nullptr);
    TColor colour;
    face->getColor(colour);
    EXPECT_EQ(colour.getValue(), 0xFFFFFFu);
    EXPECT_EQ(face->getAlpha(), 100);
    EXPECT_EQ(face->getType(), type);
  };
  TRef made(new TBackground());
  const int asMade = made.as<TBackground>()->getType();
  startPath(PageRsv::ByTheater, PAGE_RSV_PLACE);
  expectWhiteAt100(faceOf(PAGE_RSV_PLACE, PageRsvPlace::AreaList, 0), 1);
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  expectWhiteAt100(faceOf(PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::TheaterList, 0), 1);
  choose(PAGE_RSV_PLACE_SEL, 0, PAGE_RSV_MOV);
  EXPECT_EQ(faceOf(PAGE_RSV_MOV, PageRsvMov::FilmList, 0), nullptr);
  manager_->closeAll();
  settle(600);
  ASSERT_NO_FATAL_FAILURE(filmChoiceFromTheDetailPage("30103"));
  expectWhiteAt100(faceOf(PAGE_RSV_MOV, PageRsvMov::FilmList, 0), 1);
  // A show row, as the timetable and the show times build them.
  TRef shows(new TList());
  ShowRows rows;
  rows.prepare(shows.as<TList>());
  char screen[] = "1", total[] = "120", number[] = "1", start[] = "0930", kind[] = "1", left[] = "45";
  const TTimeTableRow show{nullptr, nullptr, nullptr, nullptr, screen, total, number, start, kind, left};
  rows.add(shows.as<TList>(), show, 31000);
  auto* item = dynamic_cast<TContainer*>(shows.as<TList>()->getChildAt(0));
  ASSERT_NE(item, nullptr);
  expectWhiteAt100(item->getChildAt(1)->getBackgroundForState(TComponent::BG_FOCUSABLE), asMade);
}

TEST_F(BookingChoicesTest, ARowIsCheckedAgainstTheStoresRowsBeforeUse) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  // The store's films gone (another reply replaced them): the rows still on
  // the list lead nowhere.
  store()->freeMovies();
  standin->clearLog();
  tap(PAGE_RSV_MOV, static_cast<uint32_t>(TPageRsvMov::kRowBase));
  settle(600);
  EXPECT_EQ(store()->reservation.MovieCode, nullptr);
  EXPECT_FALSE(coverShown(PAGE_RSV_MOV, PageRsvMov::BusyCover));
  EXPECT_TRUE(standin->log().empty());
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3, 4}));
}

TEST_F(BookingChoicesTest, CommandsBeforeTheWindowIsShownAreIgnored) {
  show(PAGE_RSV);
  store()->setFlowMode(5);
  datatest::Recorder r;
  store()->requestAreas(&r);
  ASSERT_TRUE(datatest::runUntil([&] { return !r.calls.empty(); }));
  ASSERT_NE(app_->showPage(PAGE_RSV_PLACE, 1), 0);
  auto* areas = pageOf<TPageRsvPlace>(PAGE_RSV_PLACE);
  EXPECT_FALSE(areas->isReady());
  standin->clearLog();
  commandOn(areas, TPageRsvPlace::kRowBase);
  EXPECT_EQ(store()->reservation.AreaCode, nullptr);
  settle(600);
  EXPECT_TRUE(areas->isReady());
  EXPECT_TRUE(standin->log().empty());

  // The gate opens at the end of the show transition, so both forms must
  // come with one of their own, whatever the manager's slide.
  for (int n : {PAGE_RSV_PLACE, PAGE_RSV_PLACE_SEL}) {
    SCOPED_TRACE(n);
    if (!manager_->getPage(n)) {
      ASSERT_NE(app_->showPage(n, 1), 0);
    }
    TWindowTransition t;
    manager_->getPage(n)->getForm()->getTransition(t);
    EXPECT_NE(t.showEffect, -1);
    EXPECT_GE(t.steps, 1);
    EXPECT_GT(t.duration, 0);
  }
}

TEST_F(BookingChoicesTest, Screenshots) {
  startPath(PageRsv::ByMovie, PAGE_RSV_MOV);
  EXPECT_TRUE(screenMatches("page_rsv_mov_480x800"));
  choose(PAGE_RSV_MOV, firstRow(PAGE_RSV_MOV), PAGE_RSV_PLACE);
  EXPECT_TRUE(screenMatches("page_rsv_place_480x800"));
  choose(PAGE_RSV_PLACE, 0, PAGE_RSV_PLACE_SEL);
  EXPECT_TRUE(screenMatches("page_rsv_place_sel_480x800"));
}

}  // namespace
}  // namespace pagestest
