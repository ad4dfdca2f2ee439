// Containers: focus search and focus moves, children coming and going,
// key and touch routing to children, child-driven layout, painting order.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ComponentFixture.h"
#include "base/TObjTString.h"

namespace {

using uitest::Events;

class TContainerTest : public uitest::ComponentFixture {
 protected:
  // A column [A focusable, B not, C focusable] of 50-pixel rows in the window.
  TContainer* column() {
    TContainer* col = makeContainer(10, TRectangle(0, 0, 480, 150));
    col->setLayoutMode(TContainer::LAYOUT_COLUMN);
    col->add(make(1, TRectangle(0, 0, 480, 50), true));
    col->add(make(2, TRectangle(0, 50, 480, 50), false));
    col->add(make(3, TRectangle(0, 100, 480, 50), true));
    window->add(col);
    push();
    return col;
  }
};

TEST_F(TContainerTest, ArrowKeysMoveTheFocusAlongTheColumn) {
  TContainer* col = column();
  ASSERT_EQ(col->getFocusIndex(), 0);
  ASSERT_TRUE(col->getChildAt(0)->isFocused());

  struct Case {
    bool wrap;
    int from;
    ZimKeyValue key;
    bool handled;
    int to;
  } cases[] = {
      {false, 0, ZIM_KEY_DOWN, true, 2},   // B cannot take focus
      {false, 2, ZIM_KEY_DOWN, false, 2},  // the end, no wrap
      {true, 2, ZIM_KEY_DOWN, true, 0},    // wraps to the first
      {true, 0, ZIM_KEY_UP, true, 2},      // and back
      {false, 2, ZIM_KEY_UP, true, 0},
      {false, 0, ZIM_KEY_UP, false, 0},
      {false, 0, ZIM_KEY_LEFT, false, 0},  // a column ignores left and right
      {false, 0, ZIM_KEY_RIGHT, false, 0},
  };
  for (const Case& c : cases) {
    col->setWrapFocus(c.wrap);
    col->setFocusIndex(c.from);
    ASSERT_EQ(col->getFocusIndex(), c.from);
    handler->seen.clear();
    EXPECT_EQ(send(uitest::keyEvent(TEvent::KEY_DOWN, c.key)), c.handled) << c.from << " key " << c.key;
    EXPECT_EQ(col->getFocusIndex(), c.to) << c.from << " key " << c.key;
    EXPECT_TRUE(col->getChildAt(c.to)->isFocused());
    if (c.handled) {
      EXPECT_EQ(events(ZIM_EVENT_CHILD_FOCUS_MOVED), (Events{{10, c.to}}));
      EXPECT_FALSE(col->getChildAt(c.from)->isFocused());
      EXPECT_EQ(col->getPreviousFocusIndex(), c.from);
    } else {
      EXPECT_TRUE(events(ZIM_EVENT_CHILD_FOCUS_MOVED).empty());
    }
  }
}

TEST_F(TContainerTest, FocusSearchStartsWhereItIsTold) {
  TContainer* col = column();
  col->add(make(4, TRectangle(0, 150, 480, 50), false));  // last child, not focusable
  struct Case {
    int focus;
    int key;
    int start;
    int found;  // -1: none
  } cases[] = {
      {0, ZIM_KEY_DOWN, -1, 2},
      {0, ZIM_KEY_DOWN, 0, 0},   // start 0 tries child 0 first, without a step
      {0, ZIM_KEY_DOWN, 1, -1},  // an explicit start tries only that child
      {0, ZIM_KEY_DOWN, 2, 2},
      {0, ZIM_KEY_UP, -2, 2},    // from the last child, stepping back over it
      {2, ZIM_KEY_UP, -1, 0},
      {0, ZIM_KEY_LEFT, 0, -1},  // not along a column
  };
  for (const Case& c : cases) {
    col->setFocusIndex(c.focus);
    int index = -7;
    TComponent* found = col->findFocusableChild(c.key, &index, c.start);
    if (c.found < 0) {
      EXPECT_EQ(found, nullptr) << c.key << " " << c.start;
    } else {
      EXPECT_EQ(found, col->getChildAt(c.found)) << c.key << " " << c.start;
      EXPECT_EQ(index, c.found);
    }
  }
  // A row ignores up and down the same way.
  col->setLayoutMode(TContainer::LAYOUT_ROW);
  EXPECT_EQ(col->findFocusableChild(ZIM_KEY_DOWN, nullptr, -1), nullptr);
  EXPECT_NE(col->findFocusableChild(ZIM_KEY_RIGHT, nullptr, -1), nullptr);
}

TEST_F(TContainerTest, InsertingKeepsTheFocusIndexOnTheFocusedChild) {
  TContainer* box = makeContainer(10, TRectangle(0, 0, 480, 400));
  window->add(box);
  push();
  ASSERT_TRUE(box->isFocused());

  // The first focusable child of a focused container with a parent takes focus.
  TComponent* a = make(1, TRectangle(0, 0, 10, 10), true);
  EXPECT_TRUE(box->insertChild(0, a));
  EXPECT_EQ(box->getFocusedChild(), a);
  EXPECT_EQ(box->getFocusIndex(), 0);
  EXPECT_TRUE(a->isFocused());

  // Children inserted before it move its index, focusable or not.
  TComponent* b = make(2, TRectangle(0, 20, 10, 10), true);
  EXPECT_TRUE(box->insertChild(0, b));
  EXPECT_FALSE(b->isFocused());
  EXPECT_EQ(box->getFocusIndex(), 1);
  EXPECT_TRUE(box->insertChild(0, make(3, TRectangle(0, 40, 10, 10), false)));
  EXPECT_EQ(box->getFocusIndex(), 2);
  EXPECT_EQ(box->getChildAt(box->getFocusIndex()), a);
  // After it: no change.
  EXPECT_TRUE(box->insertChild(3, make(4, TRectangle(0, 60, 10, 10), true)));
  EXPECT_EQ(box->getFocusIndex(), 2);

  // Refused: null, out of range, a child that is already there.
  EXPECT_FALSE(box->insertChild(0, nullptr));
  EXPECT_FALSE(box->insertChild(9, make(5, TRectangle(), true)));
  EXPECT_FALSE(box->insertChild(0, a));
  EXPECT_EQ(box->add(nullptr), -1);
  EXPECT_EQ(box->getChildCount(), 4);
}

// Each index operation on the children at the ends of its range and one
// past them (three children; insertion also takes the count).
TEST_F(TContainerTest, ChildIndexesAtTheEndsOfTheirRange) {
  struct Case {
    int index;
    bool inRange;     // 0..count-1
    bool insertable;  // 0..count
  } cases[] = {{-1, false, false}, {0, true, true}, {2, true, true}, {3, false, true}, {4, false, false}};
  uint32_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TContainer* box = makeContainer(id++, TRectangle(0, 0, 480, 150));
    window->add(box);
    TComponent* kids[3];
    for (int i = 0; i < 3; ++i) box->add(kids[i] = make(id++, TRectangle(0, 50 * i, 480, 50), false));
    EXPECT_EQ(box->getChildAt(c.index), c.inRange ? kids[c.index] : nullptr);
    TComponent* fresh = make(id++, TRectangle(0, 0, 480, 50), false);
    EXPECT_EQ(box->replaceChildAt(c.index, fresh), c.inRange);
    if (c.inRange) {
      EXPECT_EQ(box->getChildAt(c.index), fresh);
    }
    EXPECT_EQ(box->removeChildAt(c.index), c.inRange);
    EXPECT_EQ(box->getChildCount(), c.inRange ? 2 : 3);
    TComponent* inserted = make(id++, TRectangle(0, 0, 480, 50), false);
    const int at = c.inRange ? std::min(c.index, 2) : c.index;  // within the two or three left
    EXPECT_EQ(box->insertChild(at, inserted), c.insertable) << "insert at " << at;
    window->removeChild(box);
  }
}

