// Component animations on a real window stack with headless timers: the
// dialog zoom's frames and final picture, input held back and the whole
// screen repainted at the end, the push between two panels, refused kinds
// and parameters, a target off the screen, the vanish that leaves the
// background, every kind running to its end, and one reference frame.
#include <gtest/gtest.h>

#include <vector>

#include "support/WindowFixture.h"
#include "graphics/CZimGraphics.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "support/Golden.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"

namespace {

using uitest::FillLook;
using uitest::Held;

constexpr uint16_t kPage = 0x4418;      // 0x4080C0
constexpr uint16_t kDialog = 0xFFFF;    // 0xFFFFFF
constexpr uint16_t kGreen = 0x07E0;     // 0x00FF00
constexpr uint16_t kYellow = 0xFFE0;    // 0xFFFF00

// The dialog zoom shows the window below only behind a dialog, a widget
// class this library's tests know by its registered record alone.
const TClass kDialogRecord = {"TDialog", nullptr};
class TestDialog : public uitest::DimWindow {
 public:
  const TClass* getClass() const override { return &kDialogRecord; }
};

class Recorder : public IAnimationCallback {
 public:
  bool onAnimationStep(void* argument) override {
    steps.push_back(argument);
    return true;
  }
  void onAnimationEnd(void* argument, TObject* animation) override {
    ends.push_back(argument);
    last = animation;
  }
  std::vector<void*> steps;
  std::vector<void*> ends;
  TObject* last = nullptr;
};

class AnimationManagerTest : public uitest::WindowFixture {
 protected:
  void SetUp() override {
    uitest::WindowFixture::SetUp();
    TClass::registerClass(&kDialogRecord);
    TAnimationManager::install();
    stack_ = new TWindowStack();
    stack_->addRef();
    page_ = new TWindow();
    page_->addRef();
    page_->setBounds(TRectangle(0, 0, 480, 800));
    pageLook_ = new FillLook(TColor(0x4080C0), TColor(0x4080C0));
    page_->setUi(pageLook_, true);
    page_->getClientContainer()->setBounds(TRectangle(0, 0, 480, 800));
    stack_->pushWindow(page_, nullptr);
    paintAll();
  }
  void TearDown() override {
    for (TComponent* c : components_) c->release();
    stack_->removeAllWindows();
    if (dialog_) dialog_->release();
    page_->release();
    stack_->release();
    TWindow::setAnimationManagerFactory(nullptr);
    uitest::WindowFixture::TearDown();
  }
  void paintAll() {
    TRectangle screen;
    stack_->getScreenRect(screen);
    stack_->paint(screen, false, false);
    stack_->clearDirtyRect();
  }
  TComponent* child(const TRectangle& bounds, TColor colour) {
    TComponent* c = plainComponent(bounds, false);
    c->setUi(new FillLook(colour, colour), true);
    c->addRef();
    components_.push_back(c);
    page_->add(c);
    paintAll();
    return c;
  }
  TWindow* pushDialog() {
    dialog_ = new TestDialog();
    dialog_->addRef();
    dialog_->setBounds(TRectangle(90, 250, 300, 300));
    dialog_->setUi(new FillLook(TColor(0xFFFFFF), TColor(0xFFFFFF)), true);
    stack_->pushWindow(dialog_, nullptr);
    return dialog_;
  }
  TAnimationManager* manager(TWindow* window) { return dynamic_cast<TAnimationManager*>(window->getAnimationManager()); }
  uint16_t pixel(int x, int y) { return stack_->getGraphics()->lockBuffer()[static_cast<size_t>(y) * 480 + x]; }
  // Ticks until the animation has ended (at most limit ticks); the frames
  // seen after each running tick.
  std::vector<int> runToEnd(TAnimation* animation, int limit = 400) {
    std::vector<int> frames;
    for (int i = 0; i < limit && animation->getState() == TAnimation::STATE_RUNNING; ++i) {
      run(10);
      if (animation->getState() == TAnimation::STATE_RUNNING) frames.push_back(animation->getFrame());
    }
    return frames;
  }

