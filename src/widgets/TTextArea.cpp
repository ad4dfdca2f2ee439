/*
 * Turns the text field into a multi-line area that scrolls vertically and adapts its height to its
 * text. The scroll position in the record is shared: syncScroll() derives it from the caret while
 * editing, processReadOnlyKey() changes it directly, and dragging the scroll bar copies the bar's
 * value into it. Key events are split by read-only state, touch events between the bar and the
 * text. doLayout() fits the height between the minimum and maximum bounds.
 */
#include "widgets/TTextArea.h"

#include "base/TObjTString.h"
#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "ui/TComponentUi.h"
#include "widgets/LookProperties.h"
#include "widgets/TScrollBar.h"
#include "widgets/TTextLayout.h"

namespace {
// The two low bits are settings changed through the setters. The two high bits are state: whether
// the text overflows, and whether a drag of the bar is under way.
constexpr uint32_t kBarAlways = 1u << 0;
constexpr uint32_t kBarEnabled = 1u << 1;
constexpr uint32_t kBarNeeded = 1u << 16;
constexpr uint32_t kBarDragging = 1u << 17;
constexpr int kAreaMaxLength = 1024;
}  // namespace

struct TTextArea::Record {
  TRef scrollBar;
  // Distance from the top of the text to the top of the visible part, in the same unit as the text
  // height.
  int scrollPosition;
  uint32_t flags;
};

TTextArea::TTextArea() : m_area(zimNew<Record>()) {
  // Enabled but not yet needed, so the bar stays hidden until syncScroll() finds text taller than
  // the area.
  if (m_area) m_area->flags = kBarEnabled;
  setMaxLength(kAreaMaxLength);
  if (TTextLayout* layout = getTextLayout()) layout->setMultiLine(true);
}

TTextArea::~TTextArea() {
  zimDelete(m_area);
  m_area = nullptr;
}

int TTextArea::getScrollPosition() const { return m_area ? m_area->scrollPosition : 0; }

void TTextArea::setScrollBarEnabled(bool enabled) {
  if (!m_area) return;
  if (enabled) m_area->flags |= kBarEnabled;
  else m_area->flags &= ~kBarEnabled;
}

void TTextArea::setScrollBarAlways(bool always) {
  if (!m_area) return;
  if (always) m_area->flags |= kBarAlways;
  else m_area->flags &= ~kBarAlways;
}

bool TTextArea::isScrollBarVisible() const {
  // Disabling wins over the other two bits: an always-shown bar is hidden too while kBarEnabled is
  // off.
  return m_area && (m_area->flags & kBarEnabled) && (m_area->flags & (kBarAlways | kBarNeeded));
}

void TTextArea::showScrollBar(bool needed) {
  if (!m_area) return;
  if (!(m_area->flags & kBarEnabled)) {
    m_area->flags &= ~kBarNeeded;
    return;
  }
  // The layout is marked dirty when the need changes and not on every call, since syncScroll()
  // comes here after each editing key.
  if (needed != ((m_area->flags & kBarNeeded) != 0)) setUiLayoutDirty(true);
  if (needed) m_area->flags |= kBarNeeded;
  else m_area->flags &= ~kBarNeeded;
}

TScrollBar* TTextArea::getScrollBar() { return m_area ? TScrollBar::getOrCreate(m_area->scrollBar) : nullptr; }

void TTextArea::setLineSpacing(int spacing, bool fixed) {
  TTextField::setLineSpacing(spacing, fixed);
  // The same distance as one key step in processReadOnlyKey(), so that bar and keys scroll alike.
  if (TScrollBar* bar = getScrollBar()) bar->setLineStep(getLineHeight() + spacing);
}

// Keeps the caret's horizontal place by looking up its x coordinate on the target line. Lines out
// of range are refused, so callers may pass line - 1 or line + 1 without checking.
bool TTextArea::moveCaretToLine(int line) {
  TTextLayout* layout = getTextLayout();
  if (!layout || line < 0 || line >= layout->getLineCount()) return false;
  const TRectangle caret = layout->getCaretRect(getCaretPosition());
  setCaretPosition(layout->positionFromPoint(line, caret.getX()));
  return true;
}

// Directions 0 and 1 are left to the base class; 2 goes one line up and 3 one line down. On the
// first or last line the answer is false, though editing has already been started by then.
bool TTextArea::moveCaret(int direction) {
  if (direction == 0 || direction == 1) return TTextField::moveCaret(direction);
  if (direction != 2 && direction != 3) return false;
  TTextLayout* layout = getTextLayout();
  if (!layout) return false;
  beginEdit();
  setEditing(true);
  const int n = layout->getLineCount();
  if (n == 0) return false;
  int line = layout->lineOfPosition(getCaretPosition());
  if (line < 0) line = 0;
  if (direction == 2 ? line == 0 : line >= n - 1) return false;
  moveCaretToLine(direction == 2 ? line - 1 : line + 1);
  repaint();
  return true;
}

