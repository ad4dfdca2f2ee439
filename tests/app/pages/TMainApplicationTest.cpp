// The application object over the real window stack: the back key by the
// top window's id, the end key on its up stroke, the repaint guards and the
// rotation across deactivation.
#include "PagesFixture.h"

#include "app/data/TDataStore.h"
#include "app/data/TWebClient.h"
#include "app/pages/spine/CreateApplication.h"
#include "base/TStringArray.h"
#include "app/pages/spine/TProgressDialog.h"
#include "graphics/CZimGraphics.h"
#include "ui/TComponentUi.h"
#include "ui/TWindowTransition.h"

namespace pagestest {
namespace {

// Sends keys, repaints, activation changes and the stop to the application object, then reads the
// outcome from the window stack, the page manager, the recorded transitions and the posted quit.
// Page 1 is already on the stack when a test begins, so the tests add only what they need above
// it. Painting is judged by the dirty rectangle: a repaint that runs empties it, one that is held
// back leaves it valid. Rotation and the web client are shared by the whole process, so a test
// that depends on them sets them first.
class TMainApplicationTest : public PagesFixture {
 protected:
  // True when the dirty rectangle is still waiting after a repaint.
  bool repaintLeavesDirtyArea() {
    // repaint() is expected to return true whether or not it painted, so its result cannot tell
    // the two apart. The rectangle added here can: it is gone after a real repaint and still valid
    // after a refused one.
    stack_->addDirtyRect(TRectangle(0, 0, 10, 10));
    EXPECT_TRUE(app_->repaint());
    TRectangle dirty;
    stack_->getDirtyRect(dirty);
    return dirty.isValid();
  }
};

// Each pass starts and must end with page 1 alone on the stack, so one page's outcome cannot
// influence the next case.
TEST_F(TMainApplicationTest, BackKeyByTheTopWindowsId) {
  enum Expect { Closed, Passed, Kept };
  struct Case {
    int page;
    Expect expect;
  };
  // Every page above the start page, shown on it alone.
  const Case cases[] = {{2, Closed},  {3, Passed},  {4, Closed},  {5, Closed},  {6, Closed},  {7, Closed},
                        {8, Closed},  {9, Closed},  {10, Closed}, {11, Closed}, {12, Closed}, {13, Passed},
                        {14, Closed}, {15, Closed}, {17, Kept},   {18, Kept},   {19, Passed}, {20, Closed},
                        {21, Passed}, {22, Closed}};
  for (const Case& c : cases) {
    ASSERT_EQ(manager_->showPage(c.page, 1, 1), 1) << c.page;
    page(c.page)->codes.clear();
    const bool consumed = key(TEvent::KEY_DOWN, ZIM_KEY_BACK);
    switch (c.expect) {
      case Closed:
        EXPECT_TRUE(consumed) << c.page;
        EXPECT_EQ(page(c.page), nullptr) << c.page;
        break;
      case Passed:
        // The page's own window had the key; a plain form does not take
        // it, and the manager closes the page.
        EXPECT_TRUE(consumed) << c.page;
        EXPECT_EQ(page(c.page), nullptr) << c.page;
        break;
      case Kept:
        // Consumed, and nothing happens: the page is left by its buttons.
        EXPECT_TRUE(consumed) << c.page;
        EXPECT_EQ(stackPages(), (std::vector<int>{1, c.page})) << c.page;
        // A kept page is still on the stack at this point. It is closed by hand, or the check
        // after the switch would end the test.
        manager_->closePage(c.page, 1);
        break;
    }
    ASSERT_EQ(stackPages(), (std::vector<int>{1})) << c.page;
    EXPECT_FALSE(quitPosted());
  }
}

// Quitting is only posted: the key is consumed and page 1 stays on the stack.
TEST_F(TMainApplicationTest, BackKeyOnTheStartPageQuits) {
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_TRUE(quitPosted());
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
}

TEST_F(TMainApplicationTest, BackKeyOnTheReservedIdTheProgressDialogAndAnyOtherWindow) {
  TRef reserved(new TWindow());
  reserved.as<TWindow>()->setId(0x29800002);
  stack_->pushWindow(reserved.as<TWindow>(), nullptr);
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stack_->getTopWindow(), reserved.get());
  // The key left this window on top, so the test takes it off itself before it pushes the next
  // one.
  stack_->removeWindow(nullptr, true);

