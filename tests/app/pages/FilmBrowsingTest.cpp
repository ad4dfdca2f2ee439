// Browsing end to end against the stand-in service, headless, by taps and
// keys through the window: the start page loads, a film of each tab opens
// its detail page, a film becomes a favourite, the favourites page lists it
// and opens its detail, and home leads back; with reference screenshots of
// every screen on the way.
#include "StandInPagesFixture.h"

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/data/TDataStore.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/browsing/TPageMovieInfoDetail.h"
#include "app/pages/spine/TPageNumber.h"
#include "app/pages/browsing/TPageScrap.h"
#include "graphics/CZimGraphics.h"
#include "host/Settings.h"
#include "ids/PageMovieInfoDetail.h"
#include "ids/PageScrap.h"
#include "support/Golden.h"
#include "support/StandIn.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

class FilmBrowsingTest : public StandInPagesFixture {
 protected:
  void SetUp() override {
    StandInPagesFixture::SetUp();
    // The stack's own screen transitions: the favourites page is rebuilt
    // when the detail page's closing slide has ended.
    stack_->setTransitionAnimator(nullptr);
  }
  TPageMovieInfoDetail* detail() const {
    return dynamic_cast<TPageMovieInfoDetail*>(manager_->getPage(PAGE_MOVIE_INFO_DETAIL));
  }
  TPageScrap* scrap() const { return dynamic_cast<TPageScrap*>(manager_->getPage(PAGE_SCRAP)); }
  // A tap, and the slide to the next screen.
  void tapAndSlide(int x, int y) {
    tap(x, y);
    settle(700);
  }
  // Marquees start over, so that the screen does not depend on how long the
  // service took.
  void stillMarquees(TPage* page, std::initializer_list<int> ids) {
    for (int id : ids)
      if (auto* label = dynamic_cast<TLabel*>(page->getForm()->findComponentById(static_cast<uint32_t>(id)))) {
        label->stopMarquee();
        label->resetMarquee();
      }
  }
  void beforeScreen() override {
    if (TPageMovieInfoDetail* page = detail())
      stillMarquees(page, {PageMovieInfoDetail::Title, PageMovieInfoDetail::Cast, PageMovieInfoDetail::SecondCast});
  }
};

TEST_F(FilmBrowsingTest, AFilmOfEachTabThenAFavouriteAndItsDetailThenHome) {
  ASSERT_TRUE(datatest::runUntil([&] { return start() && start()->isTabBuilt(2) && !start()->isProgressShown(); }));
  TDataStore* store = TDataStore::getInstance();
  // Row 2 of each tab (the lists start 60 pixels down; rows are 134 high).
  const int rowY = 60 + 134 + 67;
  struct Tab {
    int tab;
    int tabX;  // the tab button
    const char* shot;
  } tabs[] = {{2, 400, "detail_ranking_480x800"}, {0, 80, "detail_running_480x800"}, {1, 240, "detail_coming_480x800"}};
  for (const Tab& t : tabs) {
    tapAndSlide(t.tabX, 30);
    ASSERT_TRUE(datatest::runUntil([&] { return start()->isTabBuilt(t.tab); })) << t.tab;
    tapAndSlide(240, rowY);
    ASSERT_EQ(stackPages(), (std::vector<int>{1, 2})) << t.tab;
    EXPECT_EQ(detail()->getKind(), t.tab);
    EXPECT_EQ(detail()->getIndex(), 1);
    EXPECT_TRUE(screen(t.shot));
    if (t.tab == 0) {
      // The poster full screen, closed by a tap.
      tapAndSlide(240, 137 + 200);
      EXPECT_TRUE(screen("detail_poster_full_480x800"));
      tapAndSlide(240, 400);
      // A favourite, noticed.
      const std::string code = detail()->getRecord().MovieIdx;
      tapAndSlide(240, 704 + 48);
      EXPECT_EQ(store->isFavourite(code.c_str()), 1);
      settle(2100);
      EXPECT_TRUE(detail()->isFavouriteShown());
    }
    // Back by the button (tabs 2 and 0) or the back key.
    if (t.tab == 1) {
      host::headless::key(host::VK_ESCAPE);
      host::headless::pump();
      settle(700);
    } else {
      tapAndSlide(36, 40);
    }
    ASSERT_EQ(stackPages(), (std::vector<int>{1})) << t.tab;
  }

  // The favourites from the start page's bar.
  tapAndSlide(300, 752);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 17}));
  settle(500);
  ASSERT_EQ(scrap()->getList()->getItemCount(), 1);
  EXPECT_TRUE(screen("favourites_480x800"));
  tapAndSlide(424, 40);  // edit
  EXPECT_EQ(scrap()->isEditMode(), 1);
  EXPECT_TRUE(screen("favourites_edit_480x800"));
  tapAndSlide(424, 40);
  EXPECT_EQ(scrap()->isEditMode(), 0);
  tapAndSlide(240, 80 + 67);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 17, 2}));
  EXPECT_EQ(detail()->getKind(), 3);
  EXPECT_TRUE(screen("detail_favourites_480x800"));
  tapAndSlide(36, 40);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 17}));
  settle(500);
  EXPECT_EQ(scrap()->getList()->getItemCount(), 1);
  // Home.
  tapAndSlide(120, 752);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));

  // The favourites persist across a restart of the client.
  const std::string kept = folder_.read("ScrapData/scrap.dat");
  EXPECT_NE(kept.find("<MovieIdx>"), std::string::npos);
  store->freeFavourites();
  store->readFavourites();  // as a new start reads it
  EXPECT_EQ(store->favouriteCount, 1);

  // Emptied, the page shows its empty panel.
  store->removeAllFavourites();
  tapAndSlide(300, 752);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 17}));
  EXPECT_TRUE(screen("favourites_empty_480x800"));
  EXPECT_FALSE(quitPosted());
}

}  // namespace
}  // namespace pagestest
