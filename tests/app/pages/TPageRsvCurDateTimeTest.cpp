// The show-times page over the timetable the movie choice has loaded from the
// stand-in: the caption with the weekday, one row per show, a sold-out show,
// choosing a show (stored, the check's purpose set, the page gone), an empty
// timetable, and the back button versus the back key; the screenshot.
#include "BookingPagesFixture.h"

#include "app/pages/booking/TPageRsvCurDateTime.h"
#include "ids/PageRsvCurDateTime.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

class TPageRsvCurDateTimeTest : public BookingPagesFixture {
 protected:
  TPageRsvCurDateTime* times() const { return pageAs<TPageRsvCurDateTime>(PAGE_RSV_CUR_DATE_TIME); }
  TList* list() const {
    return dynamic_cast<TList*>(times()->getForm()->findComponentById(PageRsvCurDateTime::TimeList));
  }
  std::string caption() const {
    auto* label = dynamic_cast<TLabel*>(times()->getForm()->findComponentById(PageRsvCurDateTime::Caption));
    return label ? std::string(label->getText().c_str()) : "?";
  }
  void openTimes() {
    chooseFilmTheaterDate();
    open(PAGE_RSV_CUR_DATE_TIME);
    ASSERT_NE(times(), nullptr);
  }
};

TEST_F(TPageRsvCurDateTimeTest, CaptionsOfDates) {
  EXPECT_EQ(TPageRsvCurDateTime::captionOf("20261225"), host::utf8ToCp949("12월 25일 금요일"));
  EXPECT_EQ(TPageRsvCurDateTime::captionOf("20280105"), host::utf8ToCp949("01월 05일 수요일"));
  // A date the calendar cannot place has no weekday.
  EXPECT_EQ(TPageRsvCurDateTime::captionOf("20271340"), host::utf8ToCp949("13월 40일"));
  EXPECT_EQ(TPageRsvCurDateTime::captionOf(nullptr), host::utf8ToCp949("00월 00일"));
}

TEST_F(TPageRsvCurDateTimeTest, TheShowsOfTheDayAndChoosingOne) {
  openTimes();
  EXPECT_EQ(caption(), cp949("12월 30일 목요일"));
  ASSERT_EQ(list()->getItemCount(), 6);
  EXPECT_NE(list()->findComponentById(TPageRsvCurDateTime::kRowIdBase + 5), nullptr);
  EXPECT_TRUE(screenMatches("page_rsv_cur_date_time_480x800"));

  // The sold-out late show: its notice, and the page stays.
  commandOn(times(), TPageRsvCurDateTime::kRowIdBase + 5);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("잔여 좌석이 없습니다.\n다른 시간을 선택해 주세요."));
  settle(TPageRsvCurDateTime::kNoticeMs + 200);
  EXPECT_EQ(boxOnTop(), nullptr);

  // The 13:40 show: stored with its suffix, the check's purpose set before
  // this page goes.
  commandOn(times(), TPageRsvCurDateTime::kRowIdBase + 2);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_CUR_DATE_TIME), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_ID_CHECK);
  const TReservation& r = store()->reservation;
  EXPECT_EQ(std::string(r.MovieTime), cp949("1340(3회)"));
  EXPECT_STREQ(r.ScreenSchedule, "3");
  EXPECT_STREQ(r.ScreenNum, "01");
  EXPECT_STREQ(r.TimeCode, "1340");
  EXPECT_STREQ(r.jojoCode, "1");
  EXPECT_EQ(store()->idCheckPurpose, 20);
  // The check goes back to the show times: they are built again.
  manager_->closePage(PAGE_RSV_ID_CHECK, 0);
  open(PAGE_RSV_CUR_DATE_TIME);
  EXPECT_EQ(list()->getItemCount(), 6);
}

TEST_F(TPageRsvCurDateTimeTest, AnEmptyTimetableClosesThePageAfterItsNotice) {
  store()->setMovieDate(kToday);
  store()->freeTimetable();
  open(PAGE_RSV_CUR_DATE_TIME);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("선택 가능한 영화시간이 없습니다.\n다른 영화를 선택해 주세요."));
  settle(TPageRsvCurDateTime::kNoticeMs + kTransitionMs);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_CUR_DATE_TIME), nullptr);
}

TEST_F(TPageRsvCurDateTimeTest, TheBackButtonFreesTheTimetableTheBackKeyKeepsIt) {
  openTimes();
  EXPECT_TRUE(backKey());
  settle(kTransitionMs);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_CUR_DATE_TIME), nullptr);
  EXPECT_EQ(store()->timetableCount, 6);
  open(PAGE_RSV_CUR_DATE_TIME);
  tap(PAGE_RSV_CUR_DATE_TIME, PageRsvCurDateTime::Back);
  settle(kTransitionMs);
  EXPECT_EQ(manager_->getPage(PAGE_RSV_CUR_DATE_TIME), nullptr);
  EXPECT_EQ(store()->timetableCount, 0);
  openTimes();
  tap(PAGE_RSV_CUR_DATE_TIME, PageRsvCurDateTime::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace pagestest
