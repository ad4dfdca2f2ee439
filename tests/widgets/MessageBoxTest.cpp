// Message boxes on a real window stack: the parts each type builds, the
// results that keys and touches report with event 160, the input field that
// closes a full box, the frame animation of type 6 and the zoom on show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "host/CodePage.h"
#include "ui/TAnimationManager.h"
#include "widgets/TAnimationPane.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TImageLabel.h"
#include "widgets/TMessageBox.h"
#include "widgets/TProgressBar.h"
#include "widgets/TTextField.h"
#include "widgets/WidgetFixture.h"

namespace {

using widgettest::Held;
using widgettest::PlainLook;

// Puts one message box above the fixture's base window, drives it with made-up key and touch
// events, and checks which window is on top and which notifications the shared handler recorded.
// Setting the type builds the parts, so it comes first; layOut then gives those parts looks and
// bounds, and only after that is the box shown. The test helper show runs these three steps, while
// tests that need the parts in between run them by hand. One box serves a whole test, so loops
// that show it repeatedly clear the handler's record at the start of a round.
std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }

class MessageBoxTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    TClass::registerClass(&TMessageBox::s_class);
    box_ = new TMessageBox();
    // The test keeps its own reference, so the box and its parts can still be read after a key or
    // touch has taken it off the stack, and the same box can be shown again. TearDown gives the
    // reference back last.
    box_->addRef();
    box_->setUi(new PlainLook(), true);
    box_->setBounds(TRectangle(40, 200, 400, 300));
    box_->setNotificationHandler(handler);
  }
  void TearDown() override {
    // The removal names no window, so it is made only when the box is on top; a test that already
    // closed the box must not lose the base window here.
    if (stack.getTopWindow() == box_) stack.removeWindow(nullptr, false);
    run(0);
    box_->release();
    widgettest::WidgetFixture::TearDown();
  }
  // Gives the parts plain looks and places the buttons side by side.
  void layOut() {
    // Has to run after setType, because a new type replaces the parts and the new ones have
    // neither look nor bounds. Parts the type lacks come back null and are skipped, so one routine
    // serves the types used here.
    TContainer* client = box_->getClientContainer();
    client->setBounds(TRectangle(0, 0, 400, 300));
    for (int i = 1; i <= 8; ++i) {
      if (TComponent* part = box_->getPart(i)) part->setUi(new PlainLook(), true);
    }
    if (TComponent* b = box_->getPart(3)) b->setBounds(TRectangle(20, 200, 150, 60));
    if (TComponent* b = box_->getPart(4)) b->setBounds(TRectangle(230, 200, 150, 60));
    if (TComponent* c = box_->getPart(7)) c->setBounds(TRectangle(20, 140, 150, 40));
    if (TComponent* f = box_->getPart(8)) f->setBounds(TRectangle(20, 100, 150, 30));
  }
  // A failed ASSERT in this helper leaves only the helper, and the calling test carries on after
  // it.
  void show(int type) {
    box_->setType(type);
    layOut();
    box_->show(&stack, false);
    ASSERT_EQ(stack.getTopWindow(), box_);
  }
  void key(ZimKeyValue k) {
    for (auto type : {TEvent::KEY_DOWN, TEvent::KEY_UP}) {
      TEvent e = uitest::keyEvent(type, k);
      stack.processEvent(e);
    }
  }
  // A digit as the field takes it on this platform: held down until it repeats.
  void digit(ZimKeyValue k) {
    for (int type : {0, 2, 1}) {
      TEvent e = uitest::keyEvent(static_cast<TEvent::KeyEventType>(type), k);
      stack.processEvent(e);
    }
  }
  void touch(ZimTouchAction action, int x, int y) {
    TEvent e = uitest::touchEvent(action, x, y);
    stack.processEvent(e);
  }
  // Arguments of every event 160 of the box.
  std::vector<intptr_t> closings() const {
    // Comparing the returned list with a list of one element checks two things at once: that the
    // box closed exactly once, and with which result.
    std::vector<intptr_t> out;
    for (const auto& s : handler->seen)
      if (s.component == box_ && s.code == TMessageBox::kEventClosed) out.push_back(s.argument);
    return out;
  }
  int countOf(int code) const {
    int n = 0;
    // The comparison and the && bind tighter than +=, so each record adds 1 or 0.
    for (const auto& s : handler->seen) n += s.component == box_ && s.code == code;
    return n;
  }
  std::string text(int part) {
    auto* label = dynamic_cast<TLabel*>(box_->getPart(part));
    return label ? std::string(label->getText().c_str()) : "<none>";
  }

  TMessageBox* box_ = nullptr;
};

