// The page manager over the real window stack and the built resource files:
// the order of a new page's calls, the show and close transitions, closing a
// page wherever its form stands, home, and the page-number checks.
#include "PagesFixture.h"

#include "app/data/TDataStore.h"
#include "graphics/CZimGraphics.h"
#include "ui/TWindowTransition.h"
#include "widgets/TDialog.h"

namespace pagestest {
namespace {

using Log = std::vector<std::string>;

// Shows, closes and creates pages by number and compares what the manager reports with what really
// stands on the window stack. A page and its form's place on the stack are separate facts: a page
// can exist while its form is off the stack, so the tests check both. The order of calls is read
// from the log the recording pages write, and the transitions from the list of recorded effects.
// Both grow with each action, so a test clears them just before the step it measures.
class TPageManagerTest : public PagesFixture {};

TEST_F(TPageManagerTest, TheStartPageIsThereWithItsFormFromTheResourceFiles) {
  ASSERT_EQ(stack_->size(), 1);
  EXPECT_EQ(stack_->getTopWindow()->getId(), 0x26000002u);
  ASSERT_NE(page(1), nullptr);
  EXPECT_EQ(page(1)->getForm(), stack_->getTopWindow());
  // The page is the handler of its own form, which is how events sent to the form reach the page.
  EXPECT_EQ(stack_->getTopWindow()->getNotificationHandler(), page(1));
}

TEST_F(TPageManagerTest, ANewPageGetsItsFormThenOnCreateOnShowThePushAndOnFirstShown) {
  ASSERT_EQ(manager_->showPage(9, 1, 1), 1);
  // The log notes the form's state at the moment of each call: onCreate and onShow already have
  // the form and its handler but run before the push, onFirstShown runs after it.
  EXPECT_EQ(RecordingPage::log(), (Log{"onCreate form handler off-stack", "onShow form handler off-stack",
                                       "onFirstShown form handler on-stack"}));
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 9}));
  EXPECT_EQ(stack_->getTopWindow()->getId(), 0x27c00002u);
}

TEST_F(TPageManagerTest, EveryFormOfTheResourceFilesLoadsUnderItsPage) {
  for (int n = 2; n <= 22; ++n) {
    if (n == 16) continue;
    ASSERT_EQ(manager_->showPage(n, 1, 1), 1) << n;
    EXPECT_EQ(stack_->getTopWindow()->getId(), pageRootId(n)) << n;
  }
  // Nothing is closed in the loop, so the forms pile up: page 1 plus the 20 pages from 2 to 22
  // without 16 make 21.
  EXPECT_EQ(stack_->size(), 21);
}

TEST_F(TPageManagerTest, ShowEffectsBySlideFlagAndThePagesPushedWithoutOne) {
  struct Case {
    int page, flag;
    std::vector<int> effects;
  };
  const Case cases[] = {{9, 1, {14}}, {9, 0, {15}}, {4, 1, {14}}, {20, 7, {15}},
                        {3, 1, {}},   {17, 1, {}},  {18, 0, {}},  {22, 1, {}}};
  // For pages with a show effect, flag 1 gives 14 and the other flags tried, 0 and 7, give 15.
  // Pages 3, 17, 18 and 22 give none with the flags tried here.
  for (const Case& c : cases) {
    transitions_.effects.clear();
    ASSERT_EQ(manager_->showPage(c.page, 1, c.flag), 1);
    EXPECT_EQ(transitions_.effects, c.effects) << c.page << " flag " << c.flag;
    manager_->closePage(c.page, 0);
  }
}

TEST_F(TPageManagerTest, ShowingAnExistingPageReplacesTheTopWithoutCreatingItAgain) {
  manager_->showPage(9, 1, 1);
  manager_->showPage(10, 1, 1);
  RecordingPage* ten = page(10);
  // Page 10 leaves the stack but stays created.
  stack_->removeWindow(nullptr, true);
  RecordingPage::log().clear();
  page(9)->codes.clear();
  ASSERT_EQ(manager_->showPage(10, 1, 1), 1);
  // An existing page gets only onShow: no second onCreate, and no onFirstShown although its form
  // is pushed again.
  EXPECT_EQ(RecordingPage::log(), (Log{"onShow form handler off-stack"}));
  EXPECT_EQ(page(10), ten);
  EXPECT_EQ(stackPages(), (std::vector<int>{1, 10}));
  // Page 9 was replaced without closing events and still exists.
  EXPECT_TRUE(page(9)->codes.empty());
  EXPECT_NE(page(9), nullptr);
}

