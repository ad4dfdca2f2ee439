// My reservations against the stand-in service: the bookings the list
// request brought, their texts, the count in the title bar, the strokes and
// the slide between the two panels, the cancellation (done, refused the
// second time, not asked for), the ways out and the personal values they
// wipe; the page's screenshot.
#include "PaymentPagesFixture.h"

#include <string>
#include <vector>

#include "app/pages/payment/TPageRsvList.h"
#include "graphics/TImage.h"
#include "ids/PageRsvList.h"
#include "ui/TAnimationManager.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPageRsvListTest : public PaymentPagesFixture {
 protected:
  // Looked up afresh on each call, so it gives nullptr once the page is closed; several tests use
  // that to check that the page has gone.
  TPageRsvList* list() const { return dynamic_cast<TPageRsvList*>(manager_->getPage(PAGE_RSV_LIST)); }
  // A missing page or label gives "(none)", which differs from the empty text of a label that is
  // there but not filled.
  std::string text(uint32_t id) const {
    auto* l = list() ? list()->find<TLabel>(id) : nullptr;
    return l ? std::string(l->getText().c_str()) : std::string("(none)");
  }
  TImageLabel* imageLabel(uint32_t id) const { return list() ? list()->find<TImageLabel>(id) : nullptr; }
  // The store holds these bookings as the list reply brings them: rows of
  // (film, booking number) on the 5th of December 2009 at 09:30, screen 07.
  void storeRows(int n) {
    // The reply declares euc-kr, so the Korean parts go through cp949() while the plain ASCII
    // parts are appended as they are.
    std::string xml = "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<Reserve>\n";
    // The row index goes into the film, reservation and booking numbers, so row 2 carries M2, R2
    // and B2 and a test can tell from the booking number which row is shown. With n = 0 the
    // Reserve element stays empty and the count must be 0.
    for (int i = 0; i < n; ++i)
      xml += "<Movie MemberName=\"01012345678\" MovieCD=\"M" + std::to_string(i) + "\" MovieName=\"" +
             cp949("영화 ") + std::to_string(i) + "\" TheaterName=\"" + cp949("큐브시네마 강남") +
             "\" TheaterCode=\"1001\" Screen=\"07\" ReserveId=\"R" + std::to_string(i) +
             "\" ReserveNo=\"N\" ReserveQty=\"1\" BookingNo=\"B" + std::to_string(i) +
             "\" StartHM=\"0930\" PlayYMD=\"20091205\" PlayNum=\"1\" CancelYN=\"N\" PayAmtType=\"card\" "
             "PayTotal=\"9000\" Seats=\"A01\" RatingCD=\"02\" />\n";
    xml += "</Reserve>\n";
    store()->onReply(REQ_MY_RESERVATIONS, REQUEST_OK, xml.data(), static_cast<int>(xml.size()));
    ASSERT_EQ(store()->myReservationCount, n);
  }
  // Each pair is an offset from the point of the stylus down, not from the move before: {-31, 0}
  // then {-80, 0} touches x = 209, then x = 160. The list must not be empty, as the release uses
  // its last entry.
  void stroke(std::vector<std::pair<int, int>> moves) {
    TRectangle r;
    // Only the panel's top is used, so the stroke starts 300 below it wherever the panel stands.
    list()->find(PageRsvList::PanelA)->getBounds(r);
    const int x0 = 240, y0 = r.getY() + 300;
    host::headless::stylusDown(x0, y0);
    host::headless::pump();
    // Pumping after each move lets the page handle every one by itself, which the case with
    // several moves in one stroke depends on.
    for (auto [dx, dy] : moves) {
      host::headless::stylusMove(x0 + dx, y0 + dy);
      host::headless::pump();
    }
    // The stylus is lifted where the last move left it, so the release adds no distance of its
    // own.
    host::headless::stylusUp(x0 + moves.back().first, y0 + moves.back().second);
    host::headless::pump();
    settle(300);  // the slide
  }
  bool busyShown() const {
    TComponent* cover = list()->find(PageRsvList::BusyCover);
    return cover && cover->isVisible();
  }
};

