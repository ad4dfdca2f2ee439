// The application's event hand-over and quit-on-empty, and the notification
// map walk of the notification handler.
#include <gtest/gtest.h>

#include <string>

#include "support/WindowFixture.h"
#include "ui/TApplication.h"
#include "ui/TNotificationMapEntry.h"

namespace {

using uitest::Held;

// h1 declines everything, h2 takes ids 100..200, h3 takes any id.
class MapHandler : public TNotificationHandler {
 public:
  // Returning 0 declines the event and lets the walk go on to the next entry; the 1 from h2 and h3
  // ends it. Each handler adds its digit to calls, which records both who ran and in what order.
  int h1(TEvent&) { calls += "1"; return 0; }
  int h2(TEvent&) { calls += "2"; return 1; }
  int h3(TEvent&) { calls += "3"; return 1; }
  const TNotificationMapEntry* getNotificationMap() override { return s_map; }
  std::string calls;
  static const TNotificationMapEntry s_map[];
};

// Entries are tried from top to bottom, so h3 gets an event only after the two above it did not
// match or declined. A first id of -1 matches any id, and the entry with the null function ends
// the table. The casts turn members of the derived class into the common handler type.
const TNotificationMapEntry MapHandler::s_map[] = {
    {static_cast<TNotificationFunction>(&MapHandler::h1), -1, 0, ZIM_EVENT_SELECT},
    {static_cast<TNotificationFunction>(&MapHandler::h2), 100, 200, ZIM_EVENT_SELECT},
    {static_cast<TNotificationFunction>(&MapHandler::h3), -1, 0, ZIM_EVENT_SELECT},
    {nullptr, 0, 0, 0},
};

TEST(TNotificationHandler, MapWalkRunsMatchingEntriesUntilOneTakesTheEvent) {
  // Id 150 runs h1, which declines, then h2, which takes it, so calls is "12" and h3 is not
  // reached. Id 300 is outside 100 to 200, so h2 is skipped and calls is "13".
  struct Case {
    uint32_t id;
    int code;
    const char* calls;
    bool handled;
  } cases[] = {
      {150, ZIM_EVENT_SELECT, "12", true},
      {100, ZIM_EVENT_SELECT, "12", true},  // range ends are inside
      {200, ZIM_EVENT_SELECT, "12", true},
      {300, ZIM_EVENT_SELECT, "13", true},
      {99, ZIM_EVENT_SELECT, "13", true},
      {150, ZIM_EVENT_FOCUS_GAINED, "", false},  // no entry names the code
  };
  for (const Case& c : cases) {
    // A new handler for each case starts with an empty calls string.
    Held<MapHandler> handler(new MapHandler());
    Held<TComponent> component(new TComponent());
    component->setId(c.id);
    TEvent event;
    event.setComponentEvent(component, c.code, 0);
    EXPECT_EQ(handler->handleNotification(event), c.handled) << c.id << "/" << c.code;
    EXPECT_EQ(handler->calls, c.calls) << c.id << "/" << c.code;
  }
}

TEST(TNotificationHandler, NoMapOrNoComponentTakesNothing) {
  Held<MapHandler> handler(new MapHandler());
  TEvent noComponent;
  // The select code matches and h3 takes any id, yet without a component to give an id no entry
  // runs.
  noComponent.setComponentEvent(nullptr, ZIM_EVENT_SELECT, 0);
  EXPECT_FALSE(handler->handleNotification(noComponent));
  EXPECT_EQ(handler->calls, "");

  // The base handler supplies no entries of its own, so it declines the same event even with a
  // component.
  Held<TNotificationHandler> plain(new TNotificationHandler());
  Held<TComponent> component(new TComponent());
  TEvent event;
  event.setComponentEvent(component, ZIM_EVENT_SELECT, 0);
  EXPECT_FALSE(plain->handleNotification(event));
  EXPECT_FALSE(plain->handleUnroutedEvent(event));
}

// An application whose end is counted instead of destroying a main window.
class CountingApplication : public TApplication {
 public:
  // Overridden so that the end of the program can be observed several times within one test
  // process.
  void terminate() override { ++terminations; }
  int terminations = 0;
};

using TApplicationTest = uitest::WindowFixture;

TEST_F(TApplicationTest, TheLastWindowLeavingEndsTheProgramUnlessQuitOnEmptyIsCleared) {
  for (bool quitOnEmpty : {true, false}) {
    Held<CountingApplication> app(new CountingApplication());
    app->setQuitOnEmpty(quitOnEmpty);
    // The window stack is the application's single member: index 0 gives it and index 1 gives
    // null.
    auto* stack = static_cast<TWindowStack*>(app->getMember(0));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(app->getMember(1), nullptr);
    Held<TWindow> first(new TWindow());
    Held<TWindow> second(new TWindow());
    stack->pushWindow(first, nullptr);
    stack->pushWindow(second, nullptr);
    // Null removes the top window. The result is 0 while one window remains and -1 once the stack
    // is empty.
    EXPECT_EQ(stack->removeWindow(nullptr, true), 0);
    EXPECT_EQ(app->terminations, 0);  // one window is left
    EXPECT_EQ(stack->removeWindow(nullptr, true), -1);
    // Emptying the stack ends the program in the first pass only; in the second the stack is just
    // as empty but terminate is not called.
    EXPECT_EQ(app->terminations, quitOnEmpty ? 1 : 0);
    EXPECT_EQ(stack->size(), 0);
    // Without this the false of the second pass would carry over into later tests.
    app->setQuitOnEmpty(true);  // the setting is the program's, not the object's
  }
}

TEST_F(TApplicationTest, AnApplicationGoneWithoutStopLeavesNoCurrentAddress) {
  // Held by a manual reference instead of Held, so that the release below destroys it at a chosen
  // point, while it is still the current application.
  auto* app = new CountingApplication();
  app->addRef();
  app->start();
  // The address is that of the TApplication part, so the pointer is converted to that base before
  // it becomes void*.
  EXPECT_EQ(ZIMPL_getCurrentAppAddress(), static_cast<void*>(static_cast<TApplication*>(app)));
  // Created but not yet started, so it must not become current when the first application goes.
  Held<CountingApplication> other(new CountingApplication());
  app->release();
  EXPECT_EQ(ZIMPL_getCurrentAppAddress(), nullptr);
  // One that is not the current application leaves the current one alone.
  other->start();
  { Held<CountingApplication> third(new CountingApplication()); }
  EXPECT_EQ(ZIMPL_getCurrentAppAddress(), static_cast<void*>(static_cast<TApplication*>(other.get())));
  // Ends the run begun above before the application is released.
  other->stop();
}

TEST_F(TApplicationTest, EventsReachTheStackByTypeAndActivationRepaintsTheScreen) {
  Held<CountingApplication> app(new CountingApplication());
  auto* stack = static_cast<TWindowStack*>(app->getMember(0));
  Held<TWindow> window(new TWindow());
  Held<uitest::RecordingHandler> handler(new uitest::RecordingHandler());
  window->setNotificationHandler(handler);
  stack->pushWindow(window, nullptr);

  TEvent key = uitest::keyEvent(TEvent::KEY_DOWN, ZIM_KEY_1);
  EXPECT_FALSE(app->processEvent(key));
  // The window handles no such key, so its notification handler gets it as an unrouted event. That
  // makes the counter a probe for whether an event reached the stack.
  EXPECT_EQ(handler->unrouted, 1);  // the key reached the stack and went unhandled
  TEvent forwarded;
  // The type is the forwarding flag combined with a message number. The counter staying at 1 shows
  // that the application kept it from the stack.
  forwarded.setMessageEvent(static_cast<unsigned>(TApplication::kForwardedMessageType) | 0x4A, 0, 0);
  EXPECT_FALSE(app->processEvent(forwarded));
  EXPECT_EQ(handler->unrouted, 1);  // forwarded messages stop at the application

  // Pushing the window may leave an area to paint; clearing it first means that the dirty area
  // checked below comes from onActivate alone.
  stack->clearDirtyRect();
  app->onActivate(-1, -1);
  TRectangle dirty, screen;
  stack->getDirtyRect(dirty);
  stack->getScreenRect(screen);
  EXPECT_EQ(dirty, screen);
  // Painting answers true and uses up the dirty area, which is why the second call finds nothing
  // and answers false.
  EXPECT_TRUE(app->repaint());
  stack->getDirtyRect(dirty);
  EXPECT_FALSE(dirty.isValid());
  EXPECT_FALSE(app->repaint());  // nothing waits
  EXPECT_TRUE(TApplication::isTouchMode());
}

}  // namespace
