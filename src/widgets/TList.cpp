/*
 * Shows a scrollable column of rows and keeps, beside the child rows, a vector of item records
 * under the same indexes; inserting and removing must change both. A row is a container with an
 * icon as child 0 and the content as child 1. Keys pass through takeKey to a handler that looks
 * for a focusable target, brings it into the visible range, moves the focus, repaints and fires
 * events. A tap becomes a select key and takes that same path. The visible range and scroll
 * position are settled before the focus moves, because the focus setters test the target against
 * them.
 */
#include "widgets/TList.h"

#include <algorithm>
#include <limits>

#include "base/TEvent.h"
#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "base/TTimer.h"
#include "graphics/TImage.h"
#include "ui/TWindowStack.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TScrollBar.h"

namespace {
constexpr int kIconAlignment = 9;
// Marks the labels made by makeTextContent, so that setTextScrolling can tell them from labels a
// caller handed in.
const char* const kEssence = "listItem.essence";
const char* const kShowsFocusBar = "list.showsFocusBar";

// Compares the class record itself, so a subclass with its own record does not match, where a
// dynamic_cast would let it through.
bool isExactly(TComponent* c, const TClass* record) { return c != nullptr && c->getClass() == record; }
bool isPlainLabel(TComponent* c) { return isExactly(c, &TLabel::s_class) || isExactly(c, &TImageLabel::s_class); }

bool isStringContent(TComponent* c) {
  auto* essence = c ? dynamic_cast<TObjTString*>(c->get(TString(kEssence))) : nullptr;
  return essence != nullptr && essence->getString() == "string";
}

// Modes 2 and 4 are the label's on-focus and never marquee modes. The alternative text is switched
// the opposite way: enabled just while the text does not scroll.
void applyScrolling(TComponent* c, bool scrolling) {
  auto* label = dynamic_cast<TLabel*>(c);
  if (!label) return;
  label->setMarqueeMode(scrolling ? 2 : 4);
  label->setAltTextEnabled(!scrolling);
}

// Ceiling for a number typed digit by digit. With a 32-bit int, 214748364 followed by 7 still fits
// as 2147483647, while followed by 8 it exceeds (2147483647 - 8) / 10 = 214748363 and is set to
// the ceiling.
constexpr int kMaxTypedNumber = std::numeric_limits<int>::max();

// A repeat counts as a press here; handlers that must not run again while a key is held test for
// KEY_REPEAT themselves.
bool isKeyDown(const TEvent& e) { return e.getSubType() == TEvent::KEY_DOWN || e.getSubType() == TEvent::KEY_REPEAT; }
}  // namespace

// Stores a plain pointer. The held object is released unless the new value is that very object, so
// data set this way does not keep an earlier object referenced.
void TListItem::setData(void* value) {
  data = value;
  if (heldData.get() != value) heldData.release();
}

// Both fields name the same object: heldData keeps the reference and data is what getItemData
// returns.
void TListItem::setHeldData(TObject* value) {
  heldData = value;
  data = value;
}

TList::TList() {
  setWrapFocus(true);
  setLayoutMode(2);
  setOption4(true);
  setOption6(true);
  setOptionFlag128(false);
}

TList::~TList() {
  // The timer exists only after a first multi-digit entry. It has this list as its runnable, so it
  // is reset before it is deleted.
  if (m_numberTimer) {
    m_numberTimer->resetTimer();
    delete m_numberTimer;
  }
}

void TList::setFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

// Null while no item vector has been created. The index goes to the vector unchecked.
TListItem* TList::itemAt(int index) {
  auto* items = m_items.as<TObjectVector>();
  return items ? static_cast<TListItem*>(items->elementAt(index)) : nullptr;
}

int TList::getItemCount() {
  auto* items = m_items.as<TObjectVector>();
  return items ? items->size() : 0;
}

// Null also when the child is not a container, which is why callers test the row before reaching
// into it.
TContainer* TList::rowAt(int index) { return dynamic_cast<TContainer*>(getChildAt(index)); }

// ---- selection ----

bool TList::isSelected(int index) {
  TListItem* item = itemAt(index);
  if (!item) return false;
  // Single mode keeps one index for the whole list, multiple mode a flag in each item; in the
  // remaining modes nothing counts as selected.
  const int mode = getSelectionMode();
  if (mode == MODE_SINGLE) return index == m_selectedIndex;
  if (mode == MODE_MULTIPLE) return (item->flags & TListItem::IFLAG_CHECKED) != 0;
  return false;
}

// An empty list answers -1 although m_selectedIndex itself rests at 0 then.
int TList::getSelectedIndex() {
  return getSelectionMode() == MODE_SINGLE && getItemCount() > 0 ? m_selectedIndex : -1;
}

// Clamps (from, to) to the items; (-1, -1) is all of them. False for an
// empty or inverted range.
static bool clampRange(int count, int& from, int& to) {
  if (from == -1 && to == -1) {
    from = 0;
    to = count - 1;
  }
  // Tested before clamping, so a range wholly outside fails instead of shrinking onto an edge
  // item. With 5 items, (-3, 9) becomes (0, 4) and (5, 7) fails; with no items, (-1, -1) turns
  // into (0, -1) and fails as inverted.
  if (from > to || from > count - 1 || to < 0) return false;
  from = std::max(from, 0);
  to = std::min(to, count - 1);
  return true;
}

// Writes the checked indexes in ascending order and stops after max of them. A wrong mode, a null
// array, a max below 1 or a range outside the items gives -1; an empty list gives 0.
int TList::getSelectedIndices(int* indices, int max, int from, int to) {
  if (getSelectionMode() != MODE_MULTIPLE || !indices || max <= 0) return -1;
  if (!clampRange(getItemCount(), from, to)) return getItemCount() == 0 ? 0 : -1;
  int n = 0;
  for (int i = from; i <= to && n < max; ++i)
    if (itemAt(i)->flags & TListItem::IFLAG_CHECKED) indices[n++] = i;
  return n;
}

int TList::getSelectedCount(int from, int to) {
  if (getSelectionMode() != MODE_MULTIPLE) return -1;
  // Tested before clampRange, which refuses any range on an empty list; without this an empty list
  // would report -1 instead of 0.
  if (getItemCount() == 0) return 0;
  if (!clampRange(getItemCount(), from, to)) return -1;
  int n = 0;
  for (int i = from; i <= to; ++i)
    if (itemAt(i)->flags & TListItem::IFLAG_CHECKED) ++n;
  return n;
}

// Changes the state without repainting or firing an event; selectionRule does both for a user's
// choice. In single mode a request to deselect returns true and leaves the index as it is, since
// another row has to be selected to move it.
bool TList::setSelected(int index, bool selected) {
  const int mode = getSelectionMode();
  TListItem* item = itemAt(index);
  if (mode == MODE_NONE || !item) return false;
  if (mode == MODE_MULTIPLE) {
    item->flags = selected ? (item->flags | TListItem::IFLAG_CHECKED) : (item->flags & ~TListItem::IFLAG_CHECKED);
  } else if (mode == MODE_SINGLE && selected) {
    m_selectedIndex = index;
  }
  return true;
}

bool TList::select(int index) { return setSelected(index, true); }

// Reads the row's focused child rather than child 1, and only when that is exactly a TLabel or
// TImageLabel; otherwise the text is empty.
TString TList::getItemText(int index) {
  TContainer* row = rowAt(index);
  TComponent* focused = row ? row->getFocusedChild() : nullptr;
  if (isPlainLabel(focused)) return static_cast<TLabel*>(focused)->getText();
  return TString();
}

