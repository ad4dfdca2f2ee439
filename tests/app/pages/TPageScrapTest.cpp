// The favourites page: the count in digits, rows built one by one, edit
// mode, deleting one (the marks renumbered, a later tap on the right film)
// and all, the empty panel, the bar's buttons, and the film detail opened on
// a favourite, with the real screen transitions on the virtual clock.
#include "FilmPagesFixture.h"

#include "app/pages/browsing/TPageMovieInfoDetail.h"
#include "app/pages/spine/TPageNumber.h"
#include "app/pages/browsing/TPageScrap.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageScrap.h"
#include "ui/TContainer.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

namespace ids = PageScrap;

class ScrapTest : public FilmPagesFixture {
 protected:
  void SetUp() override {
    FilmPagesFixture::SetUp();
    // The stack's own transitions, so that a page uncovered by a closing
    // slide hears that the slide has ended.
    stack_->setTransitionAnimator(nullptr);
    setLists({{"R1", "첫째 영화", "231", "7.5", "20260301"}}, {}, {});
  }
  void addFavourites(int n, int from = 0) {
    for (int i = from; i < from + n; ++i) {
      const std::string code = "F" + std::to_string(i);
      const std::string title = cp("찜한 영화 ") + std::to_string(i);
      const std::string cast = cp("배우 ") + std::to_string(i);
      const std::string score = std::to_string(i % 11);
      TFavouriteRecord r{};
      r.MovieIdx = const_cast<char*>(code.c_str());
      r.GroupTitle = const_cast<char*>(title.c_str());
      r.HeroName = const_cast<char*>(cast.c_str());
      r.AverageSpoint = const_cast<char*>(score.c_str());
      ASSERT_EQ(store_->addFavourite(&r), 0);
    }
  }
  TPageScrap* open() {
    app_->showPage(PAGE_SCRAP, 1);
    host::headless::pump();
    return scrap();
  }
  TPageScrap* scrap() const { return dynamic_cast<TPageScrap*>(manager_->getPage(PAGE_SCRAP)); }
  TComponent* part(int id) const { return scrap()->getForm()->findComponentById(static_cast<uint32_t>(id)); }
  bool shown(int id) const { return part(id) && part(id)->isVisible(); }
  TImage* imageOf(int id, bool focused = false) const {
    auto* label = dynamic_cast<TImageLabel*>(part(id));
    return label ? label->getImage(focused) : nullptr;
  }
  // The edit button shows the disabled face ("편집", or "완료" in edit
  // mode) whether or not the focus stands on it.
  bool editButtonDisabledFace(bool editMode = false) const {
    const int face = editMode ? 0x258001E6 : 0x258001E5;
    return !part(ids::EditButton)->isEnabled() && sameImage(imageOf(ids::EditButton), common(face)) &&
           sameImage(imageOf(ids::EditButton, true), common(face));
  }
  int rows() const { return scrap()->getList()->getItemCount(); }
  TContainer* rowContent(int r) const {
    TList* list = scrap()->getList();
    auto* wrapper = r < list->getChildCount() ? dynamic_cast<TContainer*>(list->getChildAt(r)) : nullptr;
    return wrapper ? dynamic_cast<TContainer*>(wrapper->getChildAt(1)) : nullptr;
  }
  std::string rowTitle(int r) const {
    TContainer* row = rowContent(r);
    return row ? textOf(row->getChildAt(1)) : "<none>";
  }
  // Yes (focused first) or No, by the keys.
  void answer(bool yes) {
    if (!yes) {
      key(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
      key(TEvent::KEY_UP, ZIM_KEY_RIGHT);
    }
    key(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
    key(TEvent::KEY_UP, ZIM_KEY_SELECT);
    run(100);
  }
  void built() { settle(50 * (store_->favouriteCount + 2)); }
  void command(int id) { commandOn(scrap(), static_cast<uint32_t>(id)); }
  // The screen position of row r's top (the list starts at y 80).
  static int rowTop(int r) { return 80 + TPageScrap::kRowHeight * r; }
};

TEST_F(ScrapTest, TheCountShowsOneOrTwoDigitsAndTheClosingBracketAfterThem) {
  TPageScrap* page = open();
  const struct {
    int n, first, second, closeX;
  } cases[] = {{0, 0, -1, 325}, {1, 1, -1, 325}, {9, 9, -1, 325}, {10, 1, 0, 346}, {23, 2, 3, 346}, {50, 5, 0, 346}};
  for (const auto& c : cases) {
    page->showCount(c.n);
    EXPECT_TRUE(sameImage(imageOf(ids::FirstDigit), common(0x258001D2 + c.first))) << c.n;
    EXPECT_EQ(shown(ids::SecondDigit), c.second >= 0) << c.n;
    if (c.second >= 0) {
      EXPECT_TRUE(sameImage(imageOf(ids::SecondDigit), common(0x258001D2 + c.second))) << c.n;
    }
    EXPECT_EQ(boundsOf(part(ids::CloseMarkLabel)), TRectangle(c.closeX, 10, 10, 60)) << c.n;
  }
}

TEST_F(ScrapTest, WithoutFavouritesTheEmptyPanelShows) {
  open();
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 17}));
  EXPECT_TRUE(shown(ids::EmptyPanel));
  EXPECT_FALSE(shown(ids::FavouriteList));
  EXPECT_FALSE(part(ids::EditButton)->isEnabled());
  // Disabled, the button shows the disabled face, not the held one.
  EXPECT_TRUE(editButtonDisabledFace());
  EXPECT_TRUE(sameImage(imageOf(ids::FirstDigit), common(0x258001D2)));
  EXPECT_EQ(boundsOf(part(ids::CloseMarkLabel)).getX(), 325);
  // The back key does nothing here.
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 17}));
}