// Scrolls just far enough to show the caret's line, then passes range and position to the bar.
// Text that fits resets everything to 0 and drops the need for a bar.
void TTextArea::syncScroll() {
  TTextLayout* layout = getTextLayout();
  TScrollBar* bar = getScrollBar();
  if (!layout || !bar || !m_area) return;
  const TRectangle r = layout->getBounds();
  // Without a size there is no visible height to scroll by; doLayout() gives the layout its
  // bounds.
  if (r.getWidth() <= 0 || r.getHeight() <= 0) return;
  const int h = r.getHeight();
  const int t = layout->getTextHeight();
  const int l = layout->getLineHeight(0);
  const int y = layout->getCaretRect(getCaretPosition()).getY();
  int& p = m_area->scrollPosition;
  if (t > h) {
    bar->setPageSize(h);
    bar->setMaximum(t);
    if (y < p) p = y;
    else if (y + l >= p + h) p = y - h + l;
    else if (t - p < h) p = t - h;
    bar->setValue(p);
    showScrollBar(true);
  } else {
    p = 0;
    showScrollBar(false);
    bar->setValue(0);
    bar->setMaximum(0);
  }
}

// Scrolls the text without moving the caret. A press claims the key if there is room to scroll,
// its release moves one step, and a repeat jumps to the end in that direction. Keys other than up
// and down are reported as EVENT_READ_ONLY.
bool TTextArea::processReadOnlyKey(TEvent& event) {
  TTextLayout* layout = getTextLayout();
  const int key = event.getKeyValue();
  if (key != ZIM_KEY_UP && key != ZIM_KEY_DOWN) return fireEvent(EVENT_READ_ONLY, 0);
  if (!layout || !m_area) return false;
  const int h = layout->getBounds().getHeight();
  const int t = layout->getTextHeight();
  if (t <= h) return false;
  const int limit = t - h;
  const int step = getLineHeight() + getLineSpacing();
  int& p = m_area->scrollPosition;
  const bool up = key == ZIM_KEY_UP;
  switch (event.getSubType()) {
    case TEvent::KEY_DOWN:
      // At the end of the text the press is refused and not marked, so the repeat and release that
      // follow are refused as well.
      if (up ? p < 1 : p >= limit) return false;
      markKeyDown(key);
      if (getPendingKeyEvent().getKeyValue() == key) clearPendingKey();
      return true;
    case TEvent::KEY_REPEAT:
      if (!isKeyDown(key)) return false;
      // Remembers that the repeat has already scrolled; the release then clears this mark and
      // takes no extra step.
      setPendingKey(key);
      p = up ? 0 : limit;
      if (TScrollBar* bar = getScrollBar()) bar->setValue(p);
      return true;
    case TEvent::KEY_UP: {
      if (!isKeyDown(key)) return false;
      markKeyUp(key);
      if (getPendingKeyEvent().getKeyValue() == key) {
        clearPendingKey();
        return true;
      }
      const int before = p;
      // The step is cut at both ends: with limit 50, step 20 and p 40, down gives 50 and not 60.
      p = up ? (p - step < 0 ? 0 : p - step) : (p + step > limit ? limit : p + step);
      if (TScrollBar* bar = getScrollBar()) bar->setValue(p);
      return p != before;
    }
    default:
      return false;
  }
}

// Sets done when the key was up or down and is settled here, whatever the answer. The answer can
// be false with done set, as at the first line, and the caller must then not offer the key to
// TTextField.
bool TTextArea::processEditKey(TEvent& event, bool& done) {
  TTextLayout* layout = getTextLayout();
  const int key = event.getKeyValue();
  done = false;
  if (!layout || (key != ZIM_KEY_UP && key != ZIM_KEY_DOWN)) return false;
  done = true;
  const int n = layout->getLineCount();
  int line = layout->lineOfPosition(getCaretPosition());
  if (line < 0) line = 0;
  const bool up = key == ZIM_KEY_UP;
  bool answer = false;
  switch (event.getSubType()) {
    case TEvent::KEY_DOWN:
      markKeyDown(key);
      if (getPendingKeyEvent().getKeyValue() == key) clearPendingKey();
      beginEdit();
      // The caret moves on release; the press merely answers whether there is a line in that
      // direction.
      answer = up ? line > 0 : line < n - 1;
      break;
    case TEvent::KEY_UP:
      if (!isKeyDown(key)) return false;
      markKeyUp(key);
      // The repeat has already moved the caret to the first or last line, so this release ends the
      // key without another move.
      if (getPendingKeyEvent().getKeyValue() == key) {
        clearPendingKey();
        return true;
      }
      beginEdit();
      restartCaret();
      answer = moveCaretToLine(up ? line - 1 : line + 1);
      break;
    case TEvent::KEY_REPEAT:
      if (!isKeyDown(key)) return false;
      setPendingKey(key);
      beginEdit();
      restartCaret();
      moveCaretToLine(up ? 0 : n - 1);
      answer = true;
      break;
    default:
      return false;
  }
  repaint();
  return answer;
}

