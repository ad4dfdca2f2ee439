// The film detail page: its texts by table, the four list kinds with their
// counts and arrows, stepping with the slide and the swipe, the full-screen
// poster, the favourite button and the bar's buttons, each reached and left
// over the real window stack.
#include "FilmPagesFixture.h"

#include "app/pages/spine/AppLook.h"
#include "app/pages/browsing/TPageMovieInfoDetail.h"
#include "app/pages/spine/TPageNumber.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageRsvIdCheck.h"
#include "support/TestClock.h"
#include "base/CZimPoint.h"
#include "ui/TContainer.h"
#include "widgets/TList.h"
#include "widgets/TScrollPane.h"

namespace pagestest {
namespace {

namespace ids = PageMovieInfoDetail;
using Detail = TPageMovieInfoDetail;

// The label depends on the whole three-character code: the prefix "23" and the unlisted "234" give
// an empty text, as do an empty and a null code.
TEST(DetailTexts, RatingLabelsByGradeCode) {
  const struct {
    const char* code;
    const char* label;
  } cases[] = {{"230", "12세이상"}, {"231", "15세이상"}, {"232", "청소년관람불가"}, {"233", "전체관람가"},
               {"234", ""},         {"23", ""},          {"", ""},              {nullptr, ""}};
  for (const auto& c : cases) EXPECT_EQ(Detail::getRatingLabel(c.code), cp(c.label)) << (c.code ? c.code : "null");
}

TEST(DetailTexts, TheInformationLineEndsWithTheOpeningDateWhenThereIsOne) {
  // Row 0 is complete. Row 1 has the unlisted grade "999" and no opening date, so its rating is
  // empty and the date part shrinks to the bare word, while the slashes around the empty rating
  // stay.
  TMovieDetailRow* rows = makeFilmRows({{"A", "가", "231", "7", "20260315"}, {"B", "나", "999", "7", ""}});
  EXPECT_EQ(Detail::infoLine(rows[0]), cp("드라마/112분/한국/15세이상/개봉2026-03-15"));
  EXPECT_EQ(Detail::infoLine(rows[1]), cp("드라마/112분/한국//개봉"));
  // The string must be freed before its pointer is cleared or it would leak. With a null nation
  // the line has three slashes in a row: an empty nation, then an empty rating.
  free(rows[1].NationName);
  rows[1].NationName = nullptr;
  EXPECT_EQ(Detail::infoLine(rows[1]), cp("드라마/112분///개봉"));
  // Each string is a heap block of its own, so all are freed before the array that holds their
  // pointers. The nation cleared above passes through as free(nullptr), which does nothing.
  for (int i = 0; i < 2; ++i)
    for (char* s : {rows[i].MovieIdx, rows[i].GroupTitle, rows[i].Genre, rows[i].NationName, rows[i].HeroName,
                    rows[i].DirectorName, rows[i].Synopsis, rows[i].Grade, rows[i].AverageSpoint, rows[i].OpenDate,
                    rows[i].TICKETRATE})
      free(s);
  free(rows);
}

// The fraction is dropped before halving: "7.5" counts as 7, and half of 7 rounded up is 4, the
// same as for "8". Empty, null and non-numeric scores light no star.
TEST(DetailTexts, StarsAreHalfTheWholePointsRoundedUp) {
  const struct {
    const char* score;
    int lit;
  } cases[] = {{"7.5", 4}, {"7", 4}, {"8", 4}, {"9", 5}, {"10", 5}, {"1", 1}, {"0", 0}, {"", 0}, {nullptr, 0},
               {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(applook::litStars(c.score), c.lit) << (c.score ? c.score : "null");
}

TEST(DetailTexts, TheFullScreenPosterFillsTheWidthOrTheHeightAboveTheTaskBar) {
  // The width is tried first: 180 x 260 widened to 480 is 480 * 260 / 180 = 693 high, which fits
  // in 774. For 100 x 1000 that would give 4800, so the height is set to 774 and the width becomes
  // 77. Fractions are cut off.
  const struct {
    int w, h, available, fw, fh;
  } cases[] = {
      {180, 260, 774, 480, 693},   // tall: as wide as the screen
      {600, 300, 774, 480, 240},   // wide
      {100, 1000, 774, 77, 774},   // very tall: as high as the room above the task bar
      {100, 1000, 800, 80, 800},
      {480, 800, 800, 480, 800},
      {0, 300, 774, 0, 0},  // no size, no place
      {300, 0, 774, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that both outputs are written even for a picture without a size,
    // where the answer is 0 by 0.
    int w = -1, h = -1;
    Detail::fullPosterSize(c.w, c.h, c.available, &w, &h);
    EXPECT_EQ(w, c.fw) << c.w << "x" << c.h << " in " << c.available;
    EXPECT_EQ(h, c.fh) << c.w << "x" << c.h << " in " << c.available;
  }
}

// Shared setting for the page's tests: three running films, one coming film and a chart, with
// helpers that look parts up by id. R1, R2 and R3 differ in grade, score and date, and the tests
// rely on those values and on their order.
class DetailTest : public FilmPagesFixture {
 protected:
  // The base part runs first because the lists go into what it prepares. They are in place before
  // any test opens the page.
  void SetUp() override {
    FilmPagesFixture::SetUp();
    setLists({{"R1", "첫째 영화", "231", "7.5", "20260301"},
              {"R2", "둘째 영화", "233", "10", ""},
              {"R3", "셋째 영화", "232", "0", "20251224"}},
             {{"C1", "다가올 영화", "230", "0", "20270315"}}, chart());
  }
  // 12 chart rows: ranks 1 to 10 of the running and coming films and two
  // more, the eleventh ranked 11.
  static std::vector<FilmSpec> chart() {
    std::vector<FilmSpec> rows;
    // R2 and C1 lead the chart because they are also in the running and the coming list; K3 is in
    // neither. That gives the first three rows the cases the reserve button has to tell apart.
    const char* codes[] = {"R2", "C1", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "K10", "K11", "R1"};
    for (int i = 0; i < 12; ++i) rows.push_back({codes[i], "순위 영화", "233", "8", "", i + 1, "3.5"});
    return rows;
  }
  // The kind and index travel through the store, so they are set before the page is shown. The
  // pump then handles the waiting messages before the page is handed back.
  Detail* open(int kind, int index) {
    store_->detailListKind = kind;
    store_->detailIndex = index;
    app_->showPage(PAGE_MOVIE_INFO_DETAIL, 1);
    host::headless::pump();
    return detail();
  }
  // Null once the page has been closed. The helpers below go through this pointer unchecked, so
  // they may be called only while the page is open.
  Detail* detail() const { return dynamic_cast<Detail*>(manager_->getPage(PAGE_MOVIE_INFO_DETAIL)); }
  TComponent* part(int id) const { return detail()->getForm()->findComponentById(static_cast<uint32_t>(id)); }
  std::string textOf(int id) const { return FilmPagesFixture::textOf(part(id)); }
  // A part that does not exist also counts as not shown, so a false answer alone does not prove
  // that the id is right.
  bool shown(int id) const { return part(id) && part(id)->isVisible(); }
  TImage* imageOf(int id, bool focused = false) const {
    auto* label = dynamic_cast<TImageLabel*>(part(id));
    return label ? label->getImage(focused) : nullptr;
  }
  // Counts the stars that carry the lit picture. The second panel has five stars of its own, which
  // matter during a slide, when both panels hold a film.
  int litStars(bool second = false) const {
    const int main[] = {ids::Star1, ids::Star2, ids::Star3, ids::Star4, ids::Star5};
    const int other[] = {ids::SecondStar1, ids::SecondStar2, ids::SecondStar3, ids::SecondStar4, ids::SecondStar5};
    int n = 0;
    for (int id : second ? other : main) n += sameImage(imageOf(id), common(0x25800162)) ? 1 : 0;
    return n;
  }
  // Sends the button's command straight to the page, without a stylus position. Tests that care
  // about hit areas or held-back input use tap instead.
  void command(int id) { commandOn(detail(), static_cast<uint32_t>(id)); }
};

TEST_F(DetailTest, EachListKindShowsItsHeadingCountAndFilm) {
  struct Case {
    int kind, index, count, heading;
    const char* title;
    const char* ticket;
    bool reservable;
  } cases[] = {
      {0, 0, 3, 0x258001CC, "첫째 영화", "1위", true},
      {1, 0, 1, 0x258001CA, "다가올 영화", "1위", false},
      {2, 0, 10, 0x258001C8, "순위 영화", "1위(3.5%)", true},   // R2 is running
      {2, 1, 10, 0x258001C8, "순위 영화", "2위(3.5%)", true},   // C1 is coming
      {2, 2, 10, 0x258001C8, "순위 영화", "3위(3.5%)", false},  // K3 is in neither list
  };
  for (const Case& c : cases) {
    Detail* page = open(c.kind, c.index);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(page->getKind(), c.kind);
    EXPECT_EQ(page->getCount(), c.count) << c.kind;
    EXPECT_EQ(page->getIndex(), c.index);
    EXPECT_TRUE(sameImage(imageOf(ids::Heading), common(c.heading))) << c.kind;
    EXPECT_EQ(textOf(ids::Title), cp(c.title));
    EXPECT_EQ(textOf(ids::TicketRank), cp(c.ticket)) << c.kind << " " << c.index;
    EXPECT_EQ(part(ids::Reserve)->isFocusable(), c.reservable) << c.kind << " " << c.index;
    EXPECT_TRUE(sameImage(imageOf(ids::Reserve), common(c.reservable ? 0x2580002B : 0x2580002D)));
    // The page is closed so that the next case opens it afresh from the store's new kind and
    // index, and the stack is again {1, 2}.
    manager_->closePage(PAGE_MOVIE_INFO_DETAIL, 0);
  }
}

TEST_F(DetailTest, TheFilmsPartsComeFromItsRow) {
  open(0, 0);
  EXPECT_EQ(textOf(ids::Info), cp("드라마/112분/한국/15세이상/개봉2026-03-01"));
  EXPECT_EQ(textOf(ids::Director), cp("감독 하나"));
  EXPECT_EQ(textOf(ids::Cast), cp("배우 하나, 배우 둘"));
  EXPECT_EQ(textOf(ids::ViewerRank), cp("2위"));
  EXPECT_EQ(litStars(), 4);  // 7.5
  // No poster file: the placeholder in the poster's place.
  EXPECT_TRUE(sameImage(imageOf(ids::Poster), common(0x25800043)));
  // Without a poster the placeholder fills the whole 260 x 372 place, whose left edge 110 centres
  // it on the 480-pixel screen.
  EXPECT_EQ(boundsOf(part(ids::Poster)), TRectangle(110, 16, 260, 372));
  EXPECT_FALSE(detail()->isFavouriteShown());
  EXPECT_TRUE(sameImage(imageOf(ids::Favourite), common(0x25800015)));
  EXPECT_TRUE(sameImage(imageOf(ids::Favourite, true), common(0x25800016)));
  // The record a favourite would keep.
  const TFavouriteRecord& r = detail()->getRecord();
  // The record is already filled when the page opens, before any press of the favourite button,
  // and its texts equal those on the labels.
  EXPECT_STREQ(r.MovieIdx, "R1");
  EXPECT_EQ(std::string(r.Info), cp("드라마/112분/한국/15세이상/개봉2026-03-01"));
  EXPECT_EQ(std::string(r.NowTicketRank), cp("1위"));
  EXPECT_EQ(std::string(r.NowViewerRank), cp("2위"));
  EXPECT_STREQ(r.AverageSpoint, "7.5");
}

TEST_F(DetailTest, APosterIsCentredInItsFrameAndAnIndexBeyondTheListIsKeptInside) {
  // The file is written before the page opens, so that it is there when the poster is loaded.
  writePoster("R3", 200, 286);
  Detail* page = open(0, 7);
  // Index 7 in a list of three films becomes 2, the last one; below, -3 becomes 0.
  EXPECT_EQ(page->getIndex(), 2);
  EXPECT_EQ(textOf(ids::Title), cp("셋째 영화"));
  // 200 x 286 fitted to 260 x 372.
  EXPECT_EQ(boundsOf(part(ids::Poster)), TRectangle(240 - 130, 16, 260, 371));
  // The poster is 260 * 286 / 200 = 371 high, and the frame, with the same top left corner, is 6
  // pixels larger each way: 266 x 377.
  EXPECT_EQ(boundsOf(part(ids::PosterFrame)), TRectangle(110, 16, 266, 377));
  manager_->closePage(PAGE_MOVIE_INFO_DETAIL, 0);
  store_->detailIndex = -3;
  page = open(0, -3);
  EXPECT_EQ(page->getIndex(), 0);
  // An empty list shows no film and no arrows.
  manager_->closePage(PAGE_MOVIE_INFO_DETAIL, 0);
  store_->setMovieList(1, nullptr, 0, nullptr, 0);
  page = open(1, 0);
  EXPECT_EQ(page->getCount(), 0);
  EXPECT_EQ(textOf(ids::Title), "");
  EXPECT_FALSE(shown(ids::PreviousArrow));
  EXPECT_FALSE(shown(ids::NextArrow));
  EXPECT_FALSE(part(ids::Reserve)->isFocusable());
}

TEST_F(DetailTest, ArrowsStepWithinTheListAndHideAtItsEnds) {
  struct Case {
    int kind, from, count;
  } cases[] = {{0, 0, 3}, {2, 0, 10}, {1, 0, 1}};
  for (const Case& c : cases) {
    Detail* page = open(c.kind, c.from);
    // Two steps more than there are films, so the last passes press on at the end of the list.
    // With the single coming film neither arrow may show at any time.
    for (int i = 0; i < c.count + 2; ++i) {
      EXPECT_EQ(shown(ids::PreviousArrow), page->getIndex() > 0) << c.kind << " " << page->getIndex();
      EXPECT_EQ(shown(ids::NextArrow), page->getIndex() < c.count - 1) << c.kind << " " << page->getIndex();
      page->showNext();
      // Each slide is waited out so that the next step starts from rest.
      settle(200);
      EXPECT_FALSE(page->isSliding());
    }
    EXPECT_EQ(page->getIndex(), c.count - 1);  // no wrapping past the last film
    for (int i = 0; i < c.count + 2; ++i) {
      page->showPrevious();
      settle(200);
    }
    EXPECT_EQ(page->getIndex(), 0);
    // Stepping leaves the store's choice as it was.
    EXPECT_EQ(store_->detailIndex, c.from);
    manager_->closePage(PAGE_MOVIE_INFO_DETAIL, 0);
  }
}

TEST_F(DetailTest, TheSlideHoldsBackInputUntilItEnds) {
  qevtest::TestClock clock({.year = 2026, .month = 6, .day = 1, .hour = 12});
  Detail* page = open(0, 0);
  settle(500);
  // Taken just before the step, so both limits below count from it. The 2000 ms bound ends the
  // waiting loop even if the slide does not finish.
  const int64_t started = host::utcMillis();
  command(ids::NextArrow);
  // The index moves when the slide starts, not when it ends.
  EXPECT_EQ(page->getIndex(), 1);
  ASSERT_TRUE(page->isSliding());
  // The outgoing film is the second panel's; the new one is the panel's.
  EXPECT_EQ(textOf(ids::SecondInfo), cp("드라마/112분/한국/15세이상/개봉2026-03-01"));
  // The outgoing R1 scores 7.5 and keeps its four stars on the second panel, while the incoming R2
  // scores 10 and lights five.
  EXPECT_EQ(litStars(true), 4);
  EXPECT_EQ(textOf(ids::Info), cp("드라마/112분/한국/전체관람가/개봉"));
  EXPECT_EQ(litStars(), 5);
  // A tap on the next arrow while it runs goes nowhere.
  tap(428, 137 + 202);
  EXPECT_EQ(page->getIndex(), 1);
  while (page->isSliding() && host::utcMillis() - started < 2000) run(10);
  EXPECT_FALSE(page->isSliding());
  // Ten frames on the animations' tick.
  EXPECT_LE(host::utcMillis() - started, 300);
  EXPECT_FALSE(shown(ids::SecondPanel));
  EXPECT_TRUE(shown(ids::DetailPanel));
  // The same point as the tap that was held back: 137 is the panels' top and 202 the height within
  // the panel. That it works now shows the first tap was on target and was stopped by the slide.
  tap(428, 137 + 202);
  EXPECT_EQ(page->getIndex(), 2);
  settle(300);
  EXPECT_FALSE(shown(ids::NextArrow));
}

TEST_F(DetailTest, ASidewaysStrokeOverSixtyPixelsStepsOncePerPress) {
  Detail* page = open(0, 1);
  settle(500);
  // A step needs more than 60 pixels sideways and at least as much sideways as up or down: -60 is
  // too short, (-80, -90) is too steep, and (70, 70) still counts. Leftwards goes to the next
  // film, rightwards to the previous one.
  struct Stroke {
    int dx, dy;
    int step;  // index change
  } strokes[] = {{-61, 20, +1}, {-60, 0, 0}, {61, -20, -1}, {-80, -90, 0}, {70, 70, -1}, {-240, 10, +1}};
  for (const Stroke& s : strokes) {
    const int before = page->getIndex();
    const int x = 240, y = 137 + 450;
    host::headless::stylusDown(x, y);
    host::headless::pump();
    // A long stroke keeps moving past the threshold: still one step.
    for (int k = 1; k <= 4; ++k) {
      // The stroke of -240 passes -60, -120, -180 and -240. It crosses the threshold at the second
      // move, and the two moves after it must not step again.
      host::headless::stylusMove(x + s.dx * k / 4, y + s.dy * k / 4);
      host::headless::pump();
    }
    host::headless::stylusUp(x + s.dx, y + s.dy);
    host::headless::pump();
    settle(300);
    const int expected = std::max(0, std::min(2, before + s.step));
    EXPECT_EQ(page->getIndex(), expected) << s.dx << "," << s.dy;
    // Back to the middle film, so that each stroke has a neighbour on both sides and the ends of
    // the list cannot hide a step.
    if (page->getIndex() != 1) {
      page->getIndex() > 1 ? page->showPrevious() : page->showNext();
      settle(300);
    }
  }
}

TEST_F(DetailTest, ThePosterOpensFullScreenAndASelectClosesIt) {
  // R1 is limited by the width at 480 x 693 and R2 becomes 480 x 240. R3 gets no file, for the
  // case where nothing opens.
  writePoster("R1", 180, 260);
  writePoster("R2", 600, 300);
  open(0, 0);
  settle(500);
  command(ids::Poster);
  ASSERT_TRUE(shown(ids::FullView));
  EXPECT_EQ(boundsOf(part(ids::FullPoster)), TRectangle(0, 0, 480, 693));
  // Decoded to fit that box, its proportions kept.
  EXPECT_GE(imageOf(ids::FullPoster)->getWidth(), 479);
  EXPECT_EQ(imageOf(ids::FullPoster)->getHeight(), 693);
  // What it covers is not painted beneath it.
  EXPECT_FALSE(shown(ids::DetailPanel));
  EXPECT_FALSE(shown(ids::BottomBar));
  // Select on the view closes it (key and tap both reach it).
  pressKey(host::VK_RETURN);
  EXPECT_FALSE(shown(ids::FullView));
  EXPECT_TRUE(shown(ids::DetailPanel));
  EXPECT_TRUE(shown(ids::BottomBar));
  EXPECT_TRUE(shown(ids::TitleBar));
  EXPECT_FALSE(shown(ids::SecondPanel));
  detail()->showNext();
  settle(300);
  command(ids::Poster);
  ASSERT_TRUE(shown(ids::FullView));
  EXPECT_EQ(boundsOf(part(ids::FullPoster)), TRectangle(0, 0, 480, 240));
  // This point lies below the 240-pixel-high poster, so a tap beside the picture closes the view
  // too.
  tap(240, 600);
  EXPECT_FALSE(shown(ids::FullView));
  // Without a poster file nothing opens; nor for a code that names no file.
  detail()->showNext();
  settle(300);
  command(ids::Poster);
  EXPECT_FALSE(shown(ids::FullView));
  // The file lies beside the PosterImage folder, where "../x" would lead from inside it, and still
  // no view opens.
  folder_.write("x.gif", "");
  detail()->showFullPoster("../x");
  EXPECT_FALSE(shown(ids::FullView));
}

TEST_F(DetailTest, AFavouriteIsAddedAndRemovedWithItsNotices) {
  writePoster("R1", 200, 286);
  Detail* page = open(0, 0);
  command(ids::Favourite);
  EXPECT_EQ(boxOnTop()->getId(), 15001u);
  EXPECT_EQ(boxText(), cp("찜한영화에\n저장 되었습니다."));
  EXPECT_EQ(store_->isFavourite("R1"), 1);
  // Adding a favourite also copies the poster file into ScrapData, byte for byte.
  EXPECT_EQ(folder_.read("ScrapData/R1.gif"), folder_.read("PosterImage/R1.gif"));
  EXPECT_TRUE(page->isFavouriteShown());
  EXPECT_TRUE(sameImage(imageOf(ids::Favourite), common(0x25800012)));
  // The notice closes by itself within this time; no button is pressed.
  settle(2100);
  EXPECT_EQ(boxOnTop(), nullptr);
  command(ids::Favourite);
  EXPECT_EQ(boxOnTop()->getId(), 15000u);
  EXPECT_EQ(boxText(), cp("찜한영화에서\n해제 되었습니다."));
  // On removal the store changes at once but the button waits for the notice to go. On adding,
  // both had already changed while the notice was still up.
  EXPECT_EQ(store_->isFavourite("R1"), 0);
  // The button follows when the notice has gone.
  EXPECT_TRUE(sameImage(imageOf(ids::Favourite), common(0x25800012)));
  settle(2100);
  EXPECT_EQ(boxOnTop(), nullptr);
  EXPECT_FALSE(page->isFavouriteShown());
  EXPECT_TRUE(sameImage(imageOf(ids::Favourite), common(0x25800015)));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2}));
}

TEST_F(DetailTest, TheFiftyFirstFavouriteShowsTheFullStoreBox) {
  for (int i = 0; i < 50; ++i) {
    const std::string code = "F" + std::to_string(i);
    TFavouriteRecord r{};
    // Only the film code is set, the other fields being zero. The codes F0 to F49 differ from R1,
    // so R1 really is a new entry and not one already kept.
    r.MovieIdx = const_cast<char*>(code.c_str());
    ASSERT_EQ(store_->addFavourite(&r), 0);
  }
  Detail* page = open(0, 0);
  command(ids::Favourite);
  // The full box has the same id as the saved notice, so the text is what tells the two apart.
  EXPECT_EQ(boxOnTop()->getId(), 15001u);
  EXPECT_EQ(boxText(), cp("찜하기 용량이 가득찼습니다.\n찜하기는 최대 50개까지 저장 가능합니다."));
  EXPECT_EQ(store_->favouriteCount, 50);
  EXPECT_FALSE(page->isFavouriteShown());
  EXPECT_TRUE(sameImage(imageOf(ids::Favourite), common(0x25800015)));
}

TEST_F(DetailTest, TheBarsButtonsOpenTheirPagesAndTheBackKeyReturns) {
  open(0, 1);
  settle(500);
  command(ids::Reserve);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2, 4}));
  // The reservation starts from the film on show: index 1 of the running list is R2.
  EXPECT_EQ(store_->getFlowMode(), 2);
  EXPECT_STREQ(store_->currentMovie, "R2");
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2}));

  command(ids::ReservationCheck);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2, 19}));
  EXPECT_EQ(store_->idCheckPurpose, 3);
  // The resident-number check keeps the back key to itself for the
  // reservation list; its previous button returns.
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2, 19}));
  commandOn(manager_->getPage(PAGE_RSV_ID_CHECK), PageRsvIdCheck::Previous);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 2}));
}

