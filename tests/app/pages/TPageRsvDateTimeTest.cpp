// The theater timetable against the stand-in on the settable clock: the
// date strip (texts, today at the band, tap, drag with its ends and its
// pause, the fling set by the release speed, the snap), the timetable of the
// chosen date with its rows and screen images, a sold-out show, choosing a
// show, no dates and no shows, a failed request, and the back button versus
// the back key; the page's screenshots.
#include "BookingPagesFixture.h"

#include <vector>

#include "app/pages/booking/ShowRows.h"
#include "app/pages/booking/TPageRsvDateTime.h"
#include "ids/PageRsvDateTime.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TTextLayout.h"

namespace pagestest {
namespace {

class TPageRsvDateTimeTest : public BookingPagesFixture {
 protected:
  TPageRsvDateTime* timetable() const { return pageAs<TPageRsvDateTime>(PAGE_RSV_DATE_TIME); }
  TList* list() const {
    return dynamic_cast<TList*>(timetable()->getForm()->findComponentById(PageRsvDateTime::Timetable));
  }
  // The play dates as the schedule reply gives them.
  void playDates(std::initializer_list<const char*> dates) {
    std::string body = "<PlayYYYYMMDD>";
    for (const char* d : dates) body += std::string("<string>") + d + "</string>";
    body += "</PlayYYYYMMDD>";
    store()->setCompletionTarget(nullptr);
    store()->freePlayDates();
    if (dates.size()) store()->onReply(REQ_ALL_SCHEDULES, 100, body.data(), static_cast<int>(body.size()));
  }
  // The theater and film chosen, the play dates loaded, the page shown.
  void openTimetable(std::initializer_list<const char*> dates = {"20271228", "20271229", "20271230", "20271231",
                                                                  "20280101", "20280102", "20280103", "20280104",
                                                                  "20280105"}) {
    store()->setAreaCode("01");
    store()->setTheaterCode(kTheater);
    store()->setMovieCode(kFilm);
    playDates(dates);
    open(PAGE_RSV_DATE_TIME);
    ASSERT_NE(timetable(), nullptr);
  }
  // A point on the strip, in screen coordinates.
  CZimPoint strip(int x, int y) const {
    const CZimPoint at = origin(PAGE_RSV_DATE_TIME, PageRsvDateTime::DateStrip);
    return CZimPoint(at.x + x, at.y + y);
  }
  std::string rowText(int row, int child) const {
    // The list's row (of the same id) holds the page's container as its content.
    const uint32_t id = TPageRsvDateTime::kShowIdBase + static_cast<uint32_t>(row);
    auto* content = dynamic_cast<TContainer*>(list()->findComponentById(id));
    for (int i = 0; content && i < content->getChildCount(); ++i)
      if (auto* inner = dynamic_cast<TContainer*>(content->getChildAt(i)); inner && inner->getId() == id) {
        content = inner;
        break;
      }
    auto* label = content ? dynamic_cast<TLabel*>(content->getChildAt(child)) : nullptr;
    return label ? std::string(label->getText().c_str()) : "?";
  }
  void confirm() {
    tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
    ASSERT_TRUE(datatest::runUntil([&] { return !timetable()->isBusy(); }));
  }
};

TEST_F(TPageRsvDateTimeTest, TheStripOpensOnTodayWithTextsWithoutLeadingZeros) {
  openTimetable();
  ASSERT_EQ(timetable()->getDateCount(), 9);
  EXPECT_EQ(timetable()->getSelectedDate(), 2);
  EXPECT_TRUE(timetable()->isDateMode());
  for (int i = 0; i < 9; ++i) EXPECT_EQ(timetable()->labelY(i), 112 + 62 * (i - 2)) << i;
  auto* strip = dynamic_cast<TContainer*>(timetable()->getForm()->findComponentById(PageRsvDateTime::DateStrip));
  ASSERT_EQ(strip->getChildCount(), 9);
  auto text = [&](int i) { return std::string(dynamic_cast<TLabel*>(strip->getChildAt(i))->getText().c_str()); };
  EXPECT_EQ(text(0), cp949("12월 28일 화요일"));
  EXPECT_EQ(text(2), cp949("12월 30일 목요일"));
  EXPECT_EQ(text(8), cp949("1월 5일 수요일"));
  EXPECT_EQ(strip->getChildAt(4)->getId(), TPageRsvDateTime::kDateIdBase + 4);
  EXPECT_TRUE(screenMatches("page_rsv_date_time_480x800"));
  manager_->closePage(PAGE_RSV_DATE_TIME, 0);

  // Today not among them: the first date stands in the band.
  openTimetable({"20280102", "20280104"});
  EXPECT_EQ(timetable()->getSelectedDate(), 0);
  EXPECT_EQ(timetable()->labelY(0), 112);
  EXPECT_EQ(timetable()->labelY(1), 174);
}

// The play dates are checked as the date choice checks them: a date in
// another form or one that does not exist gets no label.
TEST_F(TPageRsvDateTimeTest, OnlyRealDatesOfEightDigitsGetALabel) {
  openTimetable({"20271228", "2027122", "20271299", "2027123a", "202712300", "20271230", "00000000"});
  ASSERT_EQ(timetable()->getDateCount(), 2);
  auto* strip = dynamic_cast<TContainer*>(timetable()->getForm()->findComponentById(PageRsvDateTime::DateStrip));
  ASSERT_EQ(strip->getChildCount(), 2);
  auto text = [&](int i) { return std::string(dynamic_cast<TLabel*>(strip->getChildAt(i))->getText().c_str()); };
  EXPECT_EQ(text(0), cp949("12월 28일 화요일"));
  EXPECT_EQ(text(1), cp949("12월 30일 목요일"));
  // Today is the second of them: it stands in the box.
  EXPECT_EQ(timetable()->getSelectedDate(), 1);
  EXPECT_EQ(timetable()->labelY(1), 112);
}

TEST_F(TPageRsvDateTimeTest, ATapChoosesADateAndTheSnapBringsItToTheBand) {
  openTimetable();
  const CZimPoint p = strip(195, timetable()->labelY(4) + 28);
  stroke(p.x, p.y, p.x, p.y, 0, 0);
  EXPECT_EQ(timetable()->getSelectedDate(), 4);
  EXPECT_TRUE(timetable()->isStripMoving());
  // 124 pixels at 12 a step every 5 ms.
  settle(200);
  EXPECT_FALSE(timetable()->isStripMoving());
  EXPECT_EQ(timetable()->labelY(4), 112);
  EXPECT_EQ(timetable()->labelY(0), 112 - 4 * 62);
}

TEST_F(TPageRsvDateTimeTest, ADragMovesTheStripItsEndsStopItAndAPauseSnaps) {
  openTimetable();
  // Up by 70 pixels, slowly: the next date passes into the band.
  const CZimPoint p = strip(195, 140);
  stroke(p.x, p.y, p.x, p.y - 70, 7, 30, 0, false);
  EXPECT_EQ(timetable()->labelY(2), 112 - 70);
  EXPECT_EQ(timetable()->getSelectedDate(), 3);
  // Resting 200 ms snaps the chosen date into the band.
  settle(400);
  EXPECT_EQ(timetable()->labelY(3), 112);
  host::headless::stylusUp(p.x, p.y - 70);
  host::headless::pump();
  settle(200);
  EXPECT_EQ(timetable()->labelY(3), 112);

  // Far down: the strip stops at its top end on the first date.
  const CZimPoint top = strip(195, 5), bottom = strip(195, 275);
  for (int i = 0; i < 2; ++i) stroke(top.x, top.y, bottom.x, bottom.y, 27, 30);
  settle(600);
  EXPECT_EQ(timetable()->getSelectedDate(), 0);
  EXPECT_EQ(timetable()->labelY(0), 112);
  // Far up: the last date.
  for (int i = 0; i < 3; ++i) stroke(bottom.x, bottom.y, top.x, top.y, 27, 30);
  settle(800);
  EXPECT_EQ(timetable()->getSelectedDate(), 8);
  EXPECT_EQ(timetable()->labelY(8), 112);
  // A sideways stroke moves nothing.
  stroke(p.x - 100, p.y, p.x + 60, p.y + 20, 8, 30);
  settle(300);
  EXPECT_EQ(timetable()->getSelectedDate(), 8);
}

TEST_F(TPageRsvDateTimeTest, TheEndsStopAMoveThatWouldReachThemExactly) {
  // The first date may come down to y 281, not 282; the last date's bottom
  // may go up to y 1, not 0. A move that would reach an end is not made.
  struct Case {
    const char* name;
    bool todayFirst;
    int pressY, dy, label, y;
  };
  const Case cases[] = {
      {"down to 281", true, 5, 169, 0, 281},
      {"down to 282", true, 5, 170, 0, 112},
      {"up to a bottom at 1", false, 275, -167, 2, 112 - 167},
      {"up to a bottom at 0", false, 275, -168, 2, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.todayFirst) openTimetable({"20271230", "20271231", "20280101"});
    else openTimetable({"20271228", "20271229", "20271230"});
    ASSERT_EQ(timetable()->labelY(c.label), 112);
    const CZimPoint p = strip(195, c.pressY);
    stroke(p.x, p.y, p.x, p.y + c.dy, 1, 30, 0, false);
    EXPECT_EQ(timetable()->labelY(c.label), c.y);
    EXPECT_EQ(timetable()->getSelectedDate(), c.label);
    host::headless::stylusUp(p.x, p.y + c.dy);
    host::headless::pump();
    settle(600);
    manager_->closePage(PAGE_RSV_DATE_TIME, 0);
    host::headless::pump();
  }
}

TEST_F(TPageRsvDateTimeTest, AFlingWhoseLastMoveWentSidewaysKeepsGoingUp) {
  openTimetable();
  ASSERT_EQ(timetable()->getSelectedDate(), 2);
  const CZimPoint p = strip(195, 200);
  host::headless::stylusDown(p.x, p.y);
  host::headless::pump();
  for (const int dy : {-30, -60, -90}) {
    run(10);
    host::headless::stylusMove(p.x, p.y + dy);
    host::headless::pump();
  }
  run(10);
  host::headless::stylusMove(p.x + 2, p.y - 90);
  host::headless::pump();
  host::headless::stylusUp(p.x + 2, p.y - 90);
  host::headless::pump();
  const int atRelease = timetable()->getSelectedDate();
  settle(1500);
  EXPECT_FALSE(timetable()->isStripMoving());
  EXPECT_GT(timetable()->getSelectedDate(), atRelease);
  EXPECT_EQ(timetable()->labelY(timetable()->getSelectedDate()), 112);
}

TEST_F(TPageRsvDateTimeTest, ASingleDateIsBothEndsOfTheStrip) {
  openTimetable({"20271230"});
  ASSERT_EQ(timetable()->getDateCount(), 1);
  const CZimPoint top = strip(195, 5), bottom = strip(195, 275);
  // Down, then up, fast and slow: the one date comes back to the band.
  struct Stroke {
    CZimPoint from, to;
    int stepMs;
  };
  for (const Stroke& s : {Stroke{top, bottom, 5}, Stroke{bottom, top, 5}, Stroke{top, bottom, 60},
                          Stroke{bottom, top, 60}}) {
    stroke(s.from.x, s.from.y, s.to.x, s.to.y, 27, s.stepMs);
    settle(800);
    EXPECT_FALSE(timetable()->isStripMoving());
    EXPECT_EQ(timetable()->getSelectedDate(), 0);
    EXPECT_EQ(timetable()->labelY(0), 112);
  }
}

TEST_F(TPageRsvDateTimeTest, AQuickSecondStrokeFromTheSamePointMovesTheStripLikeTheFirst) {
  openTimetable();
  // The second press comes within half a second at the same point: the
  // host reports it as a double click.
  const CZimPoint p = strip(195, 140);
  stroke(p.x, p.y, p.x, p.y - 40, 4, 30);
  host::headless::stylusDown(p.x, p.y);
  host::headless::pump();
  const int before = timetable()->labelY(0);
  for (int i = 1; i <= 4; ++i) {
    run(30);
    host::headless::stylusMove(p.x, p.y - 10 * i);
    host::headless::pump();
  }
  EXPECT_EQ(timetable()->labelY(0), before - 40);
  host::headless::stylusUp(p.x, p.y - 40);
  host::headless::pump();
  settle(400);
  EXPECT_EQ(timetable()->labelY(timetable()->getSelectedDate()), 112);
}

TEST_F(TPageRsvDateTimeTest, TheReleaseSpeedSetsTheFlingThenItSnaps) {
  openTimetable();
  // 90 pixels up in 300 ms: 300 pixels a second.
  const CZimPoint p = strip(195, 200);
  stroke(p.x, p.y, p.x, p.y - 90, 9, 33, 3);
  const int atRelease = timetable()->labelY(0);
  EXPECT_TRUE(timetable()->isStripMoving());
  // Ten ticks every 15 ms: seven of 8 pixels, then three of 5.
  int moved[10];
  for (int t = 0; t < 10; ++t) {
    const int before = timetable()->labelY(0);
    run(15);
    moved[t] = before - timetable()->labelY(0);
  }
  EXPECT_EQ(atRelease - timetable()->labelY(0), 7 * 8 + 3 * 5);
  for (int t = 0; t < 7; ++t) EXPECT_EQ(moved[t], 8) << t;
  for (int t = 7; t < 10; ++t) EXPECT_EQ(moved[t], 5) << t;
  settle(300);
  EXPECT_FALSE(timetable()->isStripMoving());
  const int chosen = timetable()->getSelectedDate();
  EXPECT_EQ(timetable()->labelY(chosen), 112);
  EXPECT_GT(chosen, 2);

  // The same distance slowly: no fling, the snap at once.
  const int before = timetable()->getSelectedDate();
  stroke(p.x, p.y, p.x, p.y - 40, 4, 150);
  settle(300);
  EXPECT_EQ(timetable()->labelY(timetable()->getSelectedDate()), 112);
  EXPECT_LE(timetable()->getSelectedDate(), before + 1);
}

TEST_F(TPageRsvDateTimeTest, TheTimetableOfTheChosenDateAndChoosingAShow) {
  openTimetable();
  standin->clearLog();
  confirm();
  EXPECT_FALSE(timetable()->isDateMode());
  EXPECT_STREQ(store()->reservation.MovieDate, "20271230");
  const auto sent = logOf("/RESERVE/SrvGetinfo.asmx/GetTimeTable");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("query").at("PlayYMD").get<std::string>(), "20271230");
  ASSERT_EQ(list()->getItemCount(), store()->timetableCount);
  ASSERT_EQ(store()->timetableCount, 6);
  EXPECT_EQ(rowText(0, 1), cp949("0830(1회 조조)"));
  EXPECT_EQ(rowText(1, 1), cp949("1100(2회)"));
  EXPECT_EQ(rowText(5, 1), cp949("2140(6회)"));
  EXPECT_EQ(rowText(5, 2), "0/192");
  EXPECT_EQ(ShowRows::screenImageIndex("1"), 0);
  EXPECT_EQ(ShowRows::screenImageIndex("20"), 19);
  EXPECT_EQ(ShowRows::screenImageIndex("0"), 0);
  EXPECT_EQ(ShowRows::screenImageIndex("21"), -1);
  // The keys start on the first show, its focus tint shown.
  EXPECT_TRUE(list()->isFocused());
  EXPECT_EQ(list()->getFocusIndex(), 0);
  EXPECT_TRUE(list()->isFocusShown());
  EXPECT_TRUE(screenMatches("page_rsv_date_time_shows_480x800"));

