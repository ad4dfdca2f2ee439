#pragma once
// A pushed window with a recording notification handler, for the component,
// container and behaviour tests.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestLooks.h"
#include "support/WindowFixture.h"
#include "base/TRef.h"
#include "ui/TContainer.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace uitest {

class ComponentFixture : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    window = new TWindow();
    windowRef = window;
    window->setBounds(TRectangle(0, 0, 480, 800));
    handler = new RecordingHandler();
    handlerRef = handler;
    window->setNotificationHandler(handler);
  }
  void TearDown() override {
    stack.removeAllWindows();
    WindowFixture::TearDown();
  }
  void push() { stack.pushWindow(window, nullptr); }
  bool send(TEvent event) { return stack.processEvent(event); }
  // A component with a look at the given bounds, owned by the test.
  TComponent* make(uint32_t id, const TRectangle& bounds, bool focusable) {
    auto* c = new TComponent();
    keep.emplace_back(c);
    c->setId(id);
    c->setBounds(bounds);
    c->setFocusable(focusable);
    c->setUi(new LogLook(&paintLog), true);
    return c;
  }
  TContainer* makeContainer(uint32_t id, const TRectangle& bounds) {
    auto* c = new TContainer();
    keep.emplace_back(c);
    c->setId(id);
    c->setBounds(bounds);
    c->setFocusable(true);
    return c;
  }
  // The events of one code, in order, as (component id, argument).
  std::vector<std::pair<uint32_t, intptr_t>> events(int code) const {
    std::vector<std::pair<uint32_t, intptr_t>> out;
    for (const Seen& s : handler->seen) {
      if (s.code == code) out.emplace_back(s.component ? s.component->getId() : 0u, s.argument);
    }
    return out;
  }

  TWindowStack stack;
  TWindow* window = nullptr;
  TRef windowRef;
  RecordingHandler* handler = nullptr;
  TRef handlerRef;
  std::vector<TRef> keep;
  std::vector<int> paintLog;
};

using Events = std::vector<std::pair<uint32_t, intptr_t>>;

}  // namespace uitest