TEST_F(TContainerTest, RemovingTheFocusedChildMovesTheFocusDownThenUp) {
  TContainer* col = column();  // [A f, B, C f]
  col->add(make(4, TRectangle(0, 150, 480, 50), true));  // D f
  col->setFocusIndex(2);  // C
  TComponent* c = col->getChildAt(2);
  ASSERT_TRUE(col->removeChildAt(2));
  EXPECT_EQ(col->getFocusedChild()->getId(), 4u);  // below it
  EXPECT_EQ(col->getFocusIndex(), 2);
  EXPECT_TRUE(col->getFocusedChild()->isFocused());
  EXPECT_EQ(c->getParent(), nullptr);
  EXPECT_EQ(c->getWindow(), nullptr);

  ASSERT_TRUE(col->removeChildAt(2));  // D: nothing below, A above
  EXPECT_EQ(col->getFocusedChild()->getId(), 1u);
  EXPECT_EQ(col->getFocusIndex(), 0);

  ASSERT_TRUE(col->removeChildAt(1));  // B, after the focused child
  EXPECT_EQ(col->getFocusIndex(), 0);
  ASSERT_TRUE(col->removeChildAt(0));  // the last focusable child
  EXPECT_EQ(col->getFocusedChild(), nullptr);
  EXPECT_EQ(col->getFocusIndex(), -1);
  EXPECT_FALSE(col->removeChildAt(0));
  EXPECT_FALSE(col->removeAllChildren());
}