  // The sold-out show gives its notice and stays.
  commandOn(timetable(), TPageRsvDateTime::kShowIdBase + 5);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("잔여 좌석이 없습니다.\n다른 시간을 선택해 주세요."));
  settle(TPageRsvDateTime::kNoticeMs + 200);
  EXPECT_EQ(boxOnTop(), nullptr);

  // Another date while the shows are listed: date mode again.
  const CZimPoint p = strip(195, timetable()->labelY(3) + 28);
  stroke(p.x, p.y, p.x, p.y, 0, 0);
  EXPECT_TRUE(timetable()->isDateMode());
  EXPECT_FALSE(list()->isVisible());
  settle(200);
  stroke(strip(195, timetable()->labelY(2) + 28).x, strip(195, timetable()->labelY(2) + 28).y,
         strip(195, timetable()->labelY(2) + 28).x, strip(195, timetable()->labelY(2) + 28).y, 0, 0);
  settle(200);
  confirm();

  // The early show, the first, by the select key: stored as the check will
  // need it, and page 8 is gone.
  key(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  key(TEvent::KEY_UP, ZIM_KEY_SELECT);
  host::headless::pump();
  EXPECT_EQ(manager_->getPage(PAGE_RSV_DATE_TIME), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK);
  const TReservation& r = store()->reservation;
  EXPECT_STREQ(r.ScreenSchedule, "1");
  EXPECT_STREQ(r.ScreenNum, "01");
  EXPECT_STREQ(r.TimeCode, "0830");
  EXPECT_STREQ(r.jojoCode, "2");
  EXPECT_EQ(std::string(r.MovieTime), cp949("0830(1회 조조)"));
  EXPECT_EQ(store()->idCheckPurpose, 8);
  EXPECT_EQ(store()->timetableCount, 0);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvDateTimeTest, NoDatesOrNoShowsGiveTheNoticeAndDateMode) {
  openTimetable({});
  EXPECT_EQ(timetable()->getDateCount(), 0);
  tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("선택 가능한 영화시간이 없습니다.\n다른 날짜를 선택해 주세요."));
  EXPECT_TRUE(timetable()->isDateMode());
  // A stroke on the empty strip moves nothing.
  const CZimPoint p = strip(195, 140);
  settle(TPageRsvDateTime::kNoticeMs + 200);
  stroke(p.x, p.y, p.x, p.y - 100, 5, 10);
  settle(300);
  manager_->closePage(PAGE_RSV_DATE_TIME, 0);

