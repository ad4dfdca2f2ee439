#pragma once
// Shared pieces of the window, window-stack and application tests: a
// headless host with a main window (timers need one), plain looks that fill
// their component's bounds, and a notification handler that records events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/TColor.h"
#include "graphics/CZimGraphics.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "platform/ZimPlatform.h"
#include "support/TempProgramFolder.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TNotificationHandler.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "ui/TZimFramework.h"

namespace uitest {

// Fills the component's bounds: one colour, another while it is focused or
// its container's focused child (a window under a dialog keeps its focused
// child while it has no focus itself); counts
// its paints and keeps the clip of the last one (in the graphics' own
// coordinates).
class FillLook : public TComponentUi {
 public:
  FillLook(TColor normal, TColor focused) : normal_(normal), focused_(focused) {}
  bool paint(TComponent* component, CZimGraphics* graphics) override {
    ++paints;
    graphics->getClip(lastClip);
    TRectangle b;
    component->getBounds(b);
    TContainer* parent = component->getParent();
    const bool focused = component->isFocused() || (parent && parent->getFocusedChild() == component);
    graphics->setColor(focused ? focused_ : normal_);
    graphics->fillRect(b);
    return false;
  }
  int contains(TComponent* component, const CZimPoint& point) override {
    TRectangle b;
    component->getBounds(b);
    return TRectangle(0, 0, b.getWidth(), b.getHeight()).contains(point) ? 1 : 0;
  }
  int paints = 0;
  TRectangle lastClip;

 private:
  TColor normal_;
  TColor focused_;
};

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
    folder_.write("settings.ini", "backend = headless\n" + extraSettings());
    host::reloadSettings();
    ASSERT_TRUE(host::initialize());
    ASSERT_TRUE(host::registerClass(u"UITEST", &host::defWindowProc));
    window_ = host::createWindow(u"UITEST", u"", 0, 0, 480, 800);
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
