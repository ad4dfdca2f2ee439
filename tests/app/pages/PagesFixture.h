#pragma once
// The program as the shell starts it, on the headless backend with the built
// resource files: the application, the page manager over the real window
// stack and the start page. Pages can be replaced by recording pages, and
// screen transitions are recorded instead of played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pages/spine/PageTable.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPage.h"
#include "app/pages/spine/TPageManager.h"
#include "base/TEvent.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "shell/TAppShell.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"
#include "ui/ITransitionAnimator.h"
#include "ui/TComponent.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace pagestest {

// What the stack asked of its transition player.
class RecordingTransitions : public ITransitionAnimator {
 public:
  bool isRunning() override { return false; }
  void stop() override {}
  void captureFromFrame() override {}
  void start(TWindow*, int effect, int, int, int) override { effects.push_back(effect); }
  std::vector<int> effects;
};

// A page that logs its calls (with what it saw of its form) into a shared
// log and records every notification.
class RecordingPage : public TPage {
 public:
  explicit RecordingPage(int n) : number(n) {}
  ~RecordingPage() override { log().push_back("deleted " + std::to_string(number)); }
  void onCreate() override { note("onCreate"); }
  void onShow(int) override { note("onShow"); }
  void onFirstShown() override { note("onFirstShown"); }
  void onRequestComplete(int type, int status) override {
    log().push_back("complete " + std::to_string(number) + " " + std::to_string(type) + " " +
                    std::to_string(status));
  }
  bool handleNotification(TEvent& event) override {
    codes.push_back(event.getSubType());
    events.push_back({event.getSubType(), event.getComponent() ? event.getComponent()->getId() : 0u,
                      event.getArgument()});
    if (onEvent && onEvent(this, event)) return true;
    return TPage::handleNotification(event);
  }
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }
  void note(const char* what) {
    TWindow* form = getForm();
    TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
    std::string entry = std::string(what) + (form ? " form" : " no-form");
    entry += form && form->getNotificationHandler() == this ? " handler" : "";
    entry += form && stack->indexOf(form) >= 0 ? " on-stack" : " off-stack";
    log().push_back(entry);
  }
  struct Seen {
    int code;
    uint32_t id;
    intptr_t argument;
    bool operator==(const Seen&) const = default;
  };
  // The events of one code as (component id, argument).
  std::vector<std::pair<uint32_t, intptr_t>> of(int code) const {
    std::vector<std::pair<uint32_t, intptr_t>> out;
    for (const Seen& s : events)
      if (s.code == code) out.emplace_back(s.id, s.argument);
    return out;
  }
  int number;
  std::vector<int> codes;
  std::vector<Seen> events;
  bool (*onEvent)(RecordingPage* page, TEvent& event) = nullptr;
};

inline TPage* makeRecordingPage(int n) { return new RecordingPage(n); }

class PagesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(folder_.copyResources(), 24);  // the 23 files of the pages and the skin
    prepareFolder();
    // No service answers: requests that a page starts end as failures.
    ASSERT_TRUE(qevtest::startHeadless(folder_, "movie_host = 127.0.0.1:9\nreserve_host = 127.0.0.1:9\n" + settings()));
    if (recordingPages()) TPageManager::setPageFactory(&makeRecordingPage);
    RecordingPage::log().clear();
    ASSERT_EQ(shell_.init(), 1);
    host::headless::pump();
    app_ = TMainApplication::getInstance();
    manager_ = TPageManager::getInstance();
    manager_->setPauseMs(0);
    stack_ = app_->getWindowStack();
    stack_->setTransitionAnimator(&transitions_);
    RecordingPage::log().clear();
  }
  void TearDown() override {
    if (stack_) stack_->setTransitionAnimator(nullptr);
    shell_.exit();
    TPageManager::setPageFactory(nullptr);
    host::shutdown();
  }
  // Pages are recording pages unless a fixture wants the application's own.
  virtual bool recordingPages() const { return true; }
  // More settings of the program (settings.ini lines).
  virtual std::string settings() const { return ""; }
  // Files of the program folder before the program starts.
  virtual void prepareFolder() {}
  RecordingPage* page(int n) const { return static_cast<RecordingPage*>(manager_->getPage(n)); }
  // The page numbers of the stack's windows, bottom first (0: not a page).
  std::vector<int> stackPages() const {
    std::vector<int> out;
    for (int i = 0; i < stack_->size(); ++i) out.push_back(manager_->pageOfWindow(stack_->getWindowAt(i)));
    return out;
  }
  bool key(TEvent::KeyEventType type, ZimKeyValue value) {
    TEvent e;
    e.setKeyEvent(type, value);
    return app_->processEvent(e);
  }
  // A select (event 1) from the component `id` of the page's form.
  static void commandOn(TPage* page, uint32_t id) {
    ASSERT_NE(page, nullptr);
    TComponent* component = page->getForm()->findComponentById(id);
    ASSERT_NE(component, nullptr) << std::hex << id;
    TEvent e;
    e.setComponentEvent(component, 1, 0);
    page->getForm()->handleEvent(e);
  }
  // True when the quit message waits in the queue.
  // Whether the program's quit is posted. The messages before it (a task the
  // page manager posted on a page's close, say) are handled first: the
  // pump stops at the quit.
  static bool quitPosted() {
    host::headless::pump();
    host::Message m;
    return host::peekMessage(&m, false) && m.message == host::MSG_QUIT;
  }
  void run(uint32_t ms) {
    host::headless::advance(ms);
    host::headless::pump();
  }
  // Time passing in 10 ms steps, so that timers re-armed by their callbacks
  // (animations) keep running.
  void settle(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) run(10);
  }
  // A tap through the window (screen coordinates), the clock moved on
  // between press and release.
  void tap(int x, int y) {
    host::headless::stylusDown(x, y);
    host::headless::pump();
    run(30);
    host::headless::stylusUp(x, y);
    host::headless::pump();
  }

  qevtest::TempProgramFolder folder_;
  TAppShell shell_;
  TMainApplication* app_ = nullptr;
  TPageManager* manager_ = nullptr;
  TWindowStack* stack_ = nullptr;
  RecordingTransitions transitions_;
};

}  // namespace pagestest
