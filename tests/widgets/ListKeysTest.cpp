// The list's keys, number entry and stylus: focus movement and pages,
// selection by select, digit and shortcut jumps, and taps on items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListFixture.h"

namespace {

class ListKeysTest : public listtest::ListFixture {
 protected:
  bool press(int k) { return key(static_cast<ZimKeyValue>(k)); }
  // The events of the code sent by the list itself (its containers above
  // send their own child-selected events).
  size_t count(int code) {
    size_t n = 0;
    for (auto& e : events(code)) n += e.first == 1u ? 1 : 0;
    return n;
  }
  std::vector<int> listCodes() {
    std::vector<int> out;
    for (const auto& s : handler->seen)
      if (s.component == list) out.push_back(s.code);
    return out;
  }
};

constexpr int kUp = 5, kDown = 6, kLeft = 7, kRight = 8, kSelect = 9, kPageUp = 12, kPageDown = 13;

TEST_F(ListKeysTest, DownMovesTheFocusAndScrollsTheFocusedRowIntoView) {
  fill(10);
  EXPECT_TRUE(press(kDown));
  EXPECT_EQ(list->getFocusIndex(), 1);
  for (int i = 0; i < 3; ++i) press(kDown);
  EXPECT_EQ(list->getFocusIndex(), 4);
  EXPECT_EQ(offset(), 50);  // row 4 (200..250) ends the 200-pixel view
  EXPECT_EQ(range(), std::make_pair(1, 4));
  EXPECT_TRUE(press(kUp));
  EXPECT_EQ(list->getFocusIndex(), 3);
  EXPECT_EQ(offset(), 50);
}

TEST_F(ListKeysTest, UpFromTheTopWrapsOnlyWithFocusWrap) {
  fill(10);
  list->setWrapFocus(false);
  EXPECT_FALSE(press(kUp));
  EXPECT_EQ(list->getFocusIndex(), 0);
  list->setWrapFocus(true);
  EXPECT_TRUE(press(kUp));
  EXPECT_EQ(list->getFocusIndex(), 9);
  EXPECT_EQ(offset(), 300);
}

TEST_F(ListKeysTest, PagedDownTurnsToTheNextPageAndWrapsToTheFirst) {
  list->setItemsPerPage(4);
  fill(14, true);
  list->setFocusIndex(11);
  EXPECT_EQ(range(), std::make_pair(8, 11));
  handler->seen.clear();
  EXPECT_TRUE(press(kDown));
  EXPECT_EQ(range(), std::make_pair(12, 13));
  EXPECT_EQ(list->getFocusIndex(), 12);
  EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), 1u);
  press(kDown);
  EXPECT_EQ(list->getFocusIndex(), 13);
  EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), 1u);
  EXPECT_TRUE(press(kDown));
  EXPECT_EQ(range(), std::make_pair(0, 3));
  EXPECT_EQ(list->getFocusIndex(), 0);
  EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), 2u);
}

TEST_F(ListKeysTest, PageDownAtTheEndWithoutWrapIsNotHandled) {
  fill(10);
  list->setWrapFocus(false);
  EXPECT_TRUE(press(kPageDown));  // to the last visible row
  EXPECT_EQ(list->getFocusIndex(), 3);
  EXPECT_TRUE(press(kPageDown));  // the next page
  EXPECT_EQ(list->getFocusIndex(), 4);
  list->setFocusIndex(9);
  EXPECT_FALSE(press(kPageDown));
  EXPECT_EQ(list->getFocusIndex(), 9);
  EXPECT_TRUE(press(kPageUp));
  EXPECT_EQ(list->getFocusIndex(), 6);
}