void TList::setItemText(int index, const TString& text) {
  TContainer* row = rowAt(index);
  TComponent* focused = row ? row->getFocusedChild() : nullptr;
  if (isPlainLabel(focused)) static_cast<TLabel*>(focused)->setText(text);
}

int TList::getSelectionMode() { return static_cast<int>(m_flags & LFLAG_MODE_MASK); }

void TList::setSelectionMode(int mode) {
  if (mode == getSelectionMode()) return;
  // Mode, style and options share one word, so the mode's bits are cleared first and the new value
  // is masked to keep it off its neighbours.
  m_flags = (m_flags & ~LFLAG_MODE_MASK) | (static_cast<uint32_t>(mode) & LFLAG_MODE_MASK);
  setUiLayoutDirty(true);
  // Both selecting modes start from style 0; a caller wanting another style has to set it after
  // the mode.
  if (mode == MODE_MULTIPLE || mode == MODE_SINGLE) setItemStyle(0);
}

int TList::getItemStyle() { return static_cast<int>((m_flags & LFLAG_STYLE_MASK) >> LFLAG_STYLE_SHIFT); }

void TList::setItemStyle(int style) {
  const int old = getItemStyle();
  if (style == old) return;
  m_flags = (m_flags & ~LFLAG_STYLE_MASK) | ((static_cast<uint32_t>(style) << LFLAG_STYLE_SHIFT) & LFLAG_STYLE_MASK);
  setUiLayoutDirty(true);
  // Only a change into or out of style 2 alters how labels wrap. From 0 to 1 the method ends here;
  // from 0 to 2 the loop makes the plain labels multi-line.
  if ((old == 2) == (getItemStyle() == 2)) return;
  for (int i = 0; i < getChildCount(); ++i) {
    TContainer* row = rowAt(i);
    TComponent* content = row ? row->getChildAt(1) : nullptr;
    // Content that is not a plain label stays untouched, whatever the style.
    if (!isPlainLabel(content)) continue;
    static_cast<TLabel*>(content)->setMultiLine(getItemStyle() == 2);
    content->setUiLayoutDirty(true);
  }
}

bool TList::isOption5() { return hasFlag(LFLAG_OPTION5); }
void TList::setOption5(bool on) {
  // Unlike the plain flag setters below, this one needs a new layout, so an unchanged value
  // returns early to avoid it.
  if (on == isOption5()) return;
  setFlag(LFLAG_OPTION5, on);
  setUiLayoutDirty(true);
}
bool TList::isPaged() { return hasFlag(LFLAG_PAGED); }
void TList::setPaged(bool on) { setFlag(LFLAG_PAGED, on); }
bool TList::isSideKeyPaging() { return hasFlag(LFLAG_SIDE_KEYS); }
void TList::setSideKeyPaging(bool on) { setFlag(LFLAG_SIDE_KEYS, on); }
bool TList::isDigitJump() { return hasFlag(LFLAG_DIGIT_JUMP); }
void TList::setDigitJump(bool on) { setFlag(LFLAG_DIGIT_JUMP, on); }
bool TList::isMultiDigit() { return hasFlag(LFLAG_MULTI_DIGIT); }
void TList::setMultiDigit(bool on) { setFlag(LFLAG_MULTI_DIGIT, on); }
bool TList::isDigitFocusOnly() { return hasFlag(LFLAG_DIGIT_FOCUS_ONLY); }
void TList::setDigitFocusOnly(bool on) { setFlag(LFLAG_DIGIT_FOCUS_ONLY, on); }
bool TList::isShortcutKeys() { return hasFlag(LFLAG_SHORTCUTS); }
void TList::setShortcutKeys(bool on) { setFlag(LFLAG_SHORTCUTS, on); }
bool TList::isOption13() { return hasFlag(LFLAG_OPTION13); }
void TList::setOption13(bool on) { setFlag(LFLAG_OPTION13, on); }
bool TList::isFocusBarVisible() { return hasFlag(LFLAG_FOCUS_BAR); }
void TList::setFocusBarVisible(bool on) { setFlag(LFLAG_FOCUS_BAR, on); }
int TList::getItemsPerPage() { return m_itemsPerPage; }
// Stored as given. The page arithmetic reads it through max(1, ...), so zero or a negative count
// acts as one item per page and never divides by zero.
void TList::setItemsPerPage(int count) { m_itemsPerPage = count; }
bool TList::isTextScrolling() { return hasFlag(LFLAG_TEXT_SCROLLING); }

// Rows already present are changed here; rows added later read the flag in makeTextContent.
void TList::setTextScrolling(bool on) {
  if (on != isTextScrolling()) {
    for (int i = 0; i < getChildCount(); ++i) {
      TContainer* row = rowAt(i);
      TComponent* content = row ? row->getChildAt(1) : nullptr;
      if (isStringContent(content)) applyScrolling(content, on);
    }
  }
  setFlag(LFLAG_TEXT_SCROLLING, on);
}

// Assigns the key even without an image. A null image leaves an image set earlier in place, both
// in the item and on the row's icon.
void TList::setItemShortcut(int index, int key, TImage* image) {
  TListItem* item = itemAt(index);
  if (!item) return;
  item->shortcutKey = key;
  // The flag, not the key's value, says that a shortcut exists; hasItemShortcut reads just this
  // bit.
  item->flags |= TListItem::IFLAG_SHORTCUT;
  if (!image) return;
  item->shortcutImage = static_cast<TObject*>(image);
  TContainer* row = rowAt(index);
  if (auto* icon = dynamic_cast<TImageLabel*>(row ? row->getChildAt(0) : nullptr)) icon->setImage(image, true, false);
}

bool TList::hasItemShortcut(int index) {
  TListItem* item = itemAt(index);
  return item && (item->flags & TListItem::IFLAG_SHORTCUT) != 0;
}

TImage* TList::getItemShortcutImage(int index) {
  TListItem* item = itemAt(index);
  return item ? item->shortcutImage.as<TImage>() : nullptr;
}

void* TList::getItemData(int index) {
  TListItem* item = itemAt(index);
  return item ? item->data : nullptr;
}

bool TList::setItemData(int index, void* data) {
  TListItem* item = itemAt(index);
  if (!item) return false;
  item->setData(data);
  return true;
}

bool TList::setHeldItemData(int index, TObject* data) {
  TListItem* item = itemAt(index);
  if (!item) return false;
  item->setHeldData(data);
  return true;
}

// ---- items and rows ----

TComponent* TList::makeTextContent(const TString& text) {
  auto* label = new TLabel(text);
  // Without this mark setTextScrolling would pass the label over.
  label->put(TString(kEssence), new TObjTString(TString("string")));
  applyScrolling(label, isTextScrolling());
  return label;
}

