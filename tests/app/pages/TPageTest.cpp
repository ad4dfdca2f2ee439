// The page base: the notification map walk, window-covered events matched by
// id, the shared handlers, completions for a page that has gone, and the busy
// animation with the common images.
#include "PagesFixture.h"

#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/TAppResources.h"
#include "graphics/TImage.h"
#include "ui/TContainer.h"
#include "widgets/TDialog.h"
#include "widgets/TImageLabel.h"
#include "widgets/TList.h"

namespace pagestest {
namespace {

// A page whose table answers as a test says and logs which entries ran.
class MapPage : public TPage {
  // Two macros make up the table: this one declares it inside the class, and PAGE_EVENTS below the
  // class lists its records, so a new handler needs a record there before an event can reach it.
  PAGE_EVENT_TABLE();

 public:
  // A handler logs itself before it answers, so ran also shows the handlers that declined. The
  // result decides the walk: 0 passes the event on, 1 ends it as handled.
  int first(TEvent&) { ran.push_back(1); return answers[0]; }
  int second(TEvent&) { ran.push_back(2); return answers[1]; }
  int third() { ran.push_back(3); return answers[2]; }
  int covered(TEvent&) { ran.push_back(64); return 1; }
  int back(TEvent&) { ran.push_back(3000); return 1; }
  void areas(int status) { completions.push_back("areas " + std::to_string(status)); }
  void other(int type, int status) {
    completions.push_back("other " + std::to_string(type) + " " + std::to_string(status));
  }
  // Two timers of the page's own beside the busy animation's.
  void onFirstTimer() { fired.push_back(1); }
  void onSecondTimer() { fired.push_back(2); }
  std::vector<int> ran;
  std::vector<std::string> completions;
  std::vector<int> fired;
  int answers[3] = {0, 0, 0};
  // The timers are declared after fired, so they are destroyed before the vector their handlers
  // append to.
  PageTimer firstTimer{this, &MapPage::onFirstTimer};
  PageTimer secondTimer{this, &MapPage::onSecondTimer};
};

// Order matters for the notification records: the one for id 150 stands last on purpose, so it
// runs only if the range and the any-id record both answered 0. Requests differ: ON_ANY_REQUEST
// stands before ON_REQUEST(0), yet a completion of type 0 goes to areas. The window-covered
// records give the same id as both ends of their range, so each matches a single window.
PAGE_EVENTS(MapPage,
            ON_SELECT_RANGE(100, 200, &MapPage::first),
            ON_SELECT(kAnyId, &MapPage::second),
            ON_SELECT(150, &MapPage::third),
            ON_EVENT(ZIM_EVENT_WINDOW_COVERED, 0x26000010, 0x26000010, &MapPage::covered),
            ON_EVENT(ZIM_EVENT_WINDOW_COVERED, 4321, 4321, &MapPage::covered),
            ON_BACK_KEY(&MapPage::back),
            ON_ANY_REQUEST(&MapPage::other),
            ON_REQUEST(0, &MapPage::areas));

class TPageTest : public PagesFixture {
 protected:
  // Hands the page a component event of a component with this id.
  bool notify(MapPage& page, uint32_t id, int code) {
    // The reference keeps the component alive while the event, which is handed its plain pointer,
    // is being walked. Code 1 is the one the ON_SELECT records react to.
    TRef component(new TComponent());
    component.as<TComponent>()->setId(id);
    TEvent e;
    e.setComponentEvent(component.as<TComponent>(), code, 0);
    return page.handleNotification(e);
  }
};

TEST_F(TPageTest, TheMapWalkRunsMatchingRecordsInOrderUntilOneAnswers) {
  struct Case {
    uint32_t id;
    int answers[3];
    std::vector<int> ran;
    bool handled;
  };
  // In the row for 120 the third handler would answer 1, but its record wants 150, so it is not
  // asked and the event stays unhandled. 99 and 201 lie just outside the range 100 to 200 and
  // reach the any-id record alone.
  const Case cases[] = {
      {150, {0, 0, 0}, {1, 2, 3}, false},  // all three match; none answers
      {150, {1, 0, 0}, {1}, true},         // the first answer wins
      {150, {0, 1, 1}, {1, 2}, true},      // 0 lets the next record run
      {120, {0, 0, 1}, {1, 2}, false},     // the exact record matches one id only
      {99, {1, 1, 1}, {2}, true},          // -1 matches any id
      {201, {0, 0, 0}, {2}, false},
  };
  for (const Case& c : cases) {
    // A new page for each row, so that ran starts empty and holds this row's handlers only.
    TRef held(new MapPage());
    auto& page = *held.as<MapPage>();
    std::copy(std::begin(c.answers), std::end(c.answers), page.answers);
    EXPECT_EQ(notify(page, c.id, 1), c.handled) << c.id;
    EXPECT_EQ(page.ran, c.ran) << c.id;
  }
}

TEST_F(TPageTest, OtherCodesAndEventsWithoutComponentAreNotHandled) {
  TRef held(new MapPage());
  auto& page = *held.as<MapPage>();
  // The any-id record would now answer 1 if it were reached, so a false result below means that no
  // record matched, not that a handler declined.
  page.answers[1] = 1;
  EXPECT_FALSE(notify(page, 150, 2));
  TEvent bare;
  // The code is the matching 1 here, so it is the null component alone that keeps the any-id
  // record from running.
  bare.setComponentEvent(nullptr, 1, 0);
  EXPECT_FALSE(page.handleNotification(bare));
  EXPECT_TRUE(page.ran.empty());
}

TEST_F(TPageTest, AWindowThatCoversTheFormIsMatchedByItsOwnId) {
  TRef held(new MapPage());
  auto* page = held.as<MapPage>();
  TRef form(new TWindow());
  // Neither this id nor the box's first id, 999, is in the page's table. The single 64 expected
  // below can therefore come only from the box once it is called 4321.
  form.as<TWindow>()->setId(0x26000002);
  page->setForm(form.as<TWindow>());
  form.as<TWindow>()->setNotificationHandler(page);
  stack_->pushWindow(form.as<TWindow>(), nullptr);
  // A box over the form: event 64 names the box, not the form's scroll pane.
  TRef box(new TDialog());
  box.as<TDialog>()->setId(999);
  box.as<TDialog>()->show(stack_, false);
  EXPECT_TRUE(page->ran.empty());
  // The box comes off the stack so that the same object can be shown again under its new id. At
  // the end two removals are needed, one for the box and one for the form.
  stack_->removeWindow(nullptr, true);
  box.as<TDialog>()->setId(4321);
  box.as<TDialog>()->show(stack_, false);
  EXPECT_EQ(page->ran, std::vector<int>{64});
  stack_->removeWindow(nullptr, true);
  stack_->removeWindow(nullptr, true);
  form.as<TWindow>()->setNotificationHandler(nullptr);
}

TEST_F(TPageTest, TheBackKeyEntryTakesTheDownStrokeOfTheBackKeyOnly) {
  struct Case {
    TEvent::KeyEventType type;
    ZimKeyValue key;
    bool taken;
  };
  // The second and third rows each change one thing from the first, the stroke or the key, so each
  // condition is tested by itself.
  for (const Case& c : {Case{TEvent::KEY_DOWN, ZIM_KEY_BACK, true}, Case{TEvent::KEY_UP, ZIM_KEY_BACK, false},
                        Case{TEvent::KEY_DOWN, ZIM_KEY_SELECT, false}}) {
    TRef held(new MapPage());
    auto& page = *held.as<MapPage>();
    TRef component(new TComponent());
    TEvent input;
    input.setKeyEvent(c.type, c.key);
    TEvent raw;
    // The key event travels as a pointer inside the integer argument, so input has to outlive the
    // call that handles raw.
    raw.setComponentEvent(component.as<TComponent>(), ZIM_EVENT_RAW_INPUT, reinterpret_cast<intptr_t>(&input));
    EXPECT_EQ(page.handleNotification(raw), c.taken) << c.key;
    EXPECT_EQ(page.ran, c.taken ? std::vector<int>{3000} : std::vector<int>{}) << c.key;
  }
}

TEST_F(TPageTest, ACompletionRunsTheEntryOfItsTypeElseTheOneForAnyType) {
  TRef held(new MapPage());
  auto& page = *held.as<MapPage>();
  // Each completion runs one entry: type 0 is logged by areas and not by other as well, while 5,
  // which has no entry of its own, falls to other.
  page.onRequestComplete(0, 100);
  page.onRequestComplete(5, -23);
  EXPECT_EQ(page.completions, (std::vector<std::string>{"areas 100", "other 5 -23"}));
  // A plain page has no request table: nothing runs.
  TRef plain(new TPage());
  plain.as<TPage>()->onRequestComplete(0, 100);
}

TEST_F(TPageTest, ARequestThatWasNotSentEndsAsRefused) {
  TRef held(new MapPage());
  auto& page = *held.as<MapPage>();
  // The second argument is the result of sending. With 0 the call answers false and completes
  // nothing; with -1 it answers true and runs the completion for type 0 with that status, so a
  // page's usual failure path also covers requests that never went out.
  EXPECT_FALSE(page.finishUnsent(0, 0));
  EXPECT_TRUE(page.completions.empty());
  EXPECT_TRUE(page.finishUnsent(0, -1));
  EXPECT_EQ(page.completions, (std::vector<std::string>{"areas -1"}));
}

TEST_F(TPageTest, FindAnswersNullForAMissingOrMistypedComponent) {
  TPage* start = page(1);
  EXPECT_NE(start->find<TList>(0x26000009), nullptr);
  EXPECT_NE(start->find(0x26000009), nullptr);
  // The component exists, as the two lines above show, but it is a list: the typed find checks the
  // class and gives null instead of a wrongly cast pointer.
  EXPECT_EQ(start->find<TImageLabel>(0x26000009), nullptr);
  EXPECT_EQ(start->find<TList>(0x2600FFFF), nullptr);
  TRef formless(new TPage());
  EXPECT_EQ(formless.as<TPage>()->find(0x26000009), nullptr);
}

TEST_F(TPageTest, TimersOfOnePageCallTheirOwnHandlersBesideTheBusyAnimation) {
  TRef held(new MapPage());
  auto& page = *held.as<MapPage>();
  page.startBusy();
  page.firstTimer.start(50);
  page.secondTimer.start(120);
  // At 60 ms only the 50 ms timer is due. After 70 more, at 130, the 120 ms timer has fired and
  // the busy animation has moved once, at 100. The first timer fires once per start: a repeating
  // one would have logged a second 1 at 100.
  run(60);
  EXPECT_EQ(page.fired, std::vector<int>{1});
  EXPECT_TRUE(page.isBusy());
  EXPECT_TRUE(page.secondTimer.isRunning());
  run(70);
  EXPECT_EQ(page.fired, (std::vector<int>{1, 2}));
  EXPECT_EQ(page.getBusyFrame(), 1);
  page.stopBusy();
  EXPECT_FALSE(page.firstTimer.isRunning());
  EXPECT_FALSE(page.isBusy());
  // A page that goes takes its running timers with it.
  page.firstTimer.start(50);
  // From here the reference page is dangling and must not be used. The run goes past the 50 ms at
  // which the timer was due, when a timer left behind would call into a destroyed page.
  held.assign(nullptr);
  run(100);
}

TEST_F(TPageTest, TheFailureNoticeTexts) {
  struct Case {
    int status;
    const char* otherwise;
    const char* text;
  };
  // The storage and network statuses win over the text passed in; -1 shows that text when there is
  // one, and a null falls back to the general failure text.
  const Case cases[] = {{-20, "x", TPage::kStorageFullText},
                        {-22, nullptr, TPage::kNetworkFailureText},
                        {-23, "x", TPage::kNetworkFailureText},
                        {-1, "the service's text", "the service's text"},
                        {-1, "", TPage::kFailureText},
                        {-5, nullptr, TPage::kFailureText}};
  // Every other failure of any request reads alike.
  for (int type : {-1, int(REQ_AREAS), int(REQ_PAYMENT), int(REQ_CANCEL), int(REQ_RESERVE_SEATS), int(REQ_MOBILE_AUTH)})
    for (const Case& c : cases) EXPECT_STREQ(TPage::failureText(c.status, c.otherwise, type), c.text) << c.status;
  // A request whose reply was lost after it went out may have been carried
  // out: never the network's text nor a message left over, but what is
  // unknown of that request and where to look.
  const struct {
    int type;
    const char* text;
  } unknown[] = {{REQ_PAYMENT, TPage::kPaymentUnknownText},
                 {REQ_CANCEL, TPage::kCancelUnknownText},
                 {REQ_RESERVE_SEATS, TPage::kHoldUnknownText},
                 {REQ_MOBILE_AUTH, TPage::kCertificationUnknownText},
                 {-1, TPage::kOutcomeUnknownText}};
  // The request type matters for -24, although the same types made no difference to the statuses
  // above. Type -1 has no text of its own and gets the general one.
  for (const auto& u : unknown) EXPECT_STREQ(TPage::failureText(-24, "x", u.type), u.text) << u.type;
}

TEST_F(TPageTest, TheSharedHandlersRepaintTheFormOrSwallowTheEvent) {
  TEvent e;
  e.setComponentEvent(page(1)->getForm(), 68, 0);
  stack_->clearDirtyRect();
  // The answers fit the map walk: 0 lets later records see the event too, 1 ends the walk there.
  EXPECT_EQ(page(1)->onRootShown(e), 0);
  EXPECT_EQ(page(1)->swallowNotification(e), 1);
}

TEST_F(TPageTest, ACompletionForAPageThatHasGoneIsDropped) {
  manager_->showPage(9, 1, 1);
  TDataStore* store = TDataStore::getInstance();
  store->setCompletionTarget(page(9));
  store->notifyTarget(5, 100);
  manager_->closePage(9, 1);
  EXPECT_EQ(store->getCompletionTarget(), nullptr);
  store->notifyTarget(5, -23);
  // The whole log is compared, so a delivery of the second notification, with -23, would show up
  // as an extra line after the deletion.
  EXPECT_EQ(RecordingPage::log(), (std::vector<std::string>{"onCreate form handler off-stack",
                                                            "onShow form handler off-stack",
                                                            "onFirstShown form handler on-stack", "complete 9 5 100",
                                                            "deleted 9"}));
}

TEST_F(TPageTest, BusyFramesRunThroughTheCommonImagesEvery100Ms) {
  // The ids are not consecutive: 0x2580003b is left out, so frame 9 is 0x2580003c and an id cannot
  // be computed as the first one plus the index.
  const int ids[] = {0x25800032, 0x25800033, 0x25800034, 0x25800035, 0x25800036, 0x25800037,
                     0x25800038, 0x25800039, 0x2580003a, 0x2580003c, 0x2580003d};
  for (int i = 0; i < TPage::kBusyFrameCount; ++i) {
    EXPECT_EQ(TPage::busyFrameImageId(i), ids[i]);
    TRef image(TAppResources::getInstance()->getImage(ids[i], 0));
    ASSERT_NE(image.get(), nullptr) << std::hex << ids[i];
    EXPECT_GT(image.as<TImage>()->getWidth(), 0);
  }
  EXPECT_EQ(TAppResources::getInstance()->getImage(0x2580003b, 0), nullptr);

  TPage* start = page(1);
  TRef cover(new TContainer());
  TRef label(new TImageLabel());
  // Hidden first, so that the cover being visible later is the work of startBusy.
  cover.as<TComponent>()->setVisible(false);
  page(1)->getForm()->add(cover.as<TComponent>());
  page(1)->getForm()->add(label.as<TComponent>());
  start->setBusyParts(cover.as<TComponent>(), label.as<TImageLabel>());
  start->startBusy();
  EXPECT_TRUE(cover.as<TComponent>()->isVisible());
  EXPECT_TRUE(start->isBusy());
  std::vector<int> frames;
  // Twelve ticks for eleven frames: counting starts at 0, the tenth tick reaches frame 10, the
  // eleventh wraps to 0 and the twelfth gives 1.
  for (int tick = 0; tick < 12; ++tick) {
    run(100);
    frames.push_back(start->getBusyFrame());
    EXPECT_NE(label.as<TImageLabel>()->getCurrentImage(), nullptr);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
  start->stopBusy();
  EXPECT_FALSE(start->isBusy());
  EXPECT_FALSE(cover.as<TComponent>()->isVisible());
  // Time for five more frames, yet the frame stays at 1: stopBusy ends the ticking and leaves the
  // frame number where it was.
  run(500);
  EXPECT_EQ(start->getBusyFrame(), 1);
}

}  // namespace
}  // namespace pagestest
