// The start page as the program starts it: the data-charges notice and its
// flag file, the start of the film load, the failure boxes (a failed film
// load ends the program) and the menu.
#include "PagesFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/data/TDataStore.h"
#include "app/pages/spine/TAppMessageBox.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/spine/TProgressDialog.h"
#include "host/CodePage.h"
#include "graphics/CZimGraphics.h"
#include "ids/PageMovieInfo.h"
#include "ids/PageMovieWideInfo.h"
#include "ids/PageScrap.h"
#include "widgets/TCheckBox.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "ui/TComponentUi.h"

namespace pagestest {
namespace {

class TPageMovieInfoTest : public PagesFixture {
 protected:
  bool recordingPages() const override { return false; }
  TPageMovieInfo* start() const { return dynamic_cast<TPageMovieInfo*>(manager_->getPage(1)); }
  bool flagFileExists() const {
    return std::filesystem::exists(folder_.path() + TPageMovieInfo::kNoticeFlagFile);
  }
  // The box on top, null when the top window is another one.
  TAppMessageBox* boxOnTop() const { return dynamic_cast<TAppMessageBox*>(stack_->getTopWindow()); }
  void command(uint32_t id) { commandOn(start(), id); }
};

TEST_F(TPageMovieInfoTest, TheFirstStartShowsTheNoticeAndATickedBoxWritesTheFlagFile) {
  ASSERT_NE(start(), nullptr);
  TAppMessageBox* box = boxOnTop();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getId(), 50003u);
  EXPECT_EQ(box->getType(), 7);
  auto* check = dynamic_cast<TCheckBox*>(box->getPart(7));
  ASSERT_NE(check, nullptr);
  auto* sub = dynamic_cast<TLabel*>(box->getPart(2));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(std::string(sub->getText().c_str()).rfind("QEV ", 0), 0u);
  EXPECT_FALSE(start()->isLoadStarted());