TEST_F(ListKeysTest, SideKeysTurnPagesOnlyWhenSet) {
  list->setItemsPerPage(4);
  fill(14, true);
  list->setFocusIndex(1);
  EXPECT_FALSE(press(kRight));
  EXPECT_FALSE(press(kLeft));
  EXPECT_EQ(list->getFocusIndex(), 1);
  list->setSideKeyPaging(true);
  EXPECT_TRUE(press(kRight));
  EXPECT_EQ(list->getFocusIndex(), 5);
  EXPECT_EQ(range(), std::make_pair(4, 7));
  press(kRight);
  EXPECT_TRUE(press(kRight));  // the final, shorter page keeps its last item
  EXPECT_EQ(list->getFocusIndex(), 13);
  EXPECT_TRUE(press(kLeft));
  EXPECT_EQ(list->getFocusIndex(), 9);
}

// Four rows fit the view: left and right turn it by its rows, and the focus
// moves by as much as the first visible row.
TEST_F(ListKeysTest, SideKeysInAListInOnePieceMoveTheFocusWithTheFirstRow) {
  fill(10);
  list->setSideKeyPaging(true);
  list->setFocusIndex(1);
  handler->seen.clear();
  struct Step {
    int key;
    int focus, first, last, offset;
  };
  const Step steps[] = {
      {kRight, 5, 4, 7, 200},
      {kRight, 7, 6, 9, 300},  // the final view ends at the last item: it moved by 2
      {kRight, 1, 0, 3, 0},    // wrapped to the start
      {kLeft, 7, 6, 9, 300},   // wrapped to the end
      {kLeft, 3, 2, 5, 100},
      {kLeft, 1, 0, 3, 0},     // the first view starts at item 0: it moved by 2
  };
  int turns = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++turns);
    EXPECT_TRUE(press(s.key));
    EXPECT_EQ(list->getFocusIndex(), s.focus);
    EXPECT_EQ(range(), std::make_pair(s.first, s.last));
    EXPECT_EQ(offset(), s.offset);
    EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), static_cast<size_t>(turns));
  }
  // A row that takes no focus gives way to the nearest one before it.
  list->getChildAt(5)->setFocusable(false);
  EXPECT_TRUE(press(kRight));
  EXPECT_EQ(list->getFocusIndex(), 4);
  EXPECT_TRUE(press(kLeft));
  EXPECT_EQ(list->getFocusIndex(), 0);
  // At either end without focus wrap the keys are not handled.
  list->setWrapFocus(false);
  EXPECT_FALSE(press(kLeft));
  EXPECT_EQ(list->getFocusIndex(), 0);
  press(kRight);
  press(kRight);
  EXPECT_EQ(range(), std::make_pair(6, 9));
  EXPECT_FALSE(press(kRight));
  EXPECT_EQ(range(), std::make_pair(6, 9));
}

TEST_F(ListKeysTest, SelectInSingleModeSendsTheChangeThenTheSelection) {
  fill(5);
  list->setSelectionMode(TList::MODE_SINGLE);
  handler->seen.clear();
  EXPECT_TRUE(press(kSelect));  // item 0 is already selected
  EXPECT_EQ(count(TList::EVENT_SELECTION_CHANGED), 0u);
  EXPECT_EQ(count(ZIM_EVENT_CHILD_SELECTED), 1u);
  press(kDown);
  handler->seen.clear();
  EXPECT_TRUE(press(kSelect));
  EXPECT_EQ(list->getSelectedIndex(), 1);
  ASSERT_EQ(count(TList::EVENT_SELECTION_CHANGED), 1u);
  EXPECT_EQ(events(TList::EVENT_SELECTION_CHANGED)[0].second, 1);
  EXPECT_EQ(listCodes(), (std::vector<int>{TList::EVENT_SELECTION_CHANGED, 33}));
}

TEST_F(ListKeysTest, SelectInMultipleModeTogglesTheMark) {
  fill(5);
  list->setSelectionMode(TList::MODE_MULTIPLE);
  handler->seen.clear();
  press(kSelect);
  EXPECT_TRUE(list->isSelected(0));
  press(kSelect);
  EXPECT_FALSE(list->isSelected(0));
  EXPECT_EQ(count(TList::EVENT_SELECTION_CHANGED), 2u);
  EXPECT_EQ(count(ZIM_EVENT_CHILD_SELECTED), 2u);
}