// With the keys alone: the focus starts on the first film; down past the
// last one goes on to the bar below (the back key stays on this page), whose
// home button leads home.
TEST_F(ScrapTest, TheKeysStartOnTheFirstFilmAndReachTheBarBelowTheLast) {
  addFavourites(2);
  open();
  built();
  TList* list = scrap()->getList();
  ASSERT_EQ(rows(), 2);
  EXPECT_TRUE(list->isFocused());
  EXPECT_EQ(list->getFocusIndex(), 0);
  EXPECT_TRUE(list->isFocusShown());
  key(TEvent::KEY_DOWN, ZIM_KEY_DOWN);
  key(TEvent::KEY_UP, ZIM_KEY_DOWN);
  EXPECT_EQ(list->getFocusIndex(), 1);
  key(TEvent::KEY_DOWN, ZIM_KEY_DOWN);
  key(TEvent::KEY_UP, ZIM_KEY_DOWN);
  TComponent* home = part(ids::Home);
  EXPECT_TRUE(home->isFocused()) << "the focus stayed in the list";
  key(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  key(TEvent::KEY_UP, ZIM_KEY_SELECT);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

TEST_F(ScrapTest, RowsAreBuiltOneEveryFiftyMillisecondsAndTheEditButtonWaitsForTheLast) {
  addFavourites(3, 6);  // scores 6, 7, 8
  writePoster("F7", 90, 128, true);
  TPageScrap* page = open();
  EXPECT_TRUE(shown(ids::FavouriteList));
  EXPECT_FALSE(shown(ids::EmptyPanel));
  EXPECT_TRUE(sameImage(imageOf(ids::FirstDigit), common(0x258001D2 + 3)));
  EXPECT_EQ(rows(), 0);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(editButtonDisabledFace()) << n;
    run(50);
    EXPECT_EQ(rows(), n);
  }
  run(50);
  EXPECT_FALSE(page->isBuilding());
  EXPECT_TRUE(part(ids::EditButton)->isEnabled());
  // Ready: its face, and the held face where it is held.
  EXPECT_TRUE(sameImage(imageOf(ids::EditButton), common(0x258001E3)));
  EXPECT_TRUE(sameImage(imageOf(ids::EditButton, true), common(0x258001E4)));
  struct Case {
    int row;
    const char* score;
    int lit;  // half the whole points, truncated
    bool poster;
  } cases[] = {{0, "6", 3, false}, {1, "7", 3, true}, {2, "8", 4, false}};
  for (const Case& c : cases) {
    TContainer* row = rowContent(c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getId(), 40000u + c.row);
    EXPECT_EQ(textOf(row->getChildAt(1)), cp("찜한 영화 ") + std::to_string(6 + c.row));
    EXPECT_EQ(textOf(row->getChildAt(2)), cp("배우 ") + std::to_string(6 + c.row));
    int lit = 0;
    for (int k = 0; k < 5; ++k)
      lit += sameImage(dynamic_cast<TImageLabel*>(row->getChildAt(3 + k))->getImage(false), common(0x25800162));
    EXPECT_EQ(lit, c.lit) << c.score;
    EXPECT_EQ(textOf(row->getChildAt(8)), c.score + cp("점"));
    TImage* poster = dynamic_cast<TImageLabel*>(row->getChildAt(0))->getImage(false);
    EXPECT_EQ(sameImage(poster, common(0x2580015E)), !c.poster) << c.row;
    EXPECT_FALSE(page->getDeleteMark(c.row)->isVisible());
    EXPECT_EQ(page->getDeleteMark(c.row)->getId(), 45000u + c.row);
  }
}

TEST_F(ScrapTest, EditModeShowsTheMarksAndDeletingOneRenumbersTheRest) {
  addFavourites(5);
  TPageScrap* page = open();
  built();
  command(ids::EditButton);
  EXPECT_EQ(page->isEditMode(), 1);
  EXPECT_TRUE(sameImage(imageOf(ids::EditButton), common(0x258001E1)));
  EXPECT_FALSE(shown(ids::ViewBar));
  EXPECT_TRUE(shown(ids::EditBar));
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(page->getDeleteMark(k)->isVisible());

  // The third row's mark, tapped through the window.
  tap(422 + 20, rowTop(2) + 12 + 20);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(boxOnTop()->getId(), 42000u);
  EXPECT_EQ(boxText(), cp("찜한영화에서\n해제 되었습니다."));
  EXPECT_EQ(store_->favouriteCount, 4);
  EXPECT_EQ(store_->isFavourite("F2"), 0);
  EXPECT_EQ(rows(), 4);
  EXPECT_EQ(page->getDeleteMark(2)->getId(), 45002u);
  EXPECT_EQ(page->getDeleteMark(3)->getId(), 45003u);
  EXPECT_EQ(page->getDeleteMark(4), nullptr);
  EXPECT_EQ(rowTitle(2), cp("찜한 영화 3"));
  EXPECT_TRUE(sameImage(imageOf(ids::FirstDigit), common(0x258001D2 + 4)));
  settle(2100);
  EXPECT_EQ(boxOnTop(), nullptr);
  EXPECT_EQ(page->isEditMode(), 1);

  // The mark now third deletes the film now third.
  tap(422 + 20, rowTop(2) + 12 + 20);
  EXPECT_EQ(store_->isFavourite("F3"), 0);
  EXPECT_EQ(store_->favouriteCount, 3);
  settle(2100);

  // Back in view mode, a tap on the new third row opens that film.
  command(ids::EditButton);
  EXPECT_EQ(page->isEditMode(), 0);
  EXPECT_FALSE(page->getDeleteMark(2)->isVisible());
  tap(240, rowTop(2) + 60);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 17, 2}));
  EXPECT_EQ(store_->detailListKind, 3);
  EXPECT_EQ(store_->detailIndex, 2);
  auto* detail = dynamic_cast<TPageMovieInfoDetail*>(manager_->getPage(PAGE_MOVIE_INFO_DETAIL));
  ASSERT_NE(detail, nullptr);
  EXPECT_STREQ(detail->getRecord().MovieIdx, "F4");
}