  check->setState(1);
  box->close();
  EXPECT_TRUE(flagFileExists());
  EXPECT_EQ(folder_.read(TPageMovieInfo::kNoticeFlagFile), "OK");
  EXPECT_TRUE(start()->isLoadStarted());
  EXPECT_TRUE(start()->isBusy());
  EXPECT_EQ(TDataStore::getInstance()->getCompletionTarget(), start());
  TDataStore::getInstance()->releaseConnection();
}

TEST_F(TPageMovieInfoTest, AnUntickedNoticeStartsTheLoadAndWritesNoFlagFile) {
  ASSERT_NE(boxOnTop(), nullptr);
  boxOnTop()->close();
  EXPECT_FALSE(flagFileExists());
  EXPECT_TRUE(start()->isLoadStarted());
  TDataStore::getInstance()->releaseConnection();
}

class TPageMovieInfoFlaggedTest : public TPageMovieInfoTest {
 protected:
  void prepareFolder() override { folder_.write(TPageMovieInfo::kNoticeFlagFile, "OK"); }
};

TEST_F(TPageMovieInfoFlaggedTest, WithTheFlagFileTheLoadStartsAtOnce) {
  EXPECT_EQ(boxOnTop(), nullptr);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_TRUE(start()->isLoadStarted());
  EXPECT_TRUE(start()->isBusy());
  EXPECT_EQ(TDataStore::getInstance()->getCompletionTarget(), start());
  EXPECT_EQ(start()->getCurrentTab(), 2);
  TDataStore::getInstance()->releaseConnection();
}

// The three tabs' lists share one private copy of the first tab's list
// look, made for film rows: 134 high, no alternating colours, 1-pixel
// separators in 0xE2E5EA.
TEST_F(TPageMovieInfoFlaggedTest, TheThreeListsShareOneCopyOfTheFirstListsLook) {
  TComponentUi* looks[3] = {};
  const uint32_t ids[3] = {PageMovieInfo::RunningList, PageMovieInfo::ComingList, PageMovieInfo::RankingList};
  for (int t = 0; t < 3; ++t) {
    auto* list = start()->find<TList>(ids[t]);
    ASSERT_NE(list, nullptr) << t;
    looks[t] = list->getUi();
    EXPECT_EQ(list->getItemStyle(), 3);
    EXPECT_FALSE(list->isOption13());
  }
  ASSERT_NE(looks[0], nullptr);
  EXPECT_EQ(looks[1], looks[0]);
  EXPECT_EQ(looks[2], looks[0]);
  // A copy of its own, not the class's look every other list paints with.
  TRef plain(new TList());
  EXPECT_NE(looks[0], plain.as<TList>()->getUi());
  auto intOf = [&](int id) { return *static_cast<int32_t*>(looks[0]->getProperty(id)); };
  auto flagOf = [&](int id) { return *static_cast<uint8_t*>(looks[0]->getProperty(id)) != 0; };
  EXPECT_EQ(intOf(lookprop::kListRowHeight), 134);
  EXPECT_EQ(intOf(lookprop::kListSeparatorThickness), 1);
  EXPECT_EQ(intOf(lookprop::kListSeparatorColor), 0xE2E5EA);
  EXPECT_FALSE(flagOf(lookprop::kListAlternatingRows));
  EXPECT_TRUE(flagOf(lookprop::kListSeparators));
  TDataStore::getInstance()->releaseConnection();
}

TEST_F(TPageMovieInfoFlaggedTest, FailuresShowTheirBoxAndAFailedFilmLoadEndsTheProgram) {
  struct Case {
    int type, status;
    uint32_t box;  // 0: none
    const char* text;
    uint32_t closesAfterMs;
    bool quits;
  };
  const Case cases[] = {
      {5, -23, 50002, "네트워크 접속에 실패했습니다.", 2000, true},
      {6, -20, 50001, "저장공간이 부족합니다.\n저장공간 확보 후\n다시 시도하십시오.", 3000, true},
      {18, -1, 50002, "실패했습니다", 2000, true},
      // A reply that was not the list asked for.
      {5, -1, 50002, "실패했습니다", 2000, true},
      {6, -1, 50002, "실패했습니다", 2000, true},
      {8, -23, 0, nullptr, 0, false},
      {18, -22, 50002, "네트워크 접속에 실패했습니다.", 2000, true},
  };
  TDataStore::getInstance()->releaseConnection();
  for (const Case& c : cases) {
    start()->onRequestComplete(c.type, c.status);
    EXPECT_FALSE(start()->isBusy());
    EXPECT_EQ(start()->getLastFailedType(), c.type);
    TAppMessageBox* box = boxOnTop();
    if (!c.box) {
      EXPECT_EQ(box, nullptr) << c.type;
      settle(3000);
      EXPECT_FALSE(quitPosted());
      continue;
    }
    ASSERT_NE(box, nullptr) << c.type << " " << c.status;
    EXPECT_EQ(box->getId(), c.box);
    auto* message = dynamic_cast<TLabel*>(box->getPart(1));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message->getText().c_str()), host::utf8ToCp949(c.text));
    settle(c.closesAfterMs - 100);
    EXPECT_EQ(boxOnTop(), box) << c.type;
    EXPECT_FALSE(quitPosted());
    settle(200);
    EXPECT_EQ(boxOnTop(), nullptr) << c.type;
    EXPECT_EQ(quitPosted(), c.quits) << c.type;
    // The next case starts without the quit request.
    host::Message m;
    while (host::peekMessage(&m, true) && m.message != host::MSG_QUIT) {
    }
  }
}

TEST_F(TPageMovieInfoFlaggedTest, AServiceThatCannotBeReachedEndsTheProgramAfterItsBox) {
  // Nothing listens on the film service's port: the load fails over the
  // real socket after its resends, and the page hears of it.
  TAppMessageBox* box = nullptr;
  for (int i = 0; i < 1000 && !box; ++i) {
    run(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    box = boxOnTop();
  }
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getId(), 50002u);
  EXPECT_EQ(start()->getLastFailedType(), 5);
  EXPECT_FALSE(start()->isBusy());
  settle(2100);
  EXPECT_TRUE(quitPosted());
}