TEST_F(TContainerTest, ChildrenLeavingTheTreeTakeNoTouchesAlong) {
  TContainer* col = column();
  TComponent* a = col->getChildAt(0);
  TComponent* c = col->getChildAt(2);
  a->captureTouch();
  ASSERT_EQ(stack.getTouchCapture(), a);
  a->setTouchDelegate(col);
  col->removeChild(a);
  EXPECT_EQ(stack.getTouchCapture(), nullptr);
  EXPECT_EQ(a->getTouchDelegate(), nullptr);

  // A sibling that delegated its touches to a leaving child forgets it.
  TComponent* b = col->getChildAt(0);
  TComponent* other = make(8, TRectangle(0, 200, 10, 10), true);
  col->add(other);
  b->setTouchDelegate(other);
  col->removeChild(other);
  EXPECT_EQ(b->getTouchDelegate(), nullptr);

  // A replaced child loses its parent and window too.
  ASSERT_EQ(col->getFocusedChild(), c);  // the focus went on to C
  TComponent* fresh = make(7, TRectangle(0, 50, 480, 50), true);
  c->grabTouch();
  ASSERT_TRUE(col->replaceChildAt(col->getFocusIndex(), fresh));
  EXPECT_EQ(c->getParent(), nullptr);
  EXPECT_EQ(c->getWindow(), nullptr);
  EXPECT_EQ(stack.getTouchGrab(), nullptr);
  EXPECT_EQ(fresh->getParent(), col);
  EXPECT_EQ(fresh->getWindow(), window);
  // The old focused child gave way: the new one is focusable and visible.
  EXPECT_EQ(col->getFocusedChild(), fresh);
  EXPECT_TRUE(fresh->isFocused());

  // Removing a whole subtree clears a capture deep inside it.
  fresh->captureTouch();
  window->removeChild(col);
  EXPECT_EQ(stack.getTouchCapture(), nullptr);
  EXPECT_EQ(fresh->getWindow(), nullptr);
}