  // A date without shows of the film: the notice, then date mode.
  openTimetable({"20271231"});
  confirm();
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("선택 가능한 영화시간이 없습니다.\n다른 날짜를 선택해 주세요."));
  EXPECT_FALSE(timetable()->isDateMode());
  settle(TPageRsvDateTime::kNoticeMs + 200);
  EXPECT_TRUE(timetable()->isDateMode());
}

TEST_F(TPageRsvDateTimeTest, AFailedRequestShowsTheNetworkNotice) {
  openTimetable();
  standin->fault("/RESERVE/SrvGetinfo.asmx/GetTimeTable", "404");
  confirm();
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("네트워크 접속에 실패했습니다."));
  EXPECT_FALSE(timetable()->isDateMode());
  EXPECT_EQ(list()->getItemCount(), 0);
}

TEST_F(TPageRsvDateTimeTest, TheBackButtonFreesTheShowTheBackKeyKeepsIt) {
  openTimetable();
  confirm();
  store()->setScreenSchedule("3");
  store()->setScreenNum("1");
  EXPECT_TRUE(backKey());
  settle(kTransitionMs);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_DATE_TIME), nullptr);
  EXPECT_STREQ(store()->reservation.ScreenSchedule, "3");
  EXPECT_STREQ(store()->reservation.MovieDate, "20271230");

  openTimetable();
  confirm();
  tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Back);
  settle(kTransitionMs);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_DATE_TIME), nullptr);
  EXPECT_EQ(store()->reservation.ScreenSchedule, nullptr);
  EXPECT_EQ(store()->reservation.ScreenNum, nullptr);
  EXPECT_EQ(store()->timetableCount, 0);
  EXPECT_STREQ(store()->reservation.MovieDate, "20271230");

  openTimetable();
  tap(PAGE_RSV_DATE_TIME, PageRsvDateTime::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(store()->reservation.TheaterCode, nullptr);
}