  TWindowStack* stack_ = nullptr;
  TWindow* page_ = nullptr;
  TWindow* dialog_ = nullptr;
  FillLook* pageLook_ = nullptr;
  std::vector<TComponent*> components_;
};

TEST_F(AnimationManagerTest, DialogZoomRunsItsGeometricFramesAndEnds) {
  struct Case {
    int count;
    std::vector<int> frames;
  } cases[] = {{100, {1, 3, 5, 10, 18, 34, 61}}, {20, {1, 3, 5, 10, 18}}};
  for (const Case& c : cases) {
    TWindow* dialog = pushDialog();
    TAnimationManager* m = manager(dialog);
    ASSERT_NE(m, nullptr);
    TRef hold(m->createAnimation(8, dialog, true));
    auto* zoom = hold.as<TAnimation>();
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->setParameter(TAnimationParam(0, c.count)));
    Recorder recorder;
    zoom->setCallback(&recorder);
    int argument = 0;
    ASSERT_TRUE(zoom->start(&argument, nullptr));
    EXPECT_EQ(recorder.steps, std::vector<void*>{&argument});
    EXPECT_EQ(runToEnd(zoom), c.frames) << c.count;
    EXPECT_EQ(recorder.ends, std::vector<void*>{&argument});
    EXPECT_EQ(recorder.last, zoom);
    EXPECT_EQ(m->getAnimationCount(), 0);  // removed when done
    // The final picture: the dialog in place over the dimmed page.
    EXPECT_EQ(pixel(240, 400), kDialog);
    EXPECT_NE(pixel(10, 10), kPage);
    stack_->removeWindow(nullptr, true);
    dialog_->release();
    dialog_ = nullptr;
  }
}

TEST_F(AnimationManagerTest, ReferenceFrameOfTheDialogZoom) {
  child(TRectangle(40, 100, 400, 80), TColor(0xC0C0C0));
  TWindow* dialog = pushDialog();
  Held<TComponent> button(plainComponent(TRectangle(70, 200, 160, 50), false));
  button->setUi(new FillLook(TColor(0x40A040), TColor(0x40A040)), true);
  dialog->add(button);
  dialog->getClientContainer()->setBounds(TRectangle(0, 0, 300, 300));
  TRef hold(manager(dialog)->createAnimation(8, dialog, false));
  auto* zoom = hold.as<TAnimation>();
  ASSERT_TRUE(zoom->start(nullptr, nullptr));
  for (int i = 0; i < 7; ++i) run(10);
  ASSERT_EQ(zoom->getFrame(), 61);
  EXPECT_TRUE(qevtest::matchesGolden("animation_dialog_zoom_frame61", stack_->getGraphics()->lockBuffer(), 480, 800,
                                     480));
}

TEST_F(AnimationManagerTest, InputWaitsWhileABlockingAnimationRunsAndTheScreenIsRepaintedAtTheEnd) {
  TComponent* panel = child(TRectangle(0, 100, 480, 200), TColor(0x00FF00));
  TAnimationManager* m = manager(page_);
  ASSERT_NE(m, nullptr);
  for (bool blocks : {true, false}) {
    m->setBlocksInput(blocks);
    TRef hold(m->createAnimation(6, panel, true));
    auto* fade = hold.as<TAnimation>();
    ASSERT_TRUE(fade->start(nullptr, nullptr));
    EXPECT_EQ(m->countActive(), 1);
    TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1);
    stack_->processEvent(key);
    EXPECT_EQ((key.getFlags() & TEvent::FLAG_MARKED) != 0, blocks);
    // Repaints wait for the animation.
    stack_->addDirtyRect(TRectangle(0, 0, 10, 10));
    EXPECT_FALSE(stack_->refresh(false, false));
    const int paintsBefore = pageLook_->paints;
    runToEnd(fade);
    EXPECT_EQ(m->countActive(), 0);
    EXPECT_GT(pageLook_->paints, paintsBefore);
    EXPECT_EQ(pageLook_->lastClip, TRectangle(0, 0, 480, 800));  // the whole screen
    TRectangle dirty;
    stack_->getDirtyRect(dirty);
    EXPECT_FALSE(dirty.isValid());
    EXPECT_EQ(pixel(240, 200), kGreen);
  }
}

