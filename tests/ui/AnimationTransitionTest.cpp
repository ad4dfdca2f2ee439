// The transition player on a real window stack and headless timers: the
// frames shown step by step, the timer period, the one transition-done
// event after the last frame, input held back meanwhile, a handler that
// starts the next transition from that event, refused step counts, the
// frames after the screen turned, and one reference frame.
#include <gtest/gtest.h>

#include "support/WindowFixture.h"
#include "base/ZimCodes.h"
#include "graphics/CZimGraphics.h"
#include "support/Golden.h"
#include "ui/TTransitionAnimator.h"

namespace {

using uitest::Held;
using uitest::RecordingHandler;

constexpr uint16_t kRed = 0xF800;   // 0xFF0000
constexpr uint16_t kBlue = 0x001F;  // 0x0000FF

class AnimationTransitionTest : public uitest::WindowFixture {
 protected:
  void SetUp() override {
    uitest::WindowFixture::SetUp();
    TTransitionAnimator::install();
    stack_ = new TWindowStack();
    stack_->addRef();
  }
  void TearDown() override {
    keep_.clear();
    stack_->release();
    TWindowStack::setTransitionAnimatorFactory(nullptr);
    CZimGraphics::setRotateGraphics(false, false);
    uitest::WindowFixture::TearDown();
  }
  // A full-screen window filled with one colour, with a recording handler.
  TWindow* page(TColor colour, RecordingHandler** handlerOut) {
    auto* window = new TWindow();
    TRectangle screen;
    stack_->getScreenRect(screen);
    window->setBounds(screen);
    window->setUi(new uitest::FillLook(colour, colour), true);
    auto* handler = new RecordingHandler();
    window->setNotificationHandler(handler);
    keep_.push_back(TRef(handler));
    keep_.push_back(TRef(window));
    if (handlerOut) *handlerOut = handler;
    return window;
  }
  uint16_t pixel(int x, int y) {
    CZimGraphics* g = stack_->getGraphics();
    TRectangle screen;
    g->getScreenRect(screen);
    return g->lockBuffer()[static_cast<size_t>(y) * screen.getWidth() + x];
  }
  // The clock in 10 ms slices, so that every re-armed tick comes due.
  void runFor(int ms) {
    for (; ms > 0; ms -= 10) run(ms < 10 ? ms : 10);
  }
  TTransitionAnimator* animator() { return static_cast<TTransitionAnimator*>(stack_->getTransitionAnimator()); }
  // Pushes the red page at once and then the blue one with the transition.
  RecordingHandler* pushBoth(const TWindowTransition& transition) {
    stack_->pushWindow(page(TColor(0xFF0000), nullptr), &none_);
    stack_->refresh(false, false);
    RecordingHandler* handler = nullptr;
    stack_->pushWindow(page(TColor(0x0000FF), &handler), &transition);
    return handler;
  }

  TWindowStack* stack_ = nullptr;
  std::vector<TRef> keep_;
  TWindowTransition none_;  // show and hide effect -1
};

TEST_F(AnimationTransitionTest, PushLeftwardRunsTenStepsThenSendsOneDoneEvent) {
  TWindowTransition push;
  push.showEffect = 14;
  RecordingHandler* handler = pushBoth(push);
  ASSERT_TRUE(stack_->isTransitionRunning());
  EXPECT_EQ(animator()->getPeriod(), 10);
  EXPECT_EQ(pixel(0, 400), kRed);  // step 0 shows the old screen
  EXPECT_EQ(pixel(479, 400), kRed);

  // Input is dropped while the transition runs.
  TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1);
  EXPECT_FALSE(stack_->processEvent(key));

  for (int step = 1; step <= 9; ++step) {
    run(10);
    const int x = 480 - 480 * step / 10;  // the old screen moved left, the new one after it
    EXPECT_EQ(pixel(x - 1, 400), kRed) << step;
    EXPECT_EQ(pixel(x, 400), kBlue) << step;
    EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 0) << step;
  }
  run(10);
  EXPECT_EQ(pixel(0, 400), kBlue);
  EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 1);
  EXPECT_FALSE(stack_->isTransitionRunning());
  TRectangle dirty;
  stack_->getDirtyRect(dirty);
  EXPECT_FALSE(dirty.isValid());
  runFor(100);
  EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 1);
}

TEST_F(AnimationTransitionTest, DurationOverStepsIsThePeriod) {
  TWindowTransition slow;
  slow.showEffect = 3;
  slow.duration = 200;
  slow.steps = 4;
  RecordingHandler* handler = pushBoth(slow);
  EXPECT_EQ(animator()->getPeriod(), 50);
  runFor(49);
  EXPECT_EQ(pixel(0, 400), kRed);
  run(1);
  EXPECT_EQ(pixel(0, 400), kBlue);  // wipe rightward: the first quarter
  EXPECT_EQ(pixel(120, 400), kRed);
  runFor(150);
  EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 1);
}

