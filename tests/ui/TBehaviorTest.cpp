// Behaviours and their action strings: which event finds which action, and
// what the commands do with windows, focus and user events.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/ComponentFixture.h"
#include "ui/IWindowLoader.h"
#include "ui/TBehavior.h"

namespace {

using uitest::Events;

// Hands out prepared components by id and records the calls.
class StubLoader : public IWindowLoader {
 public:
  TComponent* loadWindow(int id, bool useCache) override {
    calls.emplace_back(id, useCache);
    auto it = components.find(id);
    return it == components.end() ? nullptr : it->second.as<TComponent>();
  }
  std::map<int, TRef> components;
  std::vector<std::pair<int, bool>> calls;
};

TEST(TBehavior, ActionsAreFoundByKeyAndKeyEventType) {
  auto* made = new TBehavior();
  TRef ref(made);
  TBehavior& behavior = *made;
  behavior.putAction(ZIM_KEY_SELECT, TString("down"), 0);
  behavior.putAction(ZIM_KEY_SELECT, TString("up"), 1);
  behavior.putAction(ZIM_KEY_BACK, TString("back"), 0);
  TEvent selectUp;
  selectUp.setKeyEvent(TEvent::KEY_UP, ZIM_KEY_SELECT);
  TEvent backDown;
  backDown.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_BACK);
  TEvent touch;
  touch.setTouchEvent(ZIM_TOUCH_PRESS, CZimPoint(1, 1));

  struct Case {
    int type;
    int code;
    const TEvent* raw;
    const char* action;  // null: none
  } cases[] = {
      {TEvent::COMPONENT_EVENT, ZIM_EVENT_SELECT, nullptr, "down"},
      {TEvent::COMPONENT_EVENT, ZIM_EVENT_RAW_INPUT, &selectUp, "up"},
      {TEvent::COMPONENT_EVENT, ZIM_EVENT_RAW_INPUT, &backDown, "back"},
      {TEvent::COMPONENT_EVENT, ZIM_EVENT_RAW_INPUT, &touch, nullptr},  // only keys
      {TEvent::COMPONENT_EVENT, ZIM_EVENT_RAW_INPUT, nullptr, nullptr},
      {TEvent::COMPONENT_EVENT, ZIM_EVENT_SOFTKEY1, nullptr, nullptr},
      {TEvent::KEY_EVENT, ZIM_EVENT_SELECT, nullptr, nullptr},  // not a component event
  };
  for (const Case& c : cases) {
    TEvent e;
    if (c.type == TEvent::COMPONENT_EVENT) {
      e.setComponentEvent(nullptr, c.code, reinterpret_cast<intptr_t>(c.raw));
    } else {
      e.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
    }
    TString out;
    EXPECT_EQ(behavior.getActionForEvent(e, out), c.action != nullptr) << c.code;
    if (c.action) {
      EXPECT_EQ(out, TString(c.action));
    }
  }
  behavior.putAction(ZIM_KEY_SELECT, TString("again"), 0);  // replaces
  behavior.removeAction(ZIM_KEY_SELECT, 1);
  TEvent e;
  e.setComponentEvent(nullptr, ZIM_EVENT_SELECT, 0);
  TString out;
  ASSERT_TRUE(behavior.getActionForEvent(e, out));
  EXPECT_EQ(out, TString("again"));
  e.setComponentEvent(nullptr, ZIM_EVENT_RAW_INPUT, reinterpret_cast<intptr_t>(&selectUp));
  EXPECT_FALSE(behavior.getActionForEvent(e, out));
}

class ActionStringTest : public uitest::ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    window->setBehaviorHandler(&loader);
    button = make(5, TRectangle(0, 0, 100, 50), true);
    window->add(button);
    window->add(make(6, TRectangle(0, 100, 100, 50), true));
    push();
    for (int id : {7, 8}) {
      auto* w = new TWindow();
      w->setBounds(TRectangle(0, 0, 480, 800));
      loader.components[id] = TRef(w);
    }
    loader.components[9] = TRef(new TComponent());  // not a window
  }
  void TearDown() override {
    stack.removeAllWindows();
    loader.components.clear();
    ComponentFixture::TearDown();
  }
  TWindow* loaded(int id) { return loader.components[id].as<TWindow>(); }

  StubLoader loader;
  TComponent* button = nullptr;
};