TEST_F(TPageRsvListTest, TextsOfADate) {
  EXPECT_EQ(TPageRsvList::dateText("20091205"), cp949("2009년 12월 05일"));
  EXPECT_EQ(TPageRsvList::timeText("0930"), "09:30");
  EXPECT_EQ(TPageRsvList::timeText("1330"), "13:30");
  // The screen number loses its leading zero, while the month and day in dateText keep theirs
  // ("05" stays 05).
  EXPECT_EQ(TPageRsvList::screenText("07"), cp949("7관"));
  EXPECT_EQ(TPageRsvList::screenText("03"), cp949("3관"));
  // Texts too short to cut, or missing, give nothing.
  for (const char* shortText : {"", "2009", "2009120"}) EXPECT_EQ(TPageRsvList::dateText(shortText), "") << shortText;
  EXPECT_EQ(TPageRsvList::dateText(nullptr), "");
  // Three digits are not read as 9:30; the hour needs its leading zero.
  EXPECT_EQ(TPageRsvList::timeText("930"), "");
  EXPECT_EQ(TPageRsvList::timeText(nullptr), "");
  EXPECT_EQ(TPageRsvList::screenText(nullptr), "");
}

TEST_F(TPageRsvListTest, ShowsTheBookingsThatThePaymentsMade) {
  ASSERT_TRUE(payByCard(2, 2));
  // The values are copied into strings before listMine() runs, so the comparison does not depend
  // on what the store's reservation holds afterwards.
  const std::string bookingNo = store()->reservation.booking_no;
  const std::string seats = store()->reservation.SeatCode;
  const std::string film = store()->reservation.MovieName;
  ASSERT_TRUE(listMine());
  ASSERT_EQ(store()->myReservationCount, 1);
  open(PAGE_RSV_LIST);
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_LIST);
  const TMyReservationRow& row = store()->myReservations[0];
  EXPECT_EQ(text(PageRsvList::PanelAMovieName), film);
  EXPECT_EQ(text(PageRsvList::PanelATheaterName), cp949("큐브시네마 강남"));
  // Date, time and screen depend on the show that was booked, so they are expected as the page's
  // own formatters give them for the row; TextsOfADate checks those formatters against fixed
  // texts.
  EXPECT_EQ(text(PageRsvList::PanelADate), TPageRsvList::dateText(row.PlayYMD));
  EXPECT_EQ(text(PageRsvList::PanelATime), TPageRsvList::timeText(row.StartHM));
  EXPECT_EQ(text(PageRsvList::PanelAScreen), TPageRsvList::screenText(row.Screen));
  EXPECT_EQ(text(PageRsvList::PanelASeats), seats);
  EXPECT_EQ(text(PageRsvList::PanelABookingNo), bookingNo);
  // This label holds the date as the row has it, eight digits without formatting.
  EXPECT_EQ(text(PageRsvList::PanelAPlayDate), row.PlayYMD);
  // No film list is loaded: the film's poster is the page's own stand-in.
  TImage* poster = imageLabel(PageRsvList::PanelAPoster)->getCurrentImage();
  ASSERT_NE(poster, nullptr);
  EXPECT_EQ(poster->getWidth(), 138);
  EXPECT_EQ(poster->getHeight(), 197);
  EXPECT_TRUE(imageLabel(PageRsvList::PanelARating)->isVisible());
  EXPECT_FALSE(list()->find(PageRsvList::PanelB)->isVisible());
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

// The slide that brings the page in starts from the form as it stands when
// the page is pushed: that form already shows the first booking and the
// count, so the slide shows them from its first frame (not an empty
// template filled in after the slide).
class SlideStart : public ITransitionAnimator {
 public:
  bool isRunning() override { return false; }
  void stop() override {}
  void captureFromFrame() override {}
  // Nothing is moved here: the labels are read at the moment the stack starts the slide, and the
  // film's text is copied, so what the page fills in later cannot change the record. A hidden
  // count label leaves countShown null.
  void start(TWindow* window, int, int, int, int) override {
    auto* name = window ? dynamic_cast<TLabel*>(window->findComponentById(PageRsvList::PanelAMovieName)) : nullptr;
    auto* tens = window ? dynamic_cast<TImageLabel*>(window->findComponentById(PageRsvList::CountTens)) : nullptr;
    filmShown = name ? name->getText().c_str() : "(none)";
    countShown = tens && tens->isVisible() ? tens->getCurrentImage() : nullptr;
    ++starts;
  }
  std::string filmShown;
  TImage* countShown = nullptr;
  int starts = 0;
};

