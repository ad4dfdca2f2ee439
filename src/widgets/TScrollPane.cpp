/*
 * Shows a window onto children that may be longer than the pane and moves it by keys, focus
 * changes, dragging and coasting. The position is one stored offset, which setPos mirrors into the
 * scroll bar and recomputeRangeAt turns into the first and last visible child. A touch runs from
 * touchPress over touchMove to touchRelease, which hands the measured speed to startKineticScroll;
 * the timer then drives kineticStep until the content rests within its ends. While such a gesture
 * or motion is active, keys are turned away, so the code that ends one also has to clear the
 * touch-active flag.
 */
#include "widgets/TScrollPane.h"

#include <algorithm>
#include <cstring>

#include "base/TEventGuard.h"
#include "base/TObjTString.h"
#include "base/TTimer.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "platform/ZimPlatform.h"
#include "ui/TApplication.h"
#include "ui/TComponentUi.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"
#include "widgets/LookProperties.h"
#include "widgets/TScrollBar.h"

namespace {

constexpr uint32_t kDefaultFlags =
    TScrollPane::SFLAG_SCROLLING | TScrollPane::SFLAG_RANGE_DIRTY | TScrollPane::SFLAG_BAR_ALWAYS;
// A release this long after the last move measures the speed over the pause.
constexpr int64_t kRestBeforeLiftMs = 200;

int64_t nowMs() { return static_cast<int64_t>(ZIMPL_timeGetCurrentMsec()); }

bool isExactClass(TComponent* c, const char* name) {
  const TClass* record = c ? c->getClass() : nullptr;
  return record != nullptr && record->className != nullptr && std::strcmp(record->className, name) == 0;
}

// The lists are scroll panes of the class named "TList".
TScrollPane* asExactList(TComponent* c) {
  return isExactClass(c, "TList") ? dynamic_cast<TScrollPane*>(c) : nullptr;
}

bool isNavKey(int key) { return key >= ZIM_KEY_UP && key <= ZIM_KEY_RIGHT; }
bool isPageKey(int key) { return key == ZIM_KEY_PAGE_UP || key == ZIM_KEY_PAGE_DOWN; }

}  // namespace