TEST_F(ActionStringTest, CommandsActOnWindowsFocusAndUserEvents) {
  struct Case {
    const char* text;
    bool answer;
    int windows;         // on the stack afterwards
    int topId;           // loaded window on top (0: the fixture's window)
    int focusedId;       // component focused in the fixture's window (0: not checked)
  } cases[] = {
      {"x:1;w:7", true, 2, 7, 0},   // x is skipped, w pushes 7
      {"w:7;p", true, 2, 7, 0},     // w ends the interpretation
      {"W:8", true, 2, 8, 0},
      {"r:7", true, 1, 7, 0},       // replaces the top window
      {"f:6", true, 1, 0, 6},
      {"f:66", false, 1, 0, 5},     // no such component
      {"w:9", false, 1, 0, 5},      // not a window
      {"w:12", false, 1, 0, 5},     // nothing loaded
      {"x:1", false, 1, 0, 5},      // no known command
      {"", false, 1, 0, 5},
      {"w", false, 1, 0, 5},        // arguments missing
      {"w:", false, 1, 0, 5},
      {"w:;p", false, 1, 0, 5},
      {"f", false, 1, 0, 5},
      {"b", false, 1, 0, 5},
      {"a", false, 1, 0, 5},
      {"u", false, 1, 0, 5},
      {"b:ftp://example.org", false, 1, 0, 5},  // the opener takes http and https only
      {"p", true, 0, 0, 0},
      {"P", true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    stack.removeAllWindows();
    stack.pushWindow(window, nullptr);
    window->requestFocus(5);
    loader.calls.clear();
    EXPECT_EQ(button->runActionString(TString(c.text)), c.answer) << c.text;
    EXPECT_EQ(stack.size(), c.windows) << c.text;
    if (c.windows > 0) {
      TWindow* expected = c.topId ? loaded(c.topId) : window;
      EXPECT_EQ(stack.getTopWindow(), expected) << c.text;
    }
    if (c.focusedId) {
      EXPECT_TRUE(window->findComponentById(c.focusedId)->isFocused()) << c.text;
    }
  }
  // Cached loads for w and r, uncached for W and R.
  stack.removeAllWindows();
  stack.pushWindow(window, nullptr);
  loader.calls.clear();
  button->runActionString(TString("w:7"));
  button->runActionString(TString("W:8"));
  EXPECT_EQ(loader.calls, (std::vector<std::pair<int, bool>>{{7, true}, {8, false}}));
  // A window that is already on the stack is not pushed again.
  EXPECT_FALSE(button->runActionString(TString("w:7")));
  EXPECT_EQ(stack.size(), 3);
}

TEST_F(ActionStringTest, TheUserCommandSendsItsTextToTheWindow) {
  std::string seenText;
  handler->react = [&](TEvent& e) {
    if (e.getSubType() == ZIM_EVENT_USER_TEXT) seenText = reinterpret_cast<const char*>(e.getArgument());
    return false;
  };
  handler->seen.clear();
  EXPECT_TRUE(button->runActionString(TString("u:abc")));
  EXPECT_EQ(seenText, "abc");
  EXPECT_EQ(events(ZIM_EVENT_USER_TEXT).size(), 1u);
  EXPECT_TRUE(button->runActionString(TString("u:")));  // an empty text is a text
  EXPECT_EQ(seenText, "");
}

TEST_F(ActionStringTest, WithoutAHandlerOrAWindowNothingRuns) {
  window->setBehaviorHandler(nullptr);
  EXPECT_FALSE(button->runActionString(TString("w:7")));
  auto* loose = new TComponent();
  TRef looseRef(loose);
  EXPECT_FALSE(loose->runActionString(TString("p")));
  EXPECT_EQ(stack.size(), 1);
}

TEST_F(ActionStringTest, ASelectWithAnActionReachesNoPage) {
  auto* behavior = new TBehavior();
  behavior->putAction(ZIM_KEY_SELECT, TString("w:7"), 0);
  behavior->putAction(ZIM_KEY_SELECT, TString("p"), 1);
  button->setBehavior(behavior);
  handler->seen.clear();
  EXPECT_TRUE(send(uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT)));
  EXPECT_EQ(stack.getTopWindow(), loaded(7));
  EXPECT_TRUE(events(ZIM_EVENT_SELECT).empty());

  // The up of select runs its own action through the raw input of the
  // window that gets it: here the pushed window 7 has none, so back on the
  // fixture's window the up closes the top window from its own handler.
  stack.removeWindow(nullptr, true);
  ASSERT_EQ(stack.getTopWindow(), window);
  window->put(TString("TWindow.keyPressed"), nullptr);
  EXPECT_TRUE(send(uitest::keyEvent(TEvent::KEY_UP, ZIM_KEY_SELECT)));
  EXPECT_EQ(stack.size(), 0);
}

}  // namespace