TEST_F(TPageRsvListTest, TheSlideInShowsTheFirstBookingFromItsFirstFrame) {
  storeRows(2);
  SlideStart slide;
  stack_->setTransitionAnimator(&slide);
  open(PAGE_RSV_LIST);
  // The stack holds a pointer to the local slide object, so the fixture's animator is put back
  // before the first ASSERT could leave the test.
  stack_->setTransitionAnimator(&transitions_);
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(slide.starts, 1);
  EXPECT_EQ(slide.filmShown, cp949("영화 0"));
  // A count of 2 has a single digit, which stands in the CountTens label, the one start() looks
  // at.
  EXPECT_EQ(slide.countShown, list()->getDigitImage(2));
}

TEST_F(TPageRsvListTest, TheCountShowsOneTwoOrThreeDigits) {
  struct Case {
    int n;
    std::vector<uint32_t> shown;  // the digit labels shown, left to right
    int closeX;
  };
  // The cases sit on both sides of each change in length: 9 and 10, 99 and 100. A single digit
  // uses the tens label, and each further digit pushes the closing image 21 to the right: 325,
  // 346, 367.
  const Case cases[] = {
      {0, {PageRsvList::CountTens}, 325},
      {7, {PageRsvList::CountTens}, 325},
      {9, {PageRsvList::CountTens}, 325},
      {10, {PageRsvList::CountTens, PageRsvList::CountUnits}, 346},
      {12, {PageRsvList::CountTens, PageRsvList::CountUnits}, 346},
      {99, {PageRsvList::CountTens, PageRsvList::CountUnits}, 346},
      {100, {PageRsvList::CountHundreds, PageRsvList::CountTens, PageRsvList::CountUnits}, 367},
      {123, {PageRsvList::CountHundreds, PageRsvList::CountTens, PageRsvList::CountUnits}, 367},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    storeRows(c.n);
    open(PAGE_RSV_LIST);
    ASSERT_NE(list(), nullptr);
    const std::string digits = std::to_string(c.n);
    int shown = 0;
    // The labels are visited from left to right and hidden ones skipped, so shown is both the
    // place on the screen and the index into the number's digits.
    for (uint32_t id : {PageRsvList::CountHundreds, PageRsvList::CountTens, PageRsvList::CountUnits}) {
      TImageLabel* l = imageLabel(id);
      if (!l->isVisible()) continue;
      // Stops before c.shown is read past its end when more labels are visible than expected; too
      // few are caught by the count after the loop.
      ASSERT_LT(shown, static_cast<int>(c.shown.size()));
      EXPECT_EQ(id, c.shown[shown]);
      TRectangle r;
      l->getBounds(r);
      // The visible digits start at kDigitX without a gap, so a label's place depends on the
      // count: CountTens stands at kDigitX for 12 but one digit width further right for 123.
      EXPECT_EQ(r.getX(), TPageRsvList::kDigitX + TPageRsvList::kDigitWidth * shown);
      ASSERT_NE(l->getCurrentImage(), nullptr);
      // For 123 the second visible label has shown = 1, so digits[1] is '2' and the image for 2 is
      // expected.
      EXPECT_EQ(l->getCurrentImage(), list()->getDigitImage(digits[shown] - '0'));
      ++shown;
    }
    EXPECT_EQ(shown, static_cast<int>(c.shown.size()));
    TRectangle close;
    list()->find(PageRsvList::CountClose)->getBounds(close);
    EXPECT_EQ(close.getX(), c.closeX);
    // The page is closed in each round so that the next open() builds its count from the new rows.
    app_->closePage(PAGE_RSV_LIST, 0);
    host::headless::pump();
  }
}

