// The dialog zoom on real widgets: only a dialog shows the window below
// behind it, and an animation's target bounds take a scrolled pane where it
// lies on the screen.
#include <gtest/gtest.h>

#include "base/TRef.h"
#include "ui/TAnimation.h"
#include "ui/TAnimationManager.h"
#include "ui/TAnimationParam.h"
#include "graphics/CZimGraphics.h"
#include "widgets/TDialog.h"
#include "widgets/TScrollPane.h"
#include "widgets/WidgetFixture.h"

namespace {

class DialogZoomTest : public widgettest::WidgetFixture {
 protected:
  TAnimationManager* managerOf(TWindow* window) {
    return dynamic_cast<TAnimationManager*>(window->getAnimationManager());
  }
  // Starts a zoom on a dimming window pushed over a painted page and
  // answers the screen's pixel at (10, 10), outside the window, after the
  // first frame. The stack is made after the animation layer is installed,
  // as the program makes it.
  uint16_t cornerDuringZoom(TWindow* top) {
    TRef stackHolder(new TWindowStack());
    auto* stack = stackHolder.as<TWindowStack>();
    TRef page(new TWindow());
    page.as<TWindow>()->setBounds(TRectangle(0, 0, 480, 800));
    page.as<TWindow>()->setUi(new uitest::FillLook(TColor(0x4080C0), TColor(0x4080C0)), true);
    stack->pushWindow(page.as<TWindow>(), nullptr);
    TRectangle screen;
    stack->getScreenRect(screen);
    stack->paint(screen, false, false);
    top->setBounds(TRectangle(90, 250, 300, 300));
    top->setUi(new uitest::FillLook(TColor(0xFFFFFF), TColor(0xFFFFFF)), true);
    stack->pushWindow(top, nullptr);
    uint16_t corner = 0;
    TAnimationManager* manager = managerOf(top);
    TRef zoom(manager ? manager->createAnimation(8, top, false) : nullptr);
    if (auto* animation = zoom.as<TAnimation>()) {
      animation->setParameter(TAnimationParam(0, 20));
      if (animation->start(nullptr, nullptr)) {
        run(10);
        corner = stack->getGraphics()->lockBuffer()[10 * 480 + 10];
        for (int i = 0; i < 40 && animation->getState() == TAnimation::STATE_RUNNING; ++i) run(10);
      }
    }
    stack->removeAllWindows();
    return corner;
  }
};

TEST_F(DialogZoomTest, OnlyADialogShowsTheWindowBelowBehindTheZoom) {
  TAnimationManager::install();
  constexpr uint16_t kPage = 0x4418;  // 0x4080C0
  TRef dialog(new TDialog());
  dialog.as<TDialog>()->setDimBackground(true);
  const uint16_t behindDialog = cornerDuringZoom(dialog.as<TWindow>());
  EXPECT_NE(behindDialog, kPage);  // the page below, dimmed
  EXPECT_NE(behindDialog, 0);
  TRef plain(new uitest::DimWindow());
  EXPECT_EQ(cornerDuringZoom(plain.as<TWindow>()), kPage);  // left as it was
}

TEST_F(DialogZoomTest, TargetBoundsOfAScrolledPaneAreWhereItLies) {
  TAnimationManager::install();
  auto* pane = place(new TScrollPane(), TRectangle(20, 100, 200, 300));
  pane->setScrollPosition(CZimPoint(0, 50));
  TAnimationManager* manager = managerOf(window);
  ASSERT_NE(manager, nullptr);
  TRef animation(manager->createAnimation(0, pane, false));
  ASSERT_NE(animation.as<TAnimation>(), nullptr);
  TRectangle bounds;
  animation.as<TAnimation>()->getTargetBounds(bounds);
  EXPECT_EQ(bounds, TRectangle(20, 100, 200, 300));
}

}  // namespace
