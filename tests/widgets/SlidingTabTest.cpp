// The sliding tab strip: selection by keys and taps with event 33, the
// slide in 10-pixel steps every 20 ms on the virtual clock, the arrows, the
// snap after a drag, and its reader.
#include <gtest/gtest.h>

#include <vector>

#include "base/TRef.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "ui/TWindow.h"
#include "widgets/TImageLabel.h"
#include "widgets/TScrollBar.h"
#include "widgets/TSlidingTab.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::keyEvent;
using uitest::touchEvent;
using widgettest::PlainLook;

constexpr int kTabWidth = 100;
constexpr int kPage = 350;  // the pane's window: 3.5 tabs

class SlidingTabTest : public widgettest::WidgetFixture {
 protected:
  // Five tabs 100 wide in a 350-wide window between two 40-wide arrows, laid
  // out by hand as the look would.
  TSlidingTab* makeStrip(int tabs = 5) {
    auto* strip = place(new TSlidingTab(), TRectangle(0, 100, 430, 60));
    strip->setFocusable(true);
    for (int i = 0; i < tabs; ++i) strip->addTab(TString(std::to_string(i).c_str()));
    strip->getArrowLabel(true)->setBounds(TRectangle(0, 0, 40, 60));
    strip->getArrowLabel(false)->setBounds(TRectangle(390, 0, 40, 60));
    TSlidingTabPane* pane = strip->getPane();
    pane->setBounds(TRectangle(40, 0, kPage, 60));
    pane->setUi(new PlainLook(), true);
    for (int i = 0; i < tabs; ++i) {
      TComponent* tab = pane->getChildAt(i);
      tab->setUi(new PlainLook(), true);
      tab->setBounds(TRectangle(i * kTabWidth, 0, kTabWidth, 60));
    }
    TScrollBar* bar = pane->getScrollBar();
    bar->setMaximum(tabs * kTabWidth);
    bar->setPageSize(kPage);
    return strip;
  }
  int offset(TSlidingTab* strip) {
    CZimPoint scroll;
    strip->getPane()->getScrollPosition(scroll);
    return scroll.x;
  }
  std::vector<intptr_t> selections(TSlidingTab* strip) {
    std::vector<intptr_t> out;
    for (const auto& s : handler->seen)
      if (s.component == strip && s.code == TSlidingTab::kSelectedEvent) out.push_back(s.argument);
    return out;
  }
  bool key(TSlidingTab* strip, ZimKeyValue value) {
    TEvent e = keyEvent(TEvent::KEY_DOWN, value);
    return strip->processKeyEvent(e);
  }
};

TEST_F(SlidingTabTest, KeysMoveTheSelectionAndStopAtTheEnds) {
  TSlidingTab* strip = makeStrip();
  EXPECT_EQ(strip->getTabCount(), 5);
  EXPECT_EQ(strip->getTabText(3), TString("3"));
  EXPECT_TRUE(strip->getTabText(9).isEmpty());
  EXPECT_TRUE(strip->selectTab(2));  // fully visible: no slide
  EXPECT_EQ(strip->getSlideRemaining(), 0);
  EXPECT_TRUE(key(strip, ZIM_KEY_RIGHT));
  EXPECT_EQ(strip->getSelectedIndex(), 3);
  EXPECT_EQ(selections(strip), (std::vector<intptr_t>{2, 3}));

  strip->selectTab(4);
  handler->seen.clear();
  EXPECT_FALSE(key(strip, ZIM_KEY_RIGHT));  // at the end the key travels on
  EXPECT_TRUE(selections(strip).empty());
  EXPECT_FALSE(strip->selectTab(-1));
  EXPECT_FALSE(strip->selectTab(5));
}

