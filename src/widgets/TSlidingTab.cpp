/*
 * Selects, slides and snaps the tabs by changing one thing, the scroll offset of the inner pane.
 * Keys and taps end in selectTab, which moves the pane's focus index, works out how far the tab
 * sticks out and starts a timer; onTimer then shifts the offset step by step until slideRemaining
 * is used up. An arrow press starts the same slide without changing the selection. Drags and
 * flings run in the scroll pane, and snap corrects the offset once the fling has ended.
 */
#include "widgets/TSlidingTab.h"

#include "base/TEventGuard.h"
#include "base/TTimer.h"
#include "base/ZimNew.h"
#include "widgets/TImageLabel.h"
#include "widgets/TScrollBar.h"

struct TSlidingTab::Record {
  TRef leftArrow;
  TRef rightArrow;
  TRef pane;
  TRef slideTimer;
  // Pixels still to slide, with the sign opposite to the change of the scroll offset: -25 raises
  // the offset by 10, 10 and 5.
  int slideRemaining = 0;
  int stepInterval = kStepIntervalMs;
};

namespace {

TRectangle boundsOf(TComponent* component) {
  TRectangle b;
  component->getBounds(b);
  return b;
}

int rightOf(const TRectangle& r) { return r.getX() + r.getWidth(); }

// The window is in content coordinates, the same as the tabs' bounds, so the two can be compared
// directly. Its width is the scroll bar's page size, or 0 when the pane has no bar.
TRectangle paneWindow(TScrollPane* pane) {
  CZimPoint scroll;
  pane->getScrollPosition(scroll);
  TScrollBar* bar = pane->getScrollBar();
  return TRectangle(scroll.x, 0, bar ? bar->getPageSize() : 0, boundsOf(pane).getHeight());
}

// Only the horizontal extents count, and edges that just touch do not meet: a tab from 0 to 50 is
// outside a window that starts at 50.
bool meets(const TRectangle& a, const TRectangle& b) {
  return a.getX() < rightOf(b) && b.getX() < rightOf(a);
}

}  // namespace

// --- the pane ---------------------------------------------------------------

TSlidingTabPane::TSlidingTabPane(TSlidingTab* owner) : m_owner(owner) {}
TSlidingTabPane::~TSlidingTabPane() = default;

TWindow* TSlidingTabPane::getWindow() { return m_owner ? m_owner->getWindow() : nullptr; }

void TSlidingTabPane::repaint() {
  if (m_owner) m_owner->repaint();
}

// The rectangle comes in the pane's coordinates and must be moved by the pane's origin before the
// strip can use it.
void TSlidingTabPane::repaintRect(const TRectangle& rect) {
  if (!m_owner) return;
  TRectangle moved(rect);
  moved.move(boundsOf(this).getOrigin());
  m_owner->repaintRect(moved);
}

void TSlidingTabPane::getAbsolutePosition(CZimPoint& out) {
  CZimPoint owner;
  if (m_owner) m_owner->getAbsolutePosition(owner);
  const CZimPoint own = boundsOf(this).getOrigin();
  out = CZimPoint(owner.x + own.x, owner.y + own.y);
}

bool TSlidingTabPane::layoutByUi() {
  const bool laidOut = TComponent::layoutByUi();
  // The bar is hidden again after each layout but not removed, because paneWindow still reads the
  // page size from it.
  setScrollBarEnabled(false);
  setScrollBarAlwaysVisible(false);
  if (TScrollBar* bar = getScrollBar()) bar->setVisible(false);
  return laidOut;
}