TEST_F(TContainerTest, AGrowingChildPushesItsSiblingsAndGrowsTheContainer) {
  TContainer* col = makeContainer(10, TRectangle(0, 0, 480, 150));
  auto* grow = new uitest::GrowingComponent();
  keep.emplace_back(grow);
  grow->setId(1);
  grow->setBounds(TRectangle(0, 0, 480, 50));
  grow->nextHeight = 70;
  col->add(grow);
  col->add(make(2, TRectangle(0, 50, 480, 50), false));
  col->add(make(3, TRectangle(0, 100, 480, 50), false));
  col->getChildAt(2)->put(TString("scrollPane.outlineMargin"), new TObjTString(TString("applied")));
  window->add(col);
  push();
  ASSERT_TRUE(col->isOptionFlag());  // a child with its layout due made the container size itself
  ASSERT_TRUE(col->isLayoutDirty());

  EXPECT_TRUE(col->doLayout());
  TRectangle b;
  col->getChildAt(1)->getBounds(b);
  EXPECT_EQ(b.getY(), 70);
  col->getChildAt(2)->getBounds(b);
  EXPECT_EQ(b.getY(), 120);
  auto* margin = static_cast<TObjTString*>(col->getChildAt(2)->get(TString("scrollPane.outlineMargin")));
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->getString(), TString("applied"));
  col->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 0, 480, 170));
  EXPECT_EQ(events(ZIM_EVENT_RESIZED), (Events{{10, 0}}));
  EXPECT_FALSE(col->isLayoutDirty());
  // Nothing due: no second layout.
  EXPECT_FALSE(col->doLayout());

  // Shrinking back stops at the minimum bounds (the first bounds).
  grow->nextHeight = 10;
  grow->setLayoutDirty(true, false);
  EXPECT_TRUE(col->doLayout());
  col->getBounds(b);
  EXPECT_EQ(b.getHeight(), 150);
  col->getChildAt(2)->getBounds(b);
  EXPECT_EQ(b.getY(), 60);
}

TEST_F(TContainerTest, FlowPlacementPutsChildrenBesideOrBelowThePreviousOne) {
  TContainer* row = makeContainer(10, TRectangle(0, 0, 480, 100));
  row->setOptionFlag32(true);
  TComponent* a = make(1, TRectangle(5, 5, 40, 20), false);
  TComponent* b = make(2, TRectangle(0, 0, 30, 10), false);
  b->setLayoutParams(1, 3, 1);  // to the right, 3 apart, 1 lower
  TComponent* c = make(3, TRectangle(0, 0, 30, 10), false);
  c->setLayoutParams(2, 0, 4);  // below
  TComponent* d = make(4, TRectangle(9, 9, 5, 5), false);  // flow mode 0 stays
  for (TComponent* child : {a, b, c, d}) row->add(child);
  TRectangle r;
  b->getBounds(r);
  EXPECT_EQ(r, TRectangle(48, 6, 30, 10));
  c->getBounds(r);
  EXPECT_EQ(r, TRectangle(48, 20, 30, 10));
  d->getBounds(r);
  EXPECT_EQ(r, TRectangle(9, 9, 5, 5));

  // Re-flowing after the first child moved, with a hidden child skipped.
  a->setBounds(TRectangle(100, 0, 40, 20));
  b->setVisible(false);
  row->applyFlowLayout();
  c->getBounds(r);
  EXPECT_EQ(r, TRectangle(100, 24, 30, 10));
}