// A move of the strip repaints only the columns of its texts, from the
// labels' composed lines over the panel's painted backdrop: at every step of
// a drag, through the snap and with another set of play dates on a new
// strip, the screen is what a whole paint with plain text gives.
TEST_F(TPageRsvDateTimeTest, AMoveRepaintsWhatAWholePaintWithPlainTextShows) {
  TRectangle whole;
  stack_->getScreenRect(whole);
  const size_t pixels = static_cast<size_t>(whole.getWidth()) * whole.getHeight();
  auto shot = [&] {
    const uint16_t* p = stack_->getGraphics()->lockBuffer();
    return std::vector<uint16_t>(p, p + pixels);
  };
  auto labels = [&] {
    std::vector<TTextLayout*> out;
    auto* s = dynamic_cast<TContainer*>(timetable()->getForm()->findComponentById(PageRsvDateTime::DateStrip));
    for (int i = 0; s && i < s->getChildCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(s->getChildAt(i))) out.push_back(label->getTextLayout());
    return out;
  };
  // Pixels that differ from the whole screen painted with plain text.
  auto differing = [&] {
    const std::vector<uint16_t> moved = shot();
    for (TTextLayout* layout : labels()) {
      EXPECT_TRUE(layout->keepsComposedLine());
      layout->setKeepsComposedLine(false);
    }
    stack_->paint(whole, false, false);
    const std::vector<uint16_t> plain = shot();
    for (TTextLayout* layout : labels()) layout->setKeepsComposedLine(true);
    size_t n = 0;
    for (size_t i = 0; i < pixels; ++i) n += moved[i] != plain[i];
    return n;
  };
  const std::initializer_list<const char*> sets[] = {
      {"20271228", "20271229", "20271230", "20271231", "20280101", "20280102", "20280103"},
      {"20271130", "20271201", "20271219", "20271230", "20280211", "20281024", "20281125", "20281231"}};
  for (const auto& dates : sets) {
    openTimetable(dates);
    ASSERT_EQ(timetable()->getDateCount(), static_cast<int>(dates.size()));
    ASSERT_EQ(differing(), 0u);
    const CZimPoint p = strip(195, 171);
    host::headless::stylusDown(p.x, p.y);
    host::headless::pump();
    // Up by 9 pixels a move, then down past the start.
    for (int step = 1; step <= 24; ++step) {
      host::headless::stylusMove(p.x, p.y - 9 * (step <= 14 ? step : 28 - step));
      host::headless::pump();
      ASSERT_EQ(differing(), 0u) << "move " << step;
    }
    // Resting snaps the chosen date into the band, step by step.
    for (int t = 0; t < 400; t += 10) {
      run(10);
      ASSERT_EQ(differing(), 0u) << t << " ms into the rest";
    }
    EXPECT_EQ(timetable()->labelY(timetable()->getSelectedDate()), TPageRsvDateTime::kChosenY);
    host::headless::stylusUp(p.x, p.y);
    host::headless::pump();
    settle(200);
    EXPECT_EQ(differing(), 0u);
    manager_->closePage(PAGE_RSV_DATE_TIME, 0);
    settle(kTransitionMs);
  }
}

}  // namespace
}  // namespace pagestest
