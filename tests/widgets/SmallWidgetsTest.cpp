// Titles, sub-titles, menu bars, extended labels and media components: the
// title image's tap events, the menu bar's slots with and without the more
// button and its press, slide and release events, the extended label's
// layout, the media state table, and the readers on records compiled by
// rescomp.
#include <gtest/gtest.h>

#include <vector>

#include "base/TObjTString.h"
#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "ui/TWindow.h"
#include "widgets/TLabel.h"
#include "widgets/TLabelEx.h"
#include "widgets/TMedia.h"
#include "widgets/TMenubar.h"
#include "widgets/TSubTitle.h"
#include "widgets/TTitle.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::touchEvent;

// The title image covers x < 50.
class TitleLook : public widgettest::PlainLook {
 public:
  // Only x counts: the tests touch at 10 to hit the image and at 200 to miss it.
  int contains(TComponent* component, const CZimPoint& point) override {
    (void)component;
    return point.x < 50 ? 1 : 0;
  }
};

// The menu bar's slots, slotWidth pixels wide.
class HitLook : public widgettest::PlainLook {
 public:
  explicit HitLook(int slotWidth, int slots) : slotWidth_(slotWidth), slots_(slots) {}
  // Returns the slot under the point or -1 for none. With slots of 96 and five of them, x = 479
  // gives 4 and x = 480 gives -1.
  int contains(TComponent* component, const CZimPoint& point) override {
    (void)component;
    // A negative x has to be refused before the division, which truncates towards zero: -10 / 96
    // would be slot 0.
    if (point.y < 0 || point.y >= 100 || point.x < 0) return -1;
    const int slot = point.x / slotWidth_;
    return slot < slots_ ? slot : -1;
  }

 private:
  int slotWidth_;
  int slots_;
};

// Tests drive a widget through touch() and compare the event codes that the handler recorded for
// it, in order.
class SmallWidgetsTest : public widgettest::WidgetFixture {
 protected:
  // Focus events are left out so that the expected lists hold just the widget's own events. The
  // record grows until a test clears handler->seen, but codes of other components never mix in.
  std::vector<int> codes(TComponent* c) {
    std::vector<int> out;
    for (const auto& s : handler->seen)
      if (s.component == c && s.code != ZIM_EVENT_FOCUS_GAINED && s.code != ZIM_EVENT_FOCUS_LOST)
        out.push_back(s.code);
    return out;
  }
  // The point is relative to the component: y = 10 lies within a menu bar that is placed at 700.
  bool touch(TComponent* c, ZimTouchAction action, int x) {
    TEvent e = touchEvent(action, x, 10);
    return c->processTouchEvent(e);
  }
  // One image is made on first use and shared by the items, so a test can compare the pointer a
  // menu bar returns with image().
  TImage* image() {
    if (!image_) image_.assign(TImage::createImage(4, 4));
    return image_.as<TImage>();
  }
  TRef image_;
};

TEST_F(SmallWidgetsTest, TheTitleImageAnswersTaps) {
  auto* title = new TTitle();
  place(title, TRectangle(0, 0, 480, 60));
  title->setUi(new TitleLook(), true);
  EXPECT_TRUE(title->isFocusable());

  EXPECT_TRUE(touch(title, ZIM_TOUCH_PRESS, 10));
  EXPECT_TRUE(title->isPressed());
  EXPECT_TRUE(touch(title, ZIM_TOUCH_RELEASE, 10));
  // The tap event comes between the pressed and released events, not after them.
  EXPECT_EQ(codes(title), (std::vector<int>{TTitle::kPressedEvent, TTitle::kTappedEvent, TTitle::kReleasedEvent}));

  // A press that slides off the image ends with 10 and no 32.
  handler->seen.clear();
  touch(title, ZIM_TOUCH_PRESS, 10);
  // Leaving the image drops the pressed state at once, before the finger is lifted, and the move
  // is reported as not handled.
  EXPECT_FALSE(touch(title, ZIM_TOUCH_MOVE, 200));
  EXPECT_FALSE(title->isPressed());
  touch(title, ZIM_TOUCH_RELEASE, 200);
  for (int code : codes(title)) EXPECT_NE(code, TTitle::kTappedEvent);
  EXPECT_EQ(codes(title).front(), TTitle::kPressedEvent);
}

TEST_F(SmallWidgetsTest, MenubarSlotsAndTheMoreButton) {
  // This bar is never placed in the window, so it can live on the stack; the bars given to place()
  // are made with new.
  TMenubar bar;
  bar.addItem(nullptr, nullptr);  // a pair of nones is ignored
  EXPECT_EQ(bar.getItemCount(), 0);
  for (int i = 0; i < 6; ++i) bar.addItem(image(), nullptr);  // the sixth is ignored
  EXPECT_EQ(bar.getItemCount(), 5);
  EXPECT_EQ(bar.getItemImage(4, false), image());
  // An item may have one image of its pair missing; that half, like an index past the end, reads
  // as null.
  EXPECT_EQ(bar.getItemImage(4, true), nullptr);
  EXPECT_EQ(bar.getItemImage(5, false), nullptr);
  // At most five buttons fit, the more button included, so turning it on with five items lowers
  // the count to four.
  bar.setMoreButton(true);
  EXPECT_EQ(bar.getItemCount(), 4);  // the fifth slot became the more button
}