// The pressed list: a counted reference, except when it is the pane itself
// (a list pressed on its own items), which must not keep itself alive.
struct PressedListSlot {
  TRef other;
  TScrollPane* self = nullptr;
  TScrollPane* get() const { return self ? self : other.as<TScrollPane>(); }
  void set(TScrollPane* list, TScrollPane* owner) {
    // Both branches clear the other field, because get prefers self: a stale self would hide a
    // newly set list.
    if (list == owner) {
      other.release();
      self = owner;
    } else {
      self = nullptr;
      other = list;
    }
  }
  void release() {
    other.release();
    self = nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
};

struct TScrollPane::Record {
  TRef scrollBar;
  CZimPoint scroll;
  int first = 0;
  int last = 0;
  TRef pressedComponent;
  PressedListSlot pressedList;
  TRef kineticTimer;
  TRef hideTimer;
  // lastTouch serves the speed and moves on only when time has passed; previousTouch serves the
  // distance to scroll and stays at the press point until the first scroll.
  CZimPoint lastTouch{-1, -1};
  CZimPoint previousTouch;
  int64_t touchTime = 0;
  int64_t kineticStepTime = 0;
  int32_t dragSpeed = 0;
  int64_t kineticSpeed = 0;  // pixels per second x 1000
  int64_t kineticRemainder = 0;  // pixels x 1 000 000
  int32_t bounceStep = 0;
  uint32_t flags = kDefaultFlags;
  uint8_t snapshotEnabled = 0;
  uint8_t keepSnapshot = 1;
  TColor snapshotColor = TColor(0xFFFFFF);
  TRef snapshot;
};

TScrollPane::TScrollPane() : m_paneRecord(new Record()) {
  TComponent::setOptionFlag(false);
  setOptionFlag64(true);
}

TScrollPane::~TScrollPane() {
  Record& r = *m_paneRecord;
  r.snapshot.release();
  // The timers have this pane as their runnable, so both are stopped before the references and the
  // record go; a later tick would call into a deleted pane.
  if (auto* t = r.hideTimer.as<TTimer>()) t->resetTimer();
  if (auto* t = r.kineticTimer.as<TTimer>()) t->resetTimer();
  r.hideTimer.release();
  r.kineticTimer.release();
  r.pressedList.release();
  r.pressedComponent.release();
  r.scrollBar.release();
  delete m_paneRecord;
}

// --- flags -------------------------------------------------------------------

uint32_t TScrollPane::getScrollFlags() const { return m_paneRecord->flags; }
bool TScrollPane::hasFlag32(uint32_t flag) const { return (m_paneRecord->flags & flag) != 0; }
void TScrollPane::setFlag32(uint32_t flag, bool on) {
  if (on) {
    m_paneRecord->flags |= flag;
  } else {
    m_paneRecord->flags &= ~flag;
  }
}

bool TScrollPane::isOption4() { return hasFlag32(SFLAG_OPTION4); }
void TScrollPane::setOption4(bool on) { setFlag32(SFLAG_OPTION4, on); }
bool TScrollPane::isOption6() { return hasFlag32(SFLAG_OPTION6); }
void TScrollPane::setOption6(bool on) { setFlag32(SFLAG_OPTION6, on); }
bool TScrollPane::isOption18() { return hasFlag32(SFLAG_OPTION18); }
void TScrollPane::setOption18(bool on) { setFlag32(SFLAG_OPTION18, on); }
bool TScrollPane::isScrollingEnabled() { return hasFlag32(SFLAG_SCROLLING); }
void TScrollPane::setScrollingEnabled(bool on) { setFlag32(SFLAG_SCROLLING, on); }
bool TScrollPane::isScrollBarEnabled() { return hasFlag32(SFLAG_SCROLL_BAR); }
bool TScrollPane::isVisibleRangeDirty() { return hasFlag32(SFLAG_RANGE_DIRTY); }
void TScrollPane::setVisibleRangeDirty(bool dirty) { setFlag32(SFLAG_RANGE_DIRTY, dirty); }
bool TScrollPane::isTapPending() { return hasFlag32(SFLAG_TAP_PENDING); }
void TScrollPane::setTapPending(bool on) { setFlag32(SFLAG_TAP_PENDING, on); }
bool TScrollPane::isScrollBarAlwaysVisible() { return hasFlag32(SFLAG_BAR_ALWAYS); }
bool TScrollPane::isKineticScrolling() { return hasFlag32(SFLAG_KINETIC); }
void TScrollPane::setKineticScrolling(bool on) { setFlag32(SFLAG_KINETIC, on); }
bool TScrollPane::isTouchScrolling() { return hasFlag32(SFLAG_TOUCH_SCROLLING); }
void TScrollPane::setTouchScrolling(bool on) { setFlag32(SFLAG_TOUCH_SCROLLING, on); }
bool TScrollPane::isTouchActive() { return hasFlag32(SFLAG_TOUCH_ACTIVE); }

void TScrollPane::setTouchActive(bool on) {
  setFlag32(SFLAG_TOUCH_ACTIVE, on);
  // A nested list turns keys away by its own flag, so it follows this pane. The test against this
  // is needed: a list can be its own pressed list, and the call would never end.
  auto* list = m_paneRecord->pressedList.get();
  if (list != nullptr && list != this) list->setTouchActive(on);
}

int TScrollPane::getScrollDirection() { return static_cast<int>(m_paneRecord->flags & SFLAG_DIRECTION_MASK); }

void TScrollPane::setScrollDirection(int direction) {
  // Only an exact TScrollPane can change direction; derived classes keep the bits they have. Of
  // the values the two bits can hold, 1 alone means horizontal: vertical() treats the others
  // alike.
  if (getClass() != &s_class) return;
  m_paneRecord->flags = (m_paneRecord->flags & ~SFLAG_DIRECTION_MASK) | (static_cast<uint32_t>(direction) & 3u);
  getScrollBar()->setOrientation(direction == 1 ? 1 : 0);
}

void TScrollPane::setOptionField2(int mode) {
  if (getClass() != &s_class) return;
  m_paneRecord->flags =
      (m_paneRecord->flags & ~SFLAG_KEY_MODE_MASK) | ((static_cast<uint32_t>(mode) & 3u) << SFLAG_KEY_MODE_SHIFT);
}

int TScrollPane::getOptionField2() {
  return static_cast<int>((m_paneRecord->flags & SFLAG_KEY_MODE_MASK) >> SFLAG_KEY_MODE_SHIFT);
}

bool TScrollPane::isExactList() const { return isExactClass(const_cast<TScrollPane*>(this), "TList"); }

// --- geometry ----------------------------------------------------------------

bool TScrollPane::vertical() { return getScrollDirection() != 1; }
int TScrollPane::along(const CZimPoint& p) { return vertical() ? p.y : p.x; }
int TScrollPane::lead(const TRectangle& r) { return vertical() ? r.getY() : r.getX(); }
int TScrollPane::length(const TRectangle& r) { return vertical() ? r.getHeight() : r.getWidth(); }
int TScrollPane::scrollPos() { return along(m_paneRecord->scroll); }

// The four insets travel in a rectangle: x is left, y top, width right and height bottom. Without
// a look, or without the property, they are all 0.
void TScrollPane::getUiMargins(TRectangle& out) {
  out = TRectangle(0, 0, 0, 0);
  TComponentUi* look = getUi();
  if (look == nullptr) return;
  if (const auto* words = static_cast<const int32_t*>(look->getProperty(lookprop::kScrollPaneOutlineInsets))) {
    out = TRectangle(words[0], words[1], words[2], words[3]);
  }
}

int TScrollPane::startMargin() {
  TRectangle m;
  getUiMargins(m);
  return vertical() ? m.getY() : m.getX();
}

int TScrollPane::visibleLength() {
  TRectangle b;
  getBounds(b);
  TRectangle m;
  getUiMargins(m);
  const int v = vertical() ? b.getHeight() - m.getY() - m.getHeight() : b.getWidth() - m.getX() - m.getWidth();
  return std::max(0, v);
}

int TScrollPane::contentEnd() {
  TRectangle children;
  getChildrenBounds(children);
  return lead(children) + length(children);
}

// The largest offset in normal scrolling. It is negative when the page is longer than the content,
// so callers that set an offset from it cut the result to 0 as well.
int TScrollPane::limit() {
  TScrollBar* bar = getScrollBar();
  return bar->getMaximum() - bar->getPageSize();
}

// Gives the component's place in content coordinates, the frame in which scrollPos and the visible
// range are measured. A direct child has that frame already. A deeper one is worked out from
// absolute positions: shown at y 50 in a pane at y 20 scrolled by 100, it lies at 50 - 20 + 100 =
// 130. Null, the pane itself and components outside it give false.
bool TScrollPane::contentRect(TComponent* component, TRectangle& out) {
  if (component == nullptr) return false;
  component->getBounds(out);
  if (component->getParent() == this) return true;
  if (!component->isWithin(this) || component == this) return false;
  CZimPoint at;
  component->getAbsolutePosition(at);
  CZimPoint own;
  getAbsolutePosition(own);
  const CZimPoint& scroll = m_paneRecord->scroll;
  const int sx = vertical() ? 0 : scroll.x;
  const int sy = vertical() ? scroll.y : 0;
  out.moveTo(CZimPoint(at.x - own.x + sx, at.y - own.y + sy));
  return true;
}

void TScrollPane::getAbsolutePosition(CZimPoint& out) {
  TComponent::getAbsolutePosition(out);
  if (vertical()) {
    out.y += m_paneRecord->scroll.y;
  } else {
    out.x += m_paneRecord->scroll.x;
  }
}

// Takes a rectangle in content coordinates and hands the base one with the scroll taken off.
// Whoever has a rectangle that does not scroll, such as the bar, must add the scroll first, as
// repaintInOwner does.
void TScrollPane::repaintRect(const TRectangle& rect) {
  TRectangle moved(rect);
  const CZimPoint& scroll = m_paneRecord->scroll;
  moved.move(vertical() ? CZimPoint(0, -scroll.y) : CZimPoint(-scroll.x, 0));
  TComponent::repaintRect(moved);
}

void TScrollPane::getOffset(CZimPoint& out) {
  TRectangle b;
  getBounds(b);
  out = b.getOrigin();
  if (vertical()) {
    out.y -= m_paneRecord->scroll.y;
  } else {
    out.x -= m_paneRecord->scroll.x;
  }
}

CZimPoint TScrollPane::getLayoutScrollOffset() { return m_paneRecord->scroll; }
void TScrollPane::setLayoutScrollOffset(const CZimPoint& offset) { m_paneRecord->scroll = offset; }

void TScrollPane::getScrollPosition(CZimPoint& out) { out = m_paneRecord->scroll; }

void TScrollPane::setScrollPosition(const CZimPoint& position) {
  if (isScrollingEnabled()) m_paneRecord->scroll = position;
}

// Only the scrolling axis changes. No clamping happens here: dragging and coasting need offsets
// beyond the ends for the bounce, so callers that must stay in range cut the value first. Nothing
// is repainted and the visible range is not updated either.
void TScrollPane::setPos(int pos) {
  CZimPoint p = m_paneRecord->scroll;
  if (vertical()) {
    p.y = pos;
  } else {
    p.x = pos;
  }
  setScrollPosition(p);
  getScrollBar()->setValue(pos);
}

// --- scroll bar and snapshot --------------------------------------------------

TScrollBar* TScrollPane::getScrollBar() {
  TScrollBar* bar = TScrollBar::getOrCreate(m_paneRecord->scrollBar);
  return bar;
}

void TScrollPane::setScrollBarEnabled(bool on) {
  if (on) getScrollBar();
  setFlag32(SFLAG_SCROLL_BAR, on);
}

void TScrollPane::hideBar() {
  auto* bar = m_paneRecord->scrollBar.as<TScrollBar>();
  // A bar that is always visible stays.
  if (bar == nullptr || isScrollBarAlwaysVisible()) return;
  bar->setVisible(false);
  bar->repaintInOwner(this);
}

void TScrollPane::setScrollBarAlwaysVisible(bool on) {
  // The flag goes first: stopKineticScroll ends in hideBar, which leaves the bar alone only when
  // this flag is already set.
  setFlag32(SFLAG_BAR_ALWAYS, on);
  Record& r = *m_paneRecord;
  if (on) {
    if (auto* hide = r.hideTimer.as<TTimer>()) hide->resetTimer();
    if (isKineticScrolling()) stopKineticScroll();
    if (isScrollBarEnabled()) {
      getScrollBar()->setVisible(true);
      getScrollBar()->repaintInOwner(this);
    }
    return;
  }
  if (!r.hideTimer) {
    auto* timer = new TTimer(true);
    r.hideTimer = timer;
    timer->setRunnable(this);
  }
  auto* timer = r.hideTimer.as<TTimer>();
  timer->resetTimer();
  // The bar goes along as user data, by which onTimer tells this timer from the kinetic one.
  // Resetting first restarts the delay when the option is switched off twice.
  timer->setTimer(kHideBarDelayMs, getScrollBar());
}

void TScrollPane::setSnapshotOptions(bool enabled, TColor color, bool keep) {
  m_paneRecord->snapshotEnabled = enabled ? 1 : 0;
  m_paneRecord->snapshotColor = color;
  m_paneRecord->keepSnapshot = keep ? 1 : 0;
}

bool TScrollPane::isSnapshotEnabled() { return m_paneRecord->snapshotEnabled != 0; }
TImage* TScrollPane::getSnapshot() { return m_paneRecord->snapshot.as<TImage>(); }
void TScrollPane::releaseSnapshot() { m_paneRecord->snapshot.release(); }

void TScrollPane::createSnapshot() {
  Record& r = *m_paneRecord;
  if (!r.snapshotEnabled) return;
  r.snapshot.release();
  TWindowStack* stack = getStack();
  CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
  TImage* image = graphics ? graphics->createSnapshot(this, r.snapshotColor) : nullptr;
  r.keepSnapshot = 1;
  if (image == nullptr) {
    r.snapshotEnabled = 0;
    return;
  }
  r.snapshot = image;
}

void TScrollPane::setUiLayoutDirty(bool dirty) {
  TComponent::setUiLayoutDirty(dirty);
  releaseSnapshot();
}

void TScrollPane::setOptionFlag(bool option) { TComponent::setOptionFlag(option); }

bool TScrollPane::setFocus(bool focused, const TEvent* event) { return TContainer::setFocus(focused, event); }

// --- visible range -------------------------------------------------------------

bool TScrollPane::computeVisibleRange(int anchor, bool fromEnd) {
  // Finds the run of children around the anchor that are in view, and stores it only when none of
  // the children it looked at has automatic bounds. A false answer leaves the old range and the
  // dirty flag as they were.
  if (!isScrollingEnabled()) return false;
  const int count = getChildCount();
  TComponent* a = getChildAt(anchor);
  if (a == nullptr) return false;
  const int view = visibleLength();
  auto span = [&](int i, int& s, int& e) {
    TComponent* c = getChildAt(i);
    if (c->isAutoBounds()) return false;
    TRectangle b;
    c->getBounds(b);
    s = lead(b);
    e = s + length(b);
    return true;
  };
  // Both intervals are half open, so a child that only touches the edge is out: one from 0 to 20
  // does not meet a view from 20 to 120.
  auto meets = [](int s, int e, int vs, int ve) { return s < ve && e > vs; };
  int s = 0, e = 0;
  if (!span(anchor, s, e)) return false;
  int first = anchor, last = anchor;
  const int vs = scrollPos() + startMargin();
  const int ve = vs + view;
  if (!fromEnd) {
    // Before the anchor the window starts at the anchor itself, not at the scroll offset, so only
    // neighbours that overlap it are taken in, such as children side by side; the walk stops at
    // the first miss. With an anchor from 100 to 130 and a view of 200, a child ending at 100 is
    // left out. After the anchor the real scroll window decides and the walk goes to the last
    // child, so a gap does not cut the range short.
    const int as = s, ae = s + view;
    for (int i = anchor - 1; i >= 0; --i) {
      if (!span(i, s, e)) return false;
      if (!meets(s, e, as, ae)) break;
      first = i;
    }
    for (int i = anchor; i < count; ++i) {
      if (!span(i, s, e)) return false;
      if (meets(s, e, vs, ve)) last = i;
    }
  } else {
    const int ae = e, as = e - view;
    for (int i = anchor + 1; i < count; ++i) {
      if (!span(i, s, e)) return false;
      if (!meets(s, e, as, ae)) break;
      last = i;
    }
    for (int i = anchor; i >= 0; --i) {
      if (!span(i, s, e)) return false;
      if (meets(s, e, vs, ve)) first = i;
    }
  }
  m_paneRecord->first = first;
  m_paneRecord->last = last;
  setVisibleRangeDirty(false);
  return true;
}

bool TScrollPane::getVisibleRange(int& first, int& last) {
  // The stored first child serves as anchor for the new search. On failure first and last are not
  // written, so the caller has to check the answer.
  if (isVisibleRangeDirty() && !computeVisibleRange(m_paneRecord->first, false)) return false;
  first = m_paneRecord->first;
  last = m_paneRecord->last;
  return true;
}

bool TScrollPane::setVisibleRange(int first, int last) {
  if (!isScrollingEnabled()) return false;
  m_paneRecord->first = first;
  m_paneRecord->last = last;
  return true;
}

// Around the first child that lies in the visible area at the offset.
void TScrollPane::recomputeRangeAt() {
  const int vs = scrollPos() + startMargin();
  const int ve = vs + visibleLength();
  // If no child is in view, for instance past the end, child 0 serves as anchor.
  // computeVisibleRange refuses an index that gives no child, and the range then stays dirty.
  int anchor = 0;
  for (int i = 0; i < getChildCount(); ++i) {
    TRectangle b;
    getChildAt(i)->getBounds(b);
    if (lead(b) < ve && lead(b) + length(b) > vs) {
      anchor = i;
      break;
    }
  }
  setVisibleRangeDirty(true);
  computeVisibleRange(anchor, false);
}

// --- children and focus ------------------------------------------------------------

int TScrollPane::add(TComponent* child) {
  const int index = TContainer::add(child);
  if (index >= 0) setVisibleRangeDirty(true);
  return index;
}

void TScrollPane::setFocusedChild(TComponent* child) {
  if (isScrollBarEnabled()) {
    setFocusIndex(indexOfChild(child));
  } else {
    TContainer::setFocusedChild(child);
  }
}

void TScrollPane::setFocusIndex(int index) {
  if (index < 0 || index >= getChildCount()) return;
  TComponent* child = getChildAt(index);
  if (isScrollBarEnabled() && isScrollingEnabled()) {
    TComponent* target = child;
    // A plain container may be longer than the view, so the pane aims at the focused component
    // inside it. If there is none, or it is not within this pane, the child's own bounds serve.
    if (child->getClass() == &TContainer::s_class) target = child->getFocusedComponent(false);
    TRectangle t;
    if (!contentRect(target, t)) child->getBounds(t);
    const int pos = scrollPos();
    const int m = startMargin();
    const int view = visibleLength();
    const int start = pos + m;
    const int end = start + view;
    const int ts = lead(t);
    const int te = ts + length(t);
    if (ts < start || ts > end || te > end) {
      // A child lying after the current offset is lined up with the view's end, an earlier one
      // with its start, which keeps the jump small. With no margins and a view of 100, a child
      // from 120 to 150 at offset 0 gives 150 - 100 = 50; a child from 20 to 40 at offset 60 gives
      // 20.
      const bool alignEnd = ts > pos;
      int next = alignEnd ? te - view - m : ts - m;
      next = std::max(0, std::min(next, limit()));
      setPos(next);
      const int vs = next + m;
      if (ts < vs + view && te > vs) {
        setVisibleRangeDirty(true);
        if (!computeVisibleRange(index, alignEnd)) recomputeRangeAt();
      } else {
        recomputeRangeAt();
      }
      repaint();
    } else {
      TRectangle area;
      child->getBounds(area);
      if (TComponent* old = getFocusedChild()) {
        TRectangle before;
        old->getBounds(before);
        area.unite(before);
      }
      repaintRect(area);
    }
  }
  // The base is named outright: this class's own setFocusedChild would lead straight back here
  // while the bar is on.
  TContainer::setFocusedChild(child);
}

void TScrollPane::scrollToChild(int index, bool alignStart) {
  TComponent* child = getChildAt(index);
  if (!isScrollingEnabled() || child == nullptr) return;
  TScrollBar* bar = getScrollBar();
  TRectangle b;
  child->getBounds(b);
  const int m = startMargin();
  int offset;
  if (alignStart) {
    offset = lead(b) - m;
    bar->setValue(offset);
  } else {
    if (bar->getMaximum() == 0) return;
    const int v = visibleLength();
    offset = lead(b) + length(b) - v - m;
    int value = offset;
    if (index == getChildCount() - 1 && v > 0) {
      const int maximum = bar->getMaximum();
      // For the last child the bar's value comes from the share of the page: with v 100, page size
      // 100 and maximum 400 the share is 100 * 100 / 400 = 25, the rest 75, and 75 * 400 / 100 =
      // 300. The divisions drop remainders, so the value can differ slightly from the offset: a
      // maximum of 350 gives 252, not 250. The test for v above 0 prevents a division by zero.
      value = (v - bar->getPageSize() * v / maximum) * maximum / v;
    }
    bar->setValue(value);
  }
  setScrollPosition(vertical() ? CZimPoint(0, offset) : CZimPoint(offset, 0));
  repaint();
}

// Moves by a distance without any clamping, which lets a drag or the coasting pull the content
// past its ends; the bounce in kineticStep brings it back.
void TScrollPane::scrollBy(int delta) {
  repaint();
  setPos(scrollPos() + delta);
  // The range follows the content so that it never names children long gone.
  recomputeRangeAt();
}

// --- keys ------------------------------------------------------------------------

bool TScrollPane::keyScroll(bool back) {
  const int pos = scrollPos();
  const int step = getScrollBar()->getLineStep();
  const int lim = limit();
  // At the end in this direction the answer is false, so the key is not used up and the caller can
  // pass it on.
  if (back ? pos <= 0 : pos >= lim) return false;
  const int next = std::max(0, std::min(back ? pos - step : pos + step, lim));
  setPos(next);
  recomputeRangeAt();
  repaint();
  return true;
}

// Offers a key in a fixed order: the behavior, the focused child, then scrolling or moving the
// focus. Without an enabled bar or with scrolling off the base class does the work. While a touch
// or coasting is active no key is taken, since both would move the same offset.
bool TScrollPane::processKeyEvent(TEvent& event) {
  if (isTouchActive()) return false;
  TEventGuard guard(getTokenSlot());
  Pin keepSelf(this);
  TComponent* focused = getFocusedChild();
  if (focused == nullptr && !isScrollBarEnabled()) return TComponent::processKeyEvent(event);
  if (!isScrollBarEnabled() || !isScrollingEnabled()) return TContainer::processKeyEvent(event);
  if (sendInputToBehavior(event)) return true;
  if (event.getType() != TEvent::KEY_EVENT) return TContainer::processKeyEvent(event);

  const int key = event.getKeyValue();
  const int type = event.getSubType();
  const bool down = type == TEvent::KEY_DOWN;
  const bool page = isPageKey(key) && isOption4();
  const bool nav = (isNavKey(key) || page) && (down || type == TEvent::KEY_REPEAT);
  const bool back = key == ZIM_KEY_UP || key == ZIM_KEY_LEFT || key == ZIM_KEY_PAGE_UP;
  const int mode = getOptionField2();
  bool offered = false;  // the focused child has had the key

  auto qualifies = [](TComponent* c) { return c->isVisible() && c->isFocusable() && c->isEnabled(); };
  auto offerToChild = [&](TComponent* child) {
    offered = true;
    if (!qualifies(child)) return false;
    TRef keep(child);
    if (!child->processKeyEvent(event)) return false;
    if (key == ZIM_KEY_SELECT && down) fireChildSelected();
    return true;
  };

  const bool selectToSelf = isSelectToContainer() && key == ZIM_KEY_SELECT && down;
  if (!selectToSelf) {
    if (focused == nullptr) {
      if (TComponent::processKeyEvent(event)) return true;
      if (nav) return keyScroll(back);
      return false;
    }
    if (mode == 1) {
      // Mode 1 never moves the focus: the arrows only scroll.
      if (nav) return keyScroll(back);
      if (offerToChild(focused)) return true;
    } else if (nav && down && dynamic_cast<TContainer*>(focused) != nullptr) {
      // The focused container may move its inner focus by itself. The old index and component are
      // noted first so that afterFocusMove can scroll the new one into view or give the focus
      // back.
      const int oldIndex = getFocusIndex();
      TComponent* oldDeep = getFocusedComponent(true);
      TRef keepOld(oldDeep);
      if (offerToChild(focused)) {
        if (getWindow() == nullptr) return true;
        return afterFocusMove(back, mode, oldIndex, oldDeep);
      }
    } else if (offerToChild(focused)) {
      return true;
    }
  }
  if (!nav) {
    // The child has declined the key already: only what the container does
    // after its child is left.
    if (!offered) return TContainer::processKeyEvent(event);
    if (key == ZIM_KEY_SELECT && type != TEvent::KEY_REPEAT)
      return isSelectToContainer() && TComponent::processKeyEvent(event);
    return false;
  }
  return focusKey(event, back, mode);
}

bool TScrollPane::focusKey(TEvent& event, bool back, int mode) {
  const int key = event.getKeyValue();
  if (isPageKey(key)) {
    const int type = event.getSubType();
    // Rewrites the caller's event to the matching arrow, as the base class gets this same event
    // below. A repeated page key is passed on as a fresh press.
    event.setKeyEvent(type == TEvent::KEY_REPEAT ? TEvent::KEY_DOWN : static_cast<TEvent::KeyEventType>(type),
                      back ? ZIM_KEY_UP : ZIM_KEY_DOWN);
  }
  const int arrow = event.getKeyValue();
  const int pos = scrollPos();
  const int step = getScrollBar()->getLineStep();
  const int lim = limit();
  const int m = startMargin();
  const int view = visibleLength();
  const int oldIndex = getFocusIndex();

  auto scrollWithoutFocus = [&]() {
    if (back ? pos <= 0 : pos >= lim) {
      if (!isWrapFocus()) return false;
      setPos(back ? std::max(0, lim) : 0);
      recomputeRangeAt();
      repaint();
      return TContainer::processKeyEvent(event);
    }
    return keyScroll(back);
  };

  if (mode == 2) {
    int index = -1;
    TComponent* candidate = findFocusableChild(arrow, &index, -1);
    bool near = false;
    // An index on the wrong side of the old one means that the search has wrapped round; such a
    // candidate does not count as near.
    if (candidate != nullptr && !(back ? index > oldIndex : index < oldIndex)) {
      TRectangle c;
      candidate->getBounds(c);
      const int start = pos + m;
      // Near means within one step of the view: at offset 0 with no margin, a view of 100 and a
      // step of 30, a candidate going down must begin before 130. For a farther one the focus
      // stays and the pane scrolls first.
      near = back ? lead(c) + length(c) > start - step : lead(c) < start + view + step;
    }
    if (!near) return scrollWithoutFocus();
  }
  TComponent* oldDeep = getFocusedComponent(true);
  TRef keepOld(oldDeep);
  if (!TContainer::processKeyEvent(event)) {
    if (mode == 0) return false;
    return scrollWithoutFocus();
  }
  return afterFocusMove(back, mode, oldIndex, oldDeep);
}

bool TScrollPane::afterFocusMove(bool back, int mode, int oldIndex, TComponent* oldComponent) {
  TComponent* now = getFocusedComponent(true);
  if (now == nullptr || now == this) return true;
  TRectangle r;
  if (!contentRect(now, r)) return true;
  const int pos = scrollPos();
  const int step = getScrollBar()->getLineStep();
  const int lim = limit();
  const int m = startMargin();
  const int view = visibleLength();
  const int start = pos + m;
  const int end = start + view;
  const int rs = lead(r);
  const int re = rs + length(r);
  if (rs >= start && re <= end) return true;
  const int newIndex = getFocusIndex();
  const bool wrapped = back ? newIndex > oldIndex : newIndex < oldIndex;
  const bool atEnd = back ? pos <= 0 : pos >= lim;
  const int aligned = back ? rs - m : re - view - m;
  int next;
  if (mode != 2) {
    if ((atEnd || wrapped) && !isWrapFocus()) return false;
    next = aligned;
  } else {
    next = aligned;
    // Mode 2 moves one step at most here: at offset 0, step 30 and view 100, a component from 150
    // to 180 would need 80, so 30 is taken.
    if (std::abs(aligned - pos) > step) next = back ? pos - step : pos + step;
    const int ns = next + m;
    const bool stillOutside = rs >= ns + view || re <= ns;
    if (wrapped || stillOutside) {
      // With those numbers the view would end at 130 while the component begins at 150. The focus
      // returns to the old component and only the content moves, so that the focus does not jump
      // to something out of sight.
      if (oldComponent != nullptr && oldComponent != this) oldComponent->requestFocus(0);
      if (atEnd) {
        if (!isWrapFocus()) return false;
        next = back ? lim : 0;
      } else {
        next = back ? pos - step : pos + step;
      }
    }
  }
  setPos(std::max(0, std::min(next, lim)));
  recomputeRangeAt();
  repaint();
  return true;
}

// --- touch ---------------------------------------------------------------------------

bool TScrollPane::insidePane(const CZimPoint& point) {
  TRectangle b;
  getBounds(b);
  return TRectangle(0, 0, b.getWidth(), b.getHeight()).contains(point);
}

// Walks from the component up to the pane and switches off the visible focus of each on the way,
// the pane included. With takeList the nearest list on the path becomes the pressed list if none
// is set. A null start does nothing.
void TScrollPane::clearPressedLooks(TComponent* from, bool takeList) {
  TContainer* stop = getParent();
  for (TComponent* c = from; c != nullptr && c != stop; c = c->getParent()) {
    c->setFocusVisible(false, true);
    if (takeList && !m_paneRecord->pressedList) {
      if (TScrollPane* list = asExactList(c)) m_paneRecord->pressedList.set(list, this);
    }
    if (c == this) break;
  }
}

bool TScrollPane::processTouchEvent(TEvent& event) {
  // The delegate is offered the touch moved into the content below.
  InputPrologue prologue(this, event, InputPrologue::TOUCH & ~InputPrologue::DELEGATE);
  if (prologue.ended()) return prologue.answer();
  const int action = event.getSubType();
  const CZimPoint point = event.getPoint();
  const CZimPoint& scroll = m_paneRecord->scroll;
  TEvent inContent(event);
  inContent.setTouchEvent(static_cast<ZimTouchAction>(action), CZimPoint(point.x + scroll.x, point.y + scroll.y));
  if (processTouchByDelegate(inContent)) {
    if (action != ZIM_TOUCH_PRESS && !bounceBackIfOverscrolled()) hideBar();
    return true;
  }
  setTouchActive(true);
  if (!isScrollingEnabled()) {
    bool handled = insidePane(point) && TContainer::processTouchEvent(event);
    // Keys must not stay blocked by a gesture that has ended.
    if (action == ZIM_TOUCH_RELEASE || !handled) setTouchActive(false);
    return handled;
  }
  bool handled = false;
  if (isTouchPress(action)) {
    handled = touchPress(event, point);
  } else {
    TWindowStack* stack = getStack();
    if (stack == nullptr || stack->getTouchGrab() != this) {
      setTouchActive(false);
      return false;
    }
    if (action == ZIM_TOUCH_MOVE || (action == ZIM_TOUCH_REPEAT && !isTapPending())) {
      handled = touchMove(event, point, action);
    } else if (action == ZIM_TOUCH_RELEASE) {
      handled = touchRelease(event, point);
    } else {
      handled = touchCommon(event, point, action, false);
    }
  }
  return handled;
}

bool TScrollPane::touchPress(TEvent& event, const CZimPoint& point) {
  Record& r = *m_paneRecord;
  captureTouch();
  grabTouch();
  bool stopped = false;
  auto* timer = r.kineticTimer.as<TTimer>();
  // A press on coasting content stops it. The flag stopped makes touchCommon clear the pending
  // tap, so lifting the finger afterwards does not count as a tap.
  if (timer != nullptr && timer->isRunning()) {
    timer->resetTimer();
    setKineticScrolling(false);
    fireEvent(EVENT_SCROLL_ENDED, 0);
    stopped = true;
  }
  r.lastTouch = point;
  r.previousTouch = point;
  r.touchTime = nowMs();
  r.dragSpeed = 0;
  r.kineticSpeed = 0;
  setTapPending(true);
  r.pressedComponent.release();
  r.pressedList.release();
  return touchCommon(event, point, event.getSubType(), stopped);
}

// The stylus left the pane: the content coasts on or springs back and the
// grab goes back to whoever held it before.
void TScrollPane::leaveOutside() {
  Record& r = *m_paneRecord;
  const bool bounced = bounceBackIfOverscrolled();
  if (TComponent* saved = getSavedTouchGrab()) {
    if (TWindowStack* stack = getStack()) stack->setTouchGrab(saved);
    if (!bounced) {
      hideBar();
      setTouchActive(false);
    }
  } else {
    if (!bounced) startKineticScroll(r.dragSpeed);
    releaseTouchGrab();
  }
}

bool TScrollPane::touchMove(TEvent& event, const CZimPoint& point, int action) {
  Record& r = *m_paneRecord;
  (void)action;
  // The whole pane repaints after every move.
  struct RepaintPane {
    TScrollPane* pane;
    ~RepaintPane() {
      TWindowStack* stack = pane->getStack();
      if (stack == nullptr) return;
      TRectangle b;
      pane->getBounds(b);
      CZimPoint at;
      pane->getAbsolutePosition(at);
      stack->addDirtyRect(TRectangle(at.x, at.y, b.getWidth(), b.getHeight()));
    }
  } repaintPane{this};

  const int64_t now = nowMs();
  const int64_t dt = now - r.touchTime;
  // A positive speed means that the finger went towards the start and the content moves forward:
  // from 300 to 280 in 16 ms gives 20 * 1000 / 16 = 1250 pixels a second. When no time has passed,
  // lastTouch and touchTime stay, which avoids a division by 0 and leaves the distance for the
  // next move.
  if (dt > 0) {
    r.dragSpeed = static_cast<int32_t>((along(r.lastTouch) - along(point)) * 1000 / dt);
    r.touchTime = now;
    r.lastTouch = point;
  }
  auto hidePressedList = [&]() {
    auto* list = r.pressedList.get();
    if (list == nullptr) return;
    TRef keep(list);
    list->setListFocusBarVisible(false);
    clearPressedLooks(list->getFocusedComponent(false), false);
    list->fireChildFocusHidden();
  };
  if (auto* pressed = r.pressedComponent.as<TComponent>()) {
    TRef keep(pressed);
    TRectangle at;
    if (contentRect(pressed, at)) {
      TEvent copy(event);
      copy.setTouchEvent(static_cast<ZimTouchAction>(event.getSubType()),
                         CZimPoint(point.x + r.scroll.x - at.getX(), point.y + r.scroll.y - at.getY()));
      if (pressed->processTouchEvent(copy)) {
        hidePressedList();
        return true;
      }
    }
  }
  const int d = along(r.previousTouch) - along(point);
  // previousTouch still holds the press point while a tap is pending, so the slop is measured from
  // where the finger came down and many small moves cannot slip through. After the first scroll
  // the tap is no longer pending and even one pixel scrolls.
  if (isTapPending() && d >= -kTapSlop && d <= kTapSlop) {
    if (!insidePane(point)) {
      const bool hadPressed = static_cast<bool>(r.pressedComponent);
      leaveOutside();
      r.pressedComponent.release();
      if (r.pressedList) {
        hidePressedList();
      } else {
        if (isExactList()) {
          setListFocusBarVisible(false);
          clearPressedLooks(getFocusedComponent(false), false);
        }
        if (!hadPressed) fireChildFocusHidden();
      }
      return true;
    }
    if (isExactList()) {
      auto* shows = static_cast<TObjTString*>(get(TString("list.showsFocusBar")));
      if (shows != nullptr && shows->getString() == "true") setListFocusBarVisible(true);
    }
    return true;
  }
  TScrollBar* bar = getScrollBar();
  bar->setVisible(true);
  bar->repaintInOwner(this);
  if (d != 0) scrollBy(d);
  if (!insidePane(point)) {
    leaveOutside();
    r.pressedComponent.release();
  }
  if (!r.pressedComponent && !r.pressedList) fireChildFocusHidden();
  clearPressedLooks(getFocusedComponent(false), false);
  if (auto* pressed = r.pressedComponent.as<TComponent>()) clearPressedLooks(pressed, false);
  hidePressedList();
  r.previousTouch = point;
  if (isTapPending() && r.snapshotEnabled && !r.snapshot) {
    TWindowStack* stack = getStack();
    CZimGraphics* graphics = stack ? stack->getGraphics() : nullptr;
    TImage* image = graphics ? graphics->createSnapshot(this, r.snapshotColor) : nullptr;
    if (image != nullptr) {
      r.snapshot = image;
    } else {
      r.snapshotEnabled = 0;
    }
  }
  setTapPending(false);
  setTouchScrolling(true);
  return true;
}

bool TScrollPane::touchRelease(TEvent& event, const CZimPoint& point) {
  Record& r = *m_paneRecord;
  releaseTouchCapture();
  releaseTouchGrab();
  const int64_t now = nowMs();
  // If the finger rests before it lifts, dragSpeed may still hold the last fast movement. After a
  // pause of 500 ms at the same point the new speed is 0 and the content does not shoot off.
  if (now - r.touchTime > kRestBeforeLiftMs) {
    r.dragSpeed = static_cast<int32_t>((along(r.lastTouch) - along(point)) * 1000 / (now - r.touchTime));
  }
  r.touchTime = 0;
  if (!isTapPending()) {
    if (auto* pressed = r.pressedComponent.as<TComponent>()) clearPressedLooks(pressed, false);
    // Called even at speed 0, since the timer's steps also do the clean-up: they bounce the
    // content back if needed, hide the bar and clear the touch-active flag.
    startKineticScroll(r.dragSpeed);
    return true;
  }
  if (!bounceBackIfOverscrolled()) hideBar();
  TComponent* focused = getFocusedChild();
  if (r.pressedComponent && focused != nullptr) {
    TRef keep(focused);
    TRectangle b;
    focused->getBounds(b);
    TEvent copy(event);
    copy.setTouchEvent(ZIM_TOUCH_RELEASE, CZimPoint(point.x + r.scroll.x - b.getX(), point.y + r.scroll.y - b.getY()));
    if (focused->processTouchEvent(copy)) {
      fireChildSelected();
      setTouchActive(false);
      return true;
    }
  }
  setTouchActive(false);
  return touchCommon(event, point, ZIM_TOUCH_RELEASE, false);
}

bool TScrollPane::touchCommon(TEvent& event, const CZimPoint& point, int action, bool stoppedKinetic) {
  Record& r = *m_paneRecord;
  const CZimPoint noted = r.scroll;
  if (!insidePane(point)) return false;
  TEvent copy(event);
  const CZimPoint inContent(point.x + noted.x, point.y + noted.y);
  copy.setTouchEvent(static_cast<ZimTouchAction>(action), inContent);
  // The place in the content goes apart from the event, whose 16 bits a
  // coordinate do not reach the far end of a long list.
  const bool handled = TContainer::processTouchEventAt(copy, inContent);
  if (action == ZIM_TOUCH_PRESS && r.scroll != noted) {
    // A press never scrolls the pane, even when it moves the focus.
    r.scroll = noted;
    getScrollBar()->setValue(along(noted));
    recomputeRangeAt();
    repaint();
  }
  const bool pressLike = isTouchPress(action) || action == ZIM_TOUCH_REPEAT;
  // Notes the component under the point, to which touchMove offers later moves, and the nearest
  // list around it. The focus is used as the hit test, so a focused component that does not
  // contain the point is dropped.
  if (pressLike && !stoppedKinetic) {
    TComponent* focused = getFocusedComponent(false);
    TRectangle at;
    const CZimPoint inside(point.x + noted.x, point.y + noted.y);
    if (focused != nullptr && focused != this && contentRect(focused, at) && at.contains(inside)) {
      r.pressedComponent = focused;
      for (TComponent* c = focused; c != nullptr; c = c->getParent()) {
        if (TScrollPane* list = asExactList(c)) {
          r.pressedList.set(list, this);
          break;
        }
        if (c == this) break;
      }
    } else {
      r.pressedComponent.release();
    }
  } else if (stoppedKinetic) {
    setTapPending(false);
    if (isExactList()) setListFocusBarVisible(false);
    clearPressedLooks(getFocusedComponent(false), true);
    if (auto* list = r.pressedList.get()) list->setListFocusBarVisible(false);
  }
  return handled;
}

// --- kinetic scrolling -------------------------------------------------------------------

TTimer* TScrollPane::getScrollTimer() {
  Record& r = *m_paneRecord;
  if (!r.kineticTimer) {
    auto* timer = new TTimer(true);
    r.kineticTimer = timer;
    timer->setRunnable(this);
  }
  return r.kineticTimer.as<TTimer>();
}

bool TScrollPane::bounceBackIfOverscrolled() {
  TRectangle b;
  getBounds(b);
  const int end = contentEnd();
  // Content shorter than the pane counts with its own length: with content ending at 300 in a pane
  // of 500, v is 300 and any offset other than 0 is past an end.
  const int v = std::min(length(b), end);
  const int pos = scrollPos();
  if (pos < 0 || pos + v > end) {
    // Speed 0 makes kineticStep skip the coasting and go straight to the bounce.
    startKineticScroll(0);
    return true;
  }
  return false;
}

void TScrollPane::startKineticScroll(int speed) {
  Record& r = *m_paneRecord;
  TRectangle screen(0, 0, 480, 800);
  if (TWindowStack* stack = getStack()) {
    stack->getScreenRect(screen);
  } else if (CZimGraphics* graphics = CZimGraphics::getGraphics(0, false)) {
    graphics->getScreenRect(screen);
  }
  TRectangle b;
  getBounds(b);
  const int v = std::min(length(b), contentEnd());
  const int screenLength = vertical() ? screen.getHeight() : screen.getWidth();
  const int small = vertical() ? 400 : 240;
  const int medium = vertical() ? 800 : 480;
  int factor;
  if (screenLength <= small) {
    factor = 4;
  } else if (screenLength <= medium) {
    speed /= 2;
    factor = 3;
  } else {
    speed /= 3;
    factor = 2;
  }
  // The speed limit grows with the visible length. On a screen 800 high a vertical speed of 5000
  // is halved to 2500; with v 700 and factor 3 the bound is 2100, stored as 2100000.
  const int bound = std::max(0, v * factor);
  speed = std::max(-bound, std::min(speed, bound));
  r.kineticStepTime = nowMs();
  r.kineticRemainder = 0;
  r.bounceStep = 0;
  r.kineticSpeed = static_cast<int64_t>(speed) * 1000;
  TTimer* timer = getScrollTimer();
  if (timer == nullptr) return;
  setKineticScrolling(true);
  timer->resetTimer();
  // The timer passes itself as user data; onTimer starts a step for no other value.
  timer->setTimer(kKineticTickMs, timer);
}

void TScrollPane::stopKineticScroll() {
  auto* timer = m_paneRecord->kineticTimer.as<TTimer>();
  if (timer == nullptr || !timer->isRunning()) return;
  timer->resetTimer();
  setKineticScrolling(false);
  // The motion is over: keys work again.
  setTouchScrolling(false);
  setTouchActive(false);
  hideBar();
}

void TScrollPane::onTimer(void* userData) {
  Record& r = *m_paneRecord;
  Pin keepSelf(this);
  if (userData != nullptr && userData == r.scrollBar.get()) {
    if (!isKineticScrolling() && !isScrollBarAlwaysVisible()) {
      auto* bar = r.scrollBar.as<TScrollBar>();
      bar->setVisible(false);
      bar->repaintInOwner(this);
    }
    return;
  }
  if (userData == nullptr || userData != r.kineticTimer.get()) return;
  kineticStep();
}

void TScrollPane::kineticStep() {
  Record& r = *m_paneRecord;
  auto* timer = r.kineticTimer.as<TTimer>();
  // Armed again before the work, so the reset in the end branch must stay below this line, or the
  // timer would run on.
  timer->setTimer(kKineticTickMs, timer);
  const int64_t now = nowMs();
  const int64_t dt = now - r.kineticStepTime;
  r.kineticStepTime = now;
  TRectangle b;
  getBounds(b);
  const int end = contentEnd();
  const int v = std::min(length(b), end);
  int64_t& k = r.kineticSpeed;
  if (k != 0) {
    // Speed in thousandths of a pixel a second times milliseconds gives millionths of a pixel:
    // 1250000 * 16 = 20000000, which is 20 pixels. The part below one pixel is carried over, so
    // that slow motion does not stall.
    r.kineticRemainder += k * dt;
    const int64_t n = r.kineticRemainder / 1000000;
    if (n != 0) {
      r.kineticRemainder -= n * 1000000;
      scrollBy(static_cast<int>(n));
    }
    // Friction takes 1000 from the stored speed for each millisecond, that is 1000 pixels a second
    // per second, so 1250 runs out after about 1.25 seconds. The min and max stop at 0 and keep
    // the sign from flipping.
    if (k < 0) {
      k = std::min<int64_t>(0, k + dt * 1000);
    } else {
      k = std::max<int64_t>(0, k - dt * 1000);
    }
    const int pos = scrollPos();
    // Coasting is cut off once it overshoots by a fifth of the visible length: with v 500 and an
    // end of 2000, that is below -100 or above 1600, while the last regular offset is 1500.
    if (k < 0 && pos < -(v / 5)) k = 0;
    if (k > 0 && pos > end - (4 * v) / 5) k = 0;
  }
  if (k == 0) {
    const int pos = scrollPos();
    bool ended = false;
    // The step shrinks with the distance left: 100 pixels and 16 ms give 100 * 16 * 5 / 1000 = 8.
    // The lower bound of 3 keeps it from creeping, and the distance as upper bound makes it land
    // exactly on the end.
    auto stepFor = [&](int distance) {
      const int64_t step = static_cast<int64_t>(distance) * dt * 5 / 1000;
      return static_cast<int>(std::min<int64_t>(std::max<int64_t>(step, 3), distance));
    };
    r.bounceStep = 0;
    if (pos < 0) {
      r.bounceStep = stepFor(-pos);
      scrollBy(r.bounceStep);
      ended = scrollPos() >= 0;
    } else if (pos + v > end) {
      r.bounceStep = stepFor(pos + v - end);
      scrollBy(-r.bounceStep);
      ended = scrollPos() <= end - v;
    }
    // A step of 0 means that the content already lay within its ends. The touch-active flag goes
    // last, so during the scroll event keys are still turned away.
    if (r.bounceStep == 0 || ended) {
      timer->resetTimer();
      setTouchScrolling(false);
      if (!r.keepSnapshot) releaseSnapshot();
      hideBar();
      setKineticScrolling(false);
      fireEvent(EVENT_SCROLL_ENDED, 0);
      setTouchActive(false);
    }
  }
  repaint();
}

// --- painting ------------------------------------------------------------------------------

void TScrollPane::paintContent(CZimGraphics* graphics) {
  if (graphics == nullptr) return;
  TRectangle saved;
  graphics->getClip(saved);
  TRectangle bounds;
  getBounds(bounds);
  TRectangle m;
  getUiMargins(m);
  TRectangle area(bounds);
  area.shrink(m);
  TRectangle clip;
  if (!TRectangle::intersect(clip, saved, area)) return;
  const CZimPoint& scroll = m_paneRecord->scroll;
  const CZimPoint origin(bounds.getX() - (vertical() ? 0 : scroll.x), bounds.getY() - (vertical() ? scroll.y : 0));
  graphics->translate(origin);
  // The clip has to move against the translation to cover the same pixels: for a pane at y 20
  // scrolled by 100 the origin is -80, so the clip moves by +80 and can then be compared with the
  // children's bounds.
  clip.move(CZimPoint(-origin.x, -origin.y));
  graphics->setClip(clip);
  TComponent* focused = isOptionFlag4() ? nullptr : getFocusedChild();
  auto paintChild = [&](TComponent* child) {
    if (!child->isVisible()) return;
    TRectangle b;
    child->getBounds(b);
    TRectangle meet;
    if (!TRectangle::intersect(meet, clip, b)) return;
    child->paint(graphics);
    graphics->setClip(clip);
  };
  for (int i = 0; i < getChildCount(); ++i) {
    TComponent* child = getChildAt(i);
    if (child != focused) paintChild(child);
  }
  // Painted last so that the focused child lies above neighbours it overlaps.
  if (focused != nullptr) paintChild(focused);
  graphics->translate(CZimPoint(-origin.x, -origin.y));
  graphics->setClip(saved);
}

bool TScrollPane::paint(CZimGraphics* graphics) {
  if (graphics == nullptr || !isVisible()) return false;
  TRectangle saved;
  graphics->getClip(saved);
  const bool paintedAll = TComponent::paint(graphics);
  graphics->setClip(saved);
  if (paintedAll) return true;
  paintContent(graphics);
  auto* bar = m_paneRecord->scrollBar.as<TScrollBar>();
  // The bar is drawn after the content and without its scroll. Outside touch mode it shows even
  // when hideBar has made it invisible.
  if (bar != nullptr && isScrollBarEnabled() && (bar->isVisible() || !TApplication::isTouchMode())) {
    TRectangle bounds;
    getBounds(bounds);
    TRectangle clip;
    if (TRectangle::intersect(clip, saved, bounds)) {
      graphics->translate(bounds.getOrigin());
      clip.move(CZimPoint(-bounds.getX(), -bounds.getY()));
      graphics->setClip(clip);
      bar->paint(graphics);
      graphics->translate(CZimPoint(-bounds.getX(), -bounds.getY()));
      graphics->setClip(saved);
    }
  }
  return true;
}
