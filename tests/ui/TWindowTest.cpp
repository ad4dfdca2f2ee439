// Windows: construction, the client container, attaching events, the back
// key, repaint clipping and the input gate of running animations.
#include <gtest/gtest.h>

#include "support/WindowFixture.h"
#include "base/TObjTString.h"
#include "ui/IAnimationManager.h"

namespace {

using uitest::Held;
using uitest::RecordingHandler;

// Answers both queries from plain public fields, so a test can set the running count and the
// blocking wish apart from each other, even to pairs such as none running yet blocking.
class FakeAnimations : public IAnimationManager {
 public:
  int countActive() override { return active; }
  bool blocksInput() override { return blocks; }
  int active = 0;
  bool blocks = false;
};

using TWindowTest = uitest::WindowFixture;

TEST_F(TWindowTest, ANewWindowHoldsOnlyItsClientContainerAndStaysFocusableAndEnabled) {
  Held<TWindow> window(new TWindow());
  EXPECT_TRUE(window->isTaskBarShown());
  EXPECT_TRUE(window->isFocusable());
  EXPECT_FALSE(window->isShown());
  EXPECT_FALSE(window->isOptionFlag());
  EXPECT_TRUE(window->isOptionFlag64());
  EXPECT_EQ(window->getWindow(), window.get());
  // Naming TContainer:: calls the base version directly, which looks at the window's own children.
  // The client container is the single one, so index 0 below must be it.
  ASSERT_EQ(window->TContainer::getChildCount(), 1);
  TContainer* client = window->getClientContainer();
  EXPECT_EQ(window->TContainer::getChildAt(0), client);
  EXPECT_EQ(client->getWindow(), window.get());
  EXPECT_TRUE(window->isKindOf(&TContainer::s_class));
  EXPECT_TRUE(window->isKindOf(&TWindow::s_class));

  // The test's own reference keeps the child alive past removeChild(), so its window and parent
  // can still be read as null afterwards.
  Held<TComponent> child(new TComponent());
  EXPECT_EQ(window->add(child), 0);
  EXPECT_EQ(child->getParent(), client);
  EXPECT_EQ(child->getWindow(), window.get());
  EXPECT_EQ(window->TContainer::getChildCount(), 1);
  EXPECT_TRUE(window->removeChild(child));
  EXPECT_EQ(child->getWindow(), nullptr);
  EXPECT_EQ(child->getParent(), nullptr);

  // A window ignores these three setters: each getter below still answers the opposite of what was
  // just set.
  window->setFocusable(false);
  window->setEnabled(false);
  window->setOptionFlag(true);
  EXPECT_TRUE(window->isFocusable());
  EXPECT_TRUE(window->isEnabled());
  EXPECT_FALSE(window->isOptionFlag());
}

TEST_F(TWindowTest, PushingOverAWindowTellsBothAboutTheNewOne) {
  TWindowStack stack;
  Held<TWindow> w1(new TWindow());
  Held<TWindow> w2(new TWindow());
  Held<RecordingHandler> h1(new RecordingHandler());
  Held<RecordingHandler> h2(new RecordingHandler());
  // Both handlers go in before the first push, because the events counted below are sent while
  // pushWindow() runs.
  w1->setNotificationHandler(h1);
  w2->setNotificationHandler(h2);
  EXPECT_EQ(stack.pushWindow(w1, nullptr), 0);
  EXPECT_EQ(stack.pushWindow(w2, nullptr), 1);
  EXPECT_EQ(h2->count(ZIM_EVENT_WINDOW_ATTACHED), 1);
  EXPECT_EQ(h2->count(ZIM_EVENT_WINDOW_COVERED), 0);
  // Without this count the loop over h1->seen could pass having compared nothing.
  ASSERT_EQ(h1->count(ZIM_EVENT_WINDOW_COVERED), 1);
  for (const uitest::Seen& s : h2->seen)
    if (s.code == ZIM_EVENT_WINDOW_ATTACHED) {
      EXPECT_EQ(s.component, w2.get());
    }
  for (const uitest::Seen& s : h1->seen)
    if (s.code == ZIM_EVENT_WINDOW_COVERED) {
      EXPECT_EQ(s.component, w2.get());
    }
  EXPECT_TRUE(w2->isShown());
  EXPECT_TRUE(w2->isFocused());
  EXPECT_FALSE(w1->isFocused());
  TRectangle bounds, screen;
  w2->getBounds(bounds);
  stack.getScreenRect(screen);
  EXPECT_EQ(bounds, screen);  // an auto-bounds window takes the screen
  EXPECT_EQ(w2->getWindowStack(), &stack);

  // Removing the top: 67 to it, 66 to the one below naming the removed one.
  h1->seen.clear();
  // count() runs over everything recorded so far, so both lists are emptied to leave just what the
  // removal sends.
  h2->seen.clear();
  // A null window means the top one, here w2. Its Held reference keeps it valid for the pointer
  // comparison and the isShown() check that follow.
  EXPECT_EQ(stack.removeWindow(nullptr, true), 0);
  EXPECT_EQ(h2->count(ZIM_EVENT_WINDOW_CLOSING), 1);
  ASSERT_EQ(h1->count(ZIM_EVENT_WINDOW_ABOVE_CLOSED), 1);
  for (const uitest::Seen& s : h1->seen)
    if (s.code == ZIM_EVENT_WINDOW_ABOVE_CLOSED) {
      EXPECT_EQ(s.component, w2.get());
    }
  EXPECT_FALSE(w2->isShown());
  EXPECT_TRUE(w1->isFocused());
}

TEST_F(TWindowTest, AnUnhandledBackKeyClosesTheTopWindowUnlessAComponentTakesIt) {
  TWindowStack stack;
  Held<TWindow> bottom(new TWindow());
  stack.pushWindow(bottom, nullptr);
  {
    // The stack's reference is the only one: the window must outlive its
    // own key handling all the same, which here reads the window after the
    // base closed it.
    struct Inspecting : TWindow {
      bool processKeyEvent(TEvent& e) override {
        bool handled = TWindow::processKeyEvent(e);
        *shownAfter = isShown();
        return handled;
      }
      // Points at a flag in the test, since the window itself may be gone by the time the result
      // is checked.
      bool* shownAfter = nullptr;
    };
    // Starts as true, so the final check passes only if the override ran and saw the window no
    // longer shown.
    bool shownAfter = true;
    // A raw pointer without Held, so it must not be used after processEvent(); the checks read the
    // stack and the local flag instead.
    auto* top = new Inspecting();
    top->shownAfter = &shownAfter;
    stack.pushWindow(top, nullptr);
    TEvent back = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_BACK);
    EXPECT_TRUE(stack.processEvent(back));
    EXPECT_EQ(stack.size(), 1);
    EXPECT_FALSE(shownAfter);
  }
  // A focused component that takes the back key keeps the window.
  struct BackTaker : TComponent {
    // Reporting the back key as handled is what stops the window's default close. Other keys give
    // false.
    bool processKeyEvent(TEvent& e) override { return e.getKeyValue() == ZIM_KEY_BACK; }
  };
  Held<TWindow> top(new TWindow());
  stack.pushWindow(top, nullptr);
  Held<TComponent> eater(new BackTaker());
  eater->setFocusable(true);
  top->add(eater);
  eater->requestFocus(0);
  // If the focus were elsewhere, the key would not reach eater and the size check below would test
  // the wrong thing.
  ASSERT_EQ(top->getFocusedComponent(true), eater.get());
  TEvent back = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_BACK);
  EXPECT_TRUE(stack.processEvent(back));
  // Both bottom and top remain, the same two windows as before the key.
  EXPECT_EQ(stack.size(), 2);
}

