// The soft-key pane in a real window stack: captions follow the focused
// component and its parents, taps on the keys become soft keys 1 and 2 for
// the top window, key components replace the captions, and a cleared pane
// is neither painted nor touched.
#include <gtest/gtest.h>

#include "base/TClassRegistry.h"
#include "base/ZimCodes.h"
#include "ui/TContainer.h"
#include "ui/TSoftkeyPane.h"
#include "widgets/TButton.h"
#include "widgets/TImageLabel.h"
#include "widgets/TProgressBar.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::touchEvent;
using widgettest::PlainLook;

constexpr int kPaneTop = 740;

class SoftkeyPaneTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    window->setUsesSoftkeyPane(true);
    pane = stack.getSoftkeyPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->getChildCount(), 7);  // made after the widget classes were installed
    // The look places the keys; here they are laid out by hand in thirds.
    pane->setBounds(TRectangle(0, kPaneTop, 480, 60));
    for (int i = 0; i < TSoftkeyPane::KEY_COUNT; ++i) {
      TComponent* key = pane->getKeyButton(i);
      key->setUi(new PlainLook(), true);
      key->setBounds(TRectangle(160 * i, 0, 160, 60));
    }
    parent = place(new TContainer(), TRectangle(0, 0, 480, 700));
    parent->setFocusable(true);
    field = new TButton();
    field->setUi(new PlainLook(), true);
    field->setBounds(TRectangle(0, 0, 480, 100));
    field->setFocusable(true);
    parent->add(field);
  }

  TString caption(int key) {
    auto* button = dynamic_cast<TButton*>(pane->getKeyButton(key));
    return button && button->isVisible() ? button->getText() : TString("<hidden>");
  }
  bool send(TEvent event) { return stack.processEvent(event); }
  void tap(int x, int y) {
    send(touchEvent(ZIM_TOUCH_PRESS, x, y));
    send(touchEvent(ZIM_TOUCH_RELEASE, x, y));
  }

  TSoftkeyPane* pane = nullptr;
  TContainer* parent = nullptr;
  TButton* field = nullptr;
};

TEST_F(SoftkeyPaneTest, CaptionsComeFromTheFocusedComponentThenItsParents) {
  parent->setSoftkeyTexts(TString("Parent"), TString(""), TString("Back"));
  field->setSoftkeyTexts(TString("Menu"), TString(""), TString(""));
  field->requestFocus(0);
  EXPECT_TRUE(pane->isActive());
  EXPECT_EQ(caption(0), TString("Menu"));  // the component's own caption wins
  EXPECT_EQ(caption(1), TString("<hidden>"));
  EXPECT_EQ(caption(2), TString("Back"));  // found on the parent

  // A component with nothing of its own shows its nearest ancestor's keys.
  field->clearSoftkeys();
  pane->clear();
  EXPECT_FALSE(pane->isActive());
  pane->updateFromComponent(field);
  EXPECT_EQ(caption(0), TString("Parent"));
  EXPECT_EQ(caption(2), TString("Back"));

  // A walk that finds nothing leaves the pane as it is.
  pane->clear();
  pane->updateFromComponent(nullptr);
  EXPECT_FALSE(pane->isActive());
}