// A key that moves the focus shows it on the row it reaches (the row's
// content takes its focused face); the row it left shows nothing; a press
// of the stylus takes the shown focus away. A list can start shown (a page
// starts its user on the first row), and rows added take it on.
TEST_F(ListKeysTest, AKeyThatMovesTheFocusShowsItUntilAPress) {
  fill(5);
  EXPECT_FALSE(list->isFocusShown());
  EXPECT_FALSE(content(0)->isFocusVisible());
  EXPECT_TRUE(press(kDown));
  EXPECT_TRUE(list->isFocusShown());
  EXPECT_TRUE(content(1)->isFocusVisible());
  EXPECT_FALSE(content(0)->isFocusVisible());
  press(kDown);
  EXPECT_TRUE(content(2)->isFocusVisible());
  EXPECT_FALSE(content(1)->isFocusVisible());
  press(kUp);
  press(kUp);
  EXPECT_TRUE(content(0)->isFocusVisible());
  EXPECT_FALSE(content(1)->isFocusVisible());
  // Select acts; it does not show or hide anything.
  press(kSelect);
  EXPECT_TRUE(list->isFocusShown());
  // A press on a row: the shown focus goes (the press shows its own row).
  touch(ZIM_TOUCH_PRESS, 100, 175);
  EXPECT_FALSE(list->isFocusShown());
  touch(ZIM_TOUCH_RELEASE, 100, 175);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(content(i)->isFocusVisible()) << i;
  // Shown from the start, and on the first row of a list filled anew.
  list->setFocusShown(true);
  EXPECT_TRUE(content(list->getFocusIndex())->isFocusVisible());
  refill(3);
  EXPECT_EQ(list->getFocusIndex(), 0);
  EXPECT_TRUE(content(0)->isFocusVisible());
  // The list losing the focus takes it away from the row.
  list->setFocus(false);
  EXPECT_FALSE(content(0)->isFocusVisible());
}

TEST_F(ListKeysTest, SingleDigitsJumpToTheirItems) {
  fill(10);
  EXPECT_FALSE(press('0'));
  handler->seen.clear();
  EXPECT_TRUE(press('1'));  // mode 4: focus and then select on item 0
  EXPECT_EQ(list->getFocusIndex(), 0);
  EXPECT_EQ(count(ZIM_EVENT_CHILD_SELECTED), 1u);
  list->setSelectionMode(TList::MODE_SINGLE);
  EXPECT_TRUE(press('7'));
  EXPECT_EQ(list->getFocusIndex(), 6);
  EXPECT_EQ(list->getSelectedIndex(), 6);
  list->setDigitFocusOnly(true);
  EXPECT_TRUE(press('3'));
  EXPECT_EQ(list->getFocusIndex(), 2);
  EXPECT_EQ(list->getSelectedIndex(), 6);
  list->setDigitJump(false);
  EXPECT_FALSE(press('5'));
  EXPECT_EQ(list->getFocusIndex(), 2);
}

TEST_F(ListKeysTest, ShortcutKeysJumpToTheLastItemCarryingThem) {
  fill(10);
  list->setDigitFocusOnly(true);
  list->setItemShortcut(3, '*', nullptr);
  list->setItemShortcut(5, '*', nullptr);
  EXPECT_FALSE(press('*'));  // shortcut keys off
  list->setShortcutKeys(true);
  EXPECT_TRUE(press('*'));
  EXPECT_EQ(list->getFocusIndex(), 5);
  EXPECT_FALSE(press('#'));
  EXPECT_FALSE(press('4'));  // item 3 carries a shortcut
  list->setItemShortcut(0, '#', nullptr);  // the first item is searched too
  EXPECT_TRUE(press('#'));
  EXPECT_EQ(list->getFocusIndex(), 0);
}