// Touches arrive relative to the pane: a press from the strip, the rest
// through the stack's capture, which the scroll pane takes on the press.
bool TSlidingTabPane::processTouchEvent(TEvent& event) {
  Pin pin(this);
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  CZimPoint scroll;
  getScrollPosition(scroll);
  // Read before the base class scrolls, so after a move this holds the offset from before that
  // move. snap compares it with the final offset to learn the direction; a release or repeat must
  // not overwrite it.
  if (action != ZIM_TOUCH_RELEASE && action != ZIM_TOUCH_REPEAT) m_pressOffset = scroll.x;
  // Cleared before the base call, because startKineticScroll sets it from within. A release that
  // starts a fling then selects no tab.
  m_flingStarted = 0;
  const int focusIndex = getFocusIndex();
  const bool handled = TScrollPane::processTouchEvent(event);
  if (action == ZIM_TOUCH_PRESS) {
    // A press never changes the selected tab.
    if (getFocusIndex() != focusIndex) setFocusIndex(focusIndex);
    return handled;
  }
  if (action == ZIM_TOUCH_RELEASE && !m_flingStarted && m_owner) {
    getScrollPosition(scroll);
    const CZimPoint at = event.getPoint();
    // The tabs' bounds do not include the scrolling: a touch at 30 with an offset of 100 is looked
    // up at 130.
    const CZimPoint inContent(at.x + scroll.x, at.y);
    for (int i = 0; i < getChildCount(); ++i) {
      if (boundsOf(getChildAt(i)).contains(inContent)) return m_owner->selectTab(i);
    }
  }
  return handled;
}

void TSlidingTabPane::startKineticScroll(int speed) {
  TScrollPane::startKineticScroll(speed);
  m_flingStarted = 1;
}

void TSlidingTabPane::onTimer(void* userData) {
  Pin pin(this);
  TScrollPane::onTimer(userData);
  // Snapping waits for the fling to end, as a correction during it would be scrolled away again.
  if (!isKineticScrolling()) snap();
}