// Builds the row in the fixed order the rest of the class indexes by: icon first as child 0,
// content second as child 1. Enabled and focusable go to row and content alike, and so does an id
// of 0 or more; a negative id sets none.
TComponent* TList::makeRow(TComponent* content, const TString& text, int id, bool enabled) {
  auto* row = new TContainer();
  row->setOptionFlag128(true);
  row->setFocusable(enabled);
  row->setEnabled(enabled);
  if (id >= 0) row->setId(static_cast<uint32_t>(id));
  auto* icon = new TImageLabel();
  // The icon must not take the row's focus: item text and the shown focus are looked up through
  // the row's focused child.
  icon->setFocusable(false);
  icon->setAlignment(kIconAlignment);
  row->add(icon);
  // A null content asks for a text label, which is how the two text methods reach this.
  if (!content) content = makeTextContent(text);
  if (isPlainLabel(content)) static_cast<TLabel*>(content)->setMultiLine(getItemStyle() == 2);
  content->setFocusable(enabled);
  content->setEnabled(enabled);
  if (id >= 0) content->setId(static_cast<uint32_t>(id));
  row->add(content);
  return row;
}

// The one way in for new rows; index may equal the count, which appends. The item record goes in
// before the row, and both must succeed for the call to return true.
bool TList::insertRow(int index, TComponent* content, const TString& text, void* data, int id, bool enabled) {
  TObjectVector* items = TObjectVector::lazyCreate(m_items);
  if (!items) return false;
  const int count = items->size();
  if (index < 0 || index > count) {
    // A refused component that nobody holds is deleted here, so a caller must not use a fresh
    // component after a false answer. One with references is left to its holders.
    if (content && content->refCount() == 0) delete content;
    return false;
  }
  // The local references keep row and item alive until the containers hold them, and let them go
  // on an early return.
  TRef row(makeRow(content, text, id, enabled));
  TRef item(new TListItem());
  item.as<TListItem>()->setData(data);
  if (items->insertAt(index, item.get()) < 0) return false;
  const bool appended = index == count;
  const bool ok = appended ? TScrollPane::add(row.as<TComponent>()) >= 0
                           : insertChild(index, row.as<TComponent>());
  if (!ok) {
    // Takes the item out again when the row could not be added, so that the two sequences stay
    // parallel.
    items->removeAt(index);
    return false;
  }
  if (!appended && getSelectionMode() == MODE_SINGLE && m_selectedIndex > index) ++m_selectedIndex;
  // The known first and last visible rows may no longer fit the new row count; until they are
  // worked out again, setFocusIndex does not scroll by them.
  setVisibleRangeDirty(true);
  setUiLayoutDirty(true);
  showFocusedRow();
  return true;
}

bool TList::addTextItem(const TString& text, void* data, int id, bool enabled) {
  return insertRow(getItemCount(), nullptr, text, data, id, enabled);
}

bool TList::addItem(TComponent* component, void* data, int id, bool enabled) {
  // Null has to be refused here, since insertRow would take it as a request for an empty text
  // label.
  if (!component) return false;
  return insertRow(getItemCount(), component, TString(), data, id, enabled);
}

bool TList::insertTextItem(int index, const TString& text, void* data, int id, bool enabled) {
  return insertRow(index, nullptr, text, data, id, enabled);
}

bool TList::insertItem(int index, TComponent* component, void* data, int id, bool enabled) {
  if (!component) return false;
  return insertRow(index, component, TString(), data, id, enabled);
}

bool TList::setTextItem(int index, const TString& text, void* data, bool enabled) {
  TListItem* item = itemAt(index);
  TContainer* row = rowAt(index);
  TComponent* old = row ? row->getChildAt(1) : nullptr;
  if (!item || !old) return false;
  TComponent* label = makeTextContent(text);
  // The id carries over from the replaced content, because setItem itself sets none.
  label->setId(old->getId());
  return setItem(index, label, data, enabled);
}

// Swaps the content at child 1 and keeps the row, its icon and its shortcut.
bool TList::setItem(int index, TComponent* component, void* data, bool enabled) {
  TListItem* item = itemAt(index);
  TContainer* row = rowAt(index);
  TComponent* old = row ? row->getChildAt(1) : nullptr;
  if (!item || !row || !old || !component) {
    // The same ownership rule as in insertRow: an unheld component is deleted when it is refused.
    if (component && component->refCount() == 0) delete component;
    return false;
  }
  // Also drops an object held for the old content, unless data is that same object.
  item->setData(data);
  TRef hold(component);
  // True only when a focusable, focused content is being disabled. The focus then moves on to the
  // next focusable row while this row can still give it up; if there is none, it stays.
  if (old->isFocusable() != enabled && !enabled && old->isFocused()) {
    int next = -1;
    if (findFocusableChild(ZIM_KEY_DOWN, &next) && next >= 0 && next != index) setFocusIndex(next);
  }
  component->setFocusable(enabled);
  component->setEnabled(enabled);
  row->replaceChildAt(1, component);
  row->setFocusable(enabled);
  row->setEnabled(enabled);
  // Passes the new state to a row that still has the focus, so a disabled row is told to lose it.
  if (row->isFocused()) row->setFocus(enabled);
  setUiLayoutDirty(true);
  return true;
}

// Removes item and row together, then corrects the selected index and the scroll position. The old
// geometry and visible range are read first, since the corrections need the state before the
// removal.
bool TList::removeChildAt(int index) {
  const int count = getItemCount();
  if (count == 0 || index < 0 || index >= count) return false;
  TRectangle removed;
  getChildAt(index)->getBounds(removed);
  int first = 0, last = -1;
  getVisibleRange(first, last);
  // The rows close up over the removed one once they are laid out again; the
  // rows' bounds still stand where they were until then.
  TRectangle before;
  getChildrenBounds(before);
  // Height of the rows that remain: ten visible rows of 20 give 200 - 20 = 180. A hidden row is
  // not subtracted.
  const int childrenHeight = before.getHeight() - (getChildAt(index)->isVisible() ? removed.getHeight() : 0);
  // Item and row go in one step; from here getItemCount is the new count, while index, first and
  // last still use the old numbering.
  m_items.as<TObjectVector>()->removeAt(index);
  TScrollPane::removeChildAt(index);
  if (getItemCount() == 0) {
    m_selectedIndex = 0;
    if (isScrollingEnabled()) {
      setVisibleRange(0, -1);
      setScrollPosition(CZimPoint(0, 0));
    }
    setUiLayoutDirty(true);
    return true;
  }
  if (getSelectionMode() == MODE_SINGLE) {
    // Removing the selected row keeps the index, which now names the row that moved up; if the
    // last row went, selection returns to 0. A selection further down shifts by one to stay on its
    // row.
    if (m_selectedIndex == index) {
      if (index >= getItemCount()) m_selectedIndex = 0;
    } else if (m_selectedIndex > index) {
      --m_selectedIndex;
    }
  }
  if (isScrollBarEnabled()) {
    CZimPoint pos;
    getScrollPosition(pos);
    int y = pos.y;
    if (index < first) {
      // A row above the view went, so the position moves up by its height and the same rows stay
      // in sight.
      y = std::max(0, y - removed.getHeight());
    } else if (index <= last) {
      int rest = 0;
      for (int i = first; i < getChildCount(); ++i) {
        TRectangle b;
        getChildAt(i)->getBounds(b);
        rest += b.getHeight();
      }
      // When the rows from the first visible one down no longer fill the view, it is pulled up to
      // end at the last row. Ten rows of 20, a view of 100, first 5, row 9 removed: four rows
      // leave 80, so y becomes 180 - 100 = 80.
      if (rest < visibleHeight()) y = std::max(0, childrenHeight - visibleHeight());
    }
    setScrollPosition(CZimPoint(0, y));
  }
  setVisibleRangeDirty(true);
  setUiLayoutDirty(true);
  showFocusedRow();
  return true;
}

