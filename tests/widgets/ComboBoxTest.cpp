// Combo boxes on a real window stack with test looks: opening and closing by
// keys and the stylus, the commit that reports the focused item as event 64,
// taps and drags on the dropped list, and the scroll correction inside a
// scroll pane that shows the whole open list and is undone on closing.
#include <gtest/gtest.h>

#include <string>

#include "ChoiceWidgets.h"
#include "WidgetFixture.h"
#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "widgets/LookProperties.h"
#include "widgets/TComboBox.h"
#include "widgets/TImageLabel.h"
#include "widgets/TList.h"
#include "widgets/TScrollPane.h"
#include "widgets/TTextField.h"

namespace {

using widgettest::Held;
using widgettest::PlainLook;

constexpr int kHeader = 48;
constexpr int kDropDown = 150;
constexpr int kRow = 40;

std::string str(const TString& s) { return s.c_str(); }

class ComboBoxTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    window->getClientContainer()->setBounds(TRectangle(0, 0, 480, 800));  // as the window look lays it out
  }
  // A combo box of three items at (20, y, 300, 48) in the container, its
  // parts laid out as the look would: field, arrow, and the list below.
  TComboBox* makeCombo(TContainer* parent, int y) {
    auto* combo = new TComboBox();
    combo_ = combo;
    auto* look = new PlainLook();
    look->ints[lookprop::kComboDropDownHeight] = kDropDown;
    combo->setUi(look, true);
    combo->setFocusable(true);
    combo->setBounds(TRectangle(20, y, 300, kHeader));
    for (const char* text : {"adult", "youth", "senior"}) EXPECT_TRUE(combo->addItem(TString(text)));
    combo->getTextField()->setBounds(TRectangle(0, 0, 252, kHeader));
    combo->getArrow()->setBounds(TRectangle(252, 0, 48, kHeader));
    TList* list = combo->getList();
    list->setBounds(TRectangle(0, kHeader, 300, kDropDown));
    for (int i = 0; i < 3; ++i) list->getChildAt(i)->setBounds(TRectangle(0, i * kRow, 300, kRow));
    for (TComponent* part : {static_cast<TComponent*>(combo->getTextField()), static_cast<TComponent*>(list),
                             static_cast<TComponent*>(combo->getArrow())})
      part->setUi(new PlainLook(), true);
    parent->add(combo);
    return combo;
  }
  bool key(int k) { return menutest::pressKey(stack, k); }
  void touch(ZimTouchAction action, int x, int y) { menutest::touchAt(stack, action, x, y); }
  void tap(int x, int y) {
    touch(ZIM_TOUCH_PRESS, x, y);
    touch(ZIM_TOUCH_RELEASE, x, y);
  }
  int height(TComponent* c) {
    TRectangle b;
    c->getBounds(b);
    return b.getHeight();
  }
  int chosen() const { return handler->count(TComboBox::kEventChosen); }

  TRef combo_;
};

TEST_F(ComboBoxTest, SelectOpensSelectAgainCommitsAndBackCloses) {
  TComboBox* combo = makeCombo(window, 100);
  combo->requestFocus(0);
  ASSERT_TRUE(combo->isFocused());
  EXPECT_TRUE(key(ZIM_KEY_SELECT));
  ASSERT_TRUE(combo->isOpen());
  EXPECT_EQ(height(combo), kHeader + kDropDown);  // the look's drop-down height
  EXPECT_EQ(combo->getDropDownHeight(), kDropDown);
  EXPECT_TRUE(combo->getList()->isVisible());
  EXPECT_EQ(window->getClientContainer()->getTouchDelegate(), combo);

  key(ZIM_KEY_DOWN);
  EXPECT_EQ(combo->getFocusIndex(), 1);
  key(ZIM_KEY_SELECT);
  EXPECT_FALSE(combo->isOpen());
  EXPECT_EQ(height(combo), kHeader);
  EXPECT_FALSE(combo->getList()->isVisible());
  EXPECT_EQ(window->getClientContainer()->getTouchDelegate(), nullptr);
  EXPECT_EQ(chosen(), 1);
  EXPECT_EQ(combo->getSelectedIndex(), 1);
  EXPECT_EQ(str(combo->getTextField()->getText()), "youth");

  // Back closes without a report.
  key(ZIM_KEY_SELECT);
  key(ZIM_KEY_DOWN);
  EXPECT_TRUE(key(ZIM_KEY_BACK));
  EXPECT_FALSE(combo->isOpen());
  EXPECT_EQ(chosen(), 1);
  EXPECT_EQ(combo->getSelectedIndex(), 1);
  EXPECT_FALSE(combo->isCommit());
}

