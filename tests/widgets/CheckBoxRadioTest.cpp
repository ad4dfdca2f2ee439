// Check boxes and radio buttons: group states and group selection, their
// soft keys by position, taps, and the soft-key captions they show while
// focused.
#include <gtest/gtest.h>

#include <vector>

#include "base/ZimCodes.h"
#include "ui/TContainer.h"
#include "widgets/TCheckBox.h"
#include "widgets/TLabel.h"
#include "widgets/TRadioButton.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::keyEvent;
using uitest::touchEvent;

// Builds buttons with button(), changes them by direct calls, key events or touch events, then
// checks their own state and the notices the fixture's handler has seen. No test here clears that
// record, so a later count still includes what earlier steps sent. Group results depend on the
// order of the add calls, because buttons are found by their place in the parent. In the caption
// test the window must use the soft-key pane before a button takes the focus.
class CheckBoxRadioTest : public widgettest::WidgetFixture {
 protected:
  // The button is fully set up before it is added, and callers get a plain pointer that no test
  // deletes. Each one is 20 high, so y values of 0, 20 and 40 stack without overlap.
  template <class T>
  T* button(TContainer* parent, int y) {
    auto* b = new T();
    b->setUi(new widgettest::PlainLook(), true);
    b->setBounds(TRectangle(0, y, 100, 20));
    b->setFocusable(true);
    parent->add(b);
    return b;
  }
  // Each match adds 1 through the bool result. Component and code must both agree, so a
  // neighbour's event with the same code is not counted.
  int count(TComponent* c, int code) {
    int n = 0;
    for (const auto& s : handler->seen) n += s.component == c && s.code == code;
    return n;
  }
  TString centerKey(TComponent* c) {
    TString left, center, right;
    c->getSoftkeyTexts(left, center, right);
    return center;
  }
};

TEST_F(CheckBoxRadioTest, GroupStatesCoverSiblingsOfTheSameClassOnly) {
  TCheckBox* a = button<TCheckBox>(window, 0);
  button<TRadioButton>(window, 20);
  TCheckBox* b = button<TCheckBox>(window, 40);
  b->setState(1);
  EXPECT_EQ(count(b, TCheckBox::kCheckedEvent), 0);  // setState sends nothing

  // The 9s are filler that no state uses, so an entry left unwritten would show. Compact form
  // packs the check boxes alone, a then b; the full form has one entry per child, so the radio
  // button takes slot 1 with a 0 and the buffer needs 3 bytes.
  uint8_t compact[2] = {9, 9};
  ASSERT_TRUE(a->getGroupStates(compact, true));
  EXPECT_EQ(compact[0], 0);
  EXPECT_EQ(compact[1], 1);
  uint8_t full[3] = {9, 9, 9};
  ASSERT_TRUE(a->getGroupStates(full, false));
  EXPECT_EQ(std::vector<int>(full, full + 3), (std::vector<int>{0, 0, 1}));
  // Asked of a, which is off itself: the true comes from b, so the answer is for the whole group.
  EXPECT_TRUE(a->isGroupChecked());

  a->clearGroup();
  EXPECT_EQ(b->getState(), 0);
  EXPECT_FALSE(a->isGroupChecked());

  // Without a parent there is no group: the call returns false and leaves the buffer as it was.
  TCheckBox loose;
  uint8_t none = 9;
  EXPECT_FALSE(loose.getGroupStates(&none, true));
  EXPECT_EQ(none, 9);
}

TEST_F(CheckBoxRadioTest, SelectingARadioButtonSwitchesOffItsGroupOnly) {
  // Added before the buttons, so it takes child index 0 and leaves 1 to a and 2 to b.
  auto* other = new TContainer();
  other->setBounds(TRectangle(0, 400, 200, 100));
  window->add(other);
  TRadioButton* a = button<TRadioButton>(window, 0);
  TRadioButton* b = button<TRadioButton>(window, 20);
  TRadioButton* elsewhere = button<TRadioButton>(other, 0);
  EXPECT_EQ(a->getSelectedIndexInGroup(), -1);
  elsewhere->setSelected(true);
  a->setSelected(true);
  EXPECT_EQ(a->getSelectedIndexInGroup(), 1);  // index among all the window's children
  b->setSelected(true);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  EXPECT_TRUE(elsewhere->isSelected());
  EXPECT_EQ(b->getSelectedIndexInGroup(), 2);
  EXPECT_EQ(count(a, TRadioButton::kSelectedEvent), 1);  // switching off sends nothing
  EXPECT_EQ(count(b, TRadioButton::kSelectedEvent), 1);
  // Selecting the selected button again must not send a second event.
  b->setSelected(true);
  EXPECT_EQ(count(b, TRadioButton::kSelectedEvent), 1);

  // A selected button that joins the group takes the selection over.
  auto* joining = new TRadioButton();
  // Selected while it has no parent, so the switch-over has to happen inside add.
  joining->setSelected(true);
  window->add(joining);
  EXPECT_TRUE(joining->isSelected());
  EXPECT_FALSE(b->isSelected());
}

