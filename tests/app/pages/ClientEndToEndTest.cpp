// The client end to end, headless against the stand-in, every page as the
// application makes it (the start page aside, which only receives the user
// at the end): each of the four booking paths paid each of the two ways, by
// card and on the phone bill with the code the service texted, to the
// payment-complete page with the booking paid in the service's own records;
// then my reservations, reached from the reservation menu through the
// resident-number check, listing the bookings made and cancelling one; and
// a walk of every page with its screenshot (EveryPageWalk.h).
#include "ClientPathsFixture.h"
#include "EveryPageWalk.h"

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

// Each page once, as it first shows; where a page's own test pins the same
// screen, its picture is the reference.
class EveryPageScreen : public EveryPageWalk {
 protected:
  void atPage(int page) override {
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
};

// Every page of the client walked, each kept as it first shows.
TEST_F(EveryPageScreen, EachPageAsItShows) { walk(); }

}  // namespace
}  // namespace pagestest
