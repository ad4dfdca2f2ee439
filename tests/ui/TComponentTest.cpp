// Components: defaults and bounds, focus and its events, the pressed look of
// a tap, backgrounds by state, layout marks, repaint marks, and the raw input
// that a behaviour sees once per dispatch.
#include <gtest/gtest.h>

#include "support/ComponentFixture.h"
#include "base/TObjTString.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "ui/TBehavior.h"

namespace {

using uitest::Events;

// The tests build components and containers, mostly through make and makeContainer, and read the
// results back through getters, the events logged in handler->seen and the dirty rectangle kept by
// stack. Tests that depend on focus or events add their tree to window and then call push(). What
// opening the window logs or marks would mix with the results, so handler->seen or the dirty
// rectangle is cleared between push() and the step under test. Tables of cases run on one
// component, so a row can start from the state that the row before it left.
class TComponentTest : public uitest::ComponentFixture {};

// The cast is unchecked, so the key must hold a TObjTString or nothing. An absent value comes back
// as "(none)", which lets a table compare it like a normal string.
TString property(TComponent* c, const char* key) {
  auto* value = static_cast<TObjTString*>(c->get(TString(key)));
  return value ? value->getString() : TString("(none)");
}

TEST_F(TComponentTest, ANewComponentWaitsForItsBounds) {
  auto* c = new TComponent();
  TRef ref(c);
  EXPECT_TRUE(c->isVisible());
  EXPECT_TRUE(c->isEnabled());
  EXPECT_FALSE(c->isFocusable());
  EXPECT_TRUE(c->isAutoBounds());
  EXPECT_TRUE(c->isUiLayoutDirty());
  EXPECT_EQ(property(c, "softkeyComp.useDefaultPos"), TString("TRUE"));
  // Starts with values other than the expected ones, so a getBounds that wrote nothing would fail
  // the check.
  TRectangle b(1, 1, 1, 1);
  c->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 0, 0, 0));
  EXPECT_TRUE(c->isAutoBounds());

  // In a window it repaints nothing until it has bounds.
  window->add(c);
  push();
  stack.clearDirtyRect();
  c->repaint();
  TRectangle dirty;
  stack.getDirtyRect(dirty);
  EXPECT_FALSE(dirty.isValid());
  c->setBounds(TRectangle(10, 20, 30, 40));
  c->repaint();
  stack.getDirtyRect(dirty);
  // An exact match: neither setBounds nor repaint may mark more than the component's own area.
  EXPECT_EQ(dirty, TRectangle(10, 20, 30, 40));
}

TEST_F(TComponentTest, SetBoundsMarksLayoutAndOutlineMargin) {
  auto* c = new TComponent();
  TRef ref(c);
  c->setBounds(TRectangle(0, 0, 10, 10));  // same position as before: no margin note
  EXPECT_EQ(property(c, "scrollPane.outlineMargin"), TString("(none)"));
  TRectangle r;
  c->getMinimumBounds(r);
  EXPECT_EQ(r, TRectangle(0, 0, 10, 10));
  c->getMaximumBounds(r);
  EXPECT_EQ(r, TRectangle(0, 0, 10, 10));

  // The rows build on each other. From (0,0,10,10) the first row changes only the size, so the
  // layout is marked; the second changes x from 0 to 5, so the margin is noted; the third repeats
  // the second and marks nothing.
  struct Case {
    TRectangle bounds;
    bool layoutDirty;
    const char* margin;
  } cases[] = {
      {TRectangle(0, 0, 20, 10), true, "(none)"},      // another size, same place
      {TRectangle(5, 0, 20, 10), false, "NotApplied"},  // moved
      {TRectangle(5, 0, 20, 10), false, "(none)"},  // no change at all
  };
  for (const Case& k : cases) {
    // Both marks stay until they are reset, so without these two lines a row would see the marks
    // of the row before.
    c->setUiLayoutDirty(false);
    c->put(TString("scrollPane.outlineMargin"), nullptr);
    c->setBounds(k.bounds);
    EXPECT_EQ(c->isUiLayoutDirty(), k.layoutDirty);
    EXPECT_EQ(property(c, "scrollPane.outlineMargin"), TString(k.margin));
  }
  // The first bounds stay the minimum and maximum.
  c->getMinimumBounds(r);
  EXPECT_EQ(r, TRectangle(0, 0, 10, 10));
  EXPECT_FALSE(c->setMaximumBounds(TRectangle(0, 0, 50, 0)));  // height 0: kept out
  c->getMaximumBounds(r);
  EXPECT_EQ(r, TRectangle(0, 0, 10, 10));
  EXPECT_TRUE(c->setMaximumBounds(TRectangle(0, 0, 50, 60)));
  c->getMaximumBounds(r);
  EXPECT_EQ(r, TRectangle(0, 0, 50, 60));
}