void TSlidingTabPane::snap() {
  const TRectangle view = paneWindow(this);
  const int x = view.getX();
  const int page = view.getWidth();
  TRectangle content;
  getChildrenBounds(content);
  // At either end of the content no correction is needed.
  if (x == 0 || x == content.getWidth() - page) return;
  int first = -1, last = -1;
  for (int i = 0; i < getChildCount(); ++i) {
    if (!meets(boundsOf(getChildAt(i)), view)) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return;
  int target = x;
  // The offset grew, so the last visible tab decides. With a page of 200 and a tab from 300 to
  // 380, an offset of 120 hides 60 of its 80 pixels and goes back to 100, which hides the tab; an
  // offset of 150 hides only 30 and goes on to 180, which shows it whole.
  if (m_pressOffset < x) {
    const TRectangle t = boundsOf(getChildAt(last));
    const int hidden = rightOf(t) - (x + page);
    target = hidden > t.getWidth() / 2 ? t.getX() - page : rightOf(t) - page;
  } else if (m_pressOffset > x) {
    const TRectangle t = boundsOf(getChildAt(first));
    const int hidden = x - t.getX();
    target = hidden > t.getWidth() / 2 ? rightOf(t) : t.getX();
  }
  setScrollPosition(CZimPoint(target, 0));
}

// --- the strip --------------------------------------------------------------

TSlidingTab::TSlidingTab() : m_tabRecord(zimNew<Record>()) {
  if (!m_tabRecord) return;
  Record& r = *m_tabRecord;
  for (TRef* arrow : {&r.leftArrow, &r.rightArrow}) {
    if (auto* label = new TImageLabel()) {
      label->setFocusable(true);
      arrow->assign(label);
    }
  }
  if (auto* pane = new TSlidingTabPane(this)) {
    pane->setFocusable(true);
    pane->setScrollDirection(1);
    pane->setTapPending(false);
    r.pane.assign(pane);
  }
}

TSlidingTab::~TSlidingTab() {
  if (!m_tabRecord) return;
  // The timer has this strip as its runnable and must not run on after it.
  if (auto* timer = m_tabRecord->slideTimer.as<TTimer>()) timer->resetTimer();
  // The pane keeps a plain pointer to the strip, which has to be cleared in case the pane is still
  // held elsewhere.
  if (auto* pane = m_tabRecord->pane.as<TSlidingTabPane>()) pane->forgetOwner();
  zimDelete(m_tabRecord);
}

TSlidingTabPane* TSlidingTab::getPane() { return m_tabRecord ? m_tabRecord->pane.as<TSlidingTabPane>() : nullptr; }

TImageLabel* TSlidingTab::getArrowLabel(bool left) {
  if (!m_tabRecord) return nullptr;
  return (left ? m_tabRecord->leftArrow : m_tabRecord->rightArrow).as<TImageLabel>();
}

int TSlidingTab::getSlideRemaining() const { return m_tabRecord ? m_tabRecord->slideRemaining : 0; }

int TSlidingTab::getSelectedIndex() {
  TSlidingTabPane* pane = getPane();
  return pane ? pane->getFocusIndex() : 0;
}

int TSlidingTab::getTabCount() {
  TSlidingTabPane* pane = getPane();
  return pane ? pane->getChildCount() : 0;
}

TString TSlidingTab::getTabText(int index) {
  TSlidingTabPane* pane = getPane();
  auto* tab = pane ? dynamic_cast<TLabel*>(pane->getChildAt(index)) : nullptr;
  return tab ? tab->getText() : TString();
}

bool TSlidingTab::setTabText(int index, const TString& text) {
  TSlidingTabPane* pane = getPane();
  auto* tab = pane ? dynamic_cast<TLabel*>(pane->getChildAt(index)) : nullptr;
  if (!tab) return false;
  tab->setText(text);
  return true;
}

void TSlidingTab::addTab(const TString& text) { insertTab(getTabCount(), text); }

bool TSlidingTab::insertTab(int index, const TString& text) {
  TSlidingTabPane* pane = getPane();
  if (!pane) return false;
  auto* tab = new TImageLabel();
  if (!tab) return false;
  TRef keep(tab);
  tab->setText(text);
  tab->setFocusable(true);
  const bool inserted = pane->insertChild(index, tab);
  setUiLayoutDirty(true);
  repaint();
  return inserted;
}

bool TSlidingTab::removeTab(int index) {
  if (TSlidingTabPane* pane = getPane()) pane->removeChildAt(index);
  setUiLayoutDirty(true);
  repaint();
  return false;
}

bool TSlidingTab::removeAllTabs() {
  TSlidingTabPane* pane = getPane();
  if (!pane) return false;
  pane->removeAllChildren();
  setUiLayoutDirty(true);
  repaint();
  return true;
}

// Shared edges count as within, so a tab that ends exactly at the window's right edge needs no
// slide. An invalid rectangle on either side gives false.
bool TSlidingTab::rectWithin(const TRectangle& outer, const TRectangle& inner) {
  if (!outer.isValid() || !inner.isValid()) return false;
  return inner.getX() >= outer.getX() && inner.getY() >= outer.getY() && rightOf(inner) <= rightOf(outer) &&
         inner.getY() + inner.getHeight() <= outer.getY() + outer.getHeight();
}

TRectangle TSlidingTab::visibleWindow() {
  TSlidingTabPane* pane = getPane();
  return pane ? paneWindow(pane) : TRectangle();
}

bool TSlidingTab::selectTab(int index) {
  TSlidingTabPane* pane = getPane();
  if (!pane || index < 0 || index > getTabCount() - 1) return false;
  // The focus index must be set before startSlide, which refuses to run without a focused child.
  pane->setFocusIndex(index);
  TComponent* tab = pane->getChildAt(index);
  if (!tab) return false;
  const TRectangle window = visibleWindow();
  const TRectangle bounds = boundsOf(tab);
  // With a window from 100 to 300, a tab from 60 to 140 gives 40 and the offset falls to 60; a tab
  // from 280 to 360 gives -60 and the offset rises to 160.
  if (!rectWithin(window, bounds)) {
    // A tab cut by the window's left edge, or wholly left of it, slides in
    // at the left; only a tab sticking out on the right is aligned with the
    // right edge (measuring a left tab from the right would slide past the
    // first tab).
    m_tabRecord->slideRemaining =
        bounds.getX() < window.getX() ? window.getX() - bounds.getX() : rightOf(window) - rightOf(bounds);
    // With byTabWidth false the distance just stored is kept and the direction argument is not
    // read.
    startSlide(true, false);
  }
  repaint();
  notifySelection();
  return true;
}

bool TSlidingTab::startSlide(bool towardsEnd, bool byTabWidth) {
  TSlidingTabPane* pane = getPane();
  TComponent* focused = pane ? pane->getFocusedChild() : nullptr;
  if (!focused) return false;
  Record& r = *m_tabRecord;
  // An arrow slides by the width of the selected tab, not of the tab next to the arrow.
  if (byTabWidth) {
    const int width = boundsOf(focused).getWidth();
    r.slideRemaining = towardsEnd ? -width : width;
  }
  // One timer is made for the first slide and used again for later ones.
  if (!r.slideTimer) {
    auto* timer = new TTimer();
    if (!timer) return false;
    timer->setRunnable(this);
    r.slideTimer.assign(timer);
  }
  auto* timer = r.slideTimer.as<TTimer>();
  // A new slide replaces a running one and starts its countdown again.
  timer->resetTimer();
  timer->setTimer(r.stepInterval, nullptr);
  return true;
}

void TSlidingTab::onTimer(void* userData) {
  (void)userData;
  if (!m_tabRecord) return;
  Pin pin(this);
  Record& r = *m_tabRecord;
  auto* timer = r.slideTimer.as<TTimer>();
  int step;
  // Less than a full step is left, so the rest is moved at once and the timer stops. A distance of
  // -80 takes eight full steps and then a ninth tick that moves by 0 and ends the slide.
  if (r.slideRemaining > -kSlideStep && r.slideRemaining < kSlideStep) {
    step = -r.slideRemaining;
    r.slideRemaining = 0;
    if (timer) timer->resetTimer();
  } else {
    step = r.slideRemaining > 0 ? -kSlideStep : kSlideStep;
    r.slideRemaining += step;
    if (timer) timer->setTimer(r.stepInterval, nullptr);
  }
  if (TSlidingTabPane* pane = getPane()) {
    CZimPoint scroll;
    pane->getScrollPosition(scroll);
    pane->setScrollPosition(CZimPoint(scroll.x + step, 0));
  }
  repaint();
}

void TSlidingTab::notifySelection() {
  fireEvent(kSelectedEvent, getSelectedIndex());
}

bool TSlidingTab::setFocus(bool focused, const TEvent* event) {
  if (TSlidingTabPane* pane = getPane()) return pane->setFocus(focused, event);
  return TComponent::setFocus(focused, event);
}

bool TSlidingTab::processKeyEvent(TEvent& event) {
  Pin pin(this);
  if (sendInputToBehavior(event)) return true;
  if (event.getType() != TEvent::KEY_EVENT) return false;
  if (event.getSubType() == TEvent::KEY_DOWN) {
    // On the first tab this asks for -1, which selectTab refuses; the key is then answered with
    // false and does not reach the base class. The right key does the same on the last tab.
    if (event.getKeyValue() == ZIM_KEY_LEFT) return selectTab(getSelectedIndex() - 1);
    if (event.getKeyValue() == ZIM_KEY_RIGHT) return selectTab(getSelectedIndex() + 1);
  }
  return TComponent::processKeyEvent(event);
}

// An arrow takes a touch on it, and a press there slides by one tab.
bool TSlidingTab::touchArrow(TEvent& event, bool left) {
  TImageLabel* arrow = getArrowLabel(left);
  if (!arrow) return false;
  const CZimPoint point = event.getPoint();
  const TRectangle bounds = boundsOf(arrow);
  if (arrow->isVisible() && bounds.contains(point)) {
    // The label expects coordinates relative to itself, so it gets a moved copy and the caller's
    // event stays as it was for the checks that follow.
    TEvent copy(event);
    copy.setTouchEvent(static_cast<ZimTouchAction>(event.getSubType()),
                       CZimPoint(point.x - bounds.getX(), point.y - bounds.getY()));
    arrow->processTouchEvent(copy);
    // Other actions on the arrow reach the label too, but only a press may start a slide.
    if (event.getSubType() == ZIM_TOUCH_PRESS) return true;
  } else if (arrow->isFocusVisible()) {
    arrow->setFocusVisible(false, true);
    repaint();
  }
  return false;
}

bool TSlidingTab::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  TComponent::processTouchEvent(event);
  // The left arrow lowers the scroll offset and the right one raises it. A press taken by an arrow
  // does not go on to the pane.
  if (touchArrow(event, true)) return startSlide(false, true);
  if (touchArrow(event, false)) return startSlide(true, true);
  TSlidingTabPane* pane = getPane();
  if (pane && event.getSubType() == ZIM_TOUCH_PRESS) {
    const TRectangle bounds = boundsOf(pane);
    const CZimPoint point = event.getPoint();
    if (bounds.contains(point)) {
      TEvent copy(event);
      copy.setTouchEvent(ZIM_TOUCH_PRESS, CZimPoint(point.x - bounds.getX(), point.y - bounds.getY()));
      if (pane->processTouchEvent(copy)) repaint();
    }
  }
  return false;
}