  TRef progress(new TProgressDialog("영화정보 불러오는 중..."));
  progress.as<TWindow>()->setId(TMainApplication::kProgressDialogId);
  stack_->pushWindow(progress.as<TWindow>(), nullptr);
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(stack_->getTopWindow(), progress.get());
  stack_->removeWindow(nullptr, true);

  // Another window: the key goes on to the stack, whose window closes.
  TRef other(new TWindow());
  other.as<TWindow>()->setId(12345);
  stack_->pushWindow(other.as<TWindow>(), nullptr);
  // Only the effect counts here, not the returned value: the stack is back to page 1, and the key
  // that closed the window did not go on to page 1 and post a quit.
  key(TEvent::KEY_DOWN, ZIM_KEY_BACK);
  EXPECT_EQ(stackPages(), (std::vector<int>{1}));
  EXPECT_FALSE(quitPosted());
}

TEST_F(TMainApplicationTest, BackOnTheDetailPageSkipsTheSlideBackToTheLandscapePage) {
  // The plain pass has to come first. The landscape pass leaves page 18 on the stack, and page 2
  // would then stand on it in a later pass as well.
  for (bool landscape : {false, true}) {
    if (landscape) manager_->showPage(18, 1, 1);
    manager_->showPage(2, 1, 1);
    TWindowTransition own;
    page(2)->getForm()->getTransition(own);
    // The 5 serves as a marker: seen in the recorded effects, it proves the form closed with its
    // own effect; an empty list proves the effect was dropped.
    own.hideEffect = 5;
    page(2)->getForm()->setTransition(own);
    transitions_.effects.clear();
    EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
    EXPECT_EQ(page(2), nullptr);
    EXPECT_EQ(transitions_.effects, landscape ? std::vector<int>{} : std::vector<int>{5}) << landscape;
  }
}

TEST_F(TMainApplicationTest, TheEndKeyActsOnItsUpStrokeAndStillReachesTheStack) {
  manager_->showPage(9, 1, 1);
  page(9)->getForm()->setHasBehavior(true);
  TWebClient::getInstance()->close();
  CZimGraphics::setRotateGraphics(true, false);
  key(TEvent::KEY_DOWN, ZIM_KEY_END);
  EXPECT_FALSE(quitPosted());
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  // Cleared between the two strokes, so the single code 4 expected below can come only from the up
  // stroke.
  page(9)->codes.clear();
  key(TEvent::KEY_UP, ZIM_KEY_END);
  EXPECT_TRUE(quitPosted());
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  EXPECT_FALSE(TWebClient::getInstance()->isConnected());
  // The raw key went on to the window on top.
  EXPECT_EQ(page(9)->codes, std::vector<int>{4});
}

TEST_F(TMainApplicationTest, RepaintsWaitWhilePaintingIsSuspended) {
  EXPECT_FALSE(repaintLeavesDirtyArea());
  app_->onDeactivate(-1, -1);
  EXPECT_TRUE(repaintLeavesDirtyArea());
  app_->onActivate(-1, -1);
  // Removes the area that the suspended repaint left behind, so the last check starts with nothing
  // but the helper's own rectangle.
  stack_->clearDirtyRect();
  EXPECT_FALSE(repaintLeavesDirtyArea());
}

TEST_F(TMainApplicationTest, RepaintsWaitWhileAPageIsClosedWithoutTransition) {
  manager_->showPage(9, 1, 1);
  manager_->showPage(10, 1, 1);
  // Static because the handler below captures nothing, yet has to write its result here. A static
  // keeps its value between runs, hence the separate reset.
  static bool dirtyAfterRepaint;
  dirtyAfterRepaint = false;
  // Page 9 becomes the top while page 10 goes and repaints at once.
  page(9)->onEvent = [](RecordingPage*, TEvent& event) {
    if (event.getSubType() != ZIM_EVENT_WINDOW_ABOVE_CLOSED) return false;
    TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
    stack->addDirtyRect(TRectangle(0, 0, 10, 10));
    TMainApplication::getInstance()->repaint();
    TRectangle dirty;
    stack->getDirtyRect(dirty);
    dirtyAfterRepaint = dirty.isValid();
    return false;
  };
  // Flag 0 closes without a transition. The handler of page 9 runs inside this call, so its
  // repaint falls within the closing state, which must be over again when the call returns.
  manager_->closePage(10, 0);
  EXPECT_TRUE(dirtyAfterRepaint);
  EXPECT_FALSE(manager_->isClosing());
}

// A look that repaints the application from inside its own painting, as the
// busy frame's tick does from a paint.
class NestingLook : public TComponentUi {
 public:
  // The order matters: the area is added before the nested repaint, so if that call is refused the
  // area is still there to be read afterwards.
  bool paint(TComponent*, CZimGraphics*) override {
    TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
    stack->addDirtyRect(TRectangle(0, 0, 4, 4));
    busyInside = TMainApplication::isPaintBusy();
    TMainApplication::getInstance()->repaint();
    TRectangle dirty;
    stack->getDirtyRect(dirty);
    nestedLeftDirty = dirty.isValid();
    return false;
  }
  // Both results start as false, so the test also fails when paint() is never reached.
  bool busyInside = false;
  bool nestedLeftDirty = false;
};

TEST_F(TMainApplicationTest, ARepaintDoesNotStartInsideAnother) {
  auto* look = new NestingLook();
  page(1)->getForm()->setUi(look, true);
  // Makes the whole screen due for painting, so the outer repaint reaches the form of page 1 and
  // with it the look.
  stack_->markAllDirty();
  app_->repaint();
  EXPECT_TRUE(look->busyInside);
  EXPECT_TRUE(look->nestedLeftDirty);
  EXPECT_FALSE(TMainApplication::isPaintBusy());
}

TEST_F(TMainApplicationTest, RotationIsOffInTheBackgroundAndBackOnReturn) {
  CZimGraphics::setRotateGraphics(true, false);
  app_->onDeactivate(-1, -1);
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
  app_->onActivate(-1, -1);
  EXPECT_TRUE(CZimGraphics::isRotatedGraphics());
  // The second round starts unrotated: coming back restores the state from before the deactivation
  // and does not simply switch rotation on.
  CZimGraphics::setRotateGraphics(false, false);
  app_->onDeactivate(-1, -1);
  app_->onActivate(-1, -1);
  EXPECT_FALSE(CZimGraphics::isRotatedGraphics());
}

TEST_F(TMainApplicationTest, AtTheEndThePagesAndTheStoreGoBeforeTheFramework) {
  manager_->showPage(9, 1, 1);
  RecordingPage::log().clear();
  app_->stop();
  // The pages go in ascending order here, 1 before 9, whereas going home deletes from the top
  // down.
  EXPECT_EQ(RecordingPage::log(), (std::vector<std::string>{"deleted 1", "deleted 9"}));
  EXPECT_EQ(TPageManager::getInstance()->getPage(1), nullptr);
  // The check above asked for the manager after the stop, so the instance is destroyed here and
  // none is left for a later test.
  TPageManager::destroyInstance();
}

TEST_F(TMainApplicationTest, CreatingTheApplicationAgainKeepsItWithNewArgumentsAndNoWindows) {
  char first[] = "first";
  char second[] = "second";
  char* argv[] = {first, second};
  EXPECT_EQ(createApplication(2, argv), app_);
  EXPECT_EQ(app_->getArguments()->size(), 2);
  EXPECT_EQ(std::string(app_->getArguments()->elementAt(1).c_str()), "second");
  // One argument after two gives a list of one: the new arguments replace the old ones, as
  // appending would give three.
  EXPECT_EQ(createApplication(1, argv), app_);
  EXPECT_EQ(app_->getArguments()->size(), 1);
  EXPECT_EQ(stack_->size(), 0);
}

}  // namespace
}  // namespace pagestest
