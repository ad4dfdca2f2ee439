// Spin boxes and tab strips on a real window stack with test looks: the
// spin box's event order by keys and under the stylus, its items, and the
// tab strip's switching between its row of labels and its spin box with the
// events each presentation sends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ChoiceWidgets.h"
#include "WidgetFixture.h"
#include "base/ZimCodes.h"
#include "widgets/TImageLabel.h"
#include "widgets/TSpin.h"
#include "widgets/TTab.h"

namespace {

using widgettest::Held;
using Event = std::pair<int, intptr_t>;  // code, argument

std::string str(const TString& s) { return s.c_str(); }

class SpinTabTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    window->getClientContainer()->setBounds(TRectangle(0, 0, 480, 800));
  }
  TSpin* makeSpin(const std::vector<const char*>& items) {
    auto* spin = new TSpin();
    held_.emplace_back(spin);
    spin->setFocusable(true);
    spin->setUi(new menutest::SpinLook(), true);
    spin->setBounds(TRectangle(0, 100, 240, 48));
    for (const char* item : items) EXPECT_TRUE(spin->addItem(TString(item)));
    window->add(spin);
    spin->requestFocus(0);
    return spin;
  }
  // A strip at (0, 200, 480, 60); its row labels 120 wide side by side.
  TTab* makeTab(const std::vector<const char*>& names) {
    auto* tab = new TTab();
    held_.emplace_back(tab);
    tab->setFocusable(true);
    tab->setUi(new widgettest::PlainLook(), true);
    tab->getSpin()->setUi(new menutest::SpinLook(), true);
    for (const char* name : names) EXPECT_TRUE(tab->addTab(TString(name)));
    tab->setBounds(TRectangle(0, 200, 480, 60));
    layOutRow(tab);
    window->add(tab);
    tab->requestFocus(0);
    return tab;
  }
  static void layOutRow(TTab* tab) {
    TContainer* row = tab->getTabRow();
    for (int i = 0; i < row->getChildCount(); ++i) row->getChildAt(i)->setBounds(TRectangle(i * 120, 0, 120, 60));
  }
  bool send(TEvent::KeyEventType type, int k) {
    TEvent e = uitest::keyEvent(type, static_cast<ZimKeyValue>(k));
    return stack.processEvent(e);
  }
  void touch(ZimTouchAction action, int x, int y) { menutest::touchAt(stack, action, x, y); }
  // The events of the component with the codes asked for, in order; the
  // record is emptied.
  std::vector<Event> take(TComponent* from, std::initializer_list<int> codes) {
    std::vector<Event> out;
    for (const uitest::Seen& s : handler->seen) {
      if (s.component != from) continue;
      for (int c : codes)
        if (s.code == c) out.emplace_back(s.code, s.argument);
    }
    handler->seen.clear();
    return out;
  }
  std::vector<Event> spinEvents(TSpin* spin) { return take(spin, {96, 97, 98, 99}); }
  std::vector<Event> tabEvents(TTab* tab) { return take(tab, {32, 33}); }

 private:
  std::vector<TRef> held_;
};

TEST_F(SpinTabTest, SpinKeysStepReportAndConfirm) {
  TSpin* spin = makeSpin({"a", "b", "c"});
  handler->seen.clear();
  EXPECT_TRUE(send(TEvent::KEY_DOWN, ZIM_KEY_RIGHT));
  EXPECT_TRUE(spin->isNextPressed());
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{99, 0}, {96, 1}}));
  EXPECT_EQ(str(spin->getText()), "b");
  EXPECT_TRUE(send(TEvent::KEY_UP, ZIM_KEY_RIGHT));
  EXPECT_FALSE(spin->isNextPressed());
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{97, 1}}));

  // Wrapping from the first item to the last.
  spin->setSelectedIndex(0);
  EXPECT_TRUE(send(TEvent::KEY_DOWN, ZIM_KEY_LEFT));
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{98, 0}, {96, 2}}));
  // Another key clears the pressed arrow: its key-up confirms nothing.
  send(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  EXPECT_FALSE(spin->isPreviousPressed());
  EXPECT_TRUE(send(TEvent::KEY_UP, ZIM_KEY_LEFT));
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{}));

  // Without wrap the first item only reports the attempt and leaves the key.
  spin->setWrap(false);
  spin->setSelectedIndex(0);
  TEvent firstLeft = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_LEFT);
  EXPECT_FALSE(spin->processKeyEvent(firstLeft));
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{98, 0}}));
  EXPECT_EQ(spin->getSelectedIndex(), 0);
  EXPECT_FALSE(spin->isPreviousPressed());

  // An empty spin box takes the key and reports only the attempt.
  spin->removeAllItems();
  TEvent left = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_LEFT);
  EXPECT_TRUE(spin->processKeyEvent(left));
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{98, 0}}));
}