bool TTextArea::processKeyEvent(TEvent& event) {
  if (sendInputToBehavior(event)) return true;
  if (event.getType() != TEvent::KEY_EVENT) return false;
  bool answer;
  if (isReadOnly()) {
    // The base class goes first, and scrolling is tried if it did not take the key.
    answer = TComponent::processKeyEvent(event) || processReadOnlyKey(event);
    repaint();
    return answer;
  }
  {
    bool done = false;
    answer = processEditKey(event, done);
    if (!done) {
      answer = TTextField::processKeyEvent(event);
      // A key taken by the field may have changed the text and with it the height, so the next
      // doLayout() must look again.
      if (answer) setUiLayoutDirty(true);
    }
  }
  repaint();
  // Runs after the key has been handled, because it works from the new caret position and text
  // height.
  syncScroll();
  return answer;
}

// Returns true when the height has changed. An area whose minimum and maximum both equal its
// current height is fixed and is left alone.
bool TTextArea::doLayout() {
  if (!isOptionFlag()) return false;
  TComponent::doLayout();
  TComponentUi* ui = getUi();
  if (isUiLayoutDirty()) {
    layoutByUi();
    setUiLayoutDirty(false);
  }
  TTextLayout* layout = getTextLayout();
  if (!layout || !m_area) return false;
  TRectangle b, min, max;
  getBounds(b);
  getMinimumBounds(min);
  getMaximumBounds(max);
  if (b.getHeight() == min.getHeight() && b.getHeight() == max.getHeight()) return false;
  auto intProperty = [ui](int id) {
    const int* value = ui ? static_cast<const int*>(ui->getProperty(id)) : nullptr;
    return value ? *value : 0;
  };
  const TRectangle* insets = ui ? static_cast<const TRectangle*>(ui->getProperty(lookprop::kTextFieldTextInsets)) : nullptr;
  // The insets rectangle carries four margins: left, top, right, bottom.
  const int left = insets ? insets->getX() : 0;
  const int top = insets ? insets->getY() : 0;
  const int right = insets ? insets->getWidth() : 0;
  const int bottom = insets ? insets->getHeight() : 0;
  const TRectangle r = layout->getBounds();
  // The text gets its rectangle here if it has none yet; existing bounds are kept. With width 200
  // and side insets of 5 it is 190 wide, less the bar's share if the bar is always shown.
  if (r.getWidth() <= 0 || r.getHeight() <= 0) {
    int width = b.getWidth() - left - right;
    // An always-shown bar takes its gap, its width and its right margin.
    if (m_area->flags & kBarAlways)
      width -= intProperty(lookprop::kTextAreaBarGap) + intProperty(lookprop::kTextAreaBarWidth) +
               intProperty(lookprop::kTextAreaBarRightMargin);
    layout->setBounds(TRectangle(left, top, width, b.getHeight() - top - bottom));
  }
  const int textHeight = layout->getTextHeight();
  int spacing = getLineSpacing();
  // A negative spacing stands for the look's own value.
  if (spacing < 0) spacing = intProperty(lookprop::kTextAreaLineSpacing);
  int wanted = textHeight + spacing + top + bottom;
  if (wanted < min.getHeight()) wanted = min.getHeight();
  // Applied last, so the maximum wins over the minimum. Text height 60, spacing 2 and insets of 4
  // and 4 want 70; a maximum of 64 makes it 64.
  if (wanted > max.getHeight()) wanted = max.getHeight();
  if (wanted == b.getHeight()) return false;
  static const char kOutlineMargin[] = "scrollPane.outlineMargin";
  auto* margin = static_cast<TObjTString*>(get(TString(kOutlineMargin)));
  // Reduced to a bool before setBounds() and written back afterwards as a new object, so the mark
  // outlasts the resize and the old pointer isn't used again.
  const bool applied = margin && margin->getString() == "applied";
  setBounds(TRectangle(b.getX(), b.getY(), b.getWidth(), wanted));
  if (applied) put(TString(kOutlineMargin), new TObjTString(TString("applied")));
  setUiLayoutDirty(true);
  fireEvent(ZIM_EVENT_RESIZED, 0);
  repaint();
  return true;
}