TEST_F(TContainerTest, ATapReachesTheChildThroughTheContainer) {
  TContainer* col = column();
  TComponent* c = col->getChildAt(2);
  handler->seen.clear();
  EXPECT_TRUE(send(uitest::touchEvent(ZIM_TOUCH_PRESS, 20, 120)));
  EXPECT_EQ(stack.getTouchCapture(), c);
  EXPECT_TRUE(c->isFocused());
  EXPECT_EQ(col->getFocusIndex(), 2);
  EXPECT_EQ(events(ZIM_EVENT_CHILD_FOCUS_MOVED), (Events{{10, 2}}));
  EXPECT_EQ(events(ZIM_EVENT_FOCUS_SHOWN), (Events{{3, 0}}));
  ASSERT_FALSE(events(ZIM_EVENT_CHILD_FOCUS_SHOWN).empty());
  EXPECT_EQ(events(ZIM_EVENT_CHILD_FOCUS_SHOWN)[0], (std::pair<uint32_t, intptr_t>{10, 2}));

  EXPECT_TRUE(send(uitest::touchEvent(ZIM_TOUCH_RELEASE, 20, 120)));
  EXPECT_EQ(events(ZIM_EVENT_FOCUS_HIDDEN), (Events{{3, 0}}));
  EXPECT_EQ(events(ZIM_EVENT_SELECT), (Events{{3, 0}}));
  // The release went straight to the captured child: no event 33.
  EXPECT_TRUE(events(ZIM_EVENT_CHILD_SELECTED).empty());

  // A release that reaches the container over its focused child: event 33.
  TEvent press = uitest::touchEvent(ZIM_TOUCH_PRESS, 20, 110);
  EXPECT_TRUE(col->processTouchEvent(press));
  TEvent release = uitest::touchEvent(ZIM_TOUCH_RELEASE, 20, 110);
  EXPECT_TRUE(col->processTouchEvent(release));
  EXPECT_EQ(events(ZIM_EVENT_CHILD_SELECTED), (Events{{10, 2}}));
  // The select key handled by the focused child is event 33 too.
  handler->seen.clear();
  EXPECT_TRUE(send(uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT)));
  EXPECT_EQ(events(ZIM_EVENT_SELECT), (Events{{3, 0}}));
  EXPECT_EQ(events(ZIM_EVENT_CHILD_SELECTED)[0], (std::pair<uint32_t, intptr_t>{10, 2}));

  // A touch on no child: the container answers as a plain component only
  // with option flag 128.
  TContainer* empty = makeContainer(20, TRectangle(0, 300, 100, 100));
  window->add(empty);
  TEvent on = uitest::touchEvent(ZIM_TOUCH_PRESS, 5, 5);
  EXPECT_TRUE(empty->processTouchEvent(on));
  empty->setOptionFlag128(false);
  EXPECT_FALSE(empty->processTouchEvent(on));
}