TEST_F(TComponentTest, FocusEventsNeedAWindowAndAChange) {
  // The arguments of make are the id, the bounds and whether the component can take focus.
  TComponent* c = make(1, TRectangle(0, 0, 10, 10), true);
  // Without a window: the flag changes, no event.
  EXPECT_TRUE(c->setFocus(true));
  EXPECT_TRUE(c->isFocused());
  c->setFocus(false);
  window->add(make(9, TRectangle(0, 100, 10, 10), true));  // takes the window's focus
  // Must come after component 9. If c were the first focusable child, it would have the focus
  // already and the FOCUS_GAINED row would see no change.
  window->add(c);
  push();
  handler->seen.clear();

  struct Case {
    bool focusable, enabled, request, focused;
    int event;  // 0: none
  } cases[] = {
      {true, false, true, false, 0},   // disabled: no focus, no event
      {false, true, true, false, 0},   // not focusable
      {true, true, true, true, ZIM_EVENT_FOCUS_GAINED},
      {true, true, true, true, 0},     // no change
      {true, true, false, false, ZIM_EVENT_FOCUS_LOST},
      {true, true, false, false, 0},
  };
  // Focus carries over from row to row: the third row gains it, so the fourth asks for what is
  // already there and must stay silent.
  for (const Case& k : cases) {
    c->setFocusable(k.focusable);
    c->setEnabled(k.enabled);
    // Cleared after the two setters, so that only events from setFocus count.
    handler->seen.clear();
    c->setFocus(k.request);
    EXPECT_EQ(c->isFocused(), k.focused);
    if (k.event == 0) {
      EXPECT_TRUE(handler->seen.empty());
    } else {
      // An entry in Events pairs the id of the component with the value the event carries, so {1,
      // 0} is component 1 with value 0.
      EXPECT_EQ(events(k.event), (Events{{1, 0}}));
    }
  }
  // Losing focus also takes the pressed look away.
  c->setFocus(true);
  c->setFocusVisible(true, false);
  c->setFocus(false);
  EXPECT_FALSE(c->isFocusVisible());
}

TEST_F(TComponentTest, RequestFocusSetsTheFocusPathFromTheTop) {
  TContainer* left = makeContainer(10, TRectangle(0, 0, 240, 400));
  TContainer* right = makeContainer(20, TRectangle(240, 0, 240, 400));
  left->add(make(1, TRectangle(0, 0, 50, 50), true));
  right->add(make(2, TRectangle(0, 0, 50, 50), true));
  window->add(left);
  window->add(right);
  push();
  ASSERT_TRUE(window->findComponentById(1)->isFocused());
  stack.clearDirtyRect();
  EXPECT_EQ(window->requestFocus(2), window->findComponentById(2));
  EXPECT_TRUE(window->findComponentById(2)->isFocused());
  EXPECT_TRUE(right->isFocused());
  EXPECT_FALSE(left->isFocused());
  EXPECT_FALSE(window->findComponentById(1)->isFocused());
  TRectangle dirty;
  stack.getDirtyRect(dirty);
  // Tests that dirty contains the right half, since other areas may be marked too. A dirty area of
  // (0,0,480,400) is unchanged by the union and passes; (240,0,50,50) would grow and fail.
  EXPECT_EQ(dirty.united(TRectangle(240, 0, 240, 400)), dirty);  // the parent's area on the screen
  EXPECT_EQ(window->requestFocus(77), nullptr);
}

TEST_F(TComponentTest, APressThatLeavesTheComponentSendsNoSelect) {
  TComponent* c = make(1, TRectangle(100, 100, 50, 50), true);
  // Takes the first focus, so that c can only get it from the press.
  window->add(make(9, TRectangle(0, 0, 10, 10), true));
  window->add(c);
  push();
  handler->seen.clear();
  EXPECT_TRUE(send(uitest::touchEvent(ZIM_TOUCH_PRESS, 110, 110)));
  EXPECT_TRUE(c->isFocused());
  EXPECT_TRUE(c->isFocusVisible());
  EXPECT_EQ(events(ZIM_EVENT_FOCUS_SHOWN), (Events{{1, 0}}));
  // The captured component sees the move outside: pressed look off.
  send(uitest::touchEvent(ZIM_TOUCH_MOVE, 300, 300));
  EXPECT_FALSE(c->isFocusVisible());
  EXPECT_EQ(events(ZIM_EVENT_FOCUS_HIDDEN), (Events{{1, 0}}));
  // The release is inside c again (100 to 149 both ways), so the missing select comes from the
  // earlier move outside and not from where the finger lifts.
  send(uitest::touchEvent(ZIM_TOUCH_RELEASE, 120, 120));
  EXPECT_TRUE(events(ZIM_EVENT_SELECT).empty());
  // Touches of a component that cannot take them are refused at once.
  c->setEnabled(false);
  TEvent press = uitest::touchEvent(ZIM_TOUCH_PRESS, 1, 1);
  EXPECT_FALSE(c->processTouchEvent(press));
}