TEST_F(AnimationManagerTest, PushNeedsExactlyOneDirectionAndMovesBothPanels) {
  TComponent* leaving = child(TRectangle(0, 100, 480, 200), TColor(0xFFFF00));
  TComponent* entering = child(TRectangle(0, 100, 480, 200), TColor(0x00FF00));
  TAnimationManager* m = manager(page_);
  TRef hold(m->createAnimation(4, entering, false));
  auto* push = hold.as<TAnimation>();
  ASSERT_TRUE(push->setParameter(TAnimationParam(4000, leaving)));
  EXPECT_FALSE(push->start(nullptr, nullptr));  // both directions 0
  EXPECT_EQ(m->countActive(), 0);
  ASSERT_TRUE(push->setParameter(TAnimationParam(3000, 1)));
  ASSERT_TRUE(push->setParameter(TAnimationParam(3001, 1)));
  EXPECT_FALSE(push->start(nullptr, nullptr));  // both directions set
  ASSERT_TRUE(push->setParameter(TAnimationParam(3001, 0)));
  ASSERT_TRUE(push->start(nullptr, nullptr));
  for (int i = 0; i < 15; ++i) run(10);
  ASSERT_EQ(push->getFrame(), 15);
  // Half way: the entering panel from the right, the leaving one going left.
  EXPECT_EQ(pixel(239, 200), kYellow);
  EXPECT_EQ(pixel(240, 200), kGreen);
  EXPECT_EQ(pixel(240, 99), kPage);  // nothing drawn outside the panel
  runToEnd(push);
  EXPECT_EQ(pixel(0, 200), kGreen);
  EXPECT_EQ(m->getAnimationCount(), 1);  // kept: not removed when done
  EXPECT_TRUE(m->removeAnimation(push));
}

// Panels without a background of their own, whose contents change just
// before the push, as a page fills the entering panel and copies the old
// contents into the leaving one: the entering picture carries nothing of
// what the screen showed there (the old contents), the leaving one all of it.
TEST_F(AnimationManagerTest, APushOfPanelsWhoseContentsChangedShowsEachPanelsOwnContents) {
  auto panel = [&](TComponent** block) {
    auto* c = new TContainer();
    c->setBounds(TRectangle(0, 100, 480, 200));
    c->addRef();
    components_.push_back(c);
    *block = plainComponent(TRectangle(100, 0, 100, 50), false);
    c->add(*block);
    page_->add(c);
    return c;
  };
  TComponent *oldBlock = nullptr, *newBlock = nullptr;
  TComponent* leaving = panel(&oldBlock);
  TComponent* entering = panel(&newBlock);
  // On the screen: the entering panel with the old contents (a yellow block
  // at 100..200), the leaving twin hidden.
  oldBlock->setUi(new FillLook(TColor(0xFFFF00), TColor(0xFFFF00)), true);
  newBlock->setUi(new FillLook(TColor(0xFFFF00), TColor(0xFFFF00)), true);
  leaving->setVisible(false);
  paintAll();
  ASSERT_EQ(pixel(150, 120), kYellow);
  // The new contents (a green block at 0..100) come in; nothing repaints.
  newBlock->setUi(new FillLook(TColor(0x00FF00), TColor(0x00FF00)), true);
  newBlock->setBounds(TRectangle(0, 0, 100, 50));
  TAnimationManager* m = manager(page_);
  TRef hold(m->createAnimation(4, entering, true));
  auto* push = hold.as<TAnimation>();
  ASSERT_TRUE(push->setParameter(TAnimationParam(4000, leaving)));
  ASSERT_TRUE(push->setParameter(TAnimationParam(3000, 1)));
  ASSERT_TRUE(push->start(nullptr, nullptr));
  for (int i = 0; i < 15; ++i) run(10);
  ASSERT_EQ(push->getFrame(), 15);
  // Half way the entering panel stands at 240..480: its green block at
  // 240..340, and at 340..440, where its old picture had the yellow block,
  // the page.
  EXPECT_EQ(pixel(290, 120), kGreen);
  EXPECT_EQ(pixel(390, 120), kPage);
  // The leaving panel at -240..240 shows the old block at -140..-40: off
  // the screen, and the rest of its picture is the page.
  EXPECT_EQ(pixel(100, 120), kPage);
  runToEnd(push);
  EXPECT_EQ(pixel(50, 120), kGreen);
  EXPECT_EQ(pixel(150, 120), kPage);
}