TEST_F(TWindowTest, RepaintRequestsAreClippedToTheWindow) {
  TWindowStack stack;
  Held<TWindow> window(new TWindow());
  window->setBounds(TRectangle(10, 20, 100, 50));
  stack.pushWindow(window, nullptr);
  // The window covers x 10 to 109 and y 20 to 69. The second request starts at (100, 60) and runs
  // past both far edges, so the cut leaves 110 - 100 = 10 by 70 - 60 = 10. Four times -1 is how
  // the stack reports that nothing is marked.
  struct Case {
    TRectangle request;
    TRectangle dirty;
  } cases[] = {
      {TRectangle(0, 0, 300, 300), TRectangle(10, 20, 100, 50)},
      {TRectangle(100, 60, 50, 50), TRectangle(100, 60, 10, 10)},
      {TRectangle(30, 30, 5, 5), TRectangle(30, 30, 5, 5)},
      {TRectangle(200, 200, 5, 5), TRectangle(-1, -1, -1, -1)},  // outside: nothing
  };
  for (const Case& c : cases) {
    // Marks left by the push or by the case before could otherwise end up in this case's result.
    stack.clearDirtyRect();
    window->repaintRect(c.request);
    TRectangle dirty;
    stack.getDirtyRect(dirty);
    EXPECT_EQ(dirty, c.dirty);
  }
  stack.clearDirtyRect();
  window->repaint();
  TRectangle dirty;
  stack.getDirtyRect(dirty);
  EXPECT_EQ(dirty, TRectangle(10, 20, 100, 50));

  // A window without stack marks nothing and does not crash.
  Held<TWindow> loose(new TWindow());
  loose->repaint();
  loose->repaintRect(TRectangle(0, 0, 10, 10));
}

TEST_F(TWindowTest, CoversRectNeedsTheWholeRectangleInside) {
  Held<TWindow> window(new TWindow());
  // Both axes run from 10 up to, but not including, 110.
  window->setBounds(TRectangle(10, 10, 100, 100));
  EXPECT_TRUE(window->coversRect(TRectangle(10, 10, 100, 100)));
  EXPECT_TRUE(window->coversRect(TRectangle(50, 50, 10, 10)));
  // One pixel too far left is enough to fail.
  EXPECT_FALSE(window->coversRect(TRectangle(9, 10, 10, 10)));
  // Across, 100 + 11 = 111 passes the edge at 110 by one pixel; down, 100 + 10 = 110 just fits.
  EXPECT_FALSE(window->coversRect(TRectangle(100, 100, 11, 10)));
}

TEST_F(TWindowTest, RunningBlockingAnimationsHoldBackKeys) {
  TWindowStack stack;
  Held<TWindow> window(new TWindow());
  FakeAnimations animations;
  window->setAnimationManager(&animations);
  stack.pushWindow(window, nullptr);
  // A key is held back only when an animation is running and the manager also asks for blocking;
  // either one alone lets it through.
  struct Case {
    int active;
    bool blocks;
    bool delivered;
  } cases[] = {{0, true, true}, {1, false, true}, {1, true, false}};
  for (const Case& c : cases) {
    animations.active = c.active;
    animations.blocks = c.blocks;
    // Each round needs a fresh event, because the outcome is read from a flag on the event itself.
    TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_3);
    window->processKeyEvent(key);
    // A held-back key comes out with FLAG_MARKED set, so a clear bit counts as delivered. For {1,
    // true} the bit is set, the comparison gives false, and that equals the expected value.
    EXPECT_EQ((key.getFlags() & TEvent::FLAG_MARKED) == 0, c.delivered) << c.active << c.blocks;
  }
  // The fake is declared after the window and is destroyed first, so it is detached here to leave
  // the window no dangling pointer.
  window->setAnimationManager(nullptr);
}

}  // namespace