TEST_F(SpinTabTest, HoldingTheNextArrowStepsPerRepeatAndTheReleaseConfirms) {
  TSpin* spin = makeSpin({"a", "b", "c", "d"});
  handler->seen.clear();
  const int y = 124, next = 220, label = 120;
  touch(ZIM_TOUCH_PRESS, next, y);
  EXPECT_TRUE(spin->isNextPressed());
  touch(ZIM_TOUCH_REPEAT, next, y);
  touch(ZIM_TOUCH_MOVE, next + 2, y);  // a move on the arrow steps nothing
  touch(ZIM_TOUCH_RELEASE, next, y);
  EXPECT_FALSE(spin->isNextPressed());
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{99, 0}, {96, 1}, {99, 0}, {96, 2}, {97, 2}}));
  EXPECT_EQ(str(spin->getText()), "c");

  // Sliding off the arrow onto the label confirms at once.
  touch(ZIM_TOUCH_PRESS, 10, y);
  touch(ZIM_TOUCH_MOVE, label, y);
  EXPECT_FALSE(spin->isPreviousPressed());
  touch(ZIM_TOUCH_RELEASE, label, y);
  EXPECT_EQ(spinEvents(spin), (std::vector<Event>{{98, 0}, {96, 1}, {97, 1}}));
}

TEST_F(SpinTabTest, SpinItemsKeepTheShownItem) {
  TSpin* spin = makeSpin({"a", "b", "c"});
  spin->setSelectedIndex(1);
  EXPECT_TRUE(spin->insertItem(0, TString("z")));  // before the shown item
  EXPECT_EQ(spin->getSelectedIndex(), 2);
  EXPECT_EQ(str(spin->getText()), "b");
  EXPECT_FALSE(spin->insertItem(5, TString("far")));
  EXPECT_TRUE(spin->setItemText(2, TString("B")));
  EXPECT_EQ(str(spin->getText()), "b");  // shown until the selection changes
  EXPECT_FALSE(spin->setItemText(4, TString("x")));
  EXPECT_TRUE(spin->removeItem(2));  // the item that moves in is shown
  EXPECT_EQ(spin->getSelectedIndex(), 2);
  EXPECT_EQ(str(spin->getText()), "c");
  EXPECT_TRUE(spin->removeItem(2));  // the last one: the one before it is shown
  EXPECT_EQ(spin->getSelectedIndex(), 1);
  EXPECT_EQ(str(spin->getText()), "a");
  EXPECT_TRUE(spin->removeItem(0));
  EXPECT_TRUE(spin->removeItem(0));
  EXPECT_EQ(spin->getSelectedIndex(), -1);
  EXPECT_EQ(str(spin->getText()), "");
  EXPECT_FALSE(spin->setSelectedIndex(0));
  EXPECT_TRUE(spin->addItem(TString("only")));
  EXPECT_EQ(spin->getSelectedIndex(), 0);
  EXPECT_EQ(str(spin->getText()), "only");
  EXPECT_TRUE(spin->isKindOf(&TImageLabel::s_class));
}