bool TTextArea::processTouchEvent(TEvent& event) {
  if (!m_area) return false;
  InputPrologue prologue(this, event, InputPrologue::GATES | InputPrologue::BEHAVIOR | InputPrologue::DELEGATE);
  if (prologue.ended()) return prologue.answer();
  const int action = event.getSubType();
  // An unfocused or read-only area passes the event to the base class before the bar is tried, so
  // the bar works there too.
  if (!isFocused() || isReadOnly()) TComponent::processTouchEvent(event);
  TScrollBar* bar = getScrollBar();
  if (bar && isScrollBarVisible()) {
    TRectangle barBounds;
    bar->getBounds(barBounds);
    const CZimPoint p = event.getPoint();
    // A drag has to start inside the bar, but once started it keeps the later events wherever the
    // pointer goes.
    if ((action == ZIM_TOUCH_PRESS && barBounds.contains(p)) || (m_area->flags & kBarDragging)) {
      TEvent local(event);
      // The bar expects points relative to itself: with the bar at 180, 0, the point 185, 30
      // becomes 5, 30.
      local.setTouchEvent(static_cast<ZimTouchAction>(action), CZimPoint(p.x - barBounds.getX(), p.y - barBounds.getY()));
      int value = m_area->scrollPosition;
      if (bar->handleTouch(this, local, value) != TScrollBar::TOUCH_UNCHANGED) {
        m_area->scrollPosition = bar->getValue();
        repaint();
      }
      if (action == ZIM_TOUCH_PRESS) {
        m_area->flags |= kBarDragging;
        if (!isFocusVisible()) setFocusVisible(true, true);
        // Captured from press to release, so a drag that leaves the area still ends here and
        // clears kBarDragging.
        captureTouch();
      } else if (action == ZIM_TOUCH_RELEASE) {
        m_area->flags &= ~kBarDragging;
        if (isFocusVisible()) setFocusVisible(false, true);
        releaseTouchCapture();
      }
      return true;
    }
  }
  if (!isFocused() || isReadOnly()) return false;
  switch (action) {
    case ZIM_TOUCH_PRESS:
      setFocusedAtPress(true);
      return TComponent::processTouchEvent(event);
    case ZIM_TOUCH_DOUBLE_CLICK:
      return TComponent::processTouchEvent(event);
    case ZIM_TOUCH_RELEASE: {
      // A listener that takes the select event ends the release here. Otherwise the field's answer
      // counts, and the base class sees the event with its answer ignored.
      if (fireEvent(ZIM_EVENT_SELECT, reinterpret_cast<intptr_t>(getFocusedComponent(false)))) return true;
      const bool answer = TTextField::processTouchEvent(event);
      TComponent::processTouchEvent(event);
      return answer;
    }
    default:
      return false;
  }
}

void TTextArea::updatePenSelection() {
  TTextLayout* layout = getTextLayout();
  if (!layout || !isFocused()) return;
  TRectangle b;
  getBounds(b);
  const TRectangle r = layout->getBounds();
  const CZimPoint press = getPressPoint();
  const CZimPoint pen = getPenPoint();
  auto position = [&](const CZimPoint& p) {
    // Moves the point from the area's coordinates to those the layout uses. A point that hits no
    // line is taken as being on the first one.
    const int line = layout->lineFromY(p.y + b.getY() - r.getY());
    return layout->positionFromPoint(line < 0 ? 0 : line, p.x - r.getX() + b.getX());
  };
  const int before = getCaretPosition();
  const int dx = press.x - pen.x, dy = press.y - pen.y;
  // Five units in either direction make it a drag. From 40, 20 to 43, 24 is still a tap and puts
  // anchor, end and caret in one place; to 45, 20 is a drag, which leaves the anchor and moves the
  // other two.
  if (dx >= 5 || dx <= -5 || dy >= 5 || dy <= -5) {
    const int at = position(pen);
    setCaretPosition(at);
    setSelectionEnd(at);
  } else {
    const int at = position(press);
    setCaretPosition(at);
    setSelectionAnchor(at);
    setSelectionEnd(at);
  }
  layout->setSelection(getSelectionAnchor(), getCaretPosition());
  restartCaret();
  // Follows the caret, so dragging beyond the visible lines scrolls the text along.
  syncScroll();
  if (getCaretPosition() != before) repaint();
}