// A dialog whose look places it (as the message box look puts it where the
// skin says on the screen) is zoomed from its picture where it stands, and
// its first frame shows the whole screen dimmed as the dialog will stand
// over it, not only the dialog's rectangle over the picture from before.
TEST_F(AnimationManagerTest, AZoomedDialogThatItsLookPlacesShowsItsOwnPictureOverTheWholeDimmedScreen) {
  class PlacingLook : public FillLook {
   public:
    PlacingLook() : FillLook(TColor(0xFFFFFF), TColor(0xFFFFFF)) {}
    int layout(TComponent* component) override {
      component->setBounds(TRectangle(90, 250, 300, 300));
      return 1;
    }
  };
  TWindow* dialog = pushDialog();
  dialog->setUi(new PlacingLook(), true);
  dialog->setUiLayoutDirty(true);
  std::vector<host::Rect> presents;
  host::headless::setPresentObserver(
      [](const host::Rect& r, void* out) { static_cast<std::vector<host::Rect>*>(out)->push_back(r); }, &presents);
  TRef hold(manager(dialog)->createAnimation(8, dialog, true));
  auto* zoom = hold.as<TAnimation>();
  ASSERT_TRUE(zoom->start(nullptr, nullptr));
  run(10);
  host::headless::setPresentObserver(nullptr, nullptr);
  const uint16_t* shown = host::primarySurface();
  bool whole = false;
  for (const host::Rect& r : presents)
    whole = whole || (r.left == 0 && r.top == 0 && r.right == 480 && r.bottom == 800);
  EXPECT_TRUE(whole) << "the first frame presents the whole screen";
  EXPECT_NE(shown[10 * 480 + 10], kPage) << "the page shows undimmed outside the dialog";
  for (int i = 0; i < 6; ++i) run(10);
  ASSERT_EQ(zoom->getFrame(), 61);
  // The picture scaled about the dialog's centre (240, 400) to 0.61: its
  // top-left part is the dialog's own white, not the dimmed page that a
  // picture taken at another place would hold there.
  EXPECT_EQ(pixel(160, 320), kDialog);
  EXPECT_EQ(pixel(240, 400), kDialog);
}