TEST_F(TComponentTest, KeysBecomeComponentEvents) {
  TComponent* c = make(1, TRectangle(0, 0, 10, 10), true);
  window->add(c);
  push();
  struct Case {
    TEvent::KeyEventType type;
    ZimKeyValue key;
    bool handled;
    int code;
  } cases[] = {
      {TEvent::KEY_DOWN, ZIM_KEY_SELECT, true, ZIM_EVENT_SELECT},
      {TEvent::KEY_DOWN, ZIM_KEY_SOFT1, true, ZIM_EVENT_SOFTKEY1},
      {TEvent::KEY_DOWN, ZIM_KEY_SOFT2, true, ZIM_EVENT_SOFTKEY2},
      {TEvent::KEY_UP, ZIM_KEY_SELECT, false, 0},
      {TEvent::KEY_DOWN, ZIM_KEY_5, false, 0},
  };
  for (const Case& k : cases) {
    handler->seen.clear();
    TEvent e = uitest::keyEvent(k.type, k.key);
    EXPECT_EQ(c->processKeyEvent(e), k.handled) << k.key;
    // Code 0 demands that no event at all was logged. That holds for ZIM_KEY_5 because c has no
    // behaviour; with one, the same key logs a raw input, as the next test shows.
    if (k.code) {
      EXPECT_EQ(events(k.code), (Events{{1, 0}}));
    } else {
      EXPECT_TRUE(handler->seen.empty());
    }
  }
}

TEST_F(TComponentTest, ABehaviourSeesEachRawInputOnce) {
  TContainer* box = makeContainer(10, TRectangle(0, 0, 100, 100));
  auto* behavior = new TBehavior();
  box->setBehavior(behavior);
  EXPECT_TRUE(box->hasBehavior());
  EXPECT_EQ(box->getBehavior(), behavior);
  window->add(box);
  push();
  handler->seen.clear();
  // No focused child: the container's own handling and the component's both
  // offer the key; the behaviour sees it once.
  TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_5);
  box->processKeyEvent(key);
  ASSERT_EQ(events(ZIM_EVENT_RAW_INPUT).size(), 1u);
  // The event carries the address of the TEvent that was passed in, so a handler reaches the
  // original event and not a copy.
  EXPECT_EQ(events(ZIM_EVENT_RAW_INPUT)[0].second, reinterpret_cast<intptr_t>(&key));
  // The next dispatch offers again.
  box->processKeyEvent(key);
  // The log was not cleared in between, so 2 means one per dispatch. Reusing the same TEvent
  // object does not suppress the second offer.
  EXPECT_EQ(events(ZIM_EVENT_RAW_INPUT).size(), 2u);
  // A handler that takes the raw input takes the key.
  handler->react = [](TEvent& e) { return e.getSubType() == ZIM_EVENT_RAW_INPUT; };
  TEvent select = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  box->setSelectToContainer(true);
  EXPECT_TRUE(box->processKeyEvent(select));
  EXPECT_TRUE(events(ZIM_EVENT_SELECT).empty());
}

TEST_F(TComponentTest, BackgroundsFollowTheState) {
  auto* c = new TComponent();
  TRef ref(c);
  // Slot 0 stays null, so that an index into bg equals the state number.
  TBackground* bg[5] = {nullptr};
  for (int s = 1; s <= 4; ++s) {
    bg[s] = new TBackground();
    c->setBackgroundForState(bg[s], s);
  }
  EXPECT_EQ(c->getBackgroundForState(5), nullptr);
  // The rows with focus expect the touch mode look, so the test stops here if that mode is off.
  ASSERT_TRUE(TApplication::isTouchMode());
  struct Case {
    bool enabled, focusable, focused, pressed;
    int state;
  } cases[] = {
      {false, true, true, true, 4},
      {true, true, true, true, 2},    // pressed
      {true, true, true, false, 3},   // focused in touch mode: the focusable look
      {true, true, false, false, 3},
      {true, false, false, false, 1},
  };
  for (const Case& k : cases) {
    c->setInputState(false);
    c->setEnabled(k.enabled);
    c->setFocusable(k.focusable);
    // Needs the enabled and focusable flags set first, because setFocus refuses a component that
    // lacks either. In the first row the request is therefore refused.
    if (k.focused) c->setFocus(true);
    c->setFocusVisible(k.pressed, false);
    // State 0 asks for the automatic choice. The rows fix its order: disabled (4) beats pressed
    // (2), pressed beats focusable (3), and 1 is what remains.
    EXPECT_EQ(c->getBackgroundForState(0), bg[k.state]) << k.state;
  }
  // Removing one: that state has none, the automatic choice falls through.
  c->setBackgroundForState(nullptr, 3);
  EXPECT_EQ(c->getBackgroundForState(3), nullptr);
  c->setInputState(false);
  c->setEnabled(true);
  c->setFocusable(true);
  // This setup gave background 3 in the table; with that one gone, the choice drops to 1.
  EXPECT_EQ(c->getBackgroundForState(0), bg[1]);
}