// One tap on a bar with the given number of items. The more button sits right after the items but
// no further than slot 4: three items put it in slot 3, five in slot 4.
struct MenubarTap {
  int items;
  bool more;
  int slot;
  int expectedCode;  // the event the tap ends in before 10
};

TEST_F(SmallWidgetsTest, TapsOnSlotsAndOnTheMoreButton) {
  const MenubarTap taps[] = {
      {5, true, 4, TMenubar::kMoreEvent},  // five buttons: slot 4 is the more button
      {3, true, 3, TMenubar::kMoreEvent},  // three buttons: the slot after them
      {3, true, 1, TMenubar::kItemEvent},
      {5, false, 4, TMenubar::kItemEvent},
  };
  for (const MenubarTap& t : taps) {
    auto* bar = new TMenubar();
    for (int i = 0; i < t.items; ++i) bar->addItem(image(), image());
    bar->setMoreButton(t.more);
    place(bar, TRectangle(0, 700, 480, 100));
    // Five slots of 96 fill the bar's 480 pixels, and the look reports all five even when the bar
    // has fewer buttons.
    bar->setUi(new HitLook(96, 5), true);
    handler->seen.clear();
    // Aims 10 pixels into the slot: slot 4 is touched at 394, and 394 / 96 is 4 again.
    EXPECT_TRUE(touch(bar, ZIM_TOUCH_PRESS, t.slot * 96 + 10));
    EXPECT_EQ(bar->getPressedIndex(), t.slot);
    EXPECT_TRUE(touch(bar, ZIM_TOUCH_RELEASE, t.slot * 96 + 10));
    EXPECT_EQ(bar->getPressedIndex(), -1);
    EXPECT_EQ(codes(bar), (std::vector<int>{TMenubar::kPressedEvent, t.expectedCode, TMenubar::kReleasedEvent}))
        << t.items << " items, more " << t.more << ", slot " << t.slot;
    // The tap event carries the slot as its argument, also for the more button. The list compared
    // above has already shown that such an event exists, so this loop cannot pass by finding none.
    for (const auto& s : handler->seen)
      if (s.code == t.expectedCode) {
        EXPECT_EQ(s.argument, t.slot);
      }
    // Takes the bar out before the next case places its own at the same bounds.
    window->removeChild(bar);
  }
}

TEST_F(SmallWidgetsTest, SlidingToAnotherSlotCancelsTheTap) {
  auto* bar = new TMenubar();
  for (int i = 0; i < 3; ++i) bar->addItem(image(), image());
  place(bar, TRectangle(0, 700, 480, 100));
  bar->setUi(new HitLook(96, 5), true);
  // x = 106 is slot 1 and the move to 202 is slot 2.
  touch(bar, ZIM_TOUCH_PRESS, 96 + 10);
  touch(bar, ZIM_TOUCH_MOVE, 2 * 96 + 10);
  EXPECT_EQ(bar->getPressedIndex(), -1);
  touch(bar, ZIM_TOUCH_RELEASE, 2 * 96 + 10);
  // The whole gesture yields two released events and no item event, although the finger is lifted
  // over a valid slot.
  EXPECT_EQ(codes(bar), (std::vector<int>{TMenubar::kPressedEvent, TMenubar::kReleasedEvent,
                                          TMenubar::kReleasedEvent}));
  // Losing the focus lets go of a pressed slot.
  touch(bar, ZIM_TOUCH_PRESS, 10);
  EXPECT_EQ(bar->getPressedIndex(), 0);
  // No release follows here; the loss of focus alone has to reset the index.
  bar->setFocus(false);
  EXPECT_EQ(bar->getPressedIndex(), -1);
}