bool TList::removeAllChildren() {
  if (getItemCount() == 0) return false;
  m_items.as<TObjectVector>()->removeAll();
  TScrollPane::removeAllChildren();
  // The scroll state is put back to the start by hand: bar off, empty range (0, -1), position and
  // bar value 0.
  setScrollBarEnabled(false);
  setVisibleRange(0, -1);
  setScrollPosition(CZimPoint(0, 0));
  getScrollBar()->setValue(0);
  m_selectedIndex = 0;
  setUiLayoutDirty(true);
  showFocusedRow();
  return true;
}

// ---- focus and the visible range ----

void TList::setFocusShown(bool shown) {
  setFlag(LFLAG_FOCUS_SHOWN, shown);
  showFocusedRow();
}

// Works out afresh which component should show the focus and moves the mark there. Nothing happens
// when it is already right, so it can follow any change of focus, rows or flag.
void TList::showFocusedRow() {
  TComponent* want = nullptr;
  // The row's content shows it: the page's own row or the item's label.
  if (isFocusShown() && isFocused())
    if (TComponent* row = getFocusedChild()) {
      auto* box = dynamic_cast<TContainer*>(row);
      want = box && box->getFocusedChild() ? box->getFocusedChild() : row;
    }
  // Keeps the earlier component alive through the calls below, even if it has left the list and
  // m_focusShownOn was its last holder.
  TRef had(m_focusShownOn);
  auto* before = had.as<TComponent>();
  if (before && before != want) before->setFocusVisible(false, false);
  if (want && !want->isFocusVisible()) want->setFocusVisible(true, false);
  m_focusShownOn.assign(want);
}

// The margins rectangle gives its y as the upper and its height as the lower margin: bounds 200
// high with 5 and 10 leave 185.
int TList::visibleHeight() {
  TRectangle bounds, margins;
  getBounds(bounds);
  getUiMargins(margins);
  return bounds.getHeight() - margins.getY() - margins.getHeight();
}

int TList::finalPageFirst() {
  const int count = getItemCount();
  const int per = std::max(1, m_itemsPerPage);
  // The remainder is the size of a short final page. 23 items at 10 a page start it at 20; 20
  // items leave remainder 0, and the last full page starts at 10.
  const int r = count % per;
  return count - (r == 0 ? per : r);
}

void TList::setPagedScrollBar(int index) {
  if (!isScrollingEnabled() || !isPaged()) return;
  const int per = std::max(1, m_itemsPerPage);
  TScrollBar* bar = getScrollBar();
  const int page = bar->getPageSize();
  // One bar page for each list page: item 23 at 10 a page is on page 2, so a page size of 200
  // gives 400.
  const int offset = (index / per) * page;
  setScrollPosition(CZimPoint(0, offset));
  const int maximum = bar->getMaximum();
  if (maximum != 0) {
    const int count = getItemCount();
    const int h = visibleHeight();
    // On the last item or the final page's first one, the bar value comes to about the maximum
    // less one page. With h and page 200 and maximum 460: 200 - 86 = 114, then 114 * 460 / 200 =
    // 262. The tests on maximum and h keep both divisions off zero.
    if ((index == count - 1 || index == finalPageFirst()) && h > 0)
      bar->setValue((h - h * page / maximum) * maximum / h);
    else
      bar->setValue(offset);
  }
  repaint();
}

// Sets range and scroll bar but not the focus, which callers move afterwards. Item 23 of 25 at 10
// a page shows 20 to 24, the end being cut to the last item.
void TList::showPageOf(int index) {
  const int per = std::max(1, m_itemsPerPage);
  const int first = index - index % per;
  setVisibleRange(first, std::min(first + per - 1, getItemCount() - 1));
  setPagedScrollBar(index);
}

bool TList::setFocus(bool focused, const TEvent* event) {
  const bool result = TContainer::setFocus(focused, event);
  showFocusedRow();
  if (!focused || !isScrollBarEnabled()) return result;
  const int cur = getFocusIndex();
  TComponent* row = getChildAt(cur);
  if (!row) return result;
  TRectangle b, margins;
  row->getBounds(b);
  getUiMargins(margins);
  CZimPoint pos;
  getScrollPosition(pos);
  // Row bounds are in content coordinates, so the view's upper edge is the scroll position plus
  // the upper margin.
  const int top = pos.y + margins.getY();
  if (b.getY() < top) {
    // The two flags run opposite ways: true lines the row up with the view's start here, while
    // false makes computeVisibleRange count downwards from it.
    scrollToChild(cur, true);
    computeVisibleRange(cur, false);
  } else if (b.getY() + b.getHeight() > top + visibleHeight()) {
    scrollToChild(cur, false);
    computeVisibleRange(cur, true);
  }
  return result;
}

void TList::setFocusedChild(TComponent* child) {
  if (!isScrollBarEnabled()) {
    TContainer::setFocusedChild(child);
    return;
  }
  int index = indexOfChild(child);
  // The child may be a row's content instead of a row, so the rows are searched for the one whose
  // focused child it is. An unknown child changes nothing.
  for (int i = 0; index < 0 && i < getChildCount(); ++i) {
    TContainer* row = rowAt(i);
    if (row && row->getFocusedChild() == child) index = i;
  }
  if (index >= 0) setFocusIndex(index);
}

void TList::setFocusIndex(int index) {
  if (index < 0 || index >= getChildCount()) return;
  int first = 0, last = -1;
  getVisibleRange(first, last);
  const int cur = getFocusIndex();
  // Scrolls only for a row outside a range that is up to date; a dirty range says nothing about
  // what is in view.
  if (!isVisibleRangeDirty() && isScrollBarEnabled() && (index < first || index > last)) {
    if (!isPaged()) {
      TRectangle b, margins;
      getChildAt(index)->getBounds(b);
      getUiMargins(margins);
      const bool toStart = index < cur;
      // Upwards the row's start meets the view's start; downwards its end meets the view's end. A
      // row at 200, 20 high, with a page of 100 and no margin gives 120.
      const int offset = toStart ? b.getY() - margins.getY()
                                 : b.getY() + b.getHeight() - getScrollBar()->getPageSize() - margins.getY();
      computeVisibleRange(index, !toStart);
      setScrollPosition(CZimPoint(0, std::max(0, offset)));
      getScrollBar()->setValue(std::max(0, offset));
    } else {
      showPageOf(index);
    }
  } else if (index >= first && index <= last) {
    repaintRows(cur, index, false);
  }
  // The container's own change (the base's index setter would come back here).
  TContainer::setFocusedChild(getChildAt(index));
}

