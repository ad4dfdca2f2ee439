// The program information page: its version label, close and back, and the
// update that ends the program half a second later; the page's screenshot.
#include "MenuPagesFixture.h"

#include "ids/PageQevInfo.h"
#include "widgets/TLabel.h"

namespace pagestest {
namespace {

class TPageQevInfoTest : public MenuPagesFixture {
 protected:
  std::string versionText() const {
    auto* label = dynamic_cast<TLabel*>(info()->getForm()->findComponentById(PageQevInfo::Version));
    return label ? std::string(label->getText().c_str()) : std::string("(no label)");
  }
};

TEST_F(TPageQevInfoTest, ShowsTheVersionOnEveryShow) {
  for (int round = 0; round < 2; ++round) {
    open(PAGE_QEV_INFO);
    ASSERT_NE(info(), nullptr);
    EXPECT_EQ(stackPages(), (std::vector<int>{1, 22}));
    EXPECT_EQ(versionText(), "V 1.0.0");
    // Shown without the manager's slide.
    EXPECT_TRUE(transitions_.effects.empty());
    tap(PAGE_QEV_INFO, PageQevInfo::Close);
    EXPECT_EQ(stackPages(), (std::vector<int>{1}));
    EXPECT_EQ(info(), nullptr);
  }
}

TEST_F(TPageQevInfoTest, TheBackKeyClosesItLikeTheCloseButton) {
  open(PAGE_QEV_INFO);
  EXPECT_TRUE(backKey());
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_EQ(info(), nullptr);
  EXPECT_FALSE(quitPosted());
}

TEST_F(TPageQevInfoTest, UpdateEndsTheProgramHalfASecondLater) {
  open(PAGE_QEV_INFO);
  tap(PAGE_QEV_INFO, PageQevInfo::Update);
  run(TPageQevInfo::kQuitDelayMs - 10);
  EXPECT_FALSE(quitPosted());
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 22}));
  run(10);
  EXPECT_TRUE(quitPosted());
}

TEST_F(TPageQevInfoTest, OnlyTheQuitTimerEndsTheProgram) {
  open(PAGE_QEV_INFO);
  // The base's busy animation ticks on the page: the program goes on.
  info()->startBusy();
  run(300);
  EXPECT_TRUE(info()->isBusy());
  EXPECT_FALSE(quitPosted());
  info()->stopBusy();
}

TEST_F(TPageQevInfoTest, ClosedBeforeItsTimeThePageLeavesNoTimerBehind) {
  open(PAGE_QEV_INFO);
  tap(PAGE_QEV_INFO, PageQevInfo::Update);
  tap(PAGE_QEV_INFO, PageQevInfo::Close);
  run(1000);
  EXPECT_FALSE(quitPosted());
}

TEST_F(TPageQevInfoTest, TheApplicationsFactoryMakesBothMenuPages) {
  TPageManager::setPageFactory(nullptr);
  open(PAGE_QEV_INFO);
  EXPECT_NE(info(), nullptr);
  tap(PAGE_QEV_INFO, PageQevInfo::Close);
  open(PAGE_RSV);
  EXPECT_NE(menu(), nullptr);
}

TEST_F(TPageQevInfoTest, Screenshot) {
  open(PAGE_QEV_INFO);
  EXPECT_TRUE(screenMatches("page_qev_info_480x800"));
}

}  // namespace
}  // namespace pagestest