TEST_F(TPageRsvListTest, StrokesMoveThroughTheBookingsOnceEachAndWrap) {
  storeRows(3);
  open(PAGE_RSV_LIST);
  ASSERT_NE(list(), nullptr);
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> moves;
    int from, to;
  };
  // The page stays open throughout, so each case starts at the index the one before it left: 0, 1,
  // 0, 2, 0, 0, 0, 1, 2, 2. Reordering or inserting a case means adjusting its neighbours.
  // Together they fix the rule: more than 30 sideways, at least as far sideways as down, and one
  // change for each press.
  const Case cases[] = {
      {"left: the next", {{-31, 5}}, 0, 1},
      {"right: the previous", {{31, 0}}, 1, 0},
      {"right from the first: the last", {{40, 0}}, 0, 2},
      {"left from the last: the first", {{-40, 0}}, 2, 0},
      {"more down than sideways: nothing", {{-31, 40}}, 0, 0},
      {"exactly 30: nothing", {{-30, 0}}, 0, 0},
      {"moving on after a change: no second one", {{-31, 0}, {-80, 0}, {-140, 0}, {40, 0}}, 0, 1},
      {"as far down as sideways: the next", {{-31, 31}}, 1, 2},
      {"exactly 30 to the right: nothing", {{30, 0}}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(list()->getShownIndex(), c.from);
    stroke(c.moves);
    EXPECT_EQ(list()->getShownIndex(), c.to);
    // The booking number shows that the visible panel was refilled and not just the index moved.
    EXPECT_EQ(text(PageRsvList::PanelABookingNo), "B" + std::to_string(c.to));
    // The slide has ended: the twin panel is hidden again.
    EXPECT_TRUE(list()->find(PageRsvList::PanelA)->isVisible());
    EXPECT_FALSE(list()->find(PageRsvList::PanelB)->isVisible());
  }
}

TEST_F(TPageRsvListTest, OneBookingRefillsWithoutASlide) {
  storeRows(1);
  open(PAGE_RSV_LIST);
  ASSERT_NE(list(), nullptr);
  TRectangle r;
  list()->find(PageRsvList::PanelA)->getBounds(r);
  // The stroke is played by hand because stroke() waits out the slide, after which no animation
  // would be active in any case. Here the count is taken while the stylus is still down, after a
  // move of 100 to the left.
  host::headless::stylusDown(300, r.getY() + 300);
  host::headless::pump();
  host::headless::stylusMove(200, r.getY() + 300);
  host::headless::pump();
  auto* manager = dynamic_cast<TAnimationManager*>(list()->getForm()->getAnimationManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->countActive(), 0);
  host::headless::stylusUp(200, r.getY() + 300);
  host::headless::pump();
  EXPECT_EQ(list()->getShownIndex(), 0);
  EXPECT_EQ(text(PageRsvList::PanelABookingNo), "B0");
}