// Sets the range that fits the view when the anchor row sits at its start or, with fromEnd, at its
// end. False leaves the old range and its dirty flag as they were.
bool TList::computeVisibleRange(int anchor, bool fromEnd) {
  if (!isScrollingEnabled()) return TScrollPane::computeVisibleRange(anchor, fromEnd);
  const int count = getChildCount();
  if (isPaged()) {
    // With pages, showPageOf sets the range; here only a dirty one is put back to the first page,
    // for example 0 to 9 of 23 items.
    if (isVisibleRangeDirty()) {
      setVisibleRange(0, std::min(count, std::max(1, m_itemsPerPage)) - 1);
      setVisibleRangeDirty(false);
    }
    return true;
  }
  TComponent* row = getChildAt(anchor);
  if (!row) return false;
  // A row on automatic bounds cannot serve as a measure, so no range is worked out from it.
  if (row->isAutoBounds()) return false;
  TRectangle a;
  row->getBounds(a);
  const int h = visibleHeight();
  // A window as high as the view, placed against the anchor: a row at 200, 20 high, in a view of
  // 100 gives 120 to 220 from the end and 200 to 300 otherwise.
  const TRectangle view(a.getX(), fromEnd ? a.getY() + a.getHeight() - h : a.getY(), a.getWidth(), h);
  auto meets = [&](int i, bool& ok) {
    TComponent* c = getChildAt(i);
    if (c->isAutoBounds()) {
      // Sets ok apart from the answer, so the caller can tell a neighbour that cannot be measured
      // from one that lies outside the view.
      ok = false;
      return false;
    }
    TRectangle b;
    c->getBounds(b);
    TRectangle overlap;
    return TRectangle::intersect(overlap, b, view);
  };
  bool ok = true;
  if (!fromEnd) {
    // Grows row by row until one misses the window, so a row that is only partly in view still
    // counts as visible.
    int last = anchor;
    while (last + 1 < count && meets(last + 1, ok)) ++last;
    if (!ok) return false;
    setVisibleRange(anchor, last);
  } else {
    int first = anchor;
    while (first - 1 >= 0 && meets(first - 1, ok)) --first;
    if (!ok) return false;
    setVisibleRange(first, anchor);
  }
  setVisibleRangeDirty(false);
  return true;
}

// Paints one rectangle that spans both rows and whatever lies between them. With cutToBand it is
// limited to the scrolled view, and nothing is painted if the two do not meet.
void TList::repaintRows(int a, int b, bool cutToBand) {
  TRectangle area;
  bool any = false;
  for (int i : {a, b}) {
    TComponent* row = getChildAt(i);
    if (!row) continue;
    TRectangle r;
    row->getBounds(r);
    if (!any) {
      area = r;
      any = true;
    } else {
      area.unite(r);
    }
  }
  if (!any) return;
  if (cutToBand) {
    TRectangle bounds;
    getBounds(bounds);
    CZimPoint pos;
    getScrollPosition(pos);
    TRectangle cut;
    if (!TRectangle::intersect(cut, area, TRectangle(0, pos.y, bounds.getWidth(), bounds.getHeight()))) return;
    area = cut;
  }
  repaintRect(area);
}

// ---- keys ----

bool TList::selectionRule(TEvent& event) {
  // Carries out select on the focused row by mode. Single moves the selection, multiple toggles
  // the row's check, and the rest goes to the base class.
  const int mode = getSelectionMode();
  const int cur = getFocusIndex();
  if (mode == MODE_SINGLE) {
    // The change event goes out only when the selection moves, while the child event goes out on
    // each select, also on the row already selected.
    if (cur != m_selectedIndex) {
      const int old = m_selectedIndex;
      m_selectedIndex = cur;
      repaintRows(old, cur, true);
      fireEvent(EVENT_SELECTION_CHANGED, cur);
    }
    fireChildSelected();
    return true;
  }
  if (mode == MODE_MULTIPLE) {
    TListItem* item = itemAt(cur);
    if (!item || !getFocusedChild()) return false;
    // Toggled before the events fire, so a listener that asks isSelected sees the new state.
    item->flags ^= TListItem::IFLAG_CHECKED;
    repaintRows(cur, cur, false);
    fireChildSelected();
    fireEvent(EVENT_SELECTION_CHANGED, cur);
    return true;
  }
  return TScrollPane::processKeyEvent(event);
}

void TList::sendSelectKey(TEvent& event) {
  // Rewrites the caller's event in place, so whoever holds it sees a select key from then on.
  event.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
}

// Moves the focus to an item chosen by number or shortcut and then selects it as the mode asks.
// Out of range, disabled or unfocusable targets return false before anything has changed.
bool TList::jumpTo(int target, TEvent& event, bool fromTimer) {
  if (target < 0 || target >= getItemCount()) return false;
  TComponent* row = getChildAt(target);
  if (!row || !row->isEnabled() || !row->isFocusable()) return false;
  const int cur = getFocusIndex();
  // Remembers that the view moved, in which case the separate repaint of the two rows is left out.
  bool scrolled = false;
  if (isScrollBarEnabled() && target != cur) {
    int first = 0, last = -1;
    getVisibleRange(first, last);
    if (!isPaged()) {
      TRectangle b, margins;
      row->getBounds(b);
      getUiMargins(margins);
      CZimPoint pos;
      getScrollPosition(pos);
      const int top = pos.y + margins.getY();
      if (target < cur && b.getY() < top) {
        scrollToChild(target, true);
        computeVisibleRange(target, false);
        scrolled = true;
      } else if (target >= cur && b.getY() + b.getHeight() > top + visibleHeight()) {
        scrollToChild(target, false);
        computeVisibleRange(target, true);
        scrolled = true;
      }
    } else {
      const int per = std::max(1, m_itemsPerPage);
      const int newFirst = target - target % per;
      showPageOf(target);
      // Pages are compared by their first item: at 10 a page, going from 3 to 7 keeps 0 and fires
      // nothing, going to 12 gives 10 and fires both events.
      if (newFirst != first) {
        scrolled = true;
        fireEvent(ZIM_EVENT_CHILD_FOCUS_MOVED, newFirst);
        fireEvent(EVENT_PAGE_CHANGED, 0);
      }
    }
  }
  // Comes after the scrolling, so that setFocusIndex finds the target in range and does not scroll
  // a second time.
  setFocusIndex(target);
  const int mode = getSelectionMode();
  // Here a number only moves the focus; nothing is selected and no key reaches the row.
  if (isDigitFocusOnly()) {
    if (!scrolled) repaintRows(cur, target, true);
    if (fromTimer) {
      if (TWindowStack* stack = getStack()) stack->refresh(true, false);
    }
    return true;
  }
  if (mode == MODE_NONE) {
    if (!scrolled) repaintRows(cur, target, true);
    if (TWindowStack* stack = getStack()) stack->refresh(true, false);
    // Without a selection mode the digit becomes a select key for the row just focused.
    sendSelectKey(event);
    return TContainer::processKeyEvent(event);
  }
  if (mode == MODE_MULTIPLE && !scrolled) repaintRows(cur, cur, false);
  // A number completed by the timer moves the focus in the selecting modes but leaves the
  // selection alone; a digit that jumps at once also selects.
  if (fromTimer) return true;
  if (mode == MODE_SINGLE || mode == MODE_MULTIPLE) return selectionRule(event);
  return true;
}

