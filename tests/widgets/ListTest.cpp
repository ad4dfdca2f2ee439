// The list: items and rows, selection modes, insertion and removal, item
// shortcuts and data, and the visible range of paged lists.
#include <gtest/gtest.h>

#include "ListFixture.h"
#include "base/TObjTString.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"

namespace {

class ListTest : public listtest::ListFixture {};

TEST_F(ListTest, ClassRecordAndDefaults) {
  EXPECT_EQ(list->getClass(), &TList::s_class);
  EXPECT_TRUE(list->isKindOf(&TScrollPane::s_class));
  EXPECT_TRUE(list->isKindOf(&TContainer::s_class));
  EXPECT_EQ(list->getSelectionMode(), TList::MODE_NONE);
  EXPECT_TRUE(list->isWrapFocus());
  EXPECT_TRUE(list->isDigitJump());
  EXPECT_TRUE(list->isOption13());
  EXPECT_EQ(list->getItemsPerPage(), 6);
  list->setScrollDirection(1);
  EXPECT_EQ(list->getScrollDirection(), 0);
}

TEST_F(ListTest, TextItemRowsHoldAnIconAndAStringLabel) {
  fill(3);
  ASSERT_EQ(list->getChildCount(), 3);
  auto* row = static_cast<TContainer*>(list->getChildAt(1));
  EXPECT_EQ(row->getId(), 101u);
  EXPECT_TRUE(row->isOptionFlag128());
  ASSERT_EQ(row->getChildCount(), 2);
  EXPECT_EQ(row->getChildAt(0)->getClass(), &TImageLabel::s_class);
  EXPECT_FALSE(row->getChildAt(0)->isFocusable());
  auto* label = dynamic_cast<TLabel*>(content(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getText(), "item 1");
  auto* essence = dynamic_cast<TObjTString*>(label->get(TString("listItem.essence")));
  ASSERT_NE(essence, nullptr);
  EXPECT_EQ(essence->getString(), "string");
  EXPECT_TRUE(label->isAltTextEnabled());
  list->setTextScrolling(true);
  EXPECT_FALSE(label->isAltTextEnabled());
  // The text of a row is that of its focused content.
  EXPECT_EQ(list->getItemText(0), "item 0");
  list->setItemText(0, TString("renamed"));
  EXPECT_EQ(list->getItemText(0), "renamed");
  EXPECT_EQ(list->getItemText(7), "");
}

TEST_F(ListTest, SelectionModes) {
  fill(5);
  EXPECT_FALSE(list->setSelected(1, true));
  EXPECT_EQ(list->getSelectedIndex(), -1);
  EXPECT_EQ(list->getSelectedCount(-1, -1), -1);

  list->setItemStyle(2);
  list->setSelectionMode(TList::MODE_SINGLE);
  EXPECT_EQ(list->getItemStyle(), 0);
  EXPECT_TRUE(list->select(3));
  EXPECT_EQ(list->getSelectedIndex(), 3);
  EXPECT_TRUE(list->isSelected(3));
  EXPECT_FALSE(list->isSelected(9));

  list->setSelectionMode(TList::MODE_MULTIPLE);
  list->select(0);
  list->select(2);
  list->select(4);
  list->setSelected(2, false);
  int out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(list->getSelectedCount(-1, -1), 2);
  EXPECT_EQ(list->getSelectedCount(5, 2), -1);
  EXPECT_EQ(list->getSelectedCount(1, 99), 1);
  EXPECT_EQ(list->getSelectedIndices(out, 4, -1, -1), 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 4);
  EXPECT_EQ(list->getSelectedIndices(out, 1, -1, -1), 1);
  EXPECT_EQ(list->getSelectedIndices(nullptr, 4, -1, -1), -1);
}

TEST_F(ListTest, ItemStyleTwoMakesLabelContentsMultiLine) {
  fill(2);
  auto* label = static_cast<TLabel*>(content(0));
  list->setItemStyle(2);
  EXPECT_TRUE(label->isMultiLine());
  list->setItemStyle(1);
  EXPECT_FALSE(label->isMultiLine());
}

TEST_F(ListTest, InsertingAndRemovingKeepTheSingleSelection) {
  struct Case {
    const char* what;
    bool insert;
    int index;
    int selectedBefore;
    int selectedAfter;
  };
  const Case cases[] = {
      {"insert before the selection", true, 2, 3, 4},
      {"insert at the selection", true, 3, 3, 3},
      {"remove the selection", false, 2, 2, 2},
      {"remove the selected last item", false, 4, 4, 0},
      {"remove before the selection", false, 1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->removeAllChildren();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(list->addTextItem(text(i), nullptr, i, true));
    list->setSelectionMode(TList::MODE_SINGLE);
    list->select(c.selectedBefore);
    if (c.insert)
      ASSERT_TRUE(list->insertTextItem(c.index, TString("new"), nullptr, 50, true));
    else
      ASSERT_TRUE(list->removeChildAt(c.index));
    EXPECT_EQ(list->getSelectedIndex(), c.selectedAfter);
  }
  EXPECT_FALSE(list->insertTextItem(99, TString("x"), nullptr, -1, true));
  EXPECT_FALSE(list->insertItem(99, new TLabel(TString("x")), nullptr, -1, true));  // freed, not leaked
  EXPECT_FALSE(list->removeChildAt(99));
}

TEST_F(ListTest, ItemRecordsFollowTheirRows) {
  int a = 0, b = 0;
  fill(3);
  EXPECT_TRUE(list->setItemData(0, &a));
  list->insertTextItem(0, TString("first"), &b, 7, true);
  EXPECT_EQ(list->getItemData(0), &b);
  EXPECT_EQ(list->getItemData(1), &a);
  EXPECT_FALSE(list->setItemData(9, &a));
  EXPECT_EQ(list->getItemData(9), nullptr);
  list->setItemShortcut(2, '*', nullptr);
  EXPECT_TRUE(list->hasItemShortcut(2));
  EXPECT_FALSE(list->hasItemShortcut(1));
  EXPECT_FALSE(list->hasItemShortcut(9));
  ASSERT_TRUE(list->removeChildAt(0));
  EXPECT_EQ(list->getItemData(0), &a);
  EXPECT_TRUE(list->hasItemShortcut(1));
}

TEST_F(ListTest, ReplacingAContentKeepsItsId) {
  fill(3);
  ASSERT_TRUE(list->setTextItem(1, TString("other"), nullptr, true));
  auto* label = dynamic_cast<TLabel*>(content(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getText(), "other");
  EXPECT_EQ(label->getId(), 101u);
  EXPECT_FALSE(list->setTextItem(5, TString("none"), nullptr, true));
  ASSERT_TRUE(list->setTextItem(2, TString("off"), nullptr, false));
  EXPECT_FALSE(list->getChildAt(2)->isFocusable());
}

TEST_F(ListTest, RemovingTheOnlyItemResetsOffsetAndRange) {
  fill(1);
  ASSERT_TRUE(list->removeChildAt(0));
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(range(), std::make_pair(0, -1));
  EXPECT_FALSE(list->removeChildAt(0));
  EXPECT_FALSE(list->removeAllChildren());
}

TEST_F(ListTest, FocusingAnItemOfALaterPageShowsThatPage) {
  list->setItemsPerPage(4);
  fill(14, true);
  EXPECT_EQ(range(), std::make_pair(0, 3));
  list->setFocusIndex(13);
  EXPECT_EQ(range(), std::make_pair(12, 13));
  EXPECT_EQ(list->getFocusIndex(), 13);
  TScrollBar* bar = list->getScrollBar();
  EXPECT_GT(bar->getValue(), 0);
  EXPECT_LE(bar->getValue(), bar->getMaximum() - bar->getPageSize() + 1);
}

// Setting the focus index from code (no key): a row below the view comes
// fully into view with its bottom at the view's end, a row above it with
// its top at the view's start, and a row already in view scrolls nothing,
// also the last one that just fits.
TEST_F(ListTest, FocusIndexSetFromCodeScrollsTheRowFullyIntoView) {
  fill(10);  // rows of 50 in a view of 200: rows 0 to 3 show
  struct Step {
    int index;
    int offset;
    std::pair<int, int> range;
  };
  const Step steps[] = {
      {3, 0, {0, 3}},      // the last row in view: no scroll
      {4, 50, {1, 4}},     // one past the view: its bottom at the view's end
      {9, 300, {6, 9}},    // far below
      {6, 300, {6, 9}},    // the first row in view: no scroll
      {5, 250, {5, 8}},    // one above: its top at the view's start
      {0, 0, {0, 3}},
      {7, 200, {4, 7}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    list->setFocusIndex(s.index);
    EXPECT_EQ(list->getFocusIndex(), s.index);
    EXPECT_EQ(offset(), s.offset);
    EXPECT_EQ(list->getScrollBar()->getValue(), s.offset);
    EXPECT_EQ(range(), s.range);
    TRectangle row;
    list->getChildAt(s.index)->getBounds(row);
    EXPECT_GE(row.getY() - offset(), 0);
    EXPECT_LE(row.getBottom() - offset(), 200);
  }
}

TEST_F(ListTest, IndexesOnePastTheLastItemChangeNothing) {
  fill(5);
  list->setFocusIndex(2);
  list->setFocusIndex(5);
  EXPECT_EQ(list->getFocusIndex(), 2);
  EXPECT_FALSE(list->removeChildAt(5));
  EXPECT_EQ(list->getItemCount(), 5);
  EXPECT_TRUE(list->removeChildAt(4));
  EXPECT_EQ(list->getItemCount(), 4);
}

TEST_F(ListTest, RemovingARowAtTheEdgeOfTheViewKeepsTheViewFilled) {
  // Ten rows of 50 in a 200-pixel view; {row focused to scroll, row removed,
  // offset after}.
  struct Case {
    int focus;
    int removed;
    int offset;
  } cases[] = {
      {7, 3, 150},  // rows 4..7 in view; the row before them: the view moves up with them
      {7, 4, 200},  // the first row in view: rows follow to fill the view
      {9, 9, 250},  // rows 6..9 in view; the last: the view ends at the new last row
      {9, 6, 250},  // the first of them, three rows following: the view ends at the last row closed up
  };
  fill(10);
  for (const Case& c : cases) {
    refill(10);
    list->setFocusIndex(c.focus);
    EXPECT_EQ(offset(), c.focus * 50 + 50 - 200);
    ASSERT_TRUE(list->removeChildAt(c.removed));
    EXPECT_EQ(offset(), c.offset) << c.focus << "/" << c.removed;
  }
}

TEST_F(ListTest, RefocusingTheFocusedRowAfterTheViewMovedAwayShowsItsBottom) {
  fill(10);
  list->setFocusIndex(9);
  ASSERT_EQ(offset(), 300);
  list->setScrollPosition(CZimPoint(0, 0));
  list->computeVisibleRange(0, false);
  ASSERT_EQ(range(), std::make_pair(0, 3));
  list->setFocusIndex(9);
  EXPECT_EQ(offset(), 300);
  EXPECT_EQ(range(), std::make_pair(6, 9));
}

}  // namespace