TEST_F(TPageManagerTest, ShowingTheExistingStartPageGoesHomeInsteadOfPushingItTwice) {
  for (int n : {3, 4, 9}) manager_->showPage(n, 1, 1);
  RecordingPage::log().clear();
  ASSERT_EQ(manager_->showPage(1, 1, 1), 1);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  int shows = 0;
  // Counts the entries that begin with "onShow". Those of onFirstShown begin differently and are
  // left out.
  for (const std::string& e : RecordingPage::log()) shows += e.rfind("onShow", 0) == 0;
  EXPECT_EQ(shows, 2);
  for (int n : {3, 4, 9}) EXPECT_EQ(page(n), nullptr) << n;
}

TEST_F(TPageManagerTest, ClosePageTransitionsByFlag) {
  struct Case {
    int page, flag;
    std::vector<int> effects;
  };
  // The forms close with effect 5 of their own unless the close drops it.
  const Case cases[] = {{9, 0, {}},  {9, 1, {5}},  {7, 0, {5}},  {20, 0, {5}}, {2, 0, {}},
                        {22, 1, {5}}, {3, 0, {5}},  {17, 0, {5}}, {17, 1, {5}}};
  // Page 9 shows the flag at work: 0 drops the form's effect, 1 keeps it. Page 2 also loses it
  // with flag 0, while pages 3, 7, 17 and 20 keep their 5 even then.
  for (const Case& c : cases) {
    manager_->showPage(c.page, 1, 1);
    TWindowTransition own;
    page(c.page)->getForm()->getTransition(own);
    own.hideEffect = 5;
    page(c.page)->getForm()->setTransition(own);
    transitions_.effects.clear();
    ASSERT_EQ(manager_->closePage(c.page, c.flag), 1);
    EXPECT_EQ(transitions_.effects, c.effects) << c.page << " flag " << c.flag;
    EXPECT_EQ(page(c.page), nullptr);
    EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  }
}

TEST_F(TPageManagerTest, ClosingWithoutTransitionClearsTheShowEffectBelowTheTopOnlyWithThreeWindows) {
  auto showEffectOf = [](TWindow* w) {
    TWindowTransition t;
    w->getTransition(t);
    return t.showEffect;
  };
  // Reads the whole transition, changes one field and writes it back, so the form's other effects
  // stay as they were.
  auto setShowEffect = [](TWindow* w, int effect) {
    TWindowTransition t;
    w->getTransition(t);
    t.showEffect = effect;
    w->setTransition(t);
  };
  manager_->showPage(9, 1, 1);
  setShowEffect(page(1)->getForm(), 7);
  manager_->closePage(9, 0);
  // With two windows, page 1 and page 9, the window below keeps its 7.
  EXPECT_EQ(showEffectOf(page(1)->getForm()), 7);

  manager_->showPage(9, 1, 1);
  manager_->showPage(10, 1, 1);
  setShowEffect(page(9)->getForm(), 7);
  manager_->closePage(10, 0);
  // With three windows the one below the top loses its effect: the 7 on page 9 has become -1.
  EXPECT_EQ(showEffectOf(page(9)->getForm()), -1);

  // The favourites page closes like the start page and the reservation menu:
  // with its own close effect, leaving the window below as it is, on three
  // windows as on two.
  manager_->closePage(9, 1);
  // Page 9 was closed just before, so the first pass has page 17 directly on page 1. The second
  // puts page 9 between them, the case in which closing page 10 cleared the effect above.
  for (bool three : {false, true}) {
    SCOPED_TRACE(three ? "three windows" : "two windows");
    if (three) manager_->showPage(9, 1, 1);
    TWindow* below = stack_->getTopWindow();
    setShowEffect(below, 7);
    manager_->showPage(17, 1, 1);
    ASSERT_EQ(stack_->size(), three ? 3 : 2);
    TWindow* favourites = page(17)->getForm();
    // The values 8, 7 and 5 all differ, so an effect taken from the wrong window or the wrong
    // field would show in the checks.
    setShowEffect(favourites, 8);
    TWindowTransition own;
    favourites->getTransition(own);
    own.hideEffect = 5;
    favourites->setTransition(own);
    transitions_.effects.clear();
    ASSERT_EQ(manager_->closePage(17, 0), 1);
    EXPECT_EQ(transitions_.effects, std::vector<int>{5});
    EXPECT_EQ(stack_->getTopWindow(), below);
    EXPECT_EQ(showEffectOf(below), 7);
    EXPECT_EQ(page(17), nullptr);
    if (three) manager_->closePage(9, 1);
  }
}

