// The window stack: key and touch gates, capture and grab, closing on an
// outside touch, windows that close themselves from their own handlers,
// input dropped during transitions and blocking animations, and painting
// with the 20 ms throttle.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/WindowFixture.h"
#include "graphics/CZimGraphicsImpl.h"
#include "ui/TSoftkeyPane.h"
#include "ui/IAnimationManager.h"
#include "ui/ITouchEventReceiver.h"
#include "ui/ITransitionAnimator.h"

namespace {

using uitest::Held;
using uitest::RecordingHandler;

// Records the touches it gets (their points are in its coordinates) and
// handles them as a plain component does.
class TouchRecorder : public TComponent {
 public:
  bool processTouchEvent(TEvent& event) override {
    touches.push_back({event.getSubType(), event.getPoint()});
    return TComponent::processTouchEvent(event);
  }
  struct Touch {
    int action;
    CZimPoint point;
  };
  std::vector<Touch> touches;
};

class FakeTransition : public ITransitionAnimator {
 public:
  bool isRunning() override { return running; }
  void stop() override {
    running = false;
    ++stops;
  }
  void captureFromFrame() override { ++captures; }
  void start(TWindow*, int effect, int, int, int) override {
    running = true;
    started.push_back(effect);
  }
  bool running = false;
  int stops = 0;
  int captures = 0;
  std::vector<int> started;
};

class FakeAnimations : public IAnimationManager {
 public:
  int countActive() override { return active; }
  bool blocksInput() override { return blocks; }
  int active = 0;
  bool blocks = false;
};

class TWindowStackTest : public uitest::WindowFixture {
 protected:
  // A window with a recording handler, pushed on the stack.
  TWindow* pushRecorded(RecordingHandler** handlerOut = nullptr, TWindow* window = nullptr) {
    if (!window) window = new TWindow();
    auto* handler = new RecordingHandler();
    keep_.push_back(TRef(handler));
    keep_.push_back(TRef(window));
    window->setNotificationHandler(handler);
    stack_.pushWindow(window, nullptr);
    if (handlerOut) *handlerOut = handler;
    return window;
  }
  bool send(TEvent event) { return stack_.processEvent(event); }

  TWindowStack stack_;
  std::vector<TRef> keep_;
};

TEST_F(TWindowStackTest, AKeyUpWhoseDownWentToAnotherWindowIsDropped) {
  RecordingHandler* first = nullptr;
  RecordingHandler* second = nullptr;
  pushRecorded(&first);
  // The first window's select pushes a second one during the key-down.
  first->react = [&](TEvent& e) {
    if (e.getSubType() == ZIM_EVENT_SELECT) pushRecorded(&second);
    return true;
  };
  send(uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT));
  ASSERT_EQ(stack_.size(), 2);
  second->onUnrouted = [](TEvent&) { return true; };
  EXPECT_FALSE(send(uitest::keyEvent(TEvent::KEY_UP, ZIM_KEY_SELECT)));
  EXPECT_EQ(second->unrouted, 0);  // the up never reached the window
  // A full press on the new window passes both ways.
  EXPECT_TRUE(send(uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1)));
  EXPECT_TRUE(send(uitest::keyEvent(TEvent::KEY_UP, ZIM_KEY_1)));
  EXPECT_EQ(second->unrouted, 2);
  // After the up, another up without down is dropped again.
  EXPECT_FALSE(send(uitest::keyEvent(TEvent::KEY_UP, ZIM_KEY_1)));
  EXPECT_EQ(second->unrouted, 2);
}