TEST_F(SlidingTabTest, ASelectedTabBeyondTheWindowSlidesIntoViewInSteps) {
  TSlidingTab* strip = makeStrip();
  // Tab 3 spans 300-400: its right edge is 50 beyond the 350-wide window.
  // Start from an offset that leaves it 25 beyond.
  strip->getPane()->setScrollPosition(CZimPoint(25, 0));
  ASSERT_TRUE(strip->selectTab(3));
  EXPECT_EQ(strip->getSlideRemaining(), -25);
  const int start = offset(strip);
  std::vector<int> steps;
  for (int i = 0; i < 5; ++i) {
    const int before = offset(strip);
    run(20);
    steps.push_back(offset(strip) - before);
  }
  EXPECT_EQ(steps, (std::vector<int>{10, 10, 5, 0, 0}));  // then the timer stops
  EXPECT_EQ(offset(strip), start + 25);
  EXPECT_EQ(strip->getSlideRemaining(), 0);
}

TEST_F(SlidingTabTest, ArrowsSlideByOneTabOnlyWithASelectedTab) {
  // Without a focused tab a press on an arrow slides nothing.
  TSlidingTab* empty = makeStrip(0);
  TEvent press = touchEvent(ZIM_TOUCH_PRESS, 10, 10);
  EXPECT_FALSE(empty->processTouchEvent(press));
  EXPECT_EQ(empty->getSlideRemaining(), 0);

  TSlidingTab* strip = makeStrip();
  strip->selectTab(0);
  TEvent right = touchEvent(ZIM_TOUCH_PRESS, 400, 10);
  EXPECT_TRUE(strip->processTouchEvent(right));
  EXPECT_EQ(strip->getSlideRemaining(), -kTabWidth);
  for (int i = 0; i < 12; ++i) run(20);
  EXPECT_EQ(offset(strip), kTabWidth);
}

struct SnapCase {
  int pressOffset;
  int restOffset;
  int expected;
};

TEST_F(SlidingTabTest, TheViewSnapsToWholeTabs) {
  const SnapCase cases[] = {
      // Moved towards the end; the window is 350 wide, tab 4 spans 400-500.
      {0, 130, 150},  // 20 of tab 4 hidden: it comes fully into view
      {0, 83, 50},    // 67 of it hidden: it leaves the view
      // Moved towards the start; tab 0 spans 0-100.
      {150, 30, 0},   // 30 of tab 0 hidden: it comes fully into view
      {150, 70, 100}, // 70 hidden: it leaves the view
      {150, 120, 100},  // tab 1 first in view, 20 hidden
      // Exactly half of the tab hidden, and one pixel more.
      {0, 100, 150},
      {0, 99, 50},
      {150, 50, 0},
      {150, 51, 100},
      {30, 30, 30},  // at rest where it was pressed: it stays
  };
  for (const SnapCase& c : cases) {
    TSlidingTab* strip = makeStrip();
    TSlidingTabPane* pane = strip->getPane();
    // A press remembers its offset; the pane rests at another.
    pane->setScrollPosition(CZimPoint(c.pressOffset, 0));
    TEvent press = touchEvent(ZIM_TOUCH_PRESS, 5, 5);
    pane->processTouchEvent(press);
    pane->setScrollPosition(CZimPoint(c.restOffset, 0));
    pane->snap();
    CZimPoint scroll;
    pane->getScrollPosition(scroll);
    EXPECT_EQ(scroll.x, c.expected) << "press " << c.pressOffset << ", rest " << c.restOffset;
    window->removeChild(strip);
  }
}

TEST_F(SlidingTabTest, ATapOnATabSelectsIt) {
  TSlidingTab* strip = makeStrip();
  const int before = strip->getSelectedIndex();
  TEvent press = touchEvent(ZIM_TOUCH_PRESS, 40 + 150, 10);  // tab 1
  strip->processTouchEvent(press);
  EXPECT_EQ(strip->getSelectedIndex(), before);  // a press never selects
  TEvent release = touchEvent(ZIM_TOUCH_RELEASE, 150, 10);  // relative to the pane, as the capture gives it
  EXPECT_TRUE(strip->getPane()->processTouchEvent(release));
  EXPECT_EQ(strip->getSelectedIndex(), 1);
  EXPECT_EQ(selections(strip), (std::vector<intptr_t>{1}));
}