// Digits, star and pound come here. Depending on the options they go to the focused row, jump to
// the item with that shortcut, add to a typed number or jump at once.
bool TList::digitKey(TEvent& event, int key) {
  if (event.getSubType() == TEvent::KEY_REPEAT) return false;
  const bool shortcutKey = key == ZIM_KEY_STAR || key == ZIM_KEY_POUND;
  if (!isDigitJump() || (shortcutKey && !isShortcutKeys())) {
    TComponent* row = getFocusedChild();
    return row != nullptr && row->processKeyEvent(event);
  }
  if (shortcutKey) {
    // Searched from the end, so of two items with the same key the later one wins.
    for (int i = getItemCount() - 1; i >= 0; --i) {
      if (hasItemShortcut(i) && itemAt(i)->shortcutKey == key) return jumpTo(i, event, false);
    }
    return false;
  }
  const int digit = key - ZIM_KEY_0;
  if (isMultiDigit()) {
    if (!m_numberTimer) {
      m_numberTimer = new TTimer(false);
      m_numberTimer->setRunnable(this);
    }
    // Each digit restarts the wait, so the jump comes only after a pause in the typing.
    m_numberTimer->resetTimer();
    // A leading zero starts no number; after a first digit it counts, so 1 then 0 makes 10.
    if (digit == 0 && !hasFlag(LFLAG_NUMBER_PENDING)) return false;
    // Capped: a number past every item stays past them instead of wrapping
    // round onto one.
    m_typedNumber = m_typedNumber > (kMaxTypedNumber - digit) / 10 ? kMaxTypedNumber : m_typedNumber * 10 + digit;
    setFlag(LFLAG_NUMBER_PENDING, true);
    // The timer passes itself as user data, which is how onTimer tells it from the scroll pane's
    // own.
    m_numberTimer->setTimer(kNumberDelayMs, m_numberTimer);
    return true;
  }
  if (digit == 0) return false;
  // Numbers count from 1: digit 3 means item 2.
  const int target = digit - 1;
  // An item with its own shortcut key is not reachable by its number while shortcuts are on.
  if (isShortcutKeys() && hasItemShortcut(target)) return false;
  return jumpTo(target, event, false);
}

void TList::onTimer(void* userData) {
  if (m_numberTimer == nullptr || userData != m_numberTimer) {
    TScrollPane::onTimer(userData);
    return;
  }
  m_numberTimer->resetTimer();
  const bool pending = hasFlag(LFLAG_NUMBER_PENDING);
  setFlag(LFLAG_NUMBER_PENDING, false);
  // Typed 12 means index 11. The number and its pending flag are cleared before the checks, so a
  // refused number does not run into the next one.
  const int n = m_typedNumber - 1;
  m_typedNumber = 0;
  if (!pending || (isShortcutKeys() && hasItemShortcut(n)) || n < 0 || n >= getItemCount()) return;
  // The digits' own events are gone by now, so a fresh key event is made for jumpTo, which may
  // turn it into a select.
  TEvent event;
  event.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_0);
  jumpTo(n, event, true);
}

// Moves the focus by one focusable row. With pages it turns the page itself; in one piece it only
// scrolls and leaves the key to the container.
bool TList::upDownKey(TEvent& event, bool down) {
  const int cur = getFocusIndex();
  const int count = getItemCount();
  int n = -1;
  if (!findFocusableChild(down ? ZIM_KEY_DOWN : ZIM_KEY_UP, &n) || n < 0) return false;
  int first = 0, last = -1;
  getVisibleRange(first, last);
  if (isPaged()) {
    if (count < 2 || cur < 0) return false;
    const int per = std::max(1, m_itemsPerPage);
    bool changed = false;
    // Going up, a next row after the current one means the search wrapped round. The final page is
    // then shown, unless the view already reaches the last item.
    if (!down && n > cur && last < count - 1) {
      showPageOf(count - 1);
      changed = true;
    } else if (!down && n < first) {
      showPageOf(first - 1);
      changed = true;
    } else if (down && n < cur && first > 0) {
      showPageOf(0);
      changed = true;
    } else if (down && n > last) {
      // The last page may be short, so the index is cut to the last item before its page is looked
      // up.
      showPageOf(std::min(first + per, count - 1));
      changed = true;
    }
    const int old = cur;
    setFocusIndex(n);
    if (changed)
      fireEvent(EVENT_PAGE_CHANGED, 0);
    else
      repaintRows(old, n, true);
    return true;
  }
  if (n == cur) return false;
  // A next row on the wrong side of the current one is a wrap and is refused without focus wrap.
  if ((down ? n < cur : n > cur) && !isWrapFocus()) return false;
  // The view is moved first, by the end or the start the row sticks out of, and the range is
  // recomputed from the same side.
  if (isScrollBarEnabled()) {
    TRectangle b, margins;
    getChildAt(n)->getBounds(b);
    getUiMargins(margins);
    CZimPoint pos;
    getScrollPosition(pos);
    const int top = pos.y + margins.getY();
    if (b.getY() + b.getHeight() > top + visibleHeight()) {
      scrollToChild(n, false);
      computeVisibleRange(n, true);
    } else if (b.getY() < top) {
      scrollToChild(n, true);
      computeVisibleRange(n, false);
    }
  }
  return TContainer::processKeyEvent(event);
}

// Page keys first move the focus to the farthest focusable visible row, and turn the view once it
// is there. Returning false leaves the key unhandled.
bool TList::pageKey(TEvent& event, bool down) {
  if (!isOption4()) return false;
  const int count = getItemCount();
  if (count < 2) return false;
  const int cur = getFocusIndex();
  int first = 0, last = -1;
  getVisibleRange(first, last);
  const int per = std::max(1, m_itemsPerPage);
  if (isPaged()) {
    int n = -1;
    if (!findFocusableChild(down ? ZIM_KEY_DOWN : ZIM_KEY_UP, &n) || n < 0) return false;
    bool changed = false;
    // When everything fits on one page none of the branches below need apply, and the key then
    // moves one row like an arrow key.
    int target = n;
    if (down) {
      // The last page is showing and the next row lies before the current one, so the search
      // wrapped and the first page comes up.
      if (last >= count - 1 && n < cur && count > per) {
        showPageOf(0);
        changed = true;
      } else if (n > last) {
        showPageOf(std::min(first + per, count - 1));
        changed = true;
      } else if (count > per) {
        // The next row is still on this page, so the focus goes to the page's last focusable row
        // instead of one row on.
        target = -1;
        for (int i = last; i >= first; --i) {
          TComponent* c = getChildAt(i);
          if (c && c->isFocusable()) {
            target = i;
            break;
          }
        }
        if (target < 0 || target == cur) return false;
      }
    } else {
      // The mirror of the wrap above: from the first page back to the final one.
      if (first == 0 && n > cur && count > per) {
        showPageOf(count - 1);
        changed = true;
      } else if (n < first) {
        showPageOf(first - 1);
        changed = true;
      } else if (count > per) {
        target = -1;
        for (int i = first; i <= last; ++i) {
          TComponent* c = getChildAt(i);
          if (c && c->isFocusable()) {
            target = i;
            break;
          }
        }
        if (target < 0 || target == cur) return false;
      }
    }
    setFocusIndex(target);
    if (changed)
      fireEvent(EVENT_PAGE_CHANGED, 0);
    else
      repaintRows(cur, target, true);
    return true;
  }
  // A list in one piece: turn over when the focus sits at the edge of the
  // visible rows, else move it to that edge.
  int next = -1;
  findFocusableChild(down ? ZIM_KEY_DOWN : ZIM_KEY_UP, &next);
  // Being on the outermost visible row, having the next focusable row beyond it, or a next row
  // that wrapped round all count as the edge.
  const bool atEdge = down ? (cur == last || next > last || next < cur) : (cur == first || next < first || next > cur);
  if (atEdge) {
    if (!turnView(down, first, last)) return false;
    int f = 0, l = -1;
    getVisibleRange(f, l);
    int target = -1;
    if (down) {
      // Starts at the new view's near side and may run past the view, so rows that cannot take the
      // focus are skipped.
      for (int i = f; i < count && target < 0; ++i)
        if (getChildAt(i)->isFocusable()) target = i;
    } else {
      for (int i = l; i >= 0 && target < 0; --i)
        if (getChildAt(i)->isFocusable()) target = i;
    }
    if (target < 0) return false;
    if (isScrollBarEnabled()) {
      // Down lines up the last visible row with the view's end, up the first with its start,
      // matching the range just computed.
      scrollToChild(down ? l : f, !down);
    } else {
      repaint();
    }
    // Calls the container directly: this class's own setter would go through setFocusIndex, which
    // may scroll and set the range again.
    TContainer::setFocusedChild(getChildAt(target));
    fireEvent(EVENT_PAGE_CHANGED, 0);
    return true;
  }
  int target = -1;
  if (down) {
    for (int i = last; i >= first && target < 0; --i)
      if (getChildAt(i) && getChildAt(i)->isFocusable()) target = i;
  } else {
    for (int i = first; i <= last && target < 0; ++i)
      if (getChildAt(i) && getChildAt(i)->isFocusable()) target = i;
  }
  // Nothing farther to go to within the view, so no repaint and no event.
  if (target < 0 || target == cur) return false;
  TContainer::setFocusedChild(getChildAt(target));
  repaintRows(cur, target, false);
  (void)event;
  return true;
}

