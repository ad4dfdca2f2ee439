/*
 * Lays out and paints a scroll pane together with its scroll bar. layout measures the children,
 * feeds the bar its page size, maximum and value, and corrects the pane's offset; paint then
 * relies on that offset to shift the children. Painting goes through paintFrame for the background
 * or snapshot, then the children, then paintBar and releaseBar. The bar's look is an object owned
 * here, with its own reading and cloning beside the table of plain members.
 */
#include "uiset/YuxsUiScrollPane.h"

#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TBackground.h"
#include "ui/TApplication.h"
#include "ui/TResourceFileReader.h"
#include "uiset/LookLayouts.h"
#include "uiset/YuxsUiScrollBar.h"
#include "widgets/LookProperties.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"

namespace {
const char kOutlineMargin[] = "scrollPane.outlineMargin";
}

// The bar look exists from construction on, and storeField and clone use it without a null check.
YuxsUiScrollPane::YuxsUiScrollPane() : m_barLook(new YuxsUiScrollBar()) {}

YuxsUiScrollBar* YuxsUiScrollPane::getScrollBarLook() const { return m_barLook.as<YuxsUiScrollBar>(); }

// A background found by the base class wins over the one from the skin.
TBackground* YuxsUiScrollPane::getBackground(TComponent* component) {
  if (TBackground* own = TComponentUi::getBackground(component)) return own;
  return m_background.as<TBackground>();
}

// Works in three steps: unite the bounds of the visible children, shift each child inside the
// insets, then size the bar and limit the offset. Directions 0 (vertical) and 1 (horizontal) use
// the bar; with others the bar and offset are left alone.
int YuxsUiScrollPane::layout(TComponent* component) {
  auto* pane = dynamic_cast<TScrollPane*>(component);
  if (!pane) return 1;
  const int n = pane->getChildCount();
  if (n < 1) return 1;
  TRectangle U(0, 0, 0, 0);
  for (int i = 0; i < n; ++i) {
    TComponent* child = pane->getChildAt(i);
    if (!child) continue;
    TRectangle c;
    child->getBounds(c);
    if (child->isVisible()) {
      // The first visible child replaces the empty start rectangle; uniting with it would pull the
      // origin into the result.
      if (U.getWidth() <= 0 || U.getHeight() <= 0)
        U = c;
      else
        U.unite(c);
    }
    // The mark is stored on the child itself, so repeated layouts do not push it further by the
    // insets each time. Hidden children are shifted and marked as well.
    auto* mark = dynamic_cast<TObjTString*>(child->get(TString(kOutlineMargin)));
    if (!mark || mark->getString() != TString("applied")) {
      c.move(CZimPoint(m_insets.getX(), m_insets.getY()));
      child->setBounds(c);
      child->put(TString(kOutlineMargin), new TObjTString(TString("applied")));
    }
  }
  TRectangle B;
  pane->getBounds(B);
  const int w = B.getWidth();
  const int h = B.getHeight();
  TScrollBar* bar = pane->getScrollBar();
  const int policy = pane->getScrollDirection();
  if (bar && (policy == 0 || policy == 1)) {
    const bool vertical = policy == 0;
    // The visible length along the scroll axis. The width and height of m_insets hold the right
    // and bottom insets: a pane 200 high with insets 10 and 6 leaves 184.
    const int v = vertical ? h - m_insets.getHeight() - m_insets.getY() : w - m_insets.getWidth() - m_insets.getX();
    if (bar->isUiLayoutDirty() || bar->isAutoBounds()) {
      bar->setBounds(vertical ? TRectangle(w - m_barWidth - m_barGap, m_insets.getY(), m_barWidth, v)
                              : TRectangle(m_insets.getX(), h - m_barWidth - m_barGap, v, m_barWidth));
      bar->setPageSize(v);
    }
    // The far edge of the children measured from the pane's origin, not the height or width of
    // their union.
    const int T = vertical ? U.getY() + U.getHeight() : U.getX() + U.getWidth();
    bar->setMaximum(T);
    bar->setLineStep(m_step);
    CZimPoint offset;
    pane->getScrollPosition(offset);
    // When everything fits, the bar is switched off and the offset goes back to zero, so no
    // earlier scrolling remains.
    if (v >= T) {
      pane->setScrollBarEnabled(false);
      pane->setScrollPosition(CZimPoint(0, 0));
    } else {
      pane->setScrollBarEnabled(true);
      int at = vertical ? offset.getY() : offset.getX();
      // The last valid offset shows the end of the content: with T = 500 and v = 184 it is 316.
      // Only the coordinate along the scroll axis is changed.
      if (at > T - v) at = T - v;
      if (at < 0) at = 0;
      if (vertical)
        offset.setY(at);
      else
        offset.setX(at);
      bar->setValue(at);
      pane->setScrollPosition(offset);
      bar->setUi(getScrollBarLook(), true);
    }
  }
  // Keeps the bar showing in touch mode until releaseBar clears the flag at the end of a paint.
  if (TApplication::isTouchMode() && pane->isScrollBarEnabled()) pane->setScrollBarAlwaysVisible(true);
  return 1;
}

// The caller must have moved the origin to the pane without the scroll shift, because layout
// places the bar in the pane's coordinates.
bool YuxsUiScrollPane::paintBar(TScrollPane* pane, CZimGraphics* graphics) {
  if (!pane->isScrollBarEnabled()) return false;
  TScrollBar* bar = pane->getScrollBar();
  if (!bar || !(bar->isVisible() || !TApplication::isTouchMode())) return false;
  return bar->paint(graphics);
}

