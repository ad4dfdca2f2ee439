#pragma once
// Shared pieces of the window, window-stack, application and widget tests: a
// headless host with a main window (timers need one) and a started
// framework, and a notification handler that records events. The looks are
// in TestLooks.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/Headless.h"
#include "host/Host.h"
#include "platform/ZimPlatform.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"
#include "support/TestLooks.h"
#include "ui/TContainer.h"
#include "ui/TNotificationHandler.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "ui/TZimFramework.h"

namespace uitest {

struct Seen {
  TComponent* component;
  int code;
  intptr_t argument;
};

// Records every notification; an optional reaction runs after recording.
class RecordingHandler : public TNotificationHandler {
 public:
  bool handleNotification(TEvent& event) override {
    seen.push_back({event.getComponent(), event.getSubType(), event.getArgument()});
    return react ? react(event) : false;
  }
  bool handleUnroutedEvent(TEvent& event) override {
    ++unrouted;
    return onUnrouted ? onUnrouted(event) : false;
  }
  int count(int code) const {
    int n = 0;
    for (const Seen& s : seen) n += s.code == code;
    return n;
  }
  std::vector<Seen> seen;
  std::function<bool(TEvent&)> react;
  std::function<bool(TEvent&)> onUnrouted;
  int unrouted = 0;
};

// A window that dims what lies below it.
class DimWindow : public TWindow {
 public:
  bool isDimBackground() override { return true; }
};

// Holds one reference for the test and releases it at the end.
template <class T>
class Held {
 public:
  explicit Held(T* object) : object_(object) { object_->addRef(); }
  ~Held() { object_->release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return object_; }
  T* get() const { return object_; }
  operator T*() const { return object_; }

 private:
  T* object_;
};

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = qevtest::startHeadlessWindow(folder_, u"UITEST", &host::defWindowProc, extraSettings());
    ASSERT_NE(window_, nullptr);
    ZIMPL_procSetCurrentHandle(window_);
    TZIM_Initialize();
    host::headless::pump();
  }
  void TearDown() override {
    TZIM_Finalize();
    ZIMPL_procSetCurrentHandle(nullptr);
    host::shutdown();
  }
  // Further settings.ini lines for a test.
  virtual std::string extraSettings() const { return ""; }
  void run(uint32_t ms) {
    host::headless::advance(ms);
    host::headless::pump();
  }
  // A component with a fill look at the given bounds.
  static TComponent* plainComponent(const TRectangle& bounds, bool focusable, FillLook** lookOut = nullptr) {
    auto* c = new TComponent();
    c->setBounds(bounds);
    c->setFocusable(focusable);
    auto* look = new FillLook(TColor(0x808080), TColor(0xFFD000));
    c->setUi(look, true);
    if (lookOut) *lookOut = look;
    return c;
  }

  qevtest::TempProgramFolder folder_;
  host::Window window_ = nullptr;
};

inline TEvent keyEvent(TEvent::KeyEventType type, ZimKeyValue key) {
  TEvent e;
  e.setKeyEvent(type, key);
  return e;
}

inline TEvent touchEvent(ZimTouchAction action, int x, int y) {
  TEvent e;
  e.setTouchEvent(action, CZimPoint(x, y));
  return e;
}

}  // namespace uitest
