// Frames and dialogs on a real window stack: the title properties, the
// dialog's switches, closing (on top only, on its own timer also from under
// a cover, on an outside touch when asked to) and the dimming of the window below.
#include <gtest/gtest.h>

#include <vector>

#include "base/TObjTString.h"
#include "base/ZimCodes.h"
#include "graphics/CZimGraphics.h"
#include "base/TClassRegistry.h"
#include "graphics/TImageImpl.h"
#include "support/TestLooks.h"
#include "widgets/TDialog.h"
#include "widgets/TFrame.h"
#include "widgets/TImageLabel.h"
#include "widgets/WidgetFixture.h"

namespace {

using widgettest::Held;

class DialogTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    TClass::registerClass(&TFrame::s_class);
    TClass::registerClass(&TDialog::s_class);
  }
  // A dialog at fixed bounds with a plain look.
  static TDialog* dialogAt(const TRectangle& bounds) {
    auto* dialog = new TDialog();
    dialog->setUi(new widgettest::PlainLook(), true);
    dialog->setBounds(bounds);
    return dialog;
  }
};

TEST_F(DialogTest, FrameKeepsTitleAndImageAsPropertiesBesideItsClientContainer) {
  Held<TFrame> frame(new TFrame());
  EXPECT_TRUE(frame->isKindOf(&TWindow::s_class));
  EXPECT_TRUE(frame->isKindOf(&TContainer::s_class));
  EXPECT_EQ(TClass::getRegistry()->get(TString("TFrame")), &TFrame::s_class);
  EXPECT_EQ(std::string(frame->getTitle().c_str()), "");

  TContainer* bar = frame->getTitleBar();
  TImageLabel* label = frame->getTitleLabel();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(frame->getTitleBar(), bar);  // made once
  // The bar is the frame's own child, outside the client container.
  EXPECT_GE(frame->TContainer::indexOfChild(bar), 0);
  EXPECT_LT(frame->getClientContainer()->indexOfChild(bar), 0);
  EXPECT_GE(bar->indexOfChild(label), 0);
  EXPECT_FALSE(bar->isFocusable());
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_FALSE(label->isFocusable());
  EXPECT_EQ(label->getImagePlacement(), 416);
  EXPECT_EQ(label->getAlignment(), 18);

  frame->setTitle(TString("Seats"));
  EXPECT_EQ(std::string(frame->getTitle().c_str()), "Seats");
  auto* stored = dynamic_cast<TObjTString*>(frame->get(TString("frame.text")));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored->getString().c_str()), "Seats");

  auto* blank = new TImageImpl();
  blank->initBlank(4, 4);
  Held<TImage> image(blank);
  frame->setImage(image);
  EXPECT_EQ(frame->getImage(), image.get());
  frame->setImage(nullptr);
  EXPECT_EQ(frame->getImage(), nullptr);
  EXPECT_EQ(frame->get(TString("frame.image")), nullptr);
}

TEST_F(DialogTest, DefaultsAndSwitches) {
  Held<TDialog> dialog(new TDialog());
  EXPECT_TRUE(dialog->isKindOf(&TFrame::s_class));
  EXPECT_TRUE(dialog->isKindOf(&TWindow::s_class));
  EXPECT_TRUE(dialog->isDimBackground());
  EXPECT_TRUE(dialog->isFlag2());
  EXPECT_FALSE(dialog->isFlag3());
  EXPECT_FALSE(dialog->isAutoClose());
  EXPECT_FALSE(dialog->isCloseOnOutsideTouch());
  EXPECT_TRUE(dialog->getClientContainer()->isOptionFlag64());
  EXPECT_EQ(dialog->getTimeout(), 1500);
  EXPECT_EQ(dialog->getValue(), -2);

  for (int bad : {0, -5}) {
    dialog->setTimeout(bad);
    EXPECT_EQ(dialog->getTimeout(), 1500) << bad;
  }
  dialog->setTimeout(300);
  EXPECT_EQ(dialog->getTimeout(), 300);

  // Sizing to content implies centring; clearing it leaves centring alone.
  dialog->setFlag2(false);
  dialog->setFlag3(true);
  EXPECT_TRUE(dialog->isFlag3());
  EXPECT_TRUE(dialog->isFlag2());
  dialog->setFlag2(false);
  dialog->setFlag3(false);
  EXPECT_FALSE(dialog->isFlag3());
  EXPECT_FALSE(dialog->isFlag2());

  dialog->setDimBackground(false);
  EXPECT_FALSE(dialog->isDimBackground());
  dialog->setValue(3);
  EXPECT_EQ(dialog->getValue(), 3);
}

TEST_F(DialogTest, CloseRemovesTheDialogOnlyWhenItIsOnTop) {
  Held<TDialog> dialog(dialogAt(TRectangle(40, 200, 400, 300)));
  dialog->close();  // on no stack: nothing happens
  dialog->show(&stack, true);
  ASSERT_EQ(stack.getTopWindow(), dialog.get());
  EXPECT_TRUE(dialog->isShown());

  Held<TWindow> above(new TWindow());
  stack.pushWindow(above, nullptr);
  dialog->close();
  EXPECT_EQ(stack.getWindowCount(), 3);
  EXPECT_EQ(stack.getTopWindow(), above.get());

  stack.removeWindow(nullptr, false);
  dialog->close();
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_FALSE(dialog->isShown());
  run(0);
}