TEST_F(AnimationManagerTest, KindsAndParametersOutsideTheirRangesAreRefused) {
  TComponent* panel = child(TRectangle(0, 100, 480, 200), TColor(0x00FF00));
  TAnimationManager* m = manager(page_);
  EXPECT_EQ(m->createAnimation(12, panel, true), nullptr);
  EXPECT_EQ(m->createAnimation(-1, panel, true), nullptr);
  EXPECT_EQ(m->createAnimation(4, nullptr, true), nullptr);
  TObject notAComponent;
  TRef hold(m->createAnimation(4, panel, true));
  auto* push = hold.as<TAnimation>();
  struct Case {
    TAnimationParam parameter;
    bool accepted;
  } cases[] = {
      {TAnimationParam(7001, 1.15f), false},  // belongs to the elastic push
      {TAnimationParam(7000, 8), false},
      {TAnimationParam(7002, 0.05f), false},
      {TAnimationParam(3000, 2), false},
      {TAnimationParam(3000, 1.0f), false},
      {TAnimationParam(4000, static_cast<TObject*>(nullptr)), false},
      {TAnimationParam(4000, &notAComponent), false},
      {TAnimationParam(0, 0), false},  // a frame count divides every frame
      {TAnimationParam(0, -4), false},
      {TAnimationParam(0, 12.0f), false},
      {TAnimationParam(3000, -1), true},
      {TAnimationParam(4000, panel), true},
      {TAnimationParam(0, 12), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(push->setParameter(c.parameter), c.accepted) << c.parameter.getId() << "/" << c.parameter.getType();
  EXPECT_EQ(push->getFrameCount(), 12);

  TRef elasticHold(m->createAnimation(9, panel, true));
  auto* elastic = elasticHold.as<TAnimation>();
  EXPECT_TRUE(elastic->setParameter(TAnimationParam(7001, 1.15f)));
  EXPECT_FALSE(elastic->setParameter(TAnimationParam(7001, 0.9f)));
  EXPECT_FALSE(elastic->setParameter(TAnimationParam(7002, -0.1f)));
  EXPECT_FALSE(elastic->setParameter(TAnimationParam(7000, 0)));
  TRef zoomHold(m->createAnimation(0, panel, true));
  EXPECT_FALSE(zoomHold.as<TAnimation>()->setParameter(TAnimationParam(1000, 0)));  // only value forms 2 and 3
}

TEST_F(AnimationManagerTest, TargetOffTheScreenDoesNotStart) {
  TComponent* outside = child(TRectangle(500, 100, 100, 100), TColor(0x00FF00));
  TAnimationManager* m = manager(page_);
  TRef hold(m->createAnimation(2, outside, true));
  EXPECT_FALSE(hold.as<TAnimation>()->start(nullptr, nullptr));
  EXPECT_EQ(m->countActive(), 0);
  // Not in the manager's list: refused as well.
  TRef other(m->createAnimation(6, outside, true));
  outside->setBounds(TRectangle(0, 0, 10, 10));
  ASSERT_TRUE(m->removeAnimation(other.as<TAnimation>()));
  EXPECT_FALSE(other.as<TAnimation>()->start(nullptr, nullptr));
}

// A target larger than any offscreen surface may be gets no snapshot: no
// kind starts on it, and nothing of that size is allocated.
TEST_F(AnimationManagerTest, OversizedTargetDoesNotStart) {
  for (int side : {50000, 70000}) {
    TComponent* huge = child(TRectangle(0, 0, side, side), TColor(0x00FF00));
    TAnimationManager* m = manager(page_);
    for (int kind = 0; kind <= 11; ++kind) {
      TRef hold(m->createAnimation(kind, huge, true));
      auto* animation = hold.as<TAnimation>();
      ASSERT_NE(animation, nullptr) << kind;
      EXPECT_FALSE(animation->start(nullptr, nullptr)) << "kind " << kind << ", side " << side;
      EXPECT_EQ(animation->getState(), TAnimation::STATE_IDLE);
    }
    EXPECT_EQ(m->countActive(), 0);
    huge->setVisible(false);
  }
}

TEST_F(AnimationManagerTest, VanishLeavesTheBackgroundAndHidesTheTargetUntilItGoes) {
  TComponent* panel = child(TRectangle(100, 100, 100, 100), TColor(0x00FF00));
  paintAll();
  ASSERT_EQ(pixel(150, 150), kGreen);
  TAnimationManager* m = manager(page_);
  {
    TRef hold(m->createAnimation(11, panel, true));
    auto* vanish = hold.as<TAnimation>();
    ASSERT_TRUE(vanish->start(nullptr, nullptr));
    std::vector<int> frames = runToEnd(vanish);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 29);
    EXPECT_EQ(frames.back(), 1);
    EXPECT_EQ(pixel(150, 150), kPage);
    EXPECT_FALSE(panel->isVisible());
  }
  EXPECT_TRUE(panel->isVisible());
}

TEST_F(AnimationManagerTest, EveryKindRunsToItsEndAndCallsBack) {
  TComponent* first = child(TRectangle(40, 100, 200, 120), TColor(0xFFFF00));
  TComponent* second = child(TRectangle(40, 100, 200, 120), TColor(0x00FF00));
  TAnimationManager* m = manager(page_);
  m->setSelfPresenting(false);
  for (int kind = 0; kind < TAnimationManager::KIND_COUNT; ++kind) {
    TRef hold(m->createAnimation(kind, first, true));
    auto* animation = hold.as<TAnimation>();
    ASSERT_NE(animation, nullptr) << kind;
    for (int id : {2000, 4000, 5000, 6000}) animation->setParameter(TAnimationParam(id, second));
    animation->setParameter(TAnimationParam(3000, 1));
    animation->setParameter(TAnimationParam(0, 12));
    Recorder recorder;
    animation->setCallback(&recorder);
    ASSERT_TRUE(animation->start(nullptr, nullptr)) << kind;
    runToEnd(animation);
    EXPECT_EQ(animation->getState(), TAnimation::STATE_IDLE) << kind;
    EXPECT_EQ(recorder.ends.size(), 1u) << kind;
    EXPECT_EQ(m->getAnimationCount(), 0) << kind;
  }
}

TEST_F(AnimationManagerTest, AnimationsOfAWindowThatLeftTheStackEndUndrawn) {
  TWindow* dialog = pushDialog();
  TAnimationManager* m = manager(dialog);
  TRef hold(m->createAnimation(8, dialog, true));
  auto* zoom = hold.as<TAnimation>();
  Recorder recorder;
  zoom->setCallback(&recorder);
  ASSERT_TRUE(zoom->start(nullptr, nullptr));
  run(10);
  stack_->removeWindow(nullptr, true);
  paintAll();
  const uint16_t before = pixel(240, 400);
  run(10);
  EXPECT_EQ(zoom->getState(), TAnimation::STATE_IDLE);
  EXPECT_EQ(recorder.ends.size(), 1u);
  EXPECT_EQ(m->countActive(), 0);
  EXPECT_EQ(pixel(240, 400), before);  // nothing drawn over the page
}

}  // namespace