TEST_F(CheckBoxRadioTest, KeysActOnlyOnTheirSoftkeyPosition) {
  TCheckBox* box = button<TCheckBox>(window, 0);
  // Position 0 ties the box to ZIM_KEY_SOFT1. ZIM_KEY_SELECT then no longer toggles it.
  box->setSoftkeyLabel(0, TString("x"), TString("y"), nullptr, nullptr);
  TEvent soft1 = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SOFT1);
  EXPECT_TRUE(box->processKeyEvent(soft1));
  EXPECT_EQ(box->getState(), 1);
  EXPECT_EQ(count(box, TCheckBox::kCheckedEvent), 1);
  TEvent select = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  EXPECT_TRUE(box->processKeyEvent(select));  // the component default
  EXPECT_EQ(count(box, ZIM_EVENT_SELECT), 1);
  EXPECT_EQ(box->getState(), 1);
  TEvent soft1Again = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SOFT1);
  box->processKeyEvent(soft1Again);
  EXPECT_EQ(box->getState(), 0);
  EXPECT_EQ(count(box, TCheckBox::kUncheckedEvent), 1);
  // Only the key's down toggles; if the up did too, one full press would undo itself.
  TEvent up = keyEvent(TEvent::KEY_UP, ZIM_KEY_SOFT1);
  box->processKeyEvent(up);
  EXPECT_EQ(box->getState(), 0);

  TRadioButton* radio = button<TRadioButton>(window, 20);
  TEvent sel1 = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  EXPECT_TRUE(radio->processKeyEvent(sel1));
  EXPECT_TRUE(radio->isSelected());
  TEvent sel2 = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  EXPECT_TRUE(radio->processKeyEvent(sel2));  // taken, nothing sent
  EXPECT_EQ(count(radio, TRadioButton::kSelectedEvent), 1);
  EXPECT_EQ(count(radio, ZIM_EVENT_SELECT), 0);

  // The radio button is still selected here, yet the key is now refused: being disabled comes
  // before taking the key silently.
  radio->setEnabled(false);
  TEvent sel3 = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  EXPECT_FALSE(radio->processKeyEvent(sel3));
}

TEST_F(CheckBoxRadioTest, TapsToggleTheBoxAndSelectTheRadioButton) {
  TCheckBox* box = button<TCheckBox>(window, 0);
  TRadioButton* radio = button<TRadioButton>(window, 20);
  // Two taps take the state from 0 to 1 and back to 0, with one event for each change.
  for (int round = 0; round < 2; ++round) {
    TEvent press = touchEvent(ZIM_TOUCH_PRESS, 5, 5);
    box->processTouchEvent(press);
    TEvent release = touchEvent(ZIM_TOUCH_RELEASE, 5, 5);
    box->processTouchEvent(release);
  }
  EXPECT_EQ(box->getState(), 0);
  EXPECT_EQ(count(box, TCheckBox::kCheckedEvent), 1);
  EXPECT_EQ(count(box, TCheckBox::kUncheckedEvent), 1);

  TEvent press = touchEvent(ZIM_TOUCH_PRESS, 5, 5);
  radio->processTouchEvent(press);
  TEvent release = touchEvent(ZIM_TOUCH_RELEASE, 5, 5);
  radio->processTouchEvent(release);
  EXPECT_TRUE(radio->isSelected());
  EXPECT_EQ(count(radio, TRadioButton::kSelectedEvent), 1);
  EXPECT_GE(count(radio, ZIM_EVENT_SELECT), 1);

  // A release without the pressed look does nothing of its own.
  TEvent bare = touchEvent(ZIM_TOUCH_RELEASE, 5, 5);
  box->processTouchEvent(bare);
  EXPECT_EQ(box->getState(), 0);
}

TEST_F(CheckBoxRadioTest, FocusedButtonsNameTheirActionOnTheSoftKey) {
  window->setUsesSoftkeyPane(true);
  ASSERT_NE(stack.getSoftkeyPane(), nullptr);
  TCheckBox* box = button<TCheckBox>(window, 0);
  box->setFocus(true);
  // The caption names what the next press will do, so it changes with the state.
  EXPECT_EQ(centerKey(box), TString("Check"));
  TEvent select = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  box->processKeyEvent(select);
  EXPECT_EQ(centerKey(box), TString("UnCheck"));

  TRadioButton* radio = button<TRadioButton>(window, 20);
  radio->setFocus(true);
  EXPECT_EQ(centerKey(radio), TString("Select"));
  TEvent key = keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  radio->processKeyEvent(key);
  EXPECT_TRUE(centerKey(radio).isEmpty());

  // Off: nothing is put on the keys.
  TCheckBox* quiet = button<TCheckBox>(window, 40);
  // Switched off before the focus arrives, so gaining the focus already has to respect it.
  quiet->setSoftkeyLabelEnabled(false);
  quiet->setFocus(true);
  EXPECT_TRUE(centerKey(quiet).isEmpty());
}

}  // namespace