// Left and right turn a whole page and try to keep the focus at the same place in it.
bool TList::sideKey(TEvent& event, bool right) {
  (void)event;
  if (!isSideKeyPaging()) return false;
  const int count = getItemCount();
  const int per = std::max(1, m_itemsPerPage);
  const int cur = getFocusIndex();
  int first = 0, last = -1;
  getVisibleRange(first, last);
  if (!isPaged()) return sideKeyInOnePiece(right);
  if (count <= per || cur < 0) return false;
  // p is the place within the page and r the size of a short final page, 0 when the last page is
  // full.
  const int p = cur % per;
  const int r = count % per;
  int target;
  if (!right) {
    if (first == 0) {
      if (!isWrapFocus()) return false;
      // Wraps from the first page to the final one, limited to the places it has: 23 items at 10 a
      // page with the focus on 7 give 23 - 3 + min(7, 2) = 22.
      target = r == 0 ? count - 1 : count - r + std::min(p, r - 1);
    } else {
      target = cur - per;
    }
  } else {
    if (last >= count - 1) {
      if (!isWrapFocus()) return false;
      target = p;
    } else if (last + per > count - 1) {
      // The next page is the final one and may be shorter: from item 17 of 23 with last at 19, 20
      // + min(7, 2) gives 22.
      target = last + 1 + std::min(p, (r == 0 ? per : r) - 1);
    } else {
      target = cur + per;
    }
  }
  target = std::clamp(target, 0, count - 1);
  auto focusable = [&](int i) { return getChildAt(i) && getChildAt(i)->isFocusable(); };
  // Left looks forward from the target as far as the view's last row, then
  // back from it; right back as far as the view's first row, then forward.
  // After a wrap the view lies beyond the target on the other side: the
  // target itself is still taken when it can hold the focus.
  int found = -1;
  if (!right) {
    for (int i = target; i <= std::max(last, target) && found < 0; ++i)
      if (focusable(i)) found = i;
    for (int i = target - 1; i >= 0 && found < 0; --i)
      if (focusable(i)) found = i;
  } else {
    for (int i = target; i >= std::min(first, target) && found < 0; --i)
      if (focusable(i)) found = i;
    for (int i = target + 1; i < count && found < 0; ++i)
      if (focusable(i)) found = i;
  }
  if (found < 0) return false;
  // The page is set first, so that setFocusIndex finds the row inside the range.
  showPageOf(found);
  setFocusIndex(found);
  fireEvent(EVENT_PAGE_CHANGED, 0);
  return true;
}

// Turns the visible range of a list in one piece to the rows after (or
// before) the view [first, last], wrapping round at the end with focus wrap;
// the final view ends at the last item and the first starts at item 0.
// False at the end without focus wrap.
bool TList::turnView(bool forward, int first, int last) {
  const int count = getItemCount();
  // The end is judged by the visible range, not by the focus, so the view can wrap while the focus
  // is on an inner row.
  const bool atEnd = forward ? last >= count - 1 : first <= 0;
  if (atEnd && !isWrapFocus()) return false;
  if (forward)
    computeVisibleRange(atEnd ? 0 : last + 1, false);
  else
    computeVisibleRange(atEnd ? count - 1 : first - 1, true);
  int f = 0, l = -1;
  getVisibleRange(f, l);
  // Near the end the range is taken again from the last item, to fill the view. Twelve rows of 20
  // in a view of 90: after 5 to 9 comes 10 to 11, which becomes 7 to 11.
  if (forward && l >= count - 1) computeVisibleRange(count - 1, true);
  if (!forward && f <= 0) computeVisibleRange(0, false);
  return true;
}

// A list in one piece turns by a view's worth of rows, and the focus moves
// by as much as the first visible row moved, so that it keeps its place in
// the view.
bool TList::sideKeyInOnePiece(bool right) {
  const int count = getItemCount();
  const int cur = getFocusIndex();
  int first = 0, last = -1;
  getVisibleRange(first, last);
  if (count < 1 || cur < 0 || !turnView(right, first, last)) return false;
  int f = 0, l = -1;
  getVisibleRange(f, l);
  // If the view went from 5 to 9 to 7 to 11, a focus on 6 moves by 2 to 8. The cut to l keeps it
  // from passing the last visible row.
  const int target = std::min(cur + (f - first), l);
  if (target < 0) return false;
  auto focusable = [&](int i) { return getChildAt(i) && getChildAt(i)->isFocusable(); };
  // Within the view first, towards its start for right and its end for
  // left; then the other way, where the view moves to take the row in.
  int found = -1;
  if (right) {
    for (int i = target; i >= f && found < 0; --i)
      if (focusable(i)) found = i;
    for (int i = target + 1; i < count && found < 0; ++i)
      if (focusable(i)) found = i;
  } else {
    for (int i = target; i <= l && found < 0; ++i)
      if (focusable(i)) found = i;
    for (int i = target - 1; i >= 0 && found < 0; --i)
      if (focusable(i)) found = i;
  }
  if (found < 0) return false;
  if (found > l || found < f) {
    // The row found lies outside the new view, so the range is laid against it: ending there if it
    // is below, starting there if it is above.
    computeVisibleRange(found, found > l);
    getVisibleRange(f, l);
  }
  if (isScrollBarEnabled())
    scrollToChild(l, false);
  else
    repaint();
  TContainer::setFocusedChild(getChildAt(found));
  fireEvent(EVENT_PAGE_CHANGED, 0);
  return true;
}

bool TList::processKeyEvent(TEvent& event) {
  // Type and key are read before takeKey runs, because a handler may rewrite the event into a
  // select key.
  const bool key = event.getType() == TEvent::KEY_EVENT && isKeyDown(event);
  const int value = key ? event.getKeyValue() : 0;
  const bool handled = takeKey(event);
  // A key that moves the focus shows where it went, until a finger presses.
  const bool moves = value == ZIM_KEY_UP || value == ZIM_KEY_DOWN || value == ZIM_KEY_LEFT || value == ZIM_KEY_RIGHT ||
                     value == ZIM_KEY_PAGE_UP || value == ZIM_KEY_PAGE_DOWN || (value >= ZIM_KEY_0 && value <= ZIM_KEY_9);
  // A key nobody handled does not bring the shown focus back.
  if (handled && moves) setFocusShown(true);
  return handled;
}