TEST_F(MessageBoxTest, EachTypeBuildsItsPartsInOrder) {
  // The texts belong to parts 3 and 4, with null for a button the type does not build; check
  // stands for part 7 and input for part 8.
  struct Case {
    int type;
    const char* first;
    const char* second;
    bool check;
    bool input;
  } cases[] = {
      {0, nullptr, nullptr, false, false}, {1, "확인", nullptr, false, false}, {2, "확인", "취소", false, false},
      {3, "예", "아니요", false, false},   {4, "삭제", "취소", false, false}, {6, "취소", nullptr, false, false},
      {8, "확인", "취소", true, false},    {9, nullptr, nullptr, false, true}, {11, "확인", "취소", false, true},
  };
  // These are the values of a box on which no type was set yet, so they must be read before the
  // loop.
  EXPECT_EQ(box_->getType(), 1);
  EXPECT_TRUE(box_->isCloseWhenInputFull());
  EXPECT_TRUE(box_->isDimBackground());
  EXPECT_TRUE(box_->isFlag2());
  EXPECT_FALSE(box_->isFlag3());
  EXPECT_TRUE(box_->isKindOf(&TDialog::s_class));
  box_->setSubMessage(TString("second"));
  for (const Case& c : cases) {
    box_->setType(c.type);
    EXPECT_EQ(box_->getType(), c.type);
    // The count follows from the two texts: type 0 gives 0, type 1 gives 1 and type 2 gives 2.
    EXPECT_EQ(box_->getButtonCount(), (c.first ? 1 : 0) + (c.second ? 1 : 0)) << c.type;
    EXPECT_EQ(text(3), c.first ? cp(c.first) : "<none>") << c.type;
    EXPECT_EQ(text(4), c.second ? cp(c.second) : "<none>") << c.type;
    EXPECT_EQ(box_->getPart(7) != nullptr, c.check) << c.type;
    EXPECT_EQ(box_->getPart(8) != nullptr, c.input) << c.type;
    EXPECT_EQ(text(2), "second") << c.type;  // the second message survives
    // Child order: 1, 8, 3, 4, 5, 6, 2, 7.
    std::vector<TComponent*> expected;
    // Absent parts are left out and the rest keep their places. For type 8, without an input
    // field, part 3 directly follows part 1 and the check box comes last.
    for (int part : {1, 8, 3, 4, 5, 6, 2, 7})
      if (TComponent* p = box_->getPart(part)) expected.push_back(p);
    TContainer* client = box_->getClientContainer();
    std::vector<TComponent*> actual;
    for (int i = 0; i < client->getChildCount(); ++i) actual.push_back(client->getChildAt(i));
    EXPECT_EQ(actual, expected) << c.type;
    EXPECT_NE(dynamic_cast<TProgressBar*>(box_->getPart(5)), nullptr);
    EXPECT_NE(dynamic_cast<TAnimationPane*>(box_->getPart(6)), nullptr);
  }
  TComponent* before = box_->getPart(3);
  // Type 12 is refused: the type stays 11 and part 3 is still the same object, so nothing was
  // rebuilt. The calls below rely on type 11 having no check box, and on 0 and 9 lying outside the
  // part numbers.
  box_->setType(12);
  EXPECT_EQ(box_->getType(), 11);
  EXPECT_EQ(box_->getPart(3), before);
  EXPECT_EQ(box_->getPart(0), nullptr);
  EXPECT_EQ(box_->getPart(9), nullptr);
  EXPECT_FALSE(box_->setPartText(7, TString("x")));
  EXPECT_FALSE(box_->setCheckText(TString("x")));
  EXPECT_FALSE(box_->focusButton(1));
  EXPECT_EQ(box_->isChecked(), 0);
}