TEST_F(DialogTest, AutoCloseRunsOnTheClockAndStopsWhenRemovedEarlier) {
  Held<TDialog> dialog(dialogAt(TRectangle(40, 200, 400, 300)));
  dialog->setAutoClose(true);
  dialog->setTimeout(400);
  auto codes = [&]() {
    std::vector<int> out;
    for (const auto& seen : handler->seen) out.push_back(seen.code);
    handler->seen.clear();
    return out;
  };
  codes();
  dialog->show(&stack, false);
  run(399);
  EXPECT_EQ(stack.getTopWindow(), dialog.get());
  run(1);
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_FALSE(dialog->isShown());
  const std::vector<int> byTimer = codes();

  // Shown again and taken off by hand: the timer does not fire later and
  // take the page off instead; the events are those of any removal.
  dialog->show(&stack, false);
  run(100);
  stack.removeWindow(nullptr, false);
  run(1000);
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_EQ(stack.getWindowCount(), 1);
  EXPECT_EQ(codes(), byTimer);  // closing by itself adds no event of its own
}

// Its time is up also under another window: it goes from where it stands,
// and the window above keeps the top and the focus.
TEST_F(DialogTest, AutoCloseTakesACoveredDialogOffFromUnderItsCover) {
  Held<TDialog> dialog(dialogAt(TRectangle(40, 200, 400, 300)));
  dialog->setAutoClose(true);
  dialog->setTimeout(400);
  dialog->show(&stack, false);
  Held<TWindow> above(new TWindow());
  above->setFocusable(true);
  stack.pushWindow(above, nullptr);
  ASSERT_EQ(stack.getWindowCount(), 3);
  const bool aboveFocused = above->isFocused();
  handler->seen.clear();
  run(400);
  EXPECT_EQ(stack.getWindowCount(), 2);
  EXPECT_EQ(stack.getWindowAt(0), window);
  EXPECT_EQ(stack.getTopWindow(), above.get());
  EXPECT_EQ(above->isFocused(), aboveFocused);
  EXPECT_FALSE(dialog->isShown());
  // Taking the cover off later shows the page, not the dialog again.
  stack.removeWindow(nullptr, false);
  EXPECT_EQ(stack.getTopWindow(), window);
  run(1000);
  EXPECT_EQ(stack.getWindowCount(), 1);
}

TEST_F(DialogTest, OutsideTouchClosesOnlyWhenSwitchedOn) {
  Held<TDialog> dialog(dialogAt(TRectangle(40, 200, 400, 300)));
  dialog->show(&stack, false);
  for (int action : {ZIM_TOUCH_PRESS, ZIM_TOUCH_RELEASE}) {
    TEvent e = uitest::touchEvent(static_cast<ZimTouchAction>(action), 10, 10);
    stack.processEvent(e);
  }
  EXPECT_EQ(stack.getTopWindow(), dialog.get());

  dialog->setCloseOnOutsideTouch(true);
  // A touch inside keeps it.
  for (int action : {ZIM_TOUCH_PRESS, ZIM_TOUCH_RELEASE}) {
    TEvent e = uitest::touchEvent(static_cast<ZimTouchAction>(action), 100, 300);
    stack.processEvent(e);
  }
  EXPECT_EQ(stack.getTopWindow(), dialog.get());
  for (int action : {ZIM_TOUCH_PRESS, ZIM_TOUCH_RELEASE}) {
    TEvent e = uitest::touchEvent(static_cast<ZimTouchAction>(action), 10, 10);
    stack.processEvent(e);
  }
  EXPECT_EQ(stack.getTopWindow(), window);
  run(0);
}

TEST_F(DialogTest, TheWindowBelowIsDimmedUnlessSwitchedOff) {
  window->setUi(new uitest::FillLook(TColor(0xC0C0C0), TColor(0xC0C0C0)), true);
  TRectangle screen;
  stack.getScreenRect(screen);
  auto pixelOutside = [&]() {
    EXPECT_TRUE(stack.paint(screen, false, false));
    CZimGraphics* g = stack.getGraphics();
    const uint16_t value = g->lockBuffer()[screen.getWidth() * 20 + 20];
    return value;
  };
  const uint16_t plain = pixelOutside();

  Held<TDialog> dialog(dialogAt(TRectangle(40, 200, 400, 300)));
  dialog->show(&stack, false);
  const uint16_t dimmed = pixelOutside();
  EXPECT_NE(dimmed, plain);
  EXPECT_LT(dimmed & 0x1F, plain & 0x1F);

  dialog->setDimBackground(false);
  EXPECT_EQ(pixelOutside(), plain);
  stack.removeWindow(nullptr, false);
  run(0);
}

}  // namespace