TEST_F(TPageManagerTest, ClosePageRemovesThePagesOwnFormUnderABoxAndLeavesTheBoxOnTop) {
  manager_->showPage(9, 1, 1);
  TRef box(new TDialog());
  box.as<TDialog>()->setId(4321);
  box.as<TDialog>()->show(stack_, false);
  ASSERT_EQ(stack_->size(), 3);
  // Showing the page and the box has marked areas of its own. They are dropped so that the area
  // read at the end comes from the close alone.
  stack_->clearDirtyRect();
  ASSERT_EQ(manager_->closePage(9, 1), 1);
  EXPECT_EQ(page(9), nullptr);
  ASSERT_EQ(stack_->size(), 2);
  EXPECT_EQ(stack_->getTopWindow(), box.get());
  // Index 0 is the bottom of the stack: the form of page 9 was taken from the middle, and both its
  // neighbours stayed.
  EXPECT_EQ(stack_->getWindowAt(0), page(1)->getForm());
  // The form went from under the box: the whole screen is painted again.
  TRectangle dirty, screen;
  stack_->getDirtyRect(dirty);
  stack_->getScreenRect(screen);
  EXPECT_EQ(dirty, screen);
}

TEST_F(TPageManagerTest, NumbersThatNameNoPageShowNothingAndCloseNothing) {
  for (int n : {-1, 0, 16, 23, 1000}) {
    EXPECT_EQ(manager_->showPage(n, 1, 1), 0) << n;
    EXPECT_EQ(manager_->createPage(n, nullptr), nullptr) << n;
    // Closing answers 1 even when there is nothing to close, so the result does not tell whether a
    // page went. The stack checks below do.
    EXPECT_EQ(manager_->closePage(n, 1), 1) << n;
    EXPECT_EQ(manager_->getPage(n), nullptr) << n;
  }
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  // Closing a page that does not exist removes no window.
  EXPECT_EQ(manager_->closePage(9, 0), 1);
  EXPECT_EQ(stack_->size(), 1);
}

TEST_F(TPageManagerTest, TheFactoryWritesTheRootIdAlsoForAPageThatExists) {
  int32_t root = 0;
  // The factory returns null both for a page that already exists and for a number without a page.
  // Only the root id tells them apart: it is written for page 1 and stays 0 for 16.
  EXPECT_EQ(manager_->createPage(1, &root), nullptr);
  EXPECT_EQ(root, 0x26000002);
  root = 0;
  EXPECT_EQ(manager_->createPage(16, &root), nullptr);
  EXPECT_EQ(root, 0);
}

TEST_F(TPageManagerTest, HomeFromFourPagesKeepsTheStartPageAndForgetsTheWaitingPage) {
  for (int n : {3, 4, 9}) manager_->showPage(n, 1, 1);
  ASSERT_EQ(stackPages(), (std::vector<int>{1, 3, 4, 9}));
  // Page 9 is about to be deleted. If going home did not clear this target, the store would go on
  // pointing to a page that is gone.
  TDataStore::getInstance()->setCompletionTarget(page(9));
  CZimGraphics::setRotateGraphics(true, false);
  transitions_.effects.clear();
  RecordingPage::log().clear();
  ASSERT_EQ(manager_->closeAll(), 1);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  // The pages are deleted from the top of the stack down, and page 1 gets no onShow when it is
  // uncovered.
  EXPECT_EQ(RecordingPage::log(), (Log{"deleted 9", "deleted 4", "deleted 3"}));
  EXPECT_TRUE(transitions_.effects.empty());
  EXPECT_EQ(TDataStore::getInstance()->getCompletionTarget(), nullptr);
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_NE(page(1), nullptr);
}

TEST_F(TPageManagerTest, APageThatClosesItselfFromItsHandlerLivesToTheHandlersEnd) {
  manager_->showPage(9, 1, 1);
  page(9)->onEvent = [](RecordingPage* self, TEvent& event) {
    // Other events also pass through this handler, so it acts on the command sent below alone and
    // leaves the rest unhandled.
    if (event.getSubType() != 1) return false;
    TPageManager::getInstance()->closePage(self->number, 1);
    // Still alive: the window holds the page while it handles the event.
    self->note("after close");
    return true;
  };
  // Fetched before the command is sent, because page(9) is null once the handler has closed the
  // page.
  TWindow* form = page(9)->getForm();
  RecordingPage::log().clear();
  TEvent command;
  command.setComponentEvent(form, 1, 0);
  EXPECT_TRUE(form->handleEvent(command));
  EXPECT_EQ(page(9), nullptr);
  // The order is the proof: the form is already off the stack when the handler writes its note,
  // yet the page is deleted only after that note.
  EXPECT_EQ(RecordingPage::log(), (Log{"after close form handler off-stack", "deleted 9"}));
}

}  // namespace
}  // namespace pagestest