TEST_F(MessageBoxTest, KeysCloseWithTheFocusedButtonsResult) {
  // The result depends on type and button together. Part 3 reports 1 for type 2, 3 for type 3, 5
  // for type 4 and 2 for type 5, while back in type 2 reports 6 whichever button is there.
  struct Case {
    int type;
    int button;  // part focused before select; 0: back instead
    intptr_t result;
  } cases[] = {{2, 4, 2}, {2, 0, 6}, {2, 3, 1}, {3, 3, 3}, {3, 4, 4}, {4, 3, 5}, {4, 4, 2}, {5, 3, 2}};
  for (const Case& c : cases) {
    handler->seen.clear();
    show(c.type);
    EXPECT_EQ(countOf(TMessageBox::kEventShown), 1);
    if (c.button) {
      ASSERT_TRUE(box_->focusButton(c.button));
      key(ZIM_KEY_SELECT);
    } else {
      key(ZIM_KEY_BACK);
    }
    // Checked before run(0), so the box has to leave the stack while the key event itself is being
    // handled.
    EXPECT_EQ(stack.getTopWindow(), window) << c.type << "/" << c.button;
    EXPECT_EQ(closings(), std::vector<intptr_t>{c.result}) << c.type << "/" << c.button;
    run(0);
  }
}

TEST_F(MessageBoxTest, CheckBoxTakesFocusFromTheFirstButtonAndIsUncheckedOnShow) {
  show(7);
  auto* check = dynamic_cast<TCheckBox*>(box_->getPart(7));
  ASSERT_NE(check, nullptr);
  ASSERT_TRUE(box_->focusButton(3));
  // Down leads to the check box although layOut places it above the button, at y 140 against 200;
  // up leads back.
  key(ZIM_KEY_DOWN);
  EXPECT_TRUE(check->isFocused());
  key(ZIM_KEY_SELECT);  // toggles the box, does not close
  EXPECT_EQ(stack.getTopWindow(), box_);
  EXPECT_EQ(box_->isChecked(), 1);
  key(ZIM_KEY_UP);
  EXPECT_TRUE(box_->getPart(3)->isFocused());
  key(ZIM_KEY_SELECT);
  EXPECT_EQ(closings(), std::vector<intptr_t>{1});
  run(0);
  // Called on the box directly, without setType in between, so the cleared mark comes from showing
  // and not from a newly built check box.
  box_->show(&stack, false);
  EXPECT_EQ(box_->isChecked(), 0);
}

TEST_F(MessageBoxTest, FullInputClosesTheBoxOnlyWhenAsked) {
  for (bool closeWhenFull : {true, false}) {
    handler->seen.clear();
    box_->setCloseWhenInputFull(closeWhenFull);
    show(9);
    auto* field = dynamic_cast<TTextField*>(box_->getPart(8));
    ASSERT_NE(field, nullptr);
    // Type 9 sets the limit of 4 itself. Three digits must therefore leave the box open, and the
    // fourth closes it with 6, the result that back gives in type 2.
    EXPECT_EQ(field->getMaxLength(), 4);
    EXPECT_TRUE(field->isMasked());
    field->requestFocus(0);
    for (ZimKeyValue k : {ZIM_KEY_1, ZIM_KEY_2, ZIM_KEY_3}) digit(k);
    EXPECT_EQ(stack.getTopWindow(), box_);
    digit(ZIM_KEY_4);
    // Also read after the box has closed, which works because box_ still holds the box and so the
    // field.
    EXPECT_EQ(field->getText().length(), 4);
    if (closeWhenFull) {
      EXPECT_EQ(stack.getTopWindow(), window);
      EXPECT_EQ(closings(), std::vector<intptr_t>{6});
    } else {
      EXPECT_EQ(stack.getTopWindow(), box_);
      stack.removeWindow(nullptr, false);
    }
    run(0);
  }
}

TEST_F(MessageBoxTest, BackInTheInputFieldDeletesInsteadOfClosing) {
  show(10);
  auto* field = dynamic_cast<TTextField*>(box_->getPart(8));
  ASSERT_NE(field, nullptr);
  field->requestFocus(0);
  for (ZimKeyValue k : {ZIM_KEY_1, ZIM_KEY_2}) digit(k);
  ASSERT_EQ(field->getText().length(), 2);
  key(ZIM_KEY_BACK);
  EXPECT_EQ(field->getText().length(), 1);
  EXPECT_EQ(stack.getTopWindow(), box_);
  // With the focus on the button, back closes.
  ASSERT_TRUE(box_->focusButton(3));
  key(ZIM_KEY_BACK);
  // The record was not cleared after the first back, so a single 6 also shows that deleting a
  // digit reported no closing.
  EXPECT_EQ(closings(), std::vector<intptr_t>{6});
}