// Every index operation at the ends of its range and one past them.
TEST_F(SpinTabTest, SpinIndexesAtTheEndsOfTheirRange) {
  struct Case {
    int index;
    bool inRange;  // 0..count-1 of three items
  } cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TSpin* spin = makeSpin({"a", "b", "c"});
    EXPECT_EQ(str(spin->getItemText(c.index)), c.inRange ? std::string(1, static_cast<char>('a' + c.index)) : "");
    EXPECT_EQ(spin->setItemText(c.index, TString("x")), c.inRange);
    EXPECT_EQ(spin->setSelectedIndex(c.index), c.inRange);
    EXPECT_EQ(spin->getSelectedIndex(), c.inRange ? c.index : 0);
    EXPECT_EQ(spin->removeItem(c.index), c.inRange);
    EXPECT_EQ(spin->getItemCount(), c.inRange ? 2 : 3);
  }
  // Insertion takes 0..count; at the shown item's own index the shown item
  // moves up and stays shown, just after it nothing moves.
  struct Insert {
    int index;
    bool taken;
    int selected;
  } inserts[] = {{-1, false, 1}, {0, true, 2}, {1, true, 2}, {2, true, 1}, {3, true, 1}, {4, false, 1}};
  for (const Insert& c : inserts) {
    SCOPED_TRACE(testing::Message() << "insert at " << c.index);
    TSpin* spin = makeSpin({"a", "b", "c"});
    spin->setSelectedIndex(1);
    EXPECT_EQ(spin->insertItem(c.index, TString("n")), c.taken);
    EXPECT_EQ(spin->getSelectedIndex(), c.selected);
    EXPECT_EQ(str(spin->getItemText(spin->getSelectedIndex())), "b");
    EXPECT_EQ(str(spin->getText()), "b");
  }
  // Stepping off either end: refused without wrap, round to the other end
  // with it; one short of an end is an ordinary step.
  struct Step {
    bool next, wrap;
    int from;
    bool taken;
    int to;
  } steps[] = {{true, false, 2, false, 2}, {true, true, 2, true, 0},   {true, false, 1, true, 2},
               {false, false, 0, false, 0}, {false, true, 0, true, 2}, {false, false, 1, true, 0}};
  for (const Step& c : steps) {
    SCOPED_TRACE(testing::Message() << (c.next ? "next" : "previous") << " from " << c.from << " wrap " << c.wrap);
    TSpin* spin = makeSpin({"a", "b", "c"});
    spin->setWrap(c.wrap);
    spin->setSelectedIndex(c.from);
    EXPECT_EQ(c.next ? spin->stepNext() : spin->stepPrevious(), c.taken);
    EXPECT_EQ(spin->getSelectedIndex(), c.to);
  }
}

TEST_F(SpinTabTest, TabsMoveBetweenTheRowAndTheSpinBox) {
  TTab* tab = makeTab({"one", "two", "three"});
  EXPECT_FALSE(tab->isSpinMode());
  EXPECT_EQ(tab->getTabRow()->getChildCount(), 3);
  tab->setWrap(false);  // reaches the row only
  EXPECT_FALSE(tab->getTabRow()->isWrapFocus());
  EXPECT_TRUE(tab->addTab(TString("four")));  // the limit: all four go to the spin box
  ASSERT_TRUE(tab->isSpinMode());
  EXPECT_EQ(tab->getTabRow()->getChildCount(), 0);
  EXPECT_EQ(tab->getSpin()->getItemCount(), 4);
  EXPECT_EQ(tab->getSelectedIndex(), 0);
  EXPECT_EQ(str(tab->getTabText(3)), "four");
  EXPECT_TRUE(tab->getSpin()->isWrap());  // the spin box keeps its own wrap

  EXPECT_TRUE(tab->removeTab(1));  // three left: the row comes back
  ASSERT_FALSE(tab->isSpinMode());
  EXPECT_EQ(tab->getTabRow()->getChildCount(), 3);
  EXPECT_EQ(tab->getSpin()->getItemCount(), 0);
  EXPECT_EQ(str(tab->getTabText(1)), "three");
  EXPECT_TRUE(tab->setTabText(1, TString("THREE")));
  EXPECT_TRUE(tab->setTab(2, TString("FOUR")));
  EXPECT_EQ(str(tab->getTabText(2)), "FOUR");
  EXPECT_FALSE(tab->setTabText(3, TString("x")));

  tab->setSpinMode(true);  // the flag only
  EXPECT_EQ(tab->getTabRow()->getChildCount(), 3);
  tab->setSpinMode(false);
  tab->setMaxTabs(2);
  EXPECT_TRUE(tab->isSpinMode());
  EXPECT_EQ(tab->getTabCount(), 3);
  EXPECT_TRUE(tab->removeTabByText(TString("FOUR")));
  EXPECT_TRUE(tab->isSpinMode());  // two left, at the limit
  EXPECT_TRUE(tab->removeAllTabs());
  EXPECT_FALSE(tab->isSpinMode());
  EXPECT_EQ(tab->getTabCount(), 0);
  EXPECT_FALSE(tab->setSelectedIndex(0));
}