TEST_F(SlidingTabTest, TheReaderFillsTheTabs) {
  TRef reader = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/headers/Headers.xml");
  ASSERT_TRUE(reader);
  TRef holder(reader.as<TResourceReader>()->readComponent(ZimResourceId::make(9, 2), false));
  auto* form = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(form, nullptr);
  TContainer* client = form->getClientContainer();
  ASSERT_EQ(client->getChildCount(), 6);
  auto* strip = dynamic_cast<TSlidingTab*>(client->getChildAt(4));
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->getTabCount(), 3);
  EXPECT_EQ(strip->getTabText(0), TString("\xC7\xF6\xC0\xE7"));  // "현재"
  EXPECT_EQ(strip->getTabText(2), TString("C"));
  reader.release();
}

TEST_F(SlidingTabTest, ATabAtTheWindowsEdgesSlidesExactlyIntoView) {
  // The window is 350 wide; {offset before, tab selected, slide remaining}:
  // the view ends with the tab at its nearer edge, never before the first tab.
  struct Case {
    int offset;
    int tab;
    int remaining;
  } cases[] = {
      {200, 1, 100},  // tab 1 ends where the window starts: it slides in by its width
      {199, 1, 99},   // one pixel of it in view
      {150, 1, 50},   // half of it in view
      {100, 1, 0},    // starts where the window starts: in view
      {50, 3, 0},     // ends where the window ends: in view
      {50, 4, -100},  // starts where the window ends
  };
  for (const Case& c : cases) {
    TSlidingTab* strip = makeStrip();
    strip->getPane()->setScrollPosition(CZimPoint(c.offset, 0));
    ASSERT_TRUE(strip->selectTab(c.tab));
    EXPECT_EQ(strip->getSlideRemaining(), c.remaining) << c.offset << "/" << c.tab;
    for (int i = 0; i < 12; ++i) run(20);
    EXPECT_EQ(offset(strip), c.offset - c.remaining) << c.offset << "/" << c.tab;
    window->removeChild(strip);
  }
}

TEST_F(SlidingTabTest, TheFirstAndTheLastTabCanBeSelected) {
  TSlidingTab* strip = makeStrip();
  EXPECT_TRUE(strip->selectTab(4));
  EXPECT_EQ(strip->getSelectedIndex(), 4);
  EXPECT_TRUE(strip->selectTab(0));
  EXPECT_EQ(strip->getSelectedIndex(), 0);
  EXPECT_EQ(selections(strip), (std::vector<intptr_t>{4, 0}));
}

TEST_F(SlidingTabTest, ATapBesideTheLastTabSelectsNothing) {
  TSlidingTab* strip = makeStrip(3);  // the tabs end at 300 in the 350-wide pane
  strip->selectTab(0);
  handler->seen.clear();
  for (int x : {320, 300}) {
    TEvent press = touchEvent(ZIM_TOUCH_PRESS, 40 + x, 10);
    strip->processTouchEvent(press);
    TEvent release = touchEvent(ZIM_TOUCH_RELEASE, x, 10);
    strip->getPane()->processTouchEvent(release);
    EXPECT_EQ(strip->getSelectedIndex(), 0) << x;
  }
  TEvent press = touchEvent(ZIM_TOUCH_PRESS, 40 + 299, 10);
  strip->processTouchEvent(press);
  TEvent release = touchEvent(ZIM_TOUCH_RELEASE, 299, 10);  // the last pixel of tab 2
  EXPECT_TRUE(strip->getPane()->processTouchEvent(release));
  EXPECT_EQ(strip->getSelectedIndex(), 2);
  EXPECT_EQ(selections(strip), (std::vector<intptr_t>{2}));
}

}  // namespace
