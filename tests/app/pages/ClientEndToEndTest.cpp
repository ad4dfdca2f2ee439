// The client end to end, headless against the stand-in, every page as the
// application makes it (the start page aside, which only receives the user
// at the end): each of the four booking paths paid each of the two ways, by
// card and on the phone bill with the code the service texted, to the
// payment-complete page with the booking paid in the service's own records;
// then my reservations, reached from the reservation menu through the
// resident-number check, listing the bookings made and cancelling one; and
// a walk of every page with its screenshot.
#include "ClientPathsFixture.h"

namespace pagestest {

namespace {

using ClientEndToEndTest = ClientPathsFixture;

struct Run {
  Path path;
  Pay pay;
  const char* name;
};

class BookingPathByPayment : public ClientEndToEndTest, public ::testing::WithParamInterface<Run> {};

TEST_P(BookingPathByPayment, FromTheFirstChoiceToThePaymentComplete) {
  const std::string no = bookAndPay(GetParam().path, GetParam().pay);
  ASSERT_FALSE(no.empty());
  ASSERT_NO_FATAL_FAILURE(leavePayDone());
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO}));
}

INSTANTIATE_TEST_SUITE_P(
    , BookingPathByPayment,
    ::testing::Values(Run{Path::ByFilm, Pay::Card, "ByFilmByCard"}, Run{Path::ByFilm, Pay::PhoneBill, "ByFilmOnThePhoneBill"},
                      Run{Path::ByTheater, Pay::Card, "ByTheaterByCard"},
                      Run{Path::ByTheater, Pay::PhoneBill, "ByTheaterOnThePhoneBill"},
                      Run{Path::ByDate, Pay::Card, "ByDateByCard"}, Run{Path::ByDate, Pay::PhoneBill, "ByDateOnThePhoneBill"},
                      Run{Path::FromTheDetailPage, Pay::Card, "FromTheDetailPageByCard"},
                      Run{Path::FromTheDetailPage, Pay::PhoneBill, "FromTheDetailPageOnThePhoneBill"}),
    [](const ::testing::TestParamInfo<Run>& info) { return std::string(info.param.name); });