TEST_F(ListKeysTest, MultiDigitEntryJumpsWhenTheTypingPauses) {
  fill(14);
  list->setMultiDigit(true);
  list->setDigitFocusOnly(true);
  EXPECT_FALSE(press('0'));  // no leading zero
  EXPECT_TRUE(press('1'));
  run(300);
  EXPECT_TRUE(press('2'));
  run(499);
  EXPECT_EQ(list->getFocusIndex(), 0);
  run(1);
  EXPECT_EQ(list->getFocusIndex(), 11);
  // A number beyond the items goes nowhere.
  press('9');
  press('9');
  run(500);
  EXPECT_EQ(list->getFocusIndex(), 11);
  // A number too long for an int stays beyond the items (2^32 + 3 once
  // wrapped round to 3, item 2).
  for (char digit : std::string("4294967299")) EXPECT_TRUE(press(digit));
  run(500);
  EXPECT_EQ(list->getFocusIndex(), 11);
  for (int i = 0; i < 30; ++i) press('9');
  run(500);
  EXPECT_EQ(list->getFocusIndex(), 11);
  // The cap leaves no trace: the next short number jumps as usual.
  press('3');
  run(500);
  EXPECT_EQ(list->getFocusIndex(), 2);
}

TEST_F(ListKeysTest, ATapSelectsTheItemAndADragDoesNot) {
  fill(10);
  list->setSelectionMode(TList::MODE_SINGLE);
  handler->seen.clear();
  // Row 2 lies at 100..150 inside the list at y 100.
  touch(ZIM_TOUCH_PRESS, 20, 225);
  EXPECT_TRUE(list->isFocusBarVisible());
  EXPECT_TRUE(touch(ZIM_TOUCH_RELEASE, 20, 225));
  EXPECT_EQ(list->getSelectedIndex(), 2);
  EXPECT_FALSE(list->isFocusBarVisible());
  EXPECT_EQ(count(TList::EVENT_SELECTION_CHANGED), 1u);
  EXPECT_EQ(count(ZIM_EVENT_CHILD_SELECTED), 1u);

  handler->seen.clear();
  touch(ZIM_TOUCH_PRESS, 20, 275);
  touch(ZIM_TOUCH_MOVE, 20, 240);
  touch(ZIM_TOUCH_MOVE, 20, 200);
  touch(ZIM_TOUCH_RELEASE, 20, 200);
  EXPECT_EQ(list->getSelectedIndex(), 2);
  EXPECT_EQ(count(TList::EVENT_SELECTION_CHANGED), 0u);
  EXPECT_FALSE(list->isFocusBarVisible());
}

// A tap on the list below its last row chooses nothing and leaves every row
// as it was: the focused row answers the next tap and the select key.
TEST_F(ListKeysTest, ATapBelowTheLastRowLeavesTheRowsChoosable) {
  fill(2);
  // The rows lie at 100..200 on the screen, the list reaches down to 300.
  auto selects = [&] {
    size_t n = 0;
    for (const auto& s : handler->seen) n += s.code == ZIM_EVENT_SELECT ? 1 : 0;
    return n;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    handler->seen.clear();
    touch(ZIM_TOUCH_PRESS, 20, 250);
    touch(ZIM_TOUCH_RELEASE, 20, 250);
    EXPECT_EQ(selects(), 0u);
    TComponent* row = list->getChildAt(0);
    EXPECT_TRUE(row->isEnabled());
    EXPECT_TRUE(row->isFocusable());
    EXPECT_EQ(list->getFocusIndex(), 0);
    touch(ZIM_TOUCH_PRESS, 20, 125);
    touch(ZIM_TOUCH_RELEASE, 20, 125);
    EXPECT_EQ(selects(), 1u) << "the tap on the first row";
    EXPECT_EQ(count(ZIM_EVENT_CHILD_SELECTED), 1u);
    handler->seen.clear();
    press(kSelect);
    EXPECT_EQ(selects(), 1u) << "the select key";
  }
}