TEST_F(ScrapTest, DeletingTheLastFavouriteEndsEditModeWhenTheNoticeCloses) {
  addFavourites(1);
  TPageScrap* page = open();
  built();
  command(ids::EditButton);
  commandOn(page, 45000);
  EXPECT_EQ(store_->favouriteCount, 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(page->isEditMode(), 1);
  settle(1900);
  EXPECT_EQ(page->isEditMode(), 1);
  settle(200);
  EXPECT_EQ(page->isEditMode(), 0);
  EXPECT_TRUE(shown(ids::EmptyPanel));
  EXPECT_FALSE(shown(ids::FavouriteList));
  EXPECT_TRUE(shown(ids::ViewBar));
  EXPECT_FALSE(shown(ids::EditBar));
  EXPECT_FALSE(part(ids::EditButton)->isEnabled());
}

TEST_F(ScrapTest, DeleteAllAsksFirst) {
  addFavourites(3);
  writePoster("F1", 90, 128, true);
  TPageScrap* page = open();
  built();
  command(ids::EditButton);
  command(ids::DeleteAll);
  ASSERT_NE(boxOnTop(), nullptr);
  EXPECT_EQ(boxOnTop()->getId(), 42001u);
  EXPECT_EQ(boxText(), cp("전체삭제\n하시겠습니까?"));
  settle(3000);  // a question waits
  ASSERT_NE(boxOnTop(), nullptr);
  answer(false);
  EXPECT_EQ(store_->favouriteCount, 3);
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(page->isEditMode(), 1);

  command(ids::DeleteAll);
  settle(500);
  answer(true);
  EXPECT_EQ(store_->favouriteCount, 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(page->isEditMode(), 0);
  EXPECT_TRUE(shown(ids::EmptyPanel));
  EXPECT_TRUE(sameImage(imageOf(ids::FirstDigit), common(0x258001D2)));
  EXPECT_EQ(folder_.read("ScrapData/F1.gif"), "");
}

// Delete all while rows are still being built (edit mode stays on when the
// detail page opened from a row closes and the list is built again): the
// build stops with the list emptied, and the edit button stays off.
TEST_F(ScrapTest, DeleteAllDuringABuildStopsTheBuild) {
  addFavourites(4);
  TPageScrap* page = open();
  built();
  command(ids::EditButton);
  ASSERT_EQ(page->isEditMode(), 1);
  command(TPageScrap::kRowIdBase);  // the first row: its detail page
  ASSERT_EQ(stackPages().back(), PAGE_MOVIE_INFO_DETAIL);
  manager_->closePage(PAGE_MOVIE_INFO_DETAIL, 1);
  settle(200);  // the slide back is over; one row is in
  ASSERT_TRUE(page->isBuilding());
  ASSERT_EQ(page->isEditMode(), 1);
  ASSERT_TRUE(shown(ids::EditBar));
  command(ids::DeleteAll);
  // The question stands for a while; the build goes on under it.
  settle(100);
  ASSERT_TRUE(page->isBuilding());
  key(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  key(TEvent::KEY_UP, ZIM_KEY_SELECT);
  EXPECT_FALSE(page->isBuilding());
  settle(500);
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(shown(ids::EmptyPanel));
  EXPECT_FALSE(part(ids::EditButton)->isEnabled());
}

TEST_F(ScrapTest, HomeClosesToTheStartPageAndReserveOpensTheReservationMenu) {
  addFavourites(2);
  open();
  built();
  command(ids::Home);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));

  open();
  built();
  store_->keepListPosition = 0;
  command(ids::Reserve);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 3}));
  EXPECT_EQ(manager_->getPage(PAGE_SCRAP), nullptr);
}

