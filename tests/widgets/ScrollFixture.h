#pragma once
// Shared pieces of the scroll bar and scroll pane tests: a bar look with a
// fixed geometry of parts, a pane look that sets the bar's numbers the way
// the carrier look does, and a window on a stack holding one vertical pane
// of equal rows.
#include <gtest/gtest.h>

#include <vector>

#include "base/TColor.h"
#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "support/ComponentFixture.h"
#include "ui/TComponentUi.h"
#include "ui/TZimFramework.h"
#include "widgets/LookProperties.h"
#include "widgets/StdReaderScrollBar.h"
#include "widgets/StdReaderScrollPane.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"
#include "widgets/WidgetClasses.h"

namespace scrolltest {

// A vertical bar: line-back arrow in the top 10 pixels, line-forward arrow
// in the bottom 10, the thumb in the track between them by value, page size
// and maximum, page parts above and below it. Property 11000 is a background
// whose top and bottom margins are the arrows.
class BarLook : public TComponentUi {
 public:
  explicit BarLook(bool withTrack = true) {
    if (withTrack) {
      auto* bg = new TBackground();
      bg->setImage(nullptr, TRectangle(0, 10, 0, 10));
      track_ = bg;
    }
  }
  bool initProperties() override { return defineProperty(lookprop::kScrollBarKeyTrack, 8, &track_); }
  int contains(TComponent* component, const CZimPoint& p) override {
    auto* bar = static_cast<TScrollBar*>(component);
    TRectangle b;
    bar->getBounds(b);
    if (p.x < 0 || p.x >= b.getWidth() || p.y < 0 || p.y >= b.getHeight()) return 0;
    if (p.y < 10) return 1;
    if (p.y >= b.getHeight() - 10) return 4;
    const int track = b.getHeight() - 20;
    const int max = bar->getMaximum() > 0 ? bar->getMaximum() : 1;
    const int thumbTop = 10 + track * bar->getValue() / max;
    const int thumbEnd = thumbTop + track * bar->getPageSize() / max;
    if (p.y < thumbTop) return 2;
    if (p.y >= thumbEnd) return 3;
    return 5;
  }
  bool paint(TComponent* component, CZimGraphics* graphics) override {
    TRectangle b;
    component->getBounds(b);
    graphics->setColor(TColor(0x0000FF));
    graphics->fillRect(b);
    return false;
  }

 private:
  TRef track_;
};

// Lays the pane out as the carrier look does: the bar at the right edge,
// maximum = content end, page = visible length, the given line step; the
// margins are the scroll pane's outline insets. The pane paints its children.
class PaneLook : public TComponentUi {
 public:
  explicit PaneLook(int step = 20, TRectangle margins = TRectangle(0, 0, 0, 0)) : step_(step), margins_(margins) {}
  bool initProperties() override { return defineProperty(lookprop::kScrollPaneOutlineInsets, 5, &margins_); }
  int layout(TComponent* component) override {
    auto* pane = static_cast<TScrollPane*>(component);
    TRectangle b, children;
    pane->getBounds(b);
    pane->getChildrenBounds(children);
    TScrollBar* bar = pane->getScrollBar();
    bar->setBounds(TRectangle(b.getWidth() - 8, 0, 8, b.getHeight()));
    bar->setMaximum(children.getBottom());
    bar->setPageSize(b.getHeight() - margins_.getY() - margins_.getHeight());
    bar->setLineStep(step_);
    return 1;
  }
  bool paint(TComponent* component, CZimGraphics* graphics) override {
    (void)component;
    (void)graphics;
    return false;
  }

 private:
  int step_;
  TRectangle margins_;
};

// Colour of row i: distinct, exact in RGB565.
inline TColor rowColor(int i) { return TColor(0x080000u * static_cast<uint32_t>(i + 1) + 0x40); }

// A window (480 x 800) holding a vertical pane at (0, 100, 200, 200) with
// rows of 200 x 50 stacked from y 0; ids are 100 + index.
class PaneFixture : public uitest::ComponentFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WidgetClasses::install());
    ComponentFixture::SetUp();
    pane = makePane();
    paneRef = pane;
    pane->setId(1);
    pane->setBounds(TRectangle(0, 100, 200, 200));
    pane->setFocusable(true);
    pane->setEnabled(true);
    pane->setVisible(true);
  }
  virtual TScrollPane* makePane() { return new TScrollPane(); }
  // Rows of the given focusability; then the look lays the pane out.
  void build(const std::vector<bool>& focusable, int rowHeight = 50, PaneLook* look = nullptr) {
    int y = 0;
    for (size_t i = 0; i < focusable.size(); ++i) {
      auto* row = uitest::WindowFixture::plainComponent(TRectangle(0, y, 200, rowHeight), focusable[i]);
      row->setUi(new uitest::FillLook(rowColor(static_cast<int>(i)), rowColor(static_cast<int>(i))), true);
      row->setId(100 + static_cast<uint32_t>(i));
      rows.push_back(row);
      pane->add(row);
      y += rowHeight;
    }
    pane->setUi(look ? look : new PaneLook(), true);
    pane->getScrollBar()->setUi(new BarLook(), true);
    pane->setScrollBarEnabled(true);
    window->add(pane);
    pane->layoutByUi();
    push();
    pane->requestFocus(0);
  }
  void rows10() { build(std::vector<bool>(10, true)); }
  int offset() {
    CZimPoint p;
    pane->getScrollPosition(p);
    return p.y;
  }
  void setOffset(int y) {
    pane->setScrollPosition(CZimPoint(0, y));
    pane->getScrollBar()->setValue(y);
  }
  bool key(ZimKeyValue k) { return send(uitest::keyEvent(TEvent::KEY_DOWN, k)); }
  bool touch(ZimTouchAction a, int x, int y) { return send(uitest::touchEvent(a, x, y)); }

  TScrollPane* pane = nullptr;
  TRef paneRef;
  std::vector<TComponent*> rows;
};

}  // namespace scrolltest