TEST_F(MessageBoxTest, TouchesOnButtons) {
  show(3);
  // Screen coordinates: the box is at (40, 200); button 2 at (230, 200).
  touch(ZIM_TOUCH_PRESS, 40 + 300, 200 + 230);
  // The point is (300, 230) inside the box, and part 4 covers x 230 to 380 and y 200 to 260.
  EXPECT_TRUE(box_->getPart(4)->isFocusVisible());
  touch(ZIM_TOUCH_RELEASE, 40 + 10, 200 + 10);  // released away from it
  EXPECT_EQ(countOf(TMessageBox::kEventReleaseOutsidePressed), 1);
  EXPECT_FALSE(box_->getPart(4)->isFocusVisible());
  EXPECT_EQ(stack.getTopWindow(), box_);

  touch(ZIM_TOUCH_PRESS, 40 + 10, 200 + 10);  // outside every button
  EXPECT_EQ(countOf(TMessageBox::kEventPressOutsideButtons), 1);
  touch(ZIM_TOUCH_RELEASE, 40 + 10, 200 + 10);

  // Press, move and release stay within part 4, at (300, 230) and then (310, 235), so the release
  // closes the box with 4. That this is the only closing shows the two earlier releases reported
  // none.
  touch(ZIM_TOUCH_PRESS, 40 + 300, 200 + 230);
  touch(ZIM_TOUCH_MOVE, 40 + 310, 200 + 235);
  touch(ZIM_TOUCH_RELEASE, 40 + 310, 200 + 235);
  EXPECT_EQ(stack.getTopWindow(), window);
  EXPECT_EQ(closings(), std::vector<intptr_t>{4});
}

TEST_F(MessageBoxTest, TypeSixShowsItsFramesInTurnWhileShown) {
  // The type is set here and not through the show helper, which would set it again after the
  // frames were added to this pane.
  box_->setType(6);
  auto* pane = dynamic_cast<TAnimationPane*>(box_->getPart(6));
  ASSERT_NE(pane, nullptr);
  pane->setBounds(TRectangle(0, 0, 60, 60));
  for (int i = 0; i < 3; ++i) {
    auto* frame = new TImageLabel();
    frame->setUi(new PlainLook(), true);
    pane->add(frame);
  }
  layOut();
  box_->show(&stack, false);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    run(100);
    frames.push_back(pane->getFrameIndex());
  }
  // Frame 0 is current at the start and one run(100) moves on by one frame; after frame 2 the
  // index wraps to 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
  pane->paint(stack.getGraphics());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pane->getChildAt(i)->isVisible(), i == 1) << i;
  TRectangle b;
  pane->getChildAt(1)->getBounds(b);
  EXPECT_EQ(b, TRectangle(0, 0, 60, 60));

  stack.removeWindow(nullptr, false);
  EXPECT_FALSE(pane->isRunning());
  run(500);
  // Five more frame times pass, yet the index stays at 1, where the removal stopped it.
  EXPECT_EQ(pane->getFrameIndex(), 1);
}

TEST_F(MessageBoxTest, AnimatedShowReportsItselfWhenTheZoomEnds) {
  box_->setType(1);
  layOut();
  box_->show(&stack, true);
  EXPECT_EQ(stack.getTopWindow(), box_);
  auto* manager = dynamic_cast<TAnimationManager*>(box_->getAnimationManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->isSelfPresenting());
  EXPECT_EQ(countOf(TMessageBox::kEventShown), 0);
  // An unanimated show has reported by the time it returns, but here the event waits for the zoom.
  // The loop is bounded at 200 steps of 10, so a zoom that never ends fails the next check instead
  // of hanging the test.
  for (int i = 0; i < 200 && countOf(TMessageBox::kEventShown) == 0; ++i) run(10);
  EXPECT_EQ(countOf(TMessageBox::kEventShown), 1);
  EXPECT_EQ(manager->countActive(), 0);
}

TEST_F(MessageBoxTest, RetypingLetsTheOldPartsGo) {
  // Every part a type builds, the check box and the input field included, is
  // let go when the box is retyped: only the test still holds it.
  for (int type : {8, 11}) {
    box_->setType(type);
    // These references keep the old parts alive after the retyping, so their counts can still be
    // read; a count of 1 is this list's own.
    std::vector<TRef> old;
    for (int part = 3; part <= 8; ++part)
      if (TComponent* p = box_->getPart(part)) old.emplace_back(p);
    // Type 8 gives parts 3 to 7, and type 11 gives 3 to 6 and 8, five in both cases. Parts 5 and 6
    // exist in type 0 too, so they must have been replaced and not carried over.
    ASSERT_EQ(old.size(), 5u) << type;
    box_->setType(0);
    for (const TRef& p : old) EXPECT_EQ(p.get()->refCount(), 1) << type;
  }
}

}  // namespace