TEST_F(ScrapTest, AFavouriteRemovedOnItsDetailPageIsGoneWhenTheListComesBack) {
  addFavourites(3);
  open();
  built();
  tap(240, rowTop(1) + 60);
  settle(600);
  auto* detail = dynamic_cast<TPageMovieInfoDetail*>(manager_->getPage(PAGE_MOVIE_INFO_DETAIL));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getKind(), 3);
  EXPECT_EQ(detail->getCount(), 3);
  EXPECT_STREQ(detail->getRecord().MovieIdx, "F1");
  // The list was emptied for the detail page.
  EXPECT_EQ(rows(), 0);
  commandOn(detail, PageMovieInfoDetail::Favourite);
  EXPECT_EQ(store_->favouriteCount, 2);
  settle(2000 + 600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 17}));
  built();
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(rowTitle(0), cp("찜한 영화 0"));
  EXPECT_EQ(rowTitle(1), cp("찜한 영화 2"));

  // The back button of the detail page returns to the whole list too.
  tap(240, rowTop(0) + 60);
  settle(600);
  detail = dynamic_cast<TPageMovieInfoDetail*>(manager_->getPage(PAGE_MOVIE_INFO_DETAIL));
  ASSERT_NE(detail, nullptr);
  commandOn(detail, PageMovieInfoDetail::BackButton);
  settle(600);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 17}));
  built();
  EXPECT_EQ(rows(), 2);
}

class ScrapUnderTaskBarTest : public ScrapTest {
 protected:
  std::string settings() const override { return "taskbar_height = 26\n"; }
};

TEST_F(ScrapUnderTaskBarTest, TheListAndBothBarsFitAboveTheTaskBar) {
  open();
  // 800 - the bar (96) - the list's top (80) - the task bar (26).
  EXPECT_EQ(boundsOf(part(ids::FavouriteList)), TRectangle(0, 80, 480, 598));
  EXPECT_EQ(boundsOf(part(ids::EmptyPanel)), TRectangle(0, 80, 480, 598));
  EXPECT_EQ(boundsOf(part(ids::ViewBar)), TRectangle(0, 678, 480, 96));
  EXPECT_EQ(boundsOf(part(ids::EditBar)), TRectangle(0, 678, 480, 96));
}

}  // namespace
}  // namespace pagestest
