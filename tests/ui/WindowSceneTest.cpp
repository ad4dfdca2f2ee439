// Reference screenshot: a window with a focused child under a dialog that
// dims it, painted by the window stack into the screen graphics.
#include <gtest/gtest.h>

#include "support/WindowFixture.h"
#include "support/Golden.h"

namespace {

using uitest::Held;

using WindowSceneTest = uitest::WindowFixture;

// Makes a focusable component whose fill colour shows whether it has the focus. The helper takes
// no reference of its own; callers wrap the result in Held.
TComponent* child(const TRectangle& bounds, TColor normal, TColor focused) {
  auto* c = new TComponent();
  c->setBounds(bounds);
  c->setFocusable(true);
  c->setUi(new uitest::FillLook(normal, focused), true);
  return c;
}

TEST_F(WindowSceneTest, AFocusedChildUnderADimmedDialog) {
  TWindowStack stack;
  Held<TWindow> page(new TWindow());
  // Both colours are equal, so the page looks the same with or without focus and only its children
  // show where the focus is.
  page->setUi(new uitest::FillLook(TColor(0x2060A0), TColor(0x2060A0)), true);
  Held<TComponent> first(child(TRectangle(40, 100, 400, 80), TColor(0xC0C0C0), TColor(0xF0B000)));
  Held<TComponent> second(child(TRectangle(40, 220, 400, 80), TColor(0xC0C0C0), TColor(0xF0B000)));
  Held<TComponent> third(child(TRectangle(40, 600, 400, 80), TColor(0xC0C0C0), TColor(0xF0B000)));
  page->add(first);
  page->add(second);
  page->add(third);
  stack.pushWindow(page, nullptr);
  second->requestFocus(0);
  ASSERT_TRUE(second->isFocused());

  Held<uitest::DimWindow> dialog(new uitest::DimWindow());
  // The dialog spans y 300 to 499: second ends at 299 and third starts at 600, so no child of the
  // page is hidden.
  dialog->setBounds(TRectangle(60, 300, 360, 200));
  dialog->setUi(new uitest::FillLook(TColor(0xF8F8F8), TColor(0xF8F8F8)), true);
  Held<TComponent> button(child(TRectangle(100, 130, 160, 50), TColor(0x40A040), TColor(0x40C040)));
  dialog->add(button);
  stack.pushWindow(dialog, nullptr);
  // Nobody requested this focus; pushing the dialog gave it to the button.
  ASSERT_TRUE(button->isFocused());
  ASSERT_FALSE(second->isFocused());  // the page lost focus to the dialog

  TRectangle screen;
  stack.getScreenRect(screen);
  ASSERT_TRUE(stack.paint(screen, false, false));
  CZimGraphics* g = stack.getGraphics();
  // The buffer is read through this pointer next, so a null one has to end the test here.
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(qevtest::matchesGolden("window_dimmed_dialog", g->lockBuffer(), screen.getWidth(),
                                     screen.getHeight(), screen.getWidth()));
}

}  // namespace