TEST_F(TPageRsvListTest, CancellingTheShownBookingThenOnceMore) {
  ASSERT_TRUE(payByCard(1, 2));
  ASSERT_TRUE(payByCard(1, 3));
  ASSERT_TRUE(listMine());
  ASSERT_EQ(store()->myReservationCount, 2);
  open(PAGE_RSV_LIST);
  ASSERT_NE(list(), nullptr);
  // Moving to the second booking first means that a cancellation which took the first row
  // regardless would be caught by the booking_no sent.
  stroke({{-60, 0}});
  ASSERT_EQ(list()->getShownIndex(), 1);
  const std::string bookingNo = store()->myReservations[1].BookingNo;
  const std::string otherNo = store()->myReservations[0].BookingNo;

  // No: nothing is sent.
  standin->clearLog();
  tap(PAGE_RSV_LIST, PageRsvList::Cancel);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(messageOf(boxOnTop()), cp949("예매를\n취소하시겠습니까?"));
  answer(4);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_LIST);
  EXPECT_TRUE(standin->log().empty());

  // Yes: the booking shown is cancelled; the notice closes the page.
  tap(PAGE_RSV_LIST, PageRsvList::Cancel);
  answer(3, false);
  // Looked at before until() waits for the reply, since the cover is up only while the request
  // runs.
  EXPECT_TRUE(busyShown());
  ASSERT_TRUE(until([&] { return boxOnTop() && messageOf(boxOnTop()) == cp949("예매취소가\n완료되었습니다."); }));
  EXPECT_FALSE(busyShown());
  auto cancels = logOfPath("/RESERVE/ticket/booking/MyReserveCancel.aspx");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0].at("query").at("booking_no"), bookingNo);
  // The page closes when its notice has run out, so the stack is checked only after this wait.
  settle(2600);
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(stackPages().back(), PAGE_MOVIE_INFO);
  // The resident number kept for the list went with the page.
  EXPECT_STREQ(store()->savedJumin(), "");

  // The rows stay as they were: the same booking once more is refused by
  // the service, and the page stays on it.
  store()->setJumin(kJumin);
  open(PAGE_RSV_LIST);
  ASSERT_NE(list(), nullptr);
  // A newly opened page starts at the first booking, so the stroke is needed again to reach the
  // cancelled one.
  stroke({{-60, 0}});
  ASSERT_EQ(text(PageRsvList::PanelABookingNo), bookingNo);
  tap(PAGE_RSV_LIST, PageRsvList::Cancel);
  answer(3);
  ASSERT_TRUE(until([&] { return boxOnTop() && messageOf(boxOnTop()) == cp949("이미 취소된 예매입니다."); }));
  settle(2600);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_LIST);
  EXPECT_EQ(text(PageRsvList::PanelABookingNo), bookingNo);
  EXPECT_FALSE(busyShown());

  // The stand-in lists only the other booking now.
  ASSERT_TRUE(listMine());
  ASSERT_EQ(store()->myReservationCount, 1);
  EXPECT_EQ(std::string(store()->myReservations[0].BookingNo), otherNo);
  EXPECT_EQ(standin->deviations(), std::vector<std::string>{});
}

TEST_F(TPageRsvListTest, ACancellationTheConnectionLosesSaysSoAndKeepsThePage) {
  ASSERT_TRUE(payByCard(1, 2));
  ASSERT_TRUE(listMine());
  open(PAGE_RSV_LIST);
  standin->fault("/RESERVE/ticket/booking/MyReserveCancel.aspx", "404");
  tap(PAGE_RSV_LIST, PageRsvList::Cancel);
  answer(3);
  ASSERT_TRUE(until([&] { return boxOnTop() && messageOf(boxOnTop()) == cp949("네트워크 접속에 실패했습니다."); }));
  // A failed request must take the cover down as well, as the page stays open for further use.
  EXPECT_FALSE(busyShown());
  settle(2600);
  EXPECT_EQ(stackPages().back(), PAGE_RSV_LIST);
  // The booking is still there at the service.
  ASSERT_TRUE(listMine());
  EXPECT_EQ(store()->myReservationCount, 1);
}

TEST_F(TPageRsvListTest, PreviousAndTheBackKeyLeaveAndWipeTheResidentNumber) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "previous");
    storeRows(2);
    // Set in each round, because the exit before it wiped the number and the checks below would
    // otherwise prove nothing.
    store()->setJumin(kJumin);
    open(PAGE_RSV_LIST);
    ASSERT_NE(list(), nullptr);
    transitions_.effects.clear();
    if (byKey) EXPECT_TRUE(backKey());
    else tap(PAGE_RSV_LIST, PageRsvList::Previous);
    settle(100);
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(stackPages().back(), PAGE_MOVIE_INFO);
    // The number is held in two places, the saved one and the reservation's, and leaving must
    // clear both.
    EXPECT_STREQ(store()->savedJumin(), "");
    EXPECT_EQ(store()->reservation.jumin, nullptr);
  }
}

TEST_F(TPageRsvListTest, Screenshot) {
  // These rows have a fixed date, time and texts, so the picture does not depend on the day the
  // test runs.
  storeRows(3);
  open(PAGE_RSV_LIST);
  ASSERT_NE(list(), nullptr);
  EXPECT_TRUE(screenMatches("page_rsv_list_480x800"));
}

}  // namespace
}  // namespace pagestest
