// The input prologue the key and touch handlers share: each step alone (the
// gates, the event guard, the pin, the behaviour, the touch delegate) and
// their order.
#include <gtest/gtest.h>

#include "support/ComponentFixture.h"
#include "base/TDispatchToken.h"
#include "ui/TBehavior.h"

namespace {

// Runs the prologue with the steps given and notes what holds while the
// handler's own work would run.
class Probe : public TComponent {
 public:
  static constexpr unsigned GATES = InputPrologue::GATES;
  static constexpr unsigned GUARD = InputPrologue::GUARD;
  static constexpr unsigned PIN = InputPrologue::PIN;
  static constexpr unsigned DELEGATE = InputPrologue::DELEGATE;
  static constexpr unsigned TOUCH = InputPrologue::TOUCH;

  struct Outcome {
    bool ended = false;
    bool answer = false;
    int nesting = -1;  // of the dispatch token, while the handler works
    int refs = -1;     // the probe's reference count, while the handler works
  };
  Outcome run(TEvent& event, unsigned steps) {
    Outcome out;
    InputPrologue prologue(this, event, steps);
    out.ended = prologue.ended();
    out.answer = prologue.answer();
    if (!prologue.ended()) {
      out.nesting = getTokenSlot().as<TDispatchToken>()->getNesting();
      out.refs = refCount();
    }
    return out;
  }
  int nesting() const { return getTokenSlot().as<TDispatchToken>()->getNesting(); }
};

class Delegate : public TComponent {
 public:
  bool handleDelegatedTouch(TEvent& event, TComponent* from) override {
    (void)event;
    (void)from;
    ++asked;
    return takes;
  }
  bool takes = true;
  int asked = 0;
};

class InputPrologueTest : public uitest::ComponentFixture {
 protected:
  void SetUp() override {
    uitest::ComponentFixture::SetUp();
    probe = new Probe();
    probe->setBounds(TRectangle(0, 0, 50, 50));
    probe->setFocusable(true);
    window->add(probe);
    push();
    handler->seen.clear();
  }
  Probe* probe = nullptr;  // held by the window
  TEvent touch = uitest::touchEvent(ZIM_TOUCH_PRESS, 5, 5);
};

TEST_F(InputPrologueTest, GatesRefuseAComponentThatIsHiddenUnfocusableOrDisabled) {
  EXPECT_FALSE(probe->run(touch, Probe::GATES).ended);
  const struct {
    const char* what;
    void (*set)(Probe*);
  } cases[] = {
      {"hidden", [](Probe* p) { p->setVisible(false); }},
      {"not focusable", [](Probe* p) { p->setFocusable(false); }},
      {"disabled", [](Probe* p) { p->setEnabled(false); }},
  };
  for (const auto& c : cases) {
    c.set(probe);
    Probe::Outcome gated = probe->run(touch, Probe::TOUCH);
    EXPECT_TRUE(gated.ended) << c.what;
    EXPECT_FALSE(gated.answer) << c.what;
    // Without the gates the same component goes on.
    EXPECT_FALSE(probe->run(touch, Probe::TOUCH & ~Probe::GATES).ended) << c.what;
    probe->setVisible(true);
    probe->setFocusable(true);
    probe->setEnabled(true);
  }
}

TEST_F(InputPrologueTest, GuardAndPinHoldForTheHandlersWork) {
  const int refs = probe->refCount();
  Probe::Outcome plain = probe->run(touch, 0);
  EXPECT_EQ(plain.nesting, 0);
  EXPECT_EQ(plain.refs, refs);
  Probe::Outcome guarded = probe->run(touch, Probe::GUARD | Probe::PIN);
  EXPECT_EQ(guarded.nesting, 1);
  EXPECT_EQ(guarded.refs, refs + 1);
  EXPECT_EQ(probe->nesting(), 0);
  EXPECT_EQ(probe->refCount(), refs);

  // An object nobody holds yet is not pinned (and so not freed at the end).
  Probe loose;
  ASSERT_EQ(loose.refCount(), 0);
  EXPECT_EQ(loose.run(touch, Probe::PIN).refs, 0);
}

TEST_F(InputPrologueTest, BehaviourThenDelegateTakeTheInput) {
  Delegate delegate;
  probe->setTouchDelegate(&delegate);
  Probe::Outcome delegated = probe->run(touch, Probe::DELEGATE);
  EXPECT_TRUE(delegated.ended);
  EXPECT_TRUE(delegated.answer);
  EXPECT_EQ(delegate.asked, 1);
  delegate.takes = false;
  EXPECT_FALSE(probe->run(touch, Probe::DELEGATE).ended);
  EXPECT_EQ(delegate.asked, 2);
  EXPECT_FALSE(probe->run(touch, Probe::TOUCH & ~Probe::DELEGATE).ended);
  EXPECT_EQ(delegate.asked, 2);

  // A behaviour that takes the raw input ends the handling before the
  // delegate is asked; the guard's end lets the next dispatch offer again.
  probe->setBehavior(new TBehavior());
  handler->react = [](TEvent& e) { return e.getSubType() == ZIM_EVENT_RAW_INPUT; };
  delegate.takes = true;
  for (int dispatch = 1; dispatch <= 2; ++dispatch) {
    Probe::Outcome taken = probe->run(touch, Probe::TOUCH);
    EXPECT_TRUE(taken.ended);
    EXPECT_TRUE(taken.answer);
    EXPECT_EQ(events(ZIM_EVENT_RAW_INPUT).size(), static_cast<size_t>(dispatch));
  }
  EXPECT_EQ(delegate.asked, 2);
  // Without the behaviour step the behaviour is not offered the input.
  EXPECT_TRUE(probe->run(touch, Probe::DELEGATE).answer);
  EXPECT_EQ(events(ZIM_EVENT_RAW_INPUT).size(), 2u);
  EXPECT_EQ(delegate.asked, 3);
  probe->setTouchDelegate(nullptr);
}

}  // namespace