// Decides who gets the key: the behavior first, then in mode none the focused row, then the list's
// handlers by key, and the scroll pane for the rest.
bool TList::takeKey(TEvent& event) {
  // Keys are refused during a touch, so the touch code has to clear this state before it sends a
  // select of its own.
  if (isTouchActive()) return false;
  if (sendInputToBehavior(event)) return true;
  const bool isKey = event.getType() == TEvent::KEY_EVENT;
  const int key = isKey ? event.getKeyValue() : 0;
  // Without a selection mode the row's content sees keys before the list does, except a select
  // that is meant for the container.
  if (isKey && getSelectionMode() == MODE_NONE && !(key == ZIM_KEY_SELECT && isSelectToContainer())) {
    TComponent* row = getFocusedChild();
    if (!row) return TComponent::processKeyEvent(event);
    if (row->isVisible() && row->isFocusable() && row->isEnabled() && row->processKeyEvent(event)) {
      // The row has taken the select itself, so the list only reports it, and only for the first
      // press, not for repeats.
      if (key == ZIM_KEY_SELECT && event.getSubType() == TEvent::KEY_DOWN) fireChildSelected();
      return true;
    }
  }
  if (!getFocusedChild() || !isKey) return false;
  if (!isKeyDown(event)) return TScrollPane::processKeyEvent(event);
  switch (key) {
    case ZIM_KEY_PAGE_DOWN:
      return pageKey(event, true);
    case ZIM_KEY_PAGE_UP:
      return pageKey(event, false);
    case ZIM_KEY_LEFT:
      return sideKey(event, false);
    case ZIM_KEY_RIGHT:
      return sideKey(event, true);
    case ZIM_KEY_UP:
      return upDownKey(event, false);
    case ZIM_KEY_DOWN:
      return upDownKey(event, true);
    case ZIM_KEY_SELECT:
      // Otherwise holding the key would toggle a check again and again in multiple mode.
      if (event.getSubType() == TEvent::KEY_REPEAT) return false;
      return selectionRule(event);
    default:
      break;
  }
  if ((key >= ZIM_KEY_0 && key <= ZIM_KEY_9) || key == ZIM_KEY_STAR || key == ZIM_KEY_POUND)
    return digitKey(event, key);
  return TScrollPane::processKeyEvent(event);
}

// ---- touch ----

bool TList::processTouchEvent(TEvent& event) {
  // The delegate is offered the touch moved into the content below.
  InputPrologue prologue(this, event, InputPrologue::GATES | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  const int action = event.getSubType();
  const CZimPoint point = event.getPoint();
  CZimPoint scroll;
  getScrollPosition(scroll);
  // A copy carries the content coordinates, while the original keeps the list's own for the code
  // further down. With a scroll of 100, a touch at y 30 is 130 in the copy.
  TEvent inContent(event);
  inContent.setTouchEvent(static_cast<ZimTouchAction>(action), CZimPoint(point.x + scroll.x, point.y + scroll.y));
  if (processTouchByDelegate(inContent)) return true;
  setTouchActive(true);
  // A press hides the focus shown for keys; the next handled moving key shows it again.
  if (isTouchPress(action)) setFocusShown(false);

  TRectangle bounds, children;
  getBounds(bounds);
  getChildrenBounds(children);
  const CZimPoint content(point.x + scroll.x, point.y + scroll.y);
  // The point must lie in the list's own area and, moved by the scroll, on the rows. The empty
  // space below a short list thus counts as outside.
  const bool inside = TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()).contains(point) && children.contains(content);
  // A press on the rows turns the bar on; a repeat only keeps one that is already on.
  if ((action == ZIM_TOUCH_PRESS && inside) || (action == ZIM_TOUCH_REPEAT && inside && isFocusBarVisible())) {
    setFocusBarVisible(true);
  } else {
    // Records whether the bar was showing before it is switched off.
    put(TString(kShowsFocusBar), new TObjTString(TString(isFocusBarVisible() ? "true" : "false")));
    setFocusBarVisible(false);
  }
  repaint();

  TComponent* row = getFocusedChild();
  auto inRow = [&](TComponent* c) {
    if (!c) return false;
    TRectangle b;
    c->getBounds(b);
    return b.contains(content);
  };
  const int mode = getSelectionMode();
  if ((mode == MODE_SINGLE || mode == MODE_MULTIPLE) && action == ZIM_TOUCH_RELEASE &&
      (isTapPending() || !isScrollingEnabled())) {
    // Capture, grab and the active state end before the select is sent, since takeKey would refuse
    // a key while the touch is active.
    releaseTouchCapture();
    releaseTouchGrab();
    setTouchActive(false);
    // The tap selects only if it ends on the focused row; elsewhere it just ends.
    if (inRow(row)) {
      // The select is made on a copy, so the touch event itself keeps its type and point.
      TEvent key(event);
      key.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
      processKeyEvent(key);
      setFocusBarVisible(false);
      // Handling may have turned the copy into a component event, which is then sent on from here.
      if (key.getType() == TEvent::COMPONENT_EVENT) sendEvent(key);
    }
    setTapPending(false);
    repaint();
    return true;
  }
  if (TScrollPane::processTouchEvent(event)) {
    // A press the scroll pane took captures the touch, and the release it took gives it back.
    if (isTouchPress(action))
      captureTouch();
    else if (action == ZIM_TOUCH_RELEASE)
      releaseTouchCapture();
    return true;
  }
  // Only the pressed looks go: the row stays enabled, focusable and focused,
  // so that the next tap on it (or select) still chooses it.
  // Whether a component inside a row covers the point (content coordinates).
  auto covers = [&](TComponent* c) {
    TRectangle b;
    c->getBounds(b);
    int x = b.getX(), y = b.getY();
    // Bounds are relative to the parent, so the offsets of the parents up to the list are added: a
    // label at 5 in a row at 40 lies at 45 in the content.
    for (TContainer* p = c->getParent(); p != nullptr && p != this; p = p->getParent()) {
      TRectangle pb;
      p->getBounds(pb);
      x += pb.getX();
      y += pb.getY();
    }
    return TRectangle(x, y, b.getWidth(), b.getHeight()).contains(content);
  };
  // From a component up to its row: all of them lose the pressed look, or,
  // for a point inside the row, those below the row that miss the point.
  auto clearPressed = [&](TComponent* from, bool missesOnly) {
    // Stops after the row, so the list's own state and whatever lies above it are not touched.
    for (TComponent* c = from; c != nullptr && c != this; c = c->getParent()) {
      if (missesOnly && c == row) break;
      if (!missesOnly || !covers(c)) c->setFocusVisible(false, true);
      if (c == row) break;
    }
  };
  // The finger has left the focused row, so its pressed look goes from the innermost focused
  // component up to the row, and the bar goes too.
  if (!inRow(row)) {
    if (auto* rowContainer = dynamic_cast<TContainer*>(row))
      clearPressed(rowContainer->getFocusedComponent(false), false);
    else
      clearPressed(row, false);
    setFocusBarVisible(false);
  } else if (!isScrollingEnabled()) {
    // In a list that does not scroll, a finger moving back onto the row brings the bar back.
    if (action == ZIM_TOUCH_MOVE) setFocusBarVisible(true);
    if (auto* rowContainer = dynamic_cast<TContainer*>(row))
      clearPressed(rowContainer->getFocusedComponent(false), true);
  }
  return false;
}