TEST_F(ListKeysTest, PageKeysOneRowFromTheEdgeOfTheView) {
  fill(10);  // rows 0..3 in view
  // {focus before, key, focus after, offset after}
  struct Case {
    int from;
    int key;
    int to;
    int offset;
  } cases[] = {
      {2, kPageDown, 3, 0},  // the next row is the last in view: it takes the focus
      {1, kPageUp, 0, 0},    // the previous row is the first in view
  };
  for (const Case& c : cases) {
    list->setFocusIndex(c.from);
    EXPECT_TRUE(press(c.key)) << c.from;
    EXPECT_EQ(list->getFocusIndex(), c.to) << c.from;
    EXPECT_EQ(offset(), c.offset) << c.from;
    EXPECT_EQ(range(), std::make_pair(0, 3)) << c.from;
  }
}

TEST_F(ListKeysTest, TwoItemsAreEnoughToPageAndToMoveInPages) {
  list->setItemsPerPage(4);
  fill(2);
  for (bool paged : {false, true}) {
    refill(2, paged);
    list->setFocusIndex(0);
    EXPECT_TRUE(press(kPageDown)) << paged;
    EXPECT_EQ(list->getFocusIndex(), 1) << paged;
    EXPECT_TRUE(press(kUp)) << paged;
    EXPECT_EQ(list->getFocusIndex(), 0) << paged;
    EXPECT_TRUE(press(kDown)) << paged;  // from the first item
    EXPECT_EQ(list->getFocusIndex(), 1) << paged;
  }
}

TEST_F(ListKeysTest, PagedKeysAtTheFirstAndLastItemOfAPage) {
  list->setItemsPerPage(4);
  fill(14, true);
  // {focus before, key, focus after, range after, page changed}
  struct Case {
    int from;
    int key;
    int to;
    std::pair<int, int> range;
    bool changed;
  } cases[] = {
      {5, kUp, 4, {4, 7}, false},        // to the first of the page: the page stays
      {4, kUp, 3, {0, 3}, true},         // past it: the previous page
      {6, kDown, 7, {4, 7}, false},      // to the last of the page
      {5, kPageUp, 4, {4, 7}, false},    // to the first of the page
      {13, kPageDown, 0, {0, 3}, true},  // the last page wraps to the first
      {1, kPageUp, 0, {0, 3}, false},
  };
  for (const Case& c : cases) {
    list->setFocusIndex(c.from);
    handler->seen.clear();
    EXPECT_TRUE(press(c.key)) << c.from << "/" << c.key;
    EXPECT_EQ(list->getFocusIndex(), c.to) << c.from << "/" << c.key;
    EXPECT_EQ(range(), c.range) << c.from << "/" << c.key;
    EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), c.changed ? 1u : 0u) << c.from << "/" << c.key;
  }
}

TEST_F(ListKeysTest, APagedListOfOnePageWrapsWithoutTurningIt) {
  // {items, page keys}: a page exactly full and one with room to spare.
  list->setItemsPerPage(4);
  fill(4, true);
  for (int items : {4, 3}) {
    refill(items, true);
    list->setFocusIndex(items - 1);
    handler->seen.clear();
    EXPECT_TRUE(press(kDown)) << items;
    EXPECT_EQ(list->getFocusIndex(), 0) << items;
    EXPECT_TRUE(press(kUp)) << items;
    EXPECT_EQ(list->getFocusIndex(), items - 1) << items;
    EXPECT_EQ(range(), std::make_pair(0, items - 1)) << items;
    EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), 0u) << items;
    // On a page that holds every item, page down moves one item.
    list->setFocusIndex(0);
    EXPECT_TRUE(press(kPageDown)) << items;
    EXPECT_EQ(list->getFocusIndex(), 1) << items;
    EXPECT_TRUE(press(kPageUp)) << items;
    EXPECT_EQ(list->getFocusIndex(), 0) << items;
    // Page keys wrap on the one page without turning it.
    EXPECT_TRUE(press(kPageUp)) << items;
    EXPECT_EQ(list->getFocusIndex(), items - 1) << items;
    EXPECT_TRUE(press(kPageDown)) << items;
    EXPECT_EQ(list->getFocusIndex(), 0) << items;
    EXPECT_EQ(count(TList::EVENT_PAGE_CHANGED), 0u) << items;
  }
}

