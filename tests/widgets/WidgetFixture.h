#pragma once
// Shared pieces of the widget tests: a headless host with a main window and
// a started framework (with the widget classes registered), a window on a
// window stack whose handler records the component events, and a plain
// look that answers the properties widgets read from their looks.
#include <gtest/gtest.h>

#include <map>

#include "ui/TWindowStack.h"
#include "support/WindowFixture.h"
#include "widgets/LookProperties.h"
#include "widgets/WidgetClasses.h"

namespace widgettest {

using uitest::Held;
using uitest::RecordingHandler;

// Paints nothing; hit tests inside its bounds; answers integer
// properties from a table (the label's marquee step, 10, by default).
class PlainLook : public uitest::BoundsLook {
 public:
  PlainLook() { ints[lookprop::kLabelMarqueeStep] = 10; }
  bool paint(TComponent* component, CZimGraphics* graphics) override {
    (void)component;
    (void)graphics;
    ++paints;
    return false;
  }
  int layout(TComponent* component) override {
    (void)component;
    ++layouts;
    return 1;
  }
  void* getProperty(int id) override {
    auto it = ints.find(id);
    return it == ints.end() ? nullptr : &it->second;
  }
  std::map<int, int> ints;
  int paints = 0;
  int layouts = 0;
};

// The widget classes are installed before anything else of a fixture is
// made: the window stack's soft-key pane makes its keys from them.
struct WidgetClassesInstalled {
  WidgetClassesInstalled() { installed = WidgetClasses::install(); }
  bool installed = false;
};

class WidgetFixture : private WidgetClassesInstalled, public uitest::WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installed);
    uitest::WindowFixture::SetUp();
    window = new TWindow();
    window->addRef();
    handler = new RecordingHandler();
    handler->addRef();
    window->setNotificationHandler(handler);
    stack.pushWindow(window, nullptr);
  }
  void TearDown() override {
    stack.removeWindow(nullptr, false);
    run(0);
    window->release();
    handler->release();
    uitest::WindowFixture::TearDown();
  }
  // Adds the component to the window with a plain look of its own.
  template <class T>
  T* place(T* component, const TRectangle& bounds, PlainLook** lookOut = nullptr) {
    auto* look = new PlainLook();
    component->setUi(look, true);
    component->setBounds(bounds);
    window->add(component);
    if (lookOut) *lookOut = look;
    return component;
  }

  TWindowStack stack;
  TWindow* window = nullptr;
  RecordingHandler* handler = nullptr;
};

}  // namespace widgettest