// The checks go by the order of the children in the compiled form: title, sub-title, menu bar,
// extended label, tab strip, media. The strip at index 4 is checked in SlidingTabTest.cpp.
// Reordering the form's children breaks both tests.
TEST_F(SmallWidgetsTest, ReadersBuildTitleSubTitleAndMenubar) {
  TRef reader = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/headers/Headers.xml");
  ASSERT_TRUE(reader);
  TRef holder(reader.as<TResourceReader>()->readComponent(ZimResourceId::make(9, 2), false));
  auto* form = dynamic_cast<TWindow*>(holder.as<TComponent>());
  ASSERT_NE(form, nullptr);
  TContainer* client = form->getClientContainer();
  // Has to be an ASSERT, since the lines below fetch children up to index 5.
  ASSERT_EQ(client->getChildCount(), 6);

  auto* title = dynamic_cast<TTitle*>(client->getChildAt(0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getText(), TString("\xBF\xB9\xB8\xC5"));  // "예매" in CP949

  auto* sub = dynamic_cast<TSubTitle*>(client->getChildAt(1));
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->getChildCount(), 1);
  EXPECT_NE(dynamic_cast<TLabel*>(sub->getChildAt(0)), nullptr);

  auto* bar = dynamic_cast<TMenubar*>(client->getChildAt(2));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->hasMoreButton());
  // Seven pairs: the empty one is ignored and only five are kept.
  EXPECT_EQ(bar->getItemCount(), 4);
  EXPECT_NE(bar->getItemImage(1, false), nullptr);
  EXPECT_EQ(bar->getItemImage(1, true), nullptr);
  // getItemCount() leaves out the slot taken by the more button, yet the fifth pair is still
  // stored and can be read at index 4.
  EXPECT_NE(bar->getItemImage(4, true), nullptr);

  auto* notes = dynamic_cast<TLabelEx*>(client->getChildAt(3));
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->getText(), TString("\xC1\xD9\xB0\xC5\xB8\xAE"));  // "줄거리"
  EXPECT_EQ(notes->getRect(), TRectangle(8, 8, 464, 184));
  // A label made in code starts with this flag set, as the layout test below shows, so false here
  // comes from the record.
  EXPECT_FALSE(notes->isFlag0());

  auto* clip = dynamic_cast<TMedia*>(client->getChildAt(5));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getSource(), TString("trailer.3gp"));
  EXPECT_EQ(clip->getWidth(), 320);
  EXPECT_EQ(clip->getHeight(), 240);
  EXPECT_TRUE(clip->isOption0());
  reader.release();
}

TEST_F(SmallWidgetsTest, AnExtendedLabelReportsEveryLayout) {
  auto* label = place(new TLabelEx(), TRectangle(0, 0, 200, 100));
  EXPECT_TRUE(label->isFlag0());
  label->setText(TString("abc"));
  EXPECT_TRUE(label->isUiLayoutDirty());
  label->doLayout();
  EXPECT_FALSE(label->isUiLayoutDirty());
  // doLayout() leaves its mark as a string property on the label, which is how the test sees that
  // the margin step ran.
  auto* margin = dynamic_cast<TObjTString*>(label->get(TString("scrollPane.outlineMargin")));
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->getString(), TString("applied"));
  // Nothing is dirty by now, yet this layout is reported too, which makes two resize events.
  label->doLayout();
  EXPECT_EQ(handler->count(ZIM_EVENT_RESIZED), 2);
  label->setText(TString("abc"));  // the same text marks nothing
  EXPECT_FALSE(label->isUiLayoutDirty());
}

// One answer given to the media component and what has to follow from it.
struct MediaStep {
  int answer;
  int state;  // afterwards
  int event;  // sent, 0 for none
};

TEST_F(SmallWidgetsTest, MediaAnswersMoveTheStateAndRaiseEvents) {
  // Steps within a run build on each other, as the state carries over: -1 turns state 2 into 3 but
  // leaves 4 as it is. Each run starts with a new component.
  const std::vector<std::vector<MediaStep>> runs = {
      {{2, 2, 33}, {-1, 3, 39}},  // paused from playing
      {{4, 4, 35}, {-1, 4, 39}},  // -1 leaves other states
      {{1, 1, 32}, {5, 3, 36}},   // the end without repeat
      {{3, 3, 34}, {-2, 3, 38}, {-3, 0, 37}, {0, 0, 0}},
  };
  for (const auto& run : runs) {
    auto* media = place(new TMedia(), TRectangle(0, 0, 10, 10));
    for (const MediaStep& step : run) {
      // Cleared before each step, so the comparison below sees the event of this answer alone.
      handler->seen.clear();
      EXPECT_TRUE(media->applyMediaAnswer(step.answer));
      EXPECT_EQ(media->getState(), step.state) << "answer " << step.answer;
      EXPECT_EQ(codes(media), step.event ? std::vector<int>{step.event} : std::vector<int>{});
    }
    window->removeChild(media);
  }
  auto* looping = place(new TMedia(), TRectangle(0, 0, 10, 10));
  looping->setOption0(true);
  // The same answer 5 ends in state 3 in the table above, where the option is off.
  looping->applyMediaAnswer(5);
  EXPECT_EQ(looping->getState(), 5);  // repeats instead of stopping
  // Answers are accepted from -3 to 5; these two are the nearest values outside and are refused.
  EXPECT_FALSE(looping->applyMediaAnswer(6));
  EXPECT_FALSE(looping->applyMediaAnswer(-4));

  // Only media events reach the platform; it plays nothing here.
  TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  EXPECT_FALSE(looping->processKeyEvent(key));
  TEvent tap = touchEvent(ZIM_TOUCH_PRESS, 1, 1);
  // The touch event goes through processKeyEvent() on purpose: media events arrive by this call
  // too, so it has to tell them apart by type.
  EXPECT_FALSE(looping->processKeyEvent(tap));
  TEvent media;
  media.setMediaEvent(1, 2, 0);
  handler->seen.clear();
  // The media event is accepted and takes the state from 5 to 0 without raising an event, the same
  // result as answer 0 in the table.
  EXPECT_TRUE(looping->processKeyEvent(media));
  EXPECT_EQ(looping->getState(), 0);
  EXPECT_TRUE(codes(looping).empty());
}

}  // namespace