TEST_F(DetailTest, TheBackButtonKeepsTheStartPagesListPositionsAndTheBackKeyDoesNot) {
  std::vector<FilmSpec> many;
  const char* codes[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"};
  for (const char* code : codes) many.push_back({code, "영화", "233", "8", "20260101"});
  setLists(many, {{"C1", "다가올 영화", "230", "0", "20270315"}}, chart());
  auto* start = dynamic_cast<TPageMovieInfo*>(manager_->getPage(1));
  // The start page was already open when the lists were replaced, so it has to take them over from
  // the store itself.
  start->takeListsFromStore();
  start->selectTab(0);
  settle(1500);
  TList* list = start->getList(0);
  ASSERT_EQ(list->getItemCount(), 10);
  auto scrolled = [&] {
    CZimPoint p;
    list->getScrollPosition(p);
    return p.y;
  };
  // 268 is two film rows of 134 pixels each.
  list->setScrollPosition(CZimPoint(0, 268));
  ASSERT_EQ(scrolled(), 268);

  open(0, 3);
  // The button leaves a keep-position flag in the store, and the start page reads and clears it on
  // return. The back key sets no such flag, so the second round below ends with the list at its
  // top.
  command(ids::BackButton);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(scrolled(), 268);
  // The start page used the flag up.
  EXPECT_EQ(store_->keepListPosition, 0);
  EXPECT_EQ(transitions_.effects.back(), 15);  // the window's own close slide

  open(0, 3);
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(scrolled(), 0);
}

// The same films with a 26-pixel task bar, which leaves 774 of the screen's 800 pixels. The tests
// of the base class are not run again under this setting.
class DetailUnderTaskBarTest : public DetailTest {
 protected:
  std::string settings() const override { return "taskbar_height = 26\n"; }
};

TEST_F(DetailUnderTaskBarTest, ThePanelsAndTheBarFitAboveTheTaskBarAndThePosterBelowIt) {
  writePoster("R1", 180, 260);
  writePoster("R2", 100, 1000);
  open(0, 0);
  // 800 - the bar (96) - the panels' top (137) - the task bar (26).
  EXPECT_EQ(boundsOf(part(ids::DetailPanel)), TRectangle(0, 137, 480, 541));
  EXPECT_EQ(boundsOf(part(ids::SecondPanel)), TRectangle(0, 137, 480, 541));
  // The bar starts where the panels end, 137 + 541 = 678, and ends at 774, the task bar's upper
  // edge.
  EXPECT_EQ(boundsOf(part(ids::BottomBar)), TRectangle(0, 678, 480, 96));
  settle(500);
  command(ids::Poster);
  // A poster limited by the width keeps its size here, since 693 is less than 774. The very tall
  // one below does depend on the task bar: with all 800 pixels it would be 80 x 800.
  EXPECT_EQ(boundsOf(part(ids::FullPoster)), TRectangle(0, 0, 480, 693));
  command(ids::FullView);
  detail()->showNext();
  settle(300);
  command(ids::Poster);
  // Very tall: as high as the 774 pixels above the task bar, centred.
  EXPECT_EQ(boundsOf(part(ids::FullPoster)), TRectangle((480 - 77) / 2, 0, 77, 774));
}

}  // namespace
}  // namespace pagestest