TEST_F(TWindowStackTest, ACapturedTouchFollowsItsButtonUntilTheNextPress) {
  RecordingHandler* handler = nullptr;
  TWindow* window = pushRecorded(&handler);
  Held<TouchRecorder> button(new TouchRecorder());
  button->setBounds(TRectangle(100, 200, 80, 40));
  button->setFocusable(true);
  window->add(button);

  EXPECT_TRUE(send(uitest::touchEvent(ZIM_TOUCH_PRESS, 110, 210)));
  EXPECT_EQ(stack_.getTouchCapture(), button.get());
  EXPECT_TRUE(button->isFocused());
  // Moved off the button: still delivered to it, in its own coordinates.
  send(uitest::touchEvent(ZIM_TOUCH_MOVE, 300, 500));
  ASSERT_FALSE(button->touches.empty());
  EXPECT_EQ(button->touches.back().point, CZimPoint(200, 300));
  // Released outside: the pressed look went off on the way out, no select.
  send(uitest::touchEvent(ZIM_TOUCH_RELEASE, 300, 500));
  EXPECT_EQ(handler->count(ZIM_EVENT_SELECT), 0);
  EXPECT_EQ(stack_.getTouchCapture(), nullptr);

  // A tap inside selects; a press elsewhere clears the capture first.
  send(uitest::touchEvent(ZIM_TOUCH_PRESS, 120, 220));
  send(uitest::touchEvent(ZIM_TOUCH_RELEASE, 120, 220));
  EXPECT_EQ(handler->count(ZIM_EVENT_SELECT), 1);
  button->captureTouch();
  ASSERT_EQ(stack_.getTouchCapture(), button.get());
  const size_t before = button->touches.size();
  send(uitest::touchEvent(ZIM_TOUCH_PRESS, 5, 5));
  EXPECT_NE(stack_.getTouchCapture(), button.get());
  EXPECT_EQ(button->touches.size(), before);
}

TEST_F(TWindowStackTest, AGrabSeesTouchesBeforeTheCaptureAndTheHookBeforeBoth) {
  TWindow* window = pushRecorded();
  Held<TouchRecorder> captured(new TouchRecorder());
  captured->setBounds(TRectangle(0, 0, 50, 50));
  captured->setFocusable(true);
  Held<TouchRecorder> grabber(new TouchRecorder());
  grabber->setBounds(TRectangle(200, 300, 50, 50));
  grabber->setFocusable(true);
  window->add(captured);
  window->add(grabber);
  struct Hook : ITouchEventReceiver {
    void onTouchEvent(TEvent& e) override { points.push_back(e.getPoint()); }
    std::vector<CZimPoint> points;
  } hook;
  stack_.setTouchEventHook(&hook);

  send(uitest::touchEvent(ZIM_TOUCH_PRESS, 10, 10));  // captures
  ASSERT_EQ(stack_.getTouchCapture(), captured.get());
  grabber->grabTouch();
  send(uitest::touchEvent(ZIM_TOUCH_MOVE, 210, 320));
  ASSERT_EQ(grabber->touches.size(), 1u);
  EXPECT_EQ(grabber->touches[0].point, CZimPoint(10, 20));
  EXPECT_EQ(captured->touches.size(), 1u);  // only the press
  ASSERT_EQ(hook.points.size(), 2u);
  EXPECT_EQ(hook.points[1], CZimPoint(10, 20));
  grabber->releaseTouchGrab();
  send(uitest::touchEvent(ZIM_TOUCH_MOVE, 20, 20));
  EXPECT_EQ(captured->touches.size(), 2u);
  stack_.setTouchEventHook(nullptr);
}

TEST_F(TWindowStackTest, ACloseOnOutsideTouchDialogClosesOnlyWhenPressAndReleaseAreOutside) {
  struct Case {
    CZimPoint press;
    CZimPoint release;
    bool closes;
  } cases[] = {
      {{5, 5}, {6, 6}, true},        // both outside
      {{150, 350}, {5, 5}, false},   // pressed on the dialog
      {{150, 350}, {160, 360}, false},
      {{5, 5}, {150, 350}, false},   // released on the dialog: the window did not see the press
  };
  pushRecorded();
  for (const Case& c : cases) {
    Held<TWindow> dialog(new TWindow());
    dialog->setBounds(TRectangle(100, 300, 200, 100));
    dialog->setCloseOnOutsideTouch(true);
    pushRecorded(nullptr, dialog);
    ASSERT_EQ(stack_.size(), 2);
    send(uitest::touchEvent(ZIM_TOUCH_PRESS, c.press.x, c.press.y));
    send(uitest::touchEvent(ZIM_TOUCH_RELEASE, c.release.x, c.release.y));
    EXPECT_EQ(stack_.size() == 1, c.closes) << c.press.x << "," << c.release.x;
    if (stack_.size() == 2) stack_.removeWindow(nullptr, true);
  }
}