TEST_F(TComponentTest, LayoutMarksClimbToTheWindow) {
  TContainer* box = makeContainer(10, TRectangle(0, 0, 100, 100));
  TComponent* c = make(1, TRectangle(0, 0, 10, 10), false);
  box->add(c);
  window->add(box);
  push();
  // Adding children leaves layout marks. They are worked off from the top down, because a mark
  // still set here would make the later checks pass for nothing.
  window->getClientContainer()->doLayout();
  box->doLayout();
  ASSERT_FALSE(box->isLayoutDirty());
  c->setLayoutDirty(true, false);  // no option flag: nothing
  EXPECT_FALSE(c->isLayoutDirty());
  EXPECT_FALSE(box->isLayoutDirty());
  stack.clearDirtyRect();
  // With true as second argument the mark is set even without the option flag, and it climbs from
  // c through box to the client container. It also asks for a repaint, which the dirty rectangle
  // shows.
  c->setLayoutDirty(true, true);
  EXPECT_TRUE(c->isLayoutDirty());
  EXPECT_TRUE(box->isLayoutDirty());
  EXPECT_TRUE(window->getClientContainer()->isLayoutDirty());
  TRectangle dirty;
  stack.getDirtyRect(dirty);
  EXPECT_TRUE(dirty.isValid());
  c->doLayout();
  EXPECT_FALSE(c->isLayoutDirty());
}

TEST_F(TComponentTest, SoftKeysAreKeptAsProperties) {
  TComponent* c = make(1, TRectangle(0, 0, 10, 10), true);
  c->setSoftkeyTexts(TString("L"), TString(""), TString("R"));
  EXPECT_TRUE(c->hasSoftkeyTexts());
  // Filled with "x" so that the empty middle text is seen to be written and not just left alone.
  TString l("x"), m("x"), r("x");
  c->getSoftkeyTexts(l, m, r);
  EXPECT_EQ(l, TString("L"));
  EXPECT_EQ(m, TString(""));
  EXPECT_EQ(r, TString("R"));
  TComponent* key = make(2, TRectangle(), false);
  c->setSoftkeyComponents(key, nullptr, nullptr, false);
  EXPECT_TRUE(c->hasSoftkeyComponents());
  EXPECT_EQ(c->get(TString("softkeyComp.left")), key);
  EXPECT_EQ(c->get(TString("softkeyComp.center")), nullptr);
  EXPECT_EQ(property(c, "softkeyComp.useDefaultPos"), TString("FALSE"));
  c->clearSoftkeys();
  EXPECT_FALSE(c->hasSoftkeyTexts());
  EXPECT_FALSE(c->hasSoftkeyComponents());
  TString kept("kept");
  // With no texts stored, the arguments are left as they were, so a caller has to give them a
  // value beforehand.
  c->getSoftkeyTexts(kept, kept, kept);
  EXPECT_EQ(kept, TString("kept"));
}

}  // namespace

// A snapshot of a component holds the component as it paints itself, moved
// to the snapshot's origin.
TEST_F(TComponentTest, SnapshotsPaintTheComponentAtTheOrigin) {
  // The bounds start away from (0,0). Painted without the shift to the origin, the look would miss
  // the first pixel of the snapshot.
  TComponent* c = make(7, TRectangle(10, 20, 30, 40), false);
  c->setUi(new uitest::LogLook(nullptr, TColor(0xFF0000)), true);
  CZimGraphics* screen = CZimGraphics::getGraphics(0, false);
  ASSERT_NE(screen, nullptr);
  // The blue fill differs from the red look, so a pixel the component did not paint shows up as
  // blue.
  TRef image(screen->createSnapshot(c, TColor(0x0000FF)));
  auto* snapshot = static_cast<TImage*>(image.get());
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->getWidth(), 30);
  EXPECT_EQ(snapshot->getHeight(), 40);
  const uint16_t* pixels = snapshot->getPixels();
  ASSERT_NE(pixels, nullptr);
  // Red in 16-bit 5-6-5 form: 0xFF keeps its top five bits, 31, and 31 << 11 is 0xF800.
  EXPECT_EQ(pixels[0], 0xF800);
  // Index 1199 is the bottom right corner, so the two checks together cover opposite ends of the
  // 30 by 40 image.
  EXPECT_EQ(pixels[30 * 40 - 1], 0xF800);
}