TEST_F(TPageMovieInfoFlaggedTest, TheProgressDialogFollowsThePostersAndClosesHalfASecondAfterTheLast) {
  TDataStore* store = TDataStore::getInstance();
  store->releaseConnection();
  store->runningMovieCount = 3;
  store->comingMovieCount = 1;
  store->runningPosterCounter = 0;
  store->comingPosterCounter = 0;
  TProgressDialog* progress = start()->getProgressDialog();
  ASSERT_NE(progress, nullptr);
  auto percentText = [&] { return std::string(progress->getPercentLabel()->getText().c_str()); };
  // The ranking has arrived: the busy animation ends and the dialog opens.
  start()->onRequestComplete(18, 0);
  EXPECT_FALSE(start()->isBusy());
  EXPECT_EQ(stack_->getTopWindow(), progress);
  EXPECT_EQ(stack_->getTopWindow()->getId(), 70077u);
  EXPECT_EQ(percentText(), "0%");
  struct Step {
    int kind, row, running, coming;
    const char* text;
  };
  for (const Step& s : {Step{8, 0, 1, 0, "25%"}, Step{8, 1, 2, 0, "50%"}, Step{8, 2, 3, 0, "75%"},
                        Step{10, 0, 3, 0, "75%"}}) {
    store->runningPosterCounter = s.running;
    store->comingPosterCounter = s.coming;
    start()->onRequestComplete(s.kind, s.row);
    EXPECT_EQ(percentText(), s.text) << s.kind << " " << s.row;
  }
  // Back does not close it.
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stack_->getTopWindow(), progress);
  store->comingPosterCounter = 1;
  start()->onRequestComplete(10, 100);
  EXPECT_EQ(percentText(), "100%");
  TRectangle fill;
  progress->getFill()->getBounds(fill);
  EXPECT_EQ(fill.getWidth(), 288);
  settle(400);
  EXPECT_EQ(stack_->getTopWindow(), progress);
  settle(200);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_FALSE(start()->isProgressShown());
  EXPECT_FALSE(quitPosted());
  // The counts stood for lists the store does not hold.
  store->runningMovieCount = 0;
  store->comingMovieCount = 0;
}

TEST_F(TPageMovieInfoFlaggedTest, TheMenuOpensItsPages) {
  TDataStore* store = TDataStore::getInstance();
  store->releaseConnection();
  struct Case {
    uint32_t button;
    int page;
  };
  for (const Case& c : {Case{0x2600000a, 3}, Case{0x2600000d, 17}, Case{0x2600000b, 18}, Case{0x26000014, 22}}) {
    store->detailListKind = 0;
    command(c.button);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, c.page})) << c.page;
    if (c.page == 18) {
      EXPECT_EQ(store->detailListKind, 2);
    }
    if (c.page == 22) {
      EXPECT_EQ(store->keepListPosition, 1);
    }
    manager_->closePage(c.page, 1);
    // Closing page 22 only used up the keep-position flag.
    EXPECT_EQ(store->keepListPosition, 0);
  }
}

TEST_F(TPageMovieInfoFlaggedTest, TheFavouritesAndTheLandscapePageAreNoDeadEnds) {
  TDataStore::getInstance()->releaseConnection();
  // The favourites keep the back key and are left by their home button.
  command(PageMovieInfo::Favourites);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, PAGE_SCRAP}));
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, PAGE_SCRAP}));
  commandOn(manager_->getPage(PAGE_SCRAP), PageScrap::Home);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(manager_->getPage(PAGE_SCRAP), nullptr);
  // The landscape page keeps the back key and is left by its close button.
  command(PageMovieInfo::Landscape);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, PAGE_MOVIE_WIDE_INFO}));
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, PAGE_MOVIE_WIDE_INFO}));
  commandOn(manager_->getPage(PAGE_MOVIE_WIDE_INFO), PageMovieWideInfo::Close);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(manager_->getPage(PAGE_MOVIE_WIDE_INFO), nullptr);
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_FALSE(quitPosted());
}

}  // namespace
}  // namespace pagestest