TEST_F(TWindowStackTest, WindowsThatCloseThemselvesFromTheirHandlersStayValidToTheEnd) {
  struct Case {
    const char* name;
    int how;  // 0 removeWindow at once, 1 deferred, 2 every window, 3 replace
  } cases[] = {{"at once", 0}, {"deferred", 1}, {"all", 2}, {"replace", 3}};
  for (const Case& c : cases) {
    RecordingHandler* handler = nullptr;
    pushRecorded();
    auto* window = new TWindow();  // the stack's reference is the only one
    pushRecorded(&handler, window);
    keep_.pop_back();
    auto* button = new TComponent();
    button->setBounds(TRectangle(0, 0, 100, 100));
    button->setFocusable(true);
    window->add(button);
    int after = 0;
    handler->react = [&](TEvent& e) {
      if (e.getSubType() != ZIM_EVENT_SELECT) return false;
      if (c.how == 0) stack_.removeWindow(nullptr, true);
      if (c.how == 1) stack_.removeWindow(nullptr, false);
      if (c.how == 2) stack_.removeAllWindows();
      if (c.how == 3) pushRecorded(nullptr, nullptr), stack_.removeWindow(nullptr, true),
                      stack_.replaceTopWindow(new TWindow(), nullptr);
      // The window and its component are still alive here.
      after = window->getChildCount() + (button->getWindow() == window ? 1 : 0);
      return true;
    };
    send(uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT));
    EXPECT_EQ(after, 2) << c.name;
    send(uitest::touchEvent(ZIM_TOUCH_PRESS, 10, 10));
    send(uitest::touchEvent(ZIM_TOUCH_RELEASE, 10, 10));
    stack_.removeAllWindows();
    keep_.clear();
  }
}

TEST_F(TWindowStackTest, InputIsDroppedWhileATransitionOrABlockingAnimationRuns) {
  FakeTransition transition;
  stack_.setTransitionAnimator(&transition);
  RecordingHandler* handler = nullptr;
  TWindow* window = pushRecorded(&handler);
  handler->onUnrouted = [](TEvent&) { return true; };
  TWindowTransition slide;
  slide.showEffect = 3;
  slide.hideEffect = 4;
  Held<TWindow> sliding(new TWindow());
  sliding->setTransition(slide);
  sliding->setNotificationHandler(handler);
  stack_.pushWindow(sliding, nullptr);
  EXPECT_EQ(transition.captures, 1);
  EXPECT_EQ(transition.started, std::vector<int>{3});
  ASSERT_TRUE(transition.running);

  const int unrouted = handler->unrouted;
  EXPECT_FALSE(send(uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1)));
  EXPECT_FALSE(send(uitest::touchEvent(ZIM_TOUCH_PRESS, 10, 10)));
  EXPECT_EQ(handler->unrouted, unrouted);
  // The dirty rectangle grows and waits for the end of the transition.
  stack_.clearDirtyRect();
  stack_.addDirtyRect(TRectangle(0, 0, 10, 10));
  stack_.addDirtyRect(TRectangle(50, 50, 10, 10));
  EXPECT_FALSE(stack_.refresh(false, false));
  TRectangle dirty;
  stack_.getDirtyRect(dirty);
  EXPECT_EQ(dirty, TRectangle(0, 0, 60, 60));
  transition.running = false;
  EXPECT_TRUE(stack_.refresh(false, false));
  stack_.getDirtyRect(dirty);
  EXPECT_FALSE(dirty.isValid());

  // Removing it plays its hide effect on the window that comes back on top.
  stack_.removeWindow(nullptr, true);
  EXPECT_EQ(transition.started, (std::vector<int>{3, 4}));
  transition.running = false;

  FakeAnimations animations;
  window->setAnimationManager(&animations);
  struct Case {
    int active;
    bool blocks;
    bool delivered;
  } cases[] = {{1, true, false}, {1, false, true}, {0, true, true}};
  for (const Case& c : cases) {
    animations.active = c.active;
    animations.blocks = c.blocks;
    TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1);
    EXPECT_EQ(stack_.processEvent(key), c.delivered);
    EXPECT_EQ((key.getFlags() & TEvent::FLAG_MARKED) != 0, !c.delivered);
    TEvent touch = uitest::touchEvent(ZIM_TOUCH_PRESS, 10, 10);
    stack_.processEvent(touch);
    EXPECT_EQ((touch.getFlags() & TEvent::FLAG_MARKED) != 0, !c.delivered);
  }
  // Running animations hold the refresh back whether they block or not.
  animations.active = 1;
  stack_.addDirtyRect(TRectangle(0, 0, 10, 10));
  EXPECT_FALSE(stack_.refresh(false, false));
  animations.active = 0;
  EXPECT_TRUE(stack_.refresh(false, false));
  window->setAnimationManager(nullptr);
  stack_.setTransitionAnimator(nullptr);
}