TEST_F(ComboBoxTest, AfterACommitAFocusLossReportsTheFocusedItem) {
  TComboBox* combo = makeCombo(window, 100);
  Held<TComponent> other(uitest::WindowFixture::plainComponent(TRectangle(20, 400, 100, 40), true));
  window->add(other);
  combo->requestFocus(0);
  key(ZIM_KEY_SELECT);
  key(ZIM_KEY_SELECT);  // commit item 0
  EXPECT_EQ(chosen(), 1);
  key(ZIM_KEY_SELECT);
  key(ZIM_KEY_DOWN);
  key(ZIM_KEY_DOWN);
  ASSERT_TRUE(combo->isOpen());
  other->requestFocus(0);  // the combo box loses the focus: it closes and commits
  EXPECT_FALSE(combo->isOpen());
  EXPECT_EQ(chosen(), 2);
  EXPECT_EQ(combo->getSelectedIndex(), 2);
  EXPECT_EQ(str(combo->getTextField()->getText()), "senior");
}

TEST_F(ComboBoxTest, SelectionTextAndItemOperations) {
  TComboBox* combo = makeCombo(window, 100);
  combo->setSelectedIndex(2);
  combo->setSelectedIndex(2);  // the same index reports again
  EXPECT_EQ(chosen(), 2);
  combo->setSelectedIndex(3);  // no such item
  EXPECT_EQ(chosen(), 2);
  EXPECT_EQ(combo->getSelectedIndex(), 2);
  EXPECT_TRUE(combo->setItemText(2, TString("elder")));
  EXPECT_EQ(str(combo->getTextField()->getText()), "elder");
  EXPECT_TRUE(combo->removeItem(2));
  EXPECT_EQ(str(combo->getTextField()->getText()), "");
  EXPECT_EQ(combo->getSelectedIndex(), 2);  // the index stays
  EXPECT_EQ(combo->getItemCount(), 2);
  EXPECT_EQ(combo->getChildCount(), 3);
  Held<TComponent> stray(new TComponent());
  EXPECT_EQ(combo->add(stray), -1);
  EXPECT_EQ(combo->getChildCount(), 3);

  combo->setDropDownHeight(-1);
  EXPECT_EQ(combo->getDropDownHeight(), 0);
  combo->setDropDownHeight(90);
  EXPECT_EQ(combo->getDropDownHeight(), 90);
  combo->setListStyle(0);
  EXPECT_EQ(combo->getList()->getItemStyle(), 0);
  combo->setListStyle(2);
  EXPECT_EQ(combo->getList()->getItemStyle(), 3);
  combo->setListStyle(5);
  EXPECT_EQ(combo->getListStyle(), 2);
  combo->open();
  combo->open();  // already open: it grows once
  EXPECT_EQ(height(combo), kHeader + 90);
  combo->close();
  combo->close();
  EXPECT_EQ(height(combo), kHeader);
  EXPECT_TRUE(combo->removeAllItems());
  EXPECT_EQ(combo->getItemCount(), 0);
  EXPECT_TRUE(combo->isKindOf(&TContainer::s_class));
}