TEST_F(AnimationTransitionTest, TransitionStartedFromTheDoneEventRunsToItsEnd) {
  TWindowTransition push;
  push.showEffect = 14;
  RecordingHandler* first = pushBoth(push);
  RecordingHandler* second = nullptr;
  TWindow* third = page(TColor(0x00FF00), &second);
  first->react = [&](TEvent& event) {
    if (event.getSubType() == ZIM_EVENT_TRANSITION_DONE) stack_->pushWindow(third, &push);
    return false;
  };
  runFor(100);
  EXPECT_EQ(first->count(ZIM_EVENT_TRANSITION_DONE), 1);
  EXPECT_TRUE(stack_->isTransitionRunning());
  runFor(100);
  EXPECT_EQ(second->count(ZIM_EVENT_TRANSITION_DONE), 1);
  EXPECT_EQ(pixel(0, 400), 0x07E0);
}

TEST_F(AnimationTransitionTest, StepCountsThatWouldDivideByZeroStartNoTransition) {
  struct Case {
    int effect, steps;
  } cases[] = {{14, 0}, {14, -2}, {29, 1}};
  for (const Case& c : cases) {
    TWindowTransition bad;
    bad.showEffect = c.effect;
    bad.steps = c.steps;
    RecordingHandler* handler = pushBoth(bad);
    EXPECT_FALSE(stack_->isTransitionRunning()) << c.effect << "/" << c.steps;
    runFor(200);
    EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 0);
    stack_->removeAllWindows();
  }
}

TEST_F(AnimationTransitionTest, FramesFollowTheTurnedScreen) {
  TWindowTransition push;
  push.showEffect = 14;
  RecordingHandler* handler = pushBoth(push);
  runFor(100);
  ASSERT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 1);
  stack_->removeAllWindows();
  CZimGraphics::setRotateGraphics(true, false);
  TRectangle screen;
  stack_->getScreenRect(screen);
  ASSERT_EQ(screen.getWidth(), 800);
  handler = pushBoth(push);
  runFor(50);
  EXPECT_EQ(pixel(399, 240), kRed);
  EXPECT_EQ(pixel(400, 240), kBlue);
  EXPECT_EQ(pixel(799, 479), kBlue);
  runFor(50);
  EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 1);
}

// The screen turned just before a push holds the old picture turned, which
// is no frame of any window: every frame of the push shows the new screen,
// and the new window still hears the end after the transition's time.
TEST_F(AnimationTransitionTest, APushRightAfterTheScreenTurnedShowsOnlyTheNewScreen) {
  TWindowTransition push;
  push.showEffect = 14;
  stack_->pushWindow(page(TColor(0xFF0000), nullptr), &none_);
  stack_->refresh(false, false);
  CZimGraphics::setRotateGraphics(true, true);
  EXPECT_TRUE(CZimGraphics::isPictureTurned());
  RecordingHandler* handler = nullptr;
  // The new screen: blue with a green band at its left.
  TWindow* next = page(TColor(0x0000FF), &handler);
  Held<TComponent> band(plainComponent(TRectangle(0, 0, 100, 480), false));
  band->setUi(new uitest::FillLook(TColor(0x00FF00), TColor(0x00FF00)), true);
  next->add(band);
  stack_->pushWindow(next, &push);
  ASSERT_TRUE(stack_->isTransitionRunning());
  EXPECT_FALSE(CZimGraphics::isPictureTurned());
  for (int step = 0; step <= 10; ++step) {
    for (auto [x, y] : {std::pair{0, 0}, {99, 240}})
      EXPECT_EQ(pixel(x, y), 0x07E0) << "step " << step << " at " << x << "," << y;
    for (auto [x, y] : {std::pair{100, 0}, {399, 240}, {400, 240}, {799, 479}})
      EXPECT_EQ(pixel(x, y), kBlue) << "step " << step << " at " << x << "," << y;
    if (step < 10) run(10);
  }
  EXPECT_EQ(handler->count(ZIM_EVENT_TRANSITION_DONE), 1);
  // The next push, on the screen painted since, slides as ever.
  handler = pushBoth(push);
  run(10);
  run(10);
  EXPECT_EQ(pixel(0, 240), kRed);
  EXPECT_EQ(pixel(799, 240), kBlue);
}

TEST_F(AnimationTransitionTest, ReferenceFrameOfTheCubeTurn) {
  TWindowTransition cube;
  cube.showEffect = 26;
  pushBoth(cube);
  runFor(30);
  CZimGraphics* g = stack_->getGraphics();
  EXPECT_TRUE(qevtest::matchesGolden("transition_cube_left_step3", g->lockBuffer(), 480, 800, 480));
}

}  // namespace