// Whatever takes a window off the stack leaves the whole screen to be
// painted again: what lay under the window may have changed anywhere.
TEST_F(TWindowStackTest, TakingAWindowOffMarksTheWholeScreenDirty) {
  TRectangle screen;
  stack_.getScreenRect(screen);
  ASSERT_TRUE(screen.isValid());
  struct Case {
    const char* name;
    std::function<void()> take;
  };
  auto small = [] {
    auto* w = new TWindow();
    w->setBounds(TRectangle(10, 10, 20, 20));
    return w;
  };
  const Case cases[] = {
      {"the top of two", [&] { stack_.removeWindow(nullptr, true); }},
      {"the top, deferred", [&] { stack_.removeWindow(nullptr, false); }},
      {"a covered window", [&] { stack_.removeCoveredWindow(stack_.getWindowAt(0)); }},
      {"the top, replaced", [&] { stack_.replaceTopWindow(small(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pushRecorded(nullptr, small());
    pushRecorded(nullptr, small());
    stack_.clearDirtyRect();
    c.take();
    TRectangle dirty;
    stack_.getDirtyRect(dirty);
    EXPECT_EQ(dirty, screen);
    stack_.removeAllWindows();
  }
  // The last window too.
  pushRecorded(nullptr, small());
  stack_.clearDirtyRect();
  EXPECT_EQ(stack_.removeWindow(nullptr, true), -1);
  TRectangle dirty;
  stack_.getDirtyRect(dirty);
  EXPECT_EQ(dirty, screen);
}

TEST_F(TWindowStackTest, PushingAWindowTwiceIsRefusedAndAnEmptyStackAnswersMinusOne) {
  EXPECT_EQ(stack_.removeWindow(nullptr, true), -1);
  EXPECT_EQ(stack_.replaceTopWindow(nullptr, nullptr), -1);
  TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1);
  EXPECT_FALSE(stack_.processEvent(key));
  EXPECT_FALSE(stack_.paint(TRectangle(0, 0, 10, 10), false, false));

  TWindow* first = pushRecorded();
  TWindow* second = pushRecorded();
  EXPECT_EQ(stack_.pushWindow(first, nullptr), -1);
  EXPECT_EQ(stack_.pushWindow(second, nullptr), -1);
  EXPECT_EQ(stack_.replaceTopWindow(first, nullptr), -1);
  EXPECT_EQ(stack_.size(), 2);
  EXPECT_EQ(stack_.pushWindow(nullptr, nullptr), 1);
  EXPECT_TRUE(second->isFocused());
}

TEST_F(TWindowStackTest, ReplacingTheTopWindowTellsTheOldOneNothing) {
  RecordingHandler* bottomHandler = nullptr;
  RecordingHandler* oldHandler = nullptr;
  pushRecorded(&bottomHandler);
  TWindow* old = pushRecorded(&oldHandler);
  oldHandler->seen.clear();
  bottomHandler->seen.clear();
  Held<TWindow> replacement(new TWindow());
  Held<RecordingHandler> newHandler(new RecordingHandler());
  replacement->setNotificationHandler(newHandler);
  EXPECT_EQ(stack_.replaceTopWindow(nullptr, nullptr), -1);
  EXPECT_EQ(stack_.getTopWindow(), old);
  EXPECT_EQ(stack_.replaceTopWindow(replacement, nullptr), 1);
  EXPECT_TRUE(oldHandler->seen.empty());
  EXPECT_FALSE(old->isShown());
  EXPECT_EQ(newHandler->count(ZIM_EVENT_WINDOW_ATTACHED), 1);
  EXPECT_EQ(bottomHandler->count(ZIM_EVENT_WINDOW_COVERED), 1);
  EXPECT_EQ(stack_.getTopWindow(), replacement.get());
  EXPECT_EQ(stack_.size(), 2);
}

TEST_F(TWindowStackTest, AComponentLeavingTheTreeTakesItsCaptureAndGrabAlong) {
  TWindow* window = pushRecorded();
  Held<TContainer> box(new TContainer());
  box->setBounds(TRectangle(0, 0, 200, 200));
  box->setFocusable(true);
  Held<TouchRecorder> inner(new TouchRecorder());
  inner->setBounds(TRectangle(10, 10, 50, 50));
  inner->setFocusable(true);
  box->add(inner);
  window->add(box);
  send(uitest::touchEvent(ZIM_TOUCH_PRESS, 20, 20));
  ASSERT_EQ(stack_.getTouchCapture(), inner.get());
  inner->grabTouch();
  window->removeChild(box);
  EXPECT_EQ(stack_.getTouchCapture(), nullptr);
  EXPECT_EQ(stack_.getTouchGrab(), nullptr);
  const size_t before = inner->touches.size();
  send(uitest::touchEvent(ZIM_TOUCH_MOVE, 20, 20));
  EXPECT_EQ(inner->touches.size(), before);
}

// Painting goes through the screen graphics; the looks count their paints.
class StackPaintTest : public TWindowStackTest {
 protected:
  TWindow* windowWithLook(const TRectangle& bounds, uitest::FillLook** look) {
    auto* window = new TWindow();
    window->setBounds(bounds);
    *look = new uitest::FillLook(TColor(0x102030), TColor(0x102030));
    window->setUi(*look, true);
    pushRecorded(nullptr, window);
    return window;
  }
};

TEST_F(StackPaintTest, PaintingStartsAtTheTopmostWindowThatCoversTheArea) {
  uitest::FillLook* bottom = nullptr;
  uitest::FillLook* middle = nullptr;
  uitest::FillLook* top = nullptr;
  windowWithLook(TRectangle(0, 0, 480, 800), &bottom);
  windowWithLook(TRectangle(0, 0, 480, 400), &middle);
  windowWithLook(TRectangle(100, 100, 100, 100), &top);
  struct Case {
    TRectangle rect;
    int bottom, middle, top;
  } cases[] = {
      {TRectangle(0, 0, 480, 800), 1, 1, 1},
      {TRectangle(0, 0, 300, 300), 0, 1, 1},  // the middle covers it
      {TRectangle(120, 120, 10, 10), 0, 0, 1},
      {TRectangle(0, 390, 10, 20), 1, 1, 0},  // nothing above the bottom covers it: from index 0
  };
  for (const Case& c : cases) {
    bottom->paints = middle->paints = top->paints = 0;
    EXPECT_TRUE(stack_.paint(c.rect, false, false));
    EXPECT_EQ(bottom->paints, c.bottom) << c.rect.getX();
    EXPECT_EQ(middle->paints, c.middle) << c.rect.getX();
    EXPECT_EQ(top->paints, c.top) << c.rect.getX();
  }
  EXPECT_FALSE(stack_.paint(TRectangle(500, 900, 10, 10), false, false));  // off the screen
}

TEST_F(StackPaintTest, TheThrottleHoldsASecondPaintAndPaintsItOnItsTimer) {
  uitest::FillLook* look = nullptr;
  windowWithLook(TRectangle(0, 0, 480, 800), &look);
  run(100);
  EXPECT_TRUE(stack_.paint(TRectangle(0, 0, 10, 10), false, true));
  EXPECT_EQ(look->paints, 1);
  run(5);
  EXPECT_TRUE(stack_.paint(TRectangle(100, 100, 10, 10), false, true));
  EXPECT_EQ(look->paints, 1);  // held
  run(5);
  EXPECT_TRUE(stack_.paint(TRectangle(200, 200, 10, 10), false, true));
  EXPECT_EQ(look->paints, 1);  // merged into the held one
  run(9);
  EXPECT_EQ(look->paints, 1);
  run(11);  // the timer is 20 ms from the first held paint
  EXPECT_EQ(look->paints, 2);
  EXPECT_EQ(look->lastClip, TRectangle(100, 100, 110, 110));
  run(100);
  EXPECT_EQ(look->paints, 2);  // one paint per hold
}

// A throttled paint 19 ms after the last one is held; one 20 ms after it is
// painted at once.
TEST_F(StackPaintTest, TheThrottleEndsExactlyTwentyMillisecondsAfterAPaint) {
  uitest::FillLook* look = nullptr;
  windowWithLook(TRectangle(0, 0, 480, 800), &look);
  struct Case {
    uint32_t after;
    bool paintedAtOnce;
  } cases[] = {{19, false}, {20, true}, {21, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    run(100);  // whatever was held is painted, the throttle is over
    ASSERT_TRUE(stack_.paint(TRectangle(0, 0, 10, 10), false, true));
    const int before = look->paints;
    run(c.after);
    EXPECT_TRUE(stack_.paint(TRectangle(50, 50, 10, 10), false, true));
    EXPECT_EQ(look->paints, before + (c.paintedAtOnce ? 1 : 0));
  }
}

TEST_F(StackPaintTest, ALaterPaintTakesAHeldAreaAlong) {
  uitest::FillLook* look = nullptr;
  windowWithLook(TRectangle(0, 0, 480, 800), &look);
  run(100);
  stack_.paint(TRectangle(0, 0, 10, 10), false, true);
  run(5);
  stack_.paint(TRectangle(300, 300, 10, 10), false, true);  // held
  EXPECT_EQ(look->paints, 1);
  stack_.paint(TRectangle(0, 0, 20, 20), false, false);
  EXPECT_EQ(look->paints, 2);
  EXPECT_EQ(look->lastClip, TRectangle(0, 0, 310, 310));
  run(100);
  EXPECT_EQ(look->paints, 2);  // nothing was left for the timer
}

// A window whose layout takes the top window off the stack (once).
class LayoutClosesTop : public TWindow {
 public:
  bool doLayout() override {
    if (TWindowStack* s = stack) {
      stack = nullptr;
      s->removeWindow(nullptr, true);
    }
    return TWindow::doLayout();
  }
  TWindowStack* stack = nullptr;
};

TEST_F(StackPaintTest, ALayoutThatClosesTheTopWindowLeavesThePaintSound) {
  auto* bottom = new LayoutClosesTop();
  bottom->setBounds(TRectangle(0, 0, 480, 800));
  auto* bottomLook = new uitest::FillLook(TColor(0x102030), TColor(0x102030));
  bottom->setUi(bottomLook, true);
  pushRecorded(nullptr, bottom);
  uitest::FillLook* middle = nullptr;
  uitest::FillLook* top = nullptr;
  windowWithLook(TRectangle(0, 0, 480, 400), &middle);
  windowWithLook(TRectangle(0, 0, 100, 100), &top);
  bottom->stack = &stack_;
  bottom->getClientContainer()->setLayoutDirty(true, true);
  EXPECT_TRUE(stack_.paint(TRectangle(0, 0, 480, 800), false, false));
  EXPECT_EQ(stack_.getWindowCount(), 2);
  EXPECT_EQ(bottomLook->paints, 1);
  EXPECT_EQ(middle->paints, 1);
  EXPECT_EQ(top->paints, 0);
}

// Moving an area of the top window: the pixels already painted move, only
// the exposed strips are painted (rows first, then the columns beside the
// kept rows), and the area is presented once. Refused, with nothing moved or
// painted, for a window below the top, where a repaint waits, while a
// transition runs and for a move as large as the area.
TEST_F(StackPaintTest, AnAreaOfTheTopWindowMovesItsPixelsAndPaintsOnlyWhatTheMoveExposes) {
  uitest::FillLook* bottomLook = nullptr;
  uitest::FillLook* look = nullptr;
  TWindow* bottom = windowWithLook(TRectangle(0, 0, 480, 800), &bottomLook);
  TWindow* top = windowWithLook(TRectangle(0, 0, 480, 800), &look);
  ASSERT_TRUE(stack_.paint(TRectangle(0, 0, 480, 800), false, false));
  stack_.clearDirtyRect();
  uint16_t* back = stack_.getGraphics()->lockBuffer();
  auto pixel = [&](int x, int y) -> uint16_t& { return back[static_cast<size_t>(y) * 480 + x]; };
  const TRectangle area(40, 100, 200, 300);
  pixel(100, 200) = 0x1234;
  pixel(45, 105) = 0x4321;  // moves out of the area's kept part: painted over
  pixel(20, 200) = 0x5678;  // outside the area: stays
  look->paints = bottomLook->paints = 0;

  EXPECT_FALSE(stack_.scrollArea(bottom, area, 8, 6));
  stack_.addDirtyRect(TRectangle(230, 390, 20, 20));
  EXPECT_FALSE(stack_.scrollArea(top, area, 8, 6));
  stack_.clearDirtyRect();
  FakeTransition transition;
  stack_.setTransitionAnimator(&transition);
  transition.running = true;
  EXPECT_FALSE(stack_.scrollArea(top, area, 8, 6));
  transition.running = false;
  stack_.setTransitionAnimator(nullptr);
  EXPECT_FALSE(stack_.scrollArea(top, area, 200, 0));
  EXPECT_FALSE(stack_.scrollArea(top, area, 0, -300));
  EXPECT_EQ(pixel(100, 200), 0x1234);
  EXPECT_EQ(look->paints + bottomLook->paints, 0);

  stack_.addDirtyRect(TRectangle(300, 500, 20, 20));  // waits elsewhere: no matter
  const int presents = host::headless::presentCount();
  EXPECT_TRUE(stack_.scrollArea(top, area, -8, 6));
  EXPECT_EQ(pixel(92, 206), 0x1234);
  EXPECT_EQ(pixel(20, 200), 0x5678);
  EXPECT_EQ(look->paints, 2);
  EXPECT_EQ(bottomLook->paints, 0);  // the top window covers the strips
  EXPECT_EQ(look->lastClip, TRectangle(232, 106, 8, 294));
  EXPECT_EQ(host::headless::presentCount(), presents + 1);
  // The exposed strips hold the window's fill again, the one that left the
  // kept part among them.
  EXPECT_EQ(pixel(45, 105), pixel(41, 101));
  EXPECT_EQ(pixel(235, 300), pixel(41, 101));
  TRectangle dirty;
  stack_.getDirtyRect(dirty);
  EXPECT_EQ(dirty, TRectangle(300, 500, 20, 20));
}

TEST_F(TWindowStackTest, TheSoftkeyPaneFollowsTheTopWindow) {
  TSoftkeyPane* pane = stack_.getSoftkeyPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->getLayoutMode(), TContainer::LAYOUT_ROW);
  TWindow* first = pushRecorded();
  EXPECT_EQ(pane->getWindow(), first);
  TWindow* second = pushRecorded();
  EXPECT_EQ(pane->getWindow(), second);
  stack_.removeWindow(nullptr, true);
  EXPECT_EQ(pane->getWindow(), first);
  stack_.removeAllWindows();
  EXPECT_EQ(pane->getWindow(), nullptr);
}

class TaskBarTest : public StackPaintTest {
 protected:
  std::string extraSettings() const override { return "taskbar_height = 26\n"; }
};

TEST_F(TaskBarTest, TheTaskBarFollowsTheTopWindowWhenThePaintMeetsIt) {
  uitest::FillLook* look = nullptr;
  TWindow* window = windowWithLook(TRectangle(0, 0, 480, 800), &look);
  ASSERT_GT(stack_.getGraphics()->getTaskBarHeight(), 0);
  struct Case {
    bool flag;
    TRectangle paint;
    bool visible;
  } cases[] = {
      {false, TRectangle(0, 0, 480, 800), false},
      {true, TRectangle(0, 400, 480, 10), false},  // the paint does not meet the bar: unchanged
      {true, TRectangle(0, 0, 480, 800), true},
      {false, TRectangle(0, 400, 480, 10), false},  // hiding needs no overlap
  };
  for (const Case& c : cases) {
    window->setTaskBarShown(c.flag);
    stack_.paint(c.paint, false, false);
    EXPECT_EQ(CZimGraphicsImpl::taskBarMarkedVisible(), c.visible) << c.flag << c.paint.getY();
  }
}

}  // namespace