TEST_F(TContainerTest, ChildrenPaintInOrderWithTheFocusedChildLast) {
  TContainer* col = column();
  col->setUi(new uitest::LogLook(&paintLog), true);
  window->setUi(new uitest::LogLook(&paintLog), true);
  window->getClientContainer()->setUi(new uitest::LogLook(&paintLog), true);
  CZimGraphics* g = CZimGraphics::getGraphics(480, 800);
  ASSERT_NE(g, nullptr);
  TRef gRef(g);
  struct Case {
    int focus;
    bool plainOrder;
    std::vector<int> order;
  } cases[] = {
      {0, false, {10, 2, 3, 1}},
      {2, false, {10, 1, 2, 3}},
      {0, true, {10, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    col->setFocusIndex(c.focus);
    col->setOptionFlag4(c.plainOrder);
    paintLog.clear();
    g->setClip(TRectangle(0, 0, 480, 800));
    EXPECT_TRUE(col->paint(g));
    EXPECT_EQ(paintLog, c.order);
  }
  // A clip that meets only the last row paints only that child.
  paintLog.clear();
  col->setFocusIndex(0);
  g->setClip(TRectangle(0, 120, 480, 10));
  EXPECT_TRUE(col->paint(g));
  EXPECT_EQ(paintLog, (std::vector<int>{10, 3}));
  // A look that paints the whole subtree: no child painting.
  col->setUi(new uitest::LogLook(&paintLog, TColor(0), true), true);
  paintLog.clear();
  g->setClip(TRectangle(0, 0, 480, 800));
  EXPECT_TRUE(col->paint(g));
  EXPECT_EQ(paintLog, (std::vector<int>{10}));
  // Invisible: nothing.
  col->setVisible(false);
  paintLog.clear();
  EXPECT_FALSE(col->paint(g));
  EXPECT_TRUE(paintLog.empty());
}

TEST_F(TContainerTest, ChildrenArePaintedInTheContainersCoordinates) {
  TContainer* box = makeContainer(10, TRectangle(100, 200, 50, 50));
  box->setOptionFlag64(true);
  box->add(make(1, TRectangle(10, 10, 100, 100), false));  // reaches past the box
  window->add(box);
  CZimGraphics* g = CZimGraphics::getGraphics(480, 800);
  ASSERT_NE(g, nullptr);
  TRef gRef(g);
  g->setClip(TRectangle(0, 0, 480, 800));
  g->setColor(TColor(0));
  g->fillRect(TRectangle(0, 0, 480, 800));
  EXPECT_TRUE(box->paint(g));
  const uint16_t* px = g->lockBuffer();
  ASSERT_NE(px, nullptr);
  auto at = [&](int x, int y) { return px[y * 480 + x]; };
  EXPECT_EQ(at(109, 209), 0);   // above and left of the child
  EXPECT_NE(at(110, 210), 0);   // the child's corner, moved by the box
  EXPECT_NE(at(149, 249), 0);
  EXPECT_EQ(at(150, 250), 0);   // clipped to the box
  CZimPoint origin;
  g->getOrigin(origin);
  EXPECT_EQ(origin, CZimPoint(0, 0));  // put back
}

TEST_F(TContainerTest, AutoBoundsFollowTheVisibleChildren) {
  auto* box = new TContainer();
  TRef boxRef(box);
  TRectangle b;
  box->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 0, 0, 0));
  auto* box2 = new TContainer();
  TRef box2Ref(box2);
  box2->add(make(1, TRectangle(10, 20, 30, 40), false));
  box2->add(make(2, TRectangle(50, 5, 10, 10), false));
  TComponent* hidden = make(3, TRectangle(0, 0, 500, 500), false);
  hidden->setVisible(false);
  box2->add(hidden);
  ASSERT_TRUE(box2->isAutoBounds());
  box2->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 0, 60, 60));
  EXPECT_FALSE(box2->isAutoBounds());
}

}  // namespace

namespace {

TEST_F(TContainerTest, AContainerEnteredByAnArrowFocusesItsNearEnd) {
  TContainer* row = makeContainer(10, TRectangle(0, 0, 480, 50));
  row->setLayoutMode(TContainer::LAYOUT_ROW);
  for (uint32_t id = 1; id <= 3; ++id) row->add(make(id, TRectangle(static_cast<int>(id) * 50, 0, 50, 50), true));
  window->add(row);
  push();
  struct Case {
    ZimKeyValue key;
    int from;
    int to;
  } cases[] = {
      {ZIM_KEY_RIGHT, 1, 0},  // entered from the left: the first child
      {ZIM_KEY_LEFT, 1, 2},   // from the right: the last
      {ZIM_KEY_DOWN, 1, 1},   // across a row: the focused child stays
      {ZIM_KEY_SELECT, 2, 2},
  };
  for (const Case& c : cases) {
    row->setFocusIndex(c.from);
    row->setFocus(false);
    EXPECT_FALSE(row->getChildAt(c.from)->isFocused());
    TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, c.key);
    row->setFocus(true, &key);
    EXPECT_EQ(row->getFocusIndex(), c.to) << c.key;
    EXPECT_TRUE(row->getChildAt(c.to)->isFocused()) << c.key;
    EXPECT_EQ(window->getFocusedComponent(true), row->getChildAt(c.to));
  }
  // A focused child that can no longer take focus is given up without a key.
  row->setFocus(false);
  row->getChildAt(2)->setEnabled(false);
  row->setFocus(true);
  EXPECT_EQ(row->getFocusedChild(), nullptr);
  EXPECT_EQ(row->getFocusIndex(), -1);
  EXPECT_EQ(window->getFocusedComponent(true), row);
}

}  // namespace