TEST_F(ComboBoxTest, ATapOnTheListChoosesAndADragDoesNot) {
  TComboBox* combo = makeCombo(window, 100);
  tap(100, 124);  // the header
  ASSERT_TRUE(combo->isOpen());
  EXPECT_EQ(chosen(), 0);
  const int rowY = 100 + kHeader + kRow + kRow / 2;  // row 1 on the screen
  tap(100, rowY);
  EXPECT_FALSE(combo->isOpen());
  EXPECT_EQ(chosen(), 1);
  EXPECT_EQ(combo->getSelectedIndex(), 1);
  // The tap ended the list's gesture: its keys work again.
  key(ZIM_KEY_SELECT);
  key(ZIM_KEY_DOWN);
  EXPECT_EQ(combo->getFocusIndex(), 2);
  key(ZIM_KEY_BACK);
  ASSERT_FALSE(combo->isOpen());

  tap(100, 124);
  ASSERT_TRUE(combo->isOpen());
  const int row2 = rowY + kRow;
  touch(ZIM_TOUCH_PRESS, 100, row2);
  touch(ZIM_TOUCH_MOVE, 100, row2 - 30);
  touch(ZIM_TOUCH_MOVE, 100, row2 - 60);
  touch(ZIM_TOUCH_RELEASE, 100, row2 - 60);
  EXPECT_TRUE(combo->isOpen());
  EXPECT_EQ(chosen(), 1);

  // A press outside the open combo box closes it without a report.
  touch(ZIM_TOUCH_PRESS, 400, 600);
  touch(ZIM_TOUCH_RELEASE, 400, 600);
  EXPECT_FALSE(combo->isOpen());
  EXPECT_EQ(chosen(), 1);
}

TEST_F(ComboBoxTest, InsideAScrollPaneTheOpenListIsScrolledIntoViewAndBack) {
  auto* pane = new TScrollPane();
  Held<TScrollPane> holdPane(pane);
  pane->setUi(new PlainLook(), true);
  pane->setFocusable(true);
  pane->setBounds(TRectangle(0, 0, 480, 400));
  window->add(pane);
  TComboBox* combo = makeCombo(pane, 300);
  tap(100, 320);
  ASSERT_TRUE(combo->isOpen());
  // The open list ends at 300 + 48 + 150 = 498, 98 below the pane's end.
  CZimPoint scroll;
  pane->getScrollPosition(scroll);
  EXPECT_EQ(scroll.y, 98);
  EXPECT_EQ(combo->getScrollCorrection(), 98);
  EXPECT_FALSE(pane->isTouchActive());  // keys reach the combo box again

  EXPECT_TRUE(key(ZIM_KEY_BACK));
  EXPECT_FALSE(combo->isOpen());
  pane->getScrollPosition(scroll);
  EXPECT_EQ(scroll.y, 0);
  EXPECT_EQ(combo->getScrollCorrection(), 0);
  EXPECT_EQ(chosen(), 0);
}

TEST_F(ComboBoxTest, DropDownHeightAtItsLimits) {
  // {height set before opening, height of the open combo box}: 0 and below
  // take the look's height on opening, 1 is kept as it is.
  struct Case {
    int set;
    int open;
  } cases[] = {{0, kHeader + kDropDown}, {1, kHeader + 1}, {-1, kHeader + 90}};
  for (const Case& c : cases) {
    TComboBox* combo = makeCombo(window, 100);
    combo->setDropDownHeight(90);
    combo->setDropDownHeight(c.set);
    combo->open();
    EXPECT_EQ(height(combo), c.open) << c.set;
    combo->close();
    EXPECT_EQ(height(combo), kHeader) << c.set;
    window->removeChild(combo);
  }
}

TEST_F(ComboBoxTest, TheHeadersLastLineClosesAndTheListsFirstLineIsTheList) {
  TComboBox* combo = makeCombo(window, 100);
  // {y on the screen, open after the press}
  struct Case {
    int y;
    bool open;
  } cases[] = {{100 + kHeader - 1, false}, {100 + kHeader, true}};
  for (const Case& c : cases) {
    combo->open();
    ASSERT_TRUE(combo->isOpen());
    touch(ZIM_TOUCH_PRESS, 100, c.y);
    EXPECT_EQ(combo->isOpen(), c.open) << c.y;
    touch(ZIM_TOUCH_MOVE, 100, c.y + 60);  // a drag: nothing is chosen
    touch(ZIM_TOUCH_RELEASE, 100, c.y + 60);
    combo->close();
  }
  EXPECT_EQ(chosen(), 0);
}

}  // namespace