void YuxsUiScrollPane::releaseBar(TScrollPane* pane) {
  if (TApplication::isTouchMode() && pane->isScrollBarAlwaysVisible()) pane->setScrollBarAlwaysVisible(false);
}

bool YuxsUiScrollPane::paintFrame(TScrollPane* pane, CZimGraphics* graphics, const TRectangle& B, bool& done) {
  done = false;
  TRectangle saved, I;
  graphics->getClip(saved);
  if (!TRectangle::intersect(I, saved, B)) return false;
  graphics->setClip(I);
  paintBackground(pane, graphics);
  graphics->setClip(saved);
  // A snapshot stands in for the children: it is drawn moved back by the offset, with the bar on
  // top.
  TImage* snapshot = pane->isSnapshotEnabled() ? pane->getSnapshot() : nullptr;
  if (!snapshot) return true;
  CZimPoint offset;
  pane->getScrollPosition(offset);
  graphics->setClip(I);
  graphics->translate(B.getOrigin());
  graphics->drawImage(CZimPoint(-offset.getX(), -offset.getY()), snapshot, nullptr, 0);
  paintBar(pane, graphics);
  // The origin is moved back before the saved clip is set, because that clip was read at the outer
  // origin.
  graphics->translate(CZimPoint(-B.getX(), -B.getY()));
  graphics->setClip(saved);
  done = true;
  return true;
}

bool YuxsUiScrollPane::paint(TComponent* component, CZimGraphics* graphics) {
  auto* pane = dynamic_cast<TScrollPane*>(component);
  if (!pane || !graphics) return false;
  TRectangle B;
  pane->getBounds(B);
  bool done = false;
  if (!paintFrame(pane, graphics, B, done)) return false;
  if (done) return true;
  const int n = pane->getChildCount();
  if (n < 1) return true;
  CZimPoint offset;
  pane->getScrollPosition(offset);
  const int policy = pane->getScrollDirection();
  const CZimPoint shift = policy == 0 ? CZimPoint(0, -offset.getY())
                          : policy == 1 ? CZimPoint(-offset.getX(), 0)
                                        : CZimPoint(0, 0);
  graphics->translate(B.getOrigin());
  graphics->translate(shift);
  TRectangle content(m_insets.getX(), m_insets.getY(), B.getWidth() - m_insets.getX() - m_insets.getWidth(),
                     B.getHeight() - m_insets.getY() - m_insets.getHeight());
  // The origin has moved with the scrolling, so the viewport moves the other way to stay in place
  // on screen. With an offset of 40 and a top inset of 10 it starts at 50 in the children's
  // coordinates.
  content.move(CZimPoint(-shift.getX(), -shift.getY()));
  TRectangle clip, view;
  // Read after both translations, so that it can be compared with content and the children's
  // bounds.
  graphics->getClip(clip);
  if (TRectangle::intersect(view, clip, content)) {
    graphics->setClip(view);
    // With the flag set, the children are painted in plain index order and none is held back for
    // last.
    const int focus = pane->isOptionFlag4() ? -1 : pane->getFocusIndex();
    auto paintChild = [&](TComponent* child) {
      if (!child || !child->isVisible()) return;
      TRectangle c, meet;
      child->getBounds(c);
      if (TRectangle::intersect(meet, view, c)) child->paint(graphics);
    };
    for (int i = 0; i < n; ++i)
      if (i != focus) paintChild(pane->getChildAt(i));
    if (focus >= 0 && focus < n) paintChild(pane->getChildAt(focus));
    graphics->setClip(clip);
  }
  // Undoes only the scroll shift, so the bar stays fixed while the content moves beneath it.
  graphics->translate(CZimPoint(-shift.getX(), -shift.getY()));
  paintBar(pane, graphics);
  graphics->translate(CZimPoint(-B.getX(), -B.getY()));
  releaseBar(pane);
  return true;
}

// One table serves storeField, clone and initProperties, so a plain member added here is handled
// by all three. The bar look is not in it and needs its own line in each.
std::span<const lookrecord::Member<YuxsUiScrollPane>> YuxsUiScrollPane::members() {
  static constexpr lookrecord::Member<YuxsUiScrollPane> kMembers[] = {
      lookrecord::bind(restab::kScrollPaneLook.field("outlineInsets"), &YuxsUiScrollPane::m_insets),
      lookrecord::bind(restab::kScrollPaneLook.field("barWidth"), &YuxsUiScrollPane::m_barWidth),
      lookrecord::bind(restab::kScrollPaneLook.field("barGap"), &YuxsUiScrollPane::m_barGap),
      lookrecord::bind(restab::kScrollPaneLook.field("scrollStep"), &YuxsUiScrollPane::m_step),
      lookrecord::bind(restab::kScrollPaneLook.field("background"), &YuxsUiScrollPane::m_background),
  };
  return kMembers;
}

void YuxsUiScrollPane::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (lookrecord::store(this, members(), f, v)) return;
  switch (f.propertyId) {
    case lookprop::kScrollPaneScrollBar:
      // The bar's record is nested in this one and is read from the same reader; a failure there
      // is marked on that reader.
      if (!getScrollBarLook()->readSkin(v.reader)) v.reader->setFailed();
      break;
    default: break;
  }
}

int YuxsUiScrollPane::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kScrollPaneLook, this); }

int YuxsUiScrollPane::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiScrollPane*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  // The target already has a bar look from its constructor, so the contents are copied into it and
  // the two panes' looks do not share one object.
  getScrollBarLook()->clone(t->getScrollBarLook());
  return 1;
}

bool YuxsUiScrollPane::initProperties() {
  defineProperty(lookprop::kScrollPaneScrollBar, 9, &m_barLook);
  lookrecord::define(this, members());
  return true;
}