TEST_F(ListKeysTest, NumbersForTheFirstAndTheLastItem) {
  fill(14);
  list->setMultiDigit(true);
  list->setDigitFocusOnly(true);
  list->setFocusIndex(5);
  // {digits typed, focus after the pause}
  struct Case {
    const char* digits;
    int focus;
  } cases[] = {{"1", 0}, {"10", 9}, {"14", 13}, {"15", 13}};
  for (const Case& c : cases) {
    for (const char* d = c.digits; *d; ++d) EXPECT_TRUE(press(*d));
    run(500);
    EXPECT_EQ(list->getFocusIndex(), c.focus) << c.digits;
  }
}

TEST_F(ListKeysTest, SideKeysAtTheFirstItemAndWithPagesExactlyFull) {
  list->setItemsPerPage(4);
  list->setSideKeyPaging(true);
  fill(14, true);
  // {items, focus before, key, handled, focus after}
  struct Case {
    int items;
    int from;
    int key;
    bool handled;
    int to;
  } cases[] = {
      {14, 0, kRight, true, 4},   // from the first item
      {4, 0, kRight, false, 0},   // one page exactly full: nothing to turn to
      {12, 1, kLeft, true, 11},   // full pages: left from the first wraps to the last item
      {12, 5, kRight, true, 9},   // the next page is the final one and full
  };
  for (const Case& c : cases) {
    refill(c.items, true);
    list->setFocusIndex(c.from);
    EXPECT_EQ(press(c.key), c.handled) << c.items << "/" << c.from;
    EXPECT_EQ(list->getFocusIndex(), c.to) << c.items << "/" << c.from;
  }
}

// Rows that cannot hold the focus: left looks forward from the row a page
// back as far as the view's last row, then backward without bound; right
// backward as far as the view's first row, then forward.
TEST_F(ListKeysTest, SideKeysPastRowsThatCannotHoldTheFocus) {
  list->setItemsPerPage(4);
  list->setSideKeyPaging(true);
  fill(14, true);  // pages 0-3, 4-7, 8-11, 12-13
  struct Case {
    int from;
    int key;
    std::vector<int> off;
    bool handled;
    int to, first, last;
  } cases[] = {
      {9, kLeft, {5, 6, 7}, true, 8, 8, 11},           // forward from 5 runs on into the view
      {1, kRight, {4, 5}, true, 3, 0, 3},               // back from 5 runs on into the view
      {1, kLeft, {12, 13}, true, 11, 8, 11},            // wrapped: back past the final page
      {13, kRight, {0, 1, 2, 3}, true, 4, 4, 7},        // wrapped: forward past the first page
      {13, kRight, {}, true, 1, 0, 3},                  // wrapped: the target itself
      {1, kLeft, {}, true, 13, 12, 13},                 // wrapped: the target itself
      {13, kRight, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, 13, 12, 13},  // only the focused row
  };
  for (const Case& c : cases) {
    refill(14, true);
    for (int i : c.off) list->getChildAt(i)->setFocusable(false);
    list->setFocusIndex(c.from);
    EXPECT_EQ(press(c.key), c.handled) << c.from << "/" << c.key;
    EXPECT_EQ(list->getFocusIndex(), c.to) << c.from << "/" << c.key;
    EXPECT_EQ(range(), std::make_pair(c.first, c.last)) << c.from << "/" << c.key;
  }
}

}  // namespace
