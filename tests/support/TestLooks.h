#pragma once
// Looks and components for the component-model and widget tests: two looks
// that fill their component's bounds (one logs what it was asked to do, one
// shows focus), and a component whose height changes when it is laid out.
#include <string>
#include <vector>

#include "base/TColor.h"
#include "graphics/CZimGraphics.h"
#include "ui/TComponent.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"

namespace uitest {

// Answers hit tests inside (0, 0, width, height) of its component: the base
// of the test looks.
class BoundsLook : public TComponentUi {
 public:
  int contains(TComponent* component, const CZimPoint& point) override {
    TRectangle b;
    component->getBounds(b);
    return TRectangle(0, 0, b.getWidth(), b.getHeight()).contains(point) ? 1 : 0;
  }
};

// Fills the component's bounds with one colour; appends the component's id
// to a shared paint log. With paintsChildren it tells the container that it
// painted the subtree.
class LogLook : public BoundsLook {
 public:
  explicit LogLook(std::vector<int>* log = nullptr, TColor color = TColor(0x808080), bool paintsChildren = false)
      : log_(log), color_(color), paintsChildren_(paintsChildren) {}
  bool paint(TComponent* component, CZimGraphics* graphics) override {
    ++paints;
    if (log_) log_->push_back(static_cast<int>(component->getId()));
    TRectangle b;
    component->getBounds(b);
    graphics->setColor(color_);
    graphics->fillRect(b);
    return paintsChildren_;
  }
  int layout(TComponent* component) override {
    (void)component;
    ++layouts;
    return 1;
  }
  int paints = 0;
  int layouts = 0;

 private:
  std::vector<int>* log_;
  TColor color_;
  bool paintsChildren_;
};

// Fills the component's bounds: one colour, another while it is focused or
// its container's focused child (a window under a dialog keeps its focused
// child while it has no focus itself); counts its paints and keeps the clip
// of the last one (in the graphics' own coordinates).
class FillLook : public BoundsLook {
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
  int paints = 0;
  TRectangle lastClip;

 private:
  TColor normal_;
  TColor focused_;
};

// Sizes itself to its content: on layout its height becomes nextHeight and
// it reports the change.
class GrowingComponent : public TComponent {
 public:
  GrowingComponent() { setOptionFlag(true); }
  bool doLayout() override {
    TComponent::doLayout();
    TRectangle b;
    getBounds(b);
    if (b.getHeight() == nextHeight) return false;
    b.setHeight(nextHeight);
    setBounds(b);
    return true;
  }
  int nextHeight = 0;
};

}  // namespace uitest