TEST_F(SoftkeyPaneTest, TapsOnTheSideKeysBecomeSoftKeysOfTheTopWindow) {
  field->setSoftkeyTexts(TString("Left"), TString("Mid"), TString("Right"));
  field->requestFocus(0);
  handler->seen.clear();

  tap(400, kPaneTop + 30);  // right key
  EXPECT_EQ(handler->count(ZIM_EVENT_SOFTKEY2), 1);
  EXPECT_EQ(handler->count(ZIM_EVENT_SOFTKEY1), 0);
  tap(10, kPaneTop + 30);  // left key
  EXPECT_EQ(handler->count(ZIM_EVENT_SOFTKEY1), 1);

  // The centre key gives no key; neither does a release off the pressed key.
  handler->seen.clear();
  tap(240, kPaneTop + 30);
  send(touchEvent(ZIM_TOUCH_PRESS, 400, kPaneTop + 30));
  send(touchEvent(ZIM_TOUCH_MOVE, 200, kPaneTop + 30));
  send(touchEvent(ZIM_TOUCH_RELEASE, 200, kPaneTop + 30));
  EXPECT_EQ(handler->count(ZIM_EVENT_SOFTKEY1), 0);
  EXPECT_EQ(handler->count(ZIM_EVENT_SOFTKEY2), 0);

  // A cleared pane takes no touches: the window below gets them.
  pane->clear();
  tap(400, kPaneTop + 30);
  EXPECT_EQ(handler->count(ZIM_EVENT_SOFTKEY2), 0);
}

TEST_F(SoftkeyPaneTest, KeyComponentsReplaceTheCaptionsAndChangesHideTheProgressBar) {
  TComponent* bar = pane->getProgressBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(pane->getChildAt(TSoftkeyPane::CHILD_PROGRESS_BAR), bar);
  auto* progress = dynamic_cast<TProgressBar*>(bar);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getMaximum(), 100);
  EXPECT_EQ(progress->getValue(), 0);

  bar->setVisible(true);
  pane->setTexts(TString("A"), TString(""), TString("C"));
  EXPECT_FALSE(bar->isVisible());

  auto* icon = new TImageLabel();
  uitest::Held<TImageLabel> keep(icon);
  field->setSoftkeyTexts(TString("A"), TString(""), TString("C"));
  field->setSoftkeyComponents(nullptr, nullptr, icon, true);
  bar->setVisible(true);
  pane->updateFromComponent(field);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(pane->getKeyComponent(2), icon);
  EXPECT_EQ(pane->getChildAt(TSoftkeyPane::CHILD_FIRST_COMPONENT + 2), icon);
  // A component on any key hides every caption button.
  for (int i = 0; i < TSoftkeyPane::KEY_COUNT; ++i) EXPECT_EQ(caption(i), TString("<hidden>"));
  EXPECT_TRUE(pane->isActive());

  // Clearing takes the component off the pane again.
  pane->clear();
  EXPECT_NE(pane->getKeyComponent(2), icon);
  EXPECT_EQ(pane->indexOfChild(icon), -1);
  EXPECT_FALSE(pane->isActive());
}

TEST_F(SoftkeyPaneTest, AWindowTheStackRefusesLeavesThePaneWithTheWindowOnTop) {
  struct Refusing : TWindow {
    bool onAttached(TWindowStack* stack) override {
      (void)stack;
      return false;
    }
  };
  field->setSoftkeyTexts(TString("Menu"), TString(""), TString(""));
  field->requestFocus(0);
  {
    TRef refused(new Refusing());
    EXPECT_EQ(stack.pushWindow(refused.as<TWindow>(), nullptr), -1);
  }
  // The refused window is gone; the pane serves the window on top again.
  EXPECT_EQ(pane->getWindow(), window);
  EXPECT_EQ(caption(0), TString("Menu"));
  pane->clear();  // touches the keys' windows: none may dangle
  EXPECT_FALSE(pane->isActive());
}

TEST_F(SoftkeyPaneTest, ThePaneHasItsOwnClassAndIsMadeByName) {
  EXPECT_STREQ(TSoftkeyPane::s_class.className, "TSoftkeyPane");
  EXPECT_TRUE(pane->isKindOf(&TContainer::s_class));
  TClassRegistry* registry = TClass::getRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->get(TString("TSoftkeyPane")), &TSoftkeyPane::s_class);
  const TClass* reader = registry->get(TString("StdReaderSoftkeyPane"));
  ASSERT_NE(reader, nullptr);
  TRef made(TClass::newInstance(reader, nullptr));
  EXPECT_NE(made.as<TObject>(), nullptr);
}

}  // namespace