TEST_F(ClientEndToEndTest, MyReservationsListsTheBookingsMadeAndCancelsOne) {
  const std::string first = bookAndPay(Path::ByFilm, Pay::Card);
  ASSERT_FALSE(first.empty());
  ASSERT_NO_FATAL_FAILURE(leavePayDone());
  const std::string second = bookAndPay(Path::ByTheater, Pay::PhoneBill);
  ASSERT_FALSE(second.empty());
  ASSERT_NO_FATAL_FAILURE(leavePayDone());

  ASSERT_NO_FATAL_FAILURE(openMyReservations());
  auto* list = pageOf<TPageRsvList>(PAGE_RSV_LIST);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(store()->myReservationCount, 2);
  std::vector<std::string> listed;
  for (int i = 0; i < store()->myReservationCount; ++i) listed.push_back(store()->myReservations[i].BookingNo);
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> made{first, second};
  std::sort(made.begin(), made.end());
  EXPECT_EQ(listed, made);
  const int shown = list->getShownIndex();
  ASSERT_GE(shown, 0);
  const std::string cancelled = store()->myReservations[shown].BookingNo;
  EXPECT_EQ(std::string(list->find<TLabel>(PageRsvList::PanelABookingNo)->getText().c_str()), cancelled);

  // The booking shown cancelled, after the question.
  tap(PAGE_RSV_LIST, PageRsvList::Cancel);
  ASSERT_NO_FATAL_FAILURE(answerYes());
  ASSERT_TRUE(until([&] { return boxOnTop() && messageOf(boxOnTop()) == cp949("예매취소가\n완료되었습니다."); }));
  settle(2600);
  EXPECT_EQ(pageOf<TPageRsvList>(PAGE_RSV_LIST), nullptr);
  EXPECT_EQ(stackPages(), (std::vector<int>{PAGE_MOVIE_INFO, PAGE_RSV}));
  auto records = serviceBookings();
  EXPECT_EQ(records[cancelled], "cancelled");
  EXPECT_EQ(records[cancelled == first ? second : first], "paid");
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

inline TPage* makeEveryPage(int n) { return pageLine(n)->make(); }

class EveryPageWalk : public ClientEndToEndTest {
 protected:
  // The fixed day before the start page loads its lists.
  EveryPageWalk() { clock.set({.year = 2027, .month = 1, .day = 14, .hour = 10}); }
  std::string standinToday() const override { return "20270114"; }
  // Every page the application's own, the start page included.
  TPageManager::PageFactory pageFactory() const override { return &makeEveryPage; }
  void prepareFolder() override {
    folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK");  // the data-charges notice seen before
    ClientEndToEndTest::prepareFolder();
  }
  void TearDown() override {
    // A walk that failed in landscape leaves no turned screen to the next test.
    if (CZimGraphics::isRotatedGraphics()) CZimGraphics::setRotateGraphics(false, false);
    ClientEndToEndTest::TearDown();
  }
  TPageMovieInfo* home() const { return pageOf<TPageMovieInfo>(PAGE_MOVIE_INFO); }
  // Each page once, as it first shows; where a page's own test pins the
  // same screen, its picture is the reference.
  void reached(int page) override {
    static const std::map<int, std::string> kNames = {
        {PAGE_MOVIE_INFO, "start_ranking_480x800"},
        {PAGE_MOVIE_INFO_DETAIL, "walk_detail_480x800"},
        {PAGE_SCRAP, "favourites_480x800"},
        {PAGE_MOVIE_WIDE_INFO, "wide_running_800x480"},
        {PAGE_RSV, "page_rsv_480x800"},
        {PAGE_RSV_DATE, "walk_rsv_date_480x800"},
        {PAGE_RSV_PLACE, "page_rsv_place_480x800"},
        {PAGE_RSV_PLACE_SEL, "page_rsv_place_sel_480x800"},
        {PAGE_RSV_MOV, "walk_rsv_mov_480x800"},
        {PAGE_RSV_CUR_DATE_TIME, "walk_rsv_cur_date_time_480x800"},
        {PAGE_RSV_DATE_TIME, "walk_rsv_date_time_480x800"},
        {PAGE_RSV_ID_CHECK, "walk_rsv_id_check_480x800"},
        {PAGE_RSV_COUNT, "walk_rsv_count_480x800"},
        {PAGE_RSV_SEATSEL, "walk_rsv_seatsel_480x800"},
        {PAGE_RSV_PAY_INFO, "walk_rsv_pay_info_480x800"},
        {PAGE_RSV_CARD_SORT, "walk_rsv_card_sort_480x800"},
        {PAGE_RSV_CARD, "walk_rsv_card_480x800"},
        {PAGE_RSV_PHONE_STEP2, "walk_rsv_phone_480x800"},
        {PAGE_PAY_DONE, "walk_pay_done_card_480x800"},
        {PAGE_RSV_LIST, "walk_rsv_list_480x800"},
        {PAGE_QEV_INFO, "page_qev_info_480x800"}};
    if (!snapped_.insert(page).second) return;
    settle(600);
    // Marquees start over, so that the picture does not depend on how long
    // the service took.
    if (page == PAGE_MOVIE_INFO_DETAIL)
      for (uint32_t id : {PageMovieInfoDetail::Title, PageMovieInfoDetail::Cast, PageMovieInfoDetail::SecondCast})
        if (auto* label = dynamic_cast<TLabel*>(manager_->getPage(page)->getForm()->findComponentById(id))) {
          label->stopMarquee();
          label->resetMarquee();
        }
    EXPECT_TRUE(screenMatches(kNames.at(page))) << page;
  }
  // A stylus tap at a landscape point: the physical screen stays portrait,
  // and landscape (x, y) lies at its (479 - y, x).
  void tapLandscape(int x, int y) {
    host::headless::stylusDown(479 - y, x);
    host::headless::pump();
    run(30);
    host::headless::stylusUp(479 - y, x);
    host::headless::pump();
  }
  std::set<int> snapped_;
};

// Every page of the client walked on one fixed day (the service's and the
// handset's), each kept as it first shows: the start page with its lists,
// a running film's detail page made a favourite, the favourites, the
// landscape carousel; then by date paid by card, by film on the phone bill,
// my reservations and the program information.
TEST_F(EveryPageWalk, EachPageAsItShows) {
  ASSERT_NE(home(), nullptr);
  ASSERT_TRUE(until([&] {
    return home()->isTabBuilt(2) && !home()->isProgressShown() &&
           store()->runningPosterCounter >= store()->runningMovieCount;
  }));
  reached(PAGE_MOVIE_INFO);

  // The second running film: its detail page, made a favourite, and back.
  tap(PAGE_MOVIE_INFO, PageMovieInfo::TabRunning);
  ASSERT_TRUE(until([&] { return home()->isTabBuilt(0); }));
  PagesFixture::tap(240, 60 + 134 + 67);  // the lists start 60 pixels down; rows are 134 high
  ASSERT_TRUE(reach(PAGE_MOVIE_INFO_DETAIL));
  reached(PAGE_MOVIE_INFO_DETAIL);
  const std::string film = store()->runningMovies[1].MovieIdx;
  tap(PAGE_MOVIE_INFO_DETAIL, PageMovieInfoDetail::Favourite);
  settle(2100);  // the notice closes by itself
  EXPECT_EQ(store()->isFavourite(film.c_str()), 1);
  tap(PAGE_MOVIE_INFO_DETAIL, PageMovieInfoDetail::BackButton);
  ASSERT_TRUE(reach(PAGE_MOVIE_INFO));
  tap(PAGE_MOVIE_INFO, PageMovieInfo::Favourites);
  ASSERT_TRUE(reach(PAGE_SCRAP));
  reached(PAGE_SCRAP);
  tap(PAGE_SCRAP, PageScrap::Home);
  ASSERT_TRUE(reach(PAGE_MOVIE_INFO));

  // The landscape carousel of the running films, closed home.
  tap(PAGE_MOVIE_INFO, PageMovieInfo::Landscape);
  ASSERT_TRUE(reach(PAGE_MOVIE_WIDE_INFO));
  auto* wide = pageOf<TPageMovieWideInfo>(PAGE_MOVIE_WIDE_INFO);
  for (int t = 0; t < 50 && wide->isBuilding(); ++t) run(100);
  ASSERT_TRUE(CZimGraphics::isRotatedGraphics());
  reached(PAGE_MOVIE_WIDE_INFO);
  tapLandscape(730, 30);  // its close button
  ASSERT_TRUE(reach(PAGE_MOVIE_INFO));
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());

  // The reservation menu from the start page's bar, and the booking pages.
  tap(PAGE_MOVIE_INFO, PageMovieInfo::Reserve);
  ASSERT_TRUE(reach(PAGE_RSV));
  reached(PAGE_RSV);
  ASSERT_NO_FATAL_FAILURE(book(Path::ByDate));
  ASSERT_NO_FATAL_FAILURE(pay(Pay::Card));
  ASSERT_NO_FATAL_FAILURE(leavePayDone());
  ASSERT_NO_FATAL_FAILURE(book(Path::ByFilm));
  ASSERT_NO_FATAL_FAILURE(pay(Pay::PhoneBill));
  ASSERT_NO_FATAL_FAILURE(leavePayDone());
  ASSERT_NO_FATAL_FAILURE(openMyReservations());
  reached(PAGE_RSV_LIST);
  tap(PAGE_RSV_LIST, PageRsvList::Previous);
  ASSERT_TRUE(reach(PAGE_RSV));
  show(PAGE_QEV_INFO);
  reached(PAGE_QEV_INFO);
  EXPECT_EQ(snapped_.size(), 21u);
}

}  // namespace
}  // namespace pagestest