// The tab strip's index operations at the ends of the range and one past,
// in both presentations, and the presentation at its limit: fewer tabs than
// the limit stand in a row, as many as the limit go to the spin box.
TEST_F(SpinTabTest, TabIndexesAndThePresentationAtTheLimit) {
  for (bool spin : {false, true}) {
    SCOPED_TRACE(spin ? "spin box" : "row");
    struct Case {
      int index;
      bool inRange;  // 0..count-1 of three tabs
    } cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.index);
      TTab* tab = makeTab({"t0", "t1", "t2"});
      if (spin) tab->setMaxTabs(3);
      ASSERT_EQ(tab->isSpinMode(), spin);
      EXPECT_EQ(str(tab->getTabText(c.index)), c.inRange ? "t" + std::to_string(c.index) : "");
      EXPECT_EQ(tab->setTabText(c.index, TString("x")), c.inRange);
      EXPECT_EQ(tab->setSelectedIndex(c.index), c.inRange);
      EXPECT_EQ(tab->getSelectedIndex(), c.inRange ? c.index : 0);
      EXPECT_EQ(tab->removeTab(c.index), c.inRange);
      EXPECT_EQ(tab->getTabCount(), c.inRange ? 2 : 3);
    }
  }
  struct Limit {
    int limit;
    bool spin;
  } limits[] = {{2, true}, {3, true}, {4, false}};
  for (const Limit& l : limits) {
    TTab* tab = makeTab({"t0", "t1", "t2"});
    tab->setMaxTabs(l.limit);
    EXPECT_EQ(tab->isSpinMode(), l.spin) << "limit " << l.limit;
    EXPECT_EQ(tab->getTabCount(), 3) << "limit " << l.limit;
  }
  // In the spin box, a removal that leaves as many tabs as the limit keeps
  // it; one fewer brings the row back.
  TTab* tab = makeTab({"t0", "t1", "t2", "t3"});
  tab->setMaxTabs(3);
  ASSERT_TRUE(tab->isSpinMode());
  EXPECT_TRUE(tab->removeTab(3));
  EXPECT_TRUE(tab->isSpinMode());
  EXPECT_TRUE(tab->removeTab(2));
  EXPECT_FALSE(tab->isSpinMode());
  EXPECT_EQ(tab->getTabCount(), 2);
}

TEST_F(SpinTabTest, TabEventsInTheRow) {
  TTab* tab = makeTab({"one", "two", "three"});
  handler->seen.clear();
  EXPECT_TRUE(tab->setSelectedIndex(2));
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{32, 2}, {33, 2}}));
  // Right on the last label wraps to the first; its key-up confirms.
  EXPECT_TRUE(send(TEvent::KEY_DOWN, ZIM_KEY_RIGHT));
  EXPECT_EQ(tab->getSelectedIndex(), 0);
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{32, 0}}));
  EXPECT_TRUE(send(TEvent::KEY_UP, ZIM_KEY_RIGHT));
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{33, 0}}));

  // A tap on a label selects it; sliding onto another selects that one.
  touch(ZIM_TOUCH_PRESS, 130, 230);
  EXPECT_EQ(tab->getSelectedIndex(), 1);
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{32, 1}}));
  touch(ZIM_TOUCH_MOVE, 250, 230);
  EXPECT_EQ(tab->getSelectedIndex(), 2);
  touch(ZIM_TOUCH_RELEASE, 250, 230);
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{32, 2}, {33, 2}}));
}

TEST_F(SpinTabTest, TabEventsInTheSpinBox) {
  TTab* tab = makeTab({"one", "two", "three", "four"});
  ASSERT_TRUE(tab->isSpinMode());
  handler->seen.clear();
  EXPECT_TRUE(send(TEvent::KEY_DOWN, ZIM_KEY_RIGHT));
  EXPECT_EQ(tab->getSelectedIndex(), 1);
  EXPECT_EQ(str(tab->getSpin()->getText()), "two");
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{32, 1}}));
  EXPECT_TRUE(send(TEvent::KEY_UP, ZIM_KEY_RIGHT));  // the spin box takes the key-up itself
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{}));
  // The spin box belongs to no window: its own events reach nobody.
  EXPECT_TRUE(take(tab->getSpin(), {96, 97, 98, 99}).empty());

  touch(ZIM_TOUCH_PRESS, 20, 230);  // the previous arrow
  EXPECT_EQ(tab->getSelectedIndex(), 0);
  touch(ZIM_TOUCH_RELEASE, 20, 230);
  EXPECT_EQ(tabEvents(tab), (std::vector<Event>{{32, 0}, {33, 0}}));
}

}  // namespace
