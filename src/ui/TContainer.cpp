/*
 * Holds an ordered list of children with one remembered focus child, and passes keys, touches,
 * layout and painting through them. List order is stacking order: painting runs forwards and touch
 * search backwards, with the focus child on top unless CFLAG_OPTION4 is set. Keys go to the focus
 * child first, and an arrow it leaves unhandled moves the focus here or is handed back to the
 * parent. Every change to the list has to keep the focus child and its index in step. Layout lets
 * the look place the children, then the children lay themselves out, and growth pushes lower
 * siblings down.
 */
#include "ui/TContainer.h"

#include <algorithm>

#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "graphics/CZimGraphics.h"
#include "ui/TComponentUi.h"
#include "ui/TWindow.h"

namespace {

const char kOutlineMargin[] = "scrollPane.outlineMargin";

// Relies on the four arrow codes lying together, with UP the lowest and RIGHT the highest.
bool isArrow(int key) { return key >= ZIM_KEY_UP && key <= ZIM_KEY_RIGHT; }
bool goesBack(int key) { return key == ZIM_KEY_UP || key == ZIM_KEY_LEFT; }

// Moves a child, keeping an outline margin that a scroll pane had applied.
void moveChild(TComponent* child, const TRectangle& bounds) {
  // Read before setBounds and kept as a bool, so the mark can be put back whatever setBounds does
  // to the property.
  auto* margin = static_cast<TObjTString*>(child->get(TString(kOutlineMargin)));
  bool applied = margin != nullptr && margin->getString() == TString("applied");
  child->setBounds(bounds);
  if (applied) child->put(TString(kOutlineMargin), new TObjTString(TString("applied")));
}

}  // namespace

// focusedChild and focusIndex change together: null goes with -1, and insertions or removals
// before the focused child shift the index. previousFocusIndex is a plain note of an earlier
// focusIndex and isn't shifted when the list changes, so it may no longer point at the same child.
struct TContainer::Record {
  TRef children;
  int focusIndex = -1;
  TRef focusedChild;
  int previousFocusIndex = -1;
  // Set from the start, so a touch that hits no qualifying child is offered to the container
  // itself.
  uint32_t flags = CFLAG_OPTION128;

  TObjectVector* list() const { return children.as<TObjectVector>(); }
  TComponent* focused() const { return focusedChild.as<TComponent>(); }
};

TContainer::TContainer() : m_containerRecord(new Record()) {}

TContainer::~TContainer() {
  // The window being destroyed may be this very object: children are only
  // unlinked here, the window stack no longer holds any of them.
  if (TObjectVector* list = m_containerRecord->list()) {
    for (int i = 0; i < list->size(); ++i) {
      auto* child = static_cast<TComponent*>(list->elementAt(i));
      child->clearTouchLinks();
      child->setParent(nullptr);
      child->setWindow(nullptr);
    }
    list->removeAll();
  }
  delete m_containerRecord;
}

uint32_t TContainer::getContainerFlags() const { return m_containerRecord->flags; }

void TContainer::setContainerFlag(uint32_t flag, bool on) {
  if (on) {
    m_containerRecord->flags |= flag;
  } else {
    m_containerRecord->flags &= ~flag;
  }
}

int TContainer::getLayoutMode() { return static_cast<int>(m_containerRecord->flags & LAYOUT_MODE_MASK); }
void TContainer::setLayoutMode(int mode) {
  // Only the low two bits of the mode are stored, so the other flags can't be overwritten: mode 5
  // ends up as 5 & 3 = 1.
  m_containerRecord->flags = (m_containerRecord->flags & ~LAYOUT_MODE_MASK) | (static_cast<uint32_t>(mode) & 3u);
}
bool TContainer::isOptionFlag4() { return (m_containerRecord->flags & CFLAG_OPTION4) != 0; }
void TContainer::setOptionFlag4(bool on) { setContainerFlag(CFLAG_OPTION4, on); }
bool TContainer::isSelectToContainer() { return (m_containerRecord->flags & CFLAG_SELECT_TO_CONTAINER) != 0; }
void TContainer::setSelectToContainer(bool on) { setContainerFlag(CFLAG_SELECT_TO_CONTAINER, on); }
bool TContainer::isWrapFocus() { return (m_containerRecord->flags & CFLAG_WRAP_FOCUS) != 0; }
void TContainer::setWrapFocus(bool on) { setContainerFlag(CFLAG_WRAP_FOCUS, on); }
void TContainer::setOptionFlag64(bool on) { setContainerFlag(CFLAG_OPTION64, on); }
bool TContainer::isOptionFlag64() { return (m_containerRecord->flags & CFLAG_OPTION64) != 0; }
bool TContainer::isOptionFlag128() { return (m_containerRecord->flags & CFLAG_OPTION128) != 0; }
void TContainer::setOptionFlag128(bool on) { setContainerFlag(CFLAG_OPTION128, on); }
bool TContainer::isOptionFlag32() { return (m_containerRecord->flags & CFLAG_OPTION32) != 0; }
void TContainer::setOptionFlag32(bool on) { setContainerFlag(CFLAG_OPTION32, on); }

int TContainer::getChildCount() {
  TObjectVector* list = m_containerRecord->list();
  return list ? list->size() : 0;
}

int TContainer::indexOfChild(TComponent* child) {
  TObjectVector* list = m_containerRecord->list();
  return list && child ? list->indexOf(child) : -1;
}

TComponent* TContainer::getChildAt(int index) {
  TObjectVector* list = m_containerRecord->list();
  return list ? static_cast<TComponent*>(list->elementAt(index)) : nullptr;
}

TComponent* TContainer::getFocusedChild() { return m_containerRecord->focused(); }
int TContainer::getFocusIndex() { return m_containerRecord->focusIndex; }
int TContainer::getPreviousFocusIndex() { return m_containerRecord->previousFocusIndex; }

// The full test for receiving keys and touches. setFocusedChild and setFocus don't ask for
// visibility, so a hidden child can stay the focus child while its input is withheld.
bool TContainer::qualifies(TComponent* child) {
  return child != nullptr && child->isFocusable() && child->isEnabled() && child->isVisible();
}

// --- focus -----------------------------------------------------------------

TComponent* TContainer::findFocusableChild(int key, int* outIndex, int start) {
  // Searches for a qualifying child in the arrow's direction. A start of 0 or more tests that
  // index first, -2 tests the last child first, and -1 begins one step away from the current
  // focus. An arrow across a row or column finds nothing, which leaves it to the parent.
  const int count = getChildCount();
  const int mode = getLayoutMode();
  if (count == 0) return nullptr;
  if (mode == LAYOUT_ROW && (key == ZIM_KEY_UP || key == ZIM_KEY_DOWN)) return nullptr;
  if (mode == LAYOUT_COLUMN && (key == ZIM_KEY_LEFT || key == ZIM_KEY_RIGHT)) return nullptr;
  // A key that is no arrow gives step 0, so a search from the current focus ends at its first
  // comparison with the focus index.
  const int step = !isArrow(key) ? 0 : goesBack(key) ? -1 : 1;
  const int focus = m_containerRecord->focusIndex;
  const bool wrap = isWrapFocus();
  int index;
  bool stepFirst;
  if (start >= 0) {
    index = start;
    stepFirst = false;
  } else if (start == -2) {
    index = count - 1;
    stepFirst = false;
  } else {
    index = focus;
    stepFirst = true;
  }
  const int startIndex = index;
  for (int tried = 0;;) {
    if (stepFirst) {
      index += step;
      // Compared before wrapping, so the focused child itself can be the answer: with four
      // children, wrap on and focus 0, RIGHT tests 1, 2 and 3, then 4 passes this check and
      // becomes 0. Callers therefore compare the result with the child they already have.
      if (index == focus) return nullptr;
      if (wrap) {
        if (index < 0) index = count - 1;
      } else if (index < 0 || index >= count) {
        return nullptr;
      }
      index %= count;
    }
    stepFirst = true;
    TComponent* child = getChildAt(index);
    if (qualifies(child)) {
      if (outIndex) *outIndex = index;
      return child;
    }
    // With start 0 or -2 the start index is itself the first one tested, so meeting it must not
    // end the search; the count of tries below bounds the loop in that case.
    if (index == startIndex && start != 0 && start != -2) return nullptr;
    if (++tried >= count) return nullptr;
  }
}

// Bookkeeping only: no setFocus call and no event. Callers tell the old and new child themselves,
// in the order they need.
void TContainer::takeFocusChild(TComponent* child, int index) {
  m_containerRecord->focusedChild = child;
  m_containerRecord->focusIndex = child ? index : -1;
}

void TContainer::setFocusedChild(TComponent* child) {
  int index = indexOfChild(child);
  if (index < 0) return;
  TComponent* old = m_containerRecord->focused();
  // Asking for the current focus child again does nothing while it can take focus; once it can't,
  // the request becomes a search for the next child forward.
  if (child == old) {
    if (child->isFocusable() && child->isEnabled()) return;
    int found = -1;
    child = findFocusableChild(getLayoutMode() == LAYOUT_ROW ? ZIM_KEY_RIGHT : ZIM_KEY_DOWN, &found, -1);
    if (child == nullptr) return;
    index = found;
  } else if (!child->isFocusable() || !child->isEnabled()) {
    return;
  }
  // Holds the old child, since takeFocusChild replaces the record's reference to it while it is
  // still being dealt with.
  TRef keepOld(old);
  bool oldHadFocus = old != nullptr && old->isFocused();
  if (oldHadFocus) old->setFocus(false);
  m_containerRecord->previousFocusIndex = m_containerRecord->focusIndex;
  takeFocusChild(child, index);
  // Real focus is passed on only if the old child or this container had it. Otherwise the child is
  // just remembered until the container gains focus.
  if (oldHadFocus || isFocused()) child->setFocus(true);
  fireEvent(ZIM_EVENT_CHILD_FOCUS_MOVED, index);
}

void TContainer::setFocusIndex(int index) {
  if (TComponent* child = getChildAt(index)) setFocusedChild(child);
}

void TContainer::clearFocusedChild() {
  Record& r = *m_containerRecord;
  TRef keepOld(r.focusedChild);
  auto* old = keepOld.as<TComponent>();
  if (old == nullptr) return;
  r.previousFocusIndex = r.focusIndex;
  // The record is cleared before the old child is told, so code run by its setFocus already finds
  // no focus child here.
  takeFocusChild(nullptr, -1);
  if (old->isFocused()) old->setFocus(false);
}

bool TContainer::setFocus(bool focused, const TEvent* event) {
  Pin keepSelf(this);
  if (!focused) {
    // The child lets go before the container, and it stays remembered, so a later setFocus(true)
    // returns to it.
    if (TComponent* child = m_containerRecord->focused()) child->setFocus(false, event);
    TComponent::setFocus(false, event);
    return isFocused();
  }
  TComponent::setFocus(true, event);
  const bool keyDown = event != nullptr && event->getType() == TEvent::KEY_EVENT &&
                       event->getSubType() == TEvent::KEY_DOWN;
  const int key = keyDown ? event->getKeyValue() : 0;
  const int mode = getLayoutMode();
  // Focus arriving by an arrow enters at the near end. RIGHT or DOWN searches from the first child
  // and LEFT or UP from the last, stopping at the remembered child. With focus 2 of 4, RIGHT tests
  // 0 and 1, then meets 2 and leaves the remembered child in place.
  const int start = (key == ZIM_KEY_RIGHT || key == ZIM_KEY_DOWN) ? 0 : -2;
  TComponent* child = m_containerRecord->focused();
  if (child != nullptr) {
    if (child->isFocusable() && child->isEnabled()) {
      bool alongAxis = ((key == ZIM_KEY_RIGHT || key == ZIM_KEY_LEFT) && mode != LAYOUT_COLUMN) ||
                       ((key == ZIM_KEY_DOWN || key == ZIM_KEY_UP) && mode != LAYOUT_ROW);
      if (alongAxis) {
        int index = -1;
        TComponent* found = findFocusableChild(key, &index, start);
        if (found != nullptr && found != child) setFocusIndex(index);
      }
    } else {
      if (child->isFocused()) child->setFocus(false, event);
      // The remembered child can no longer take focus. Without a key press it is dropped and the
      // container holds the focus alone; an arrow gets the chance to pick another child.
      if (!keyDown) {
        takeFocusChild(nullptr, -1);
      } else if (isArrow(key)) {
        int index = -1;
        if (findFocusableChild(key, &index, start) != nullptr) setFocusIndex(index);
      }
    }
  }
  if (TComponent* now = m_containerRecord->focused()) now->setFocus(true, event);
  return isFocused();
}

TComponent* TContainer::getFocusedComponent(bool mustBeFocused) {
  // Follows the focus children downwards and answers the deepest one. With mustBeFocused the walk
  // stops at the container whose child is merely remembered.
  TComponent* child = m_containerRecord->focused();
  if (child == nullptr || (mustBeFocused && !child->isFocused())) return this;
  TComponent* found = child->getFocusedComponent(mustBeFocused);
  return found ? found : this;
}

// --- children --------------------------------------------------------------

void TContainer::moveForFlow(TComponent* child, TComponent* previous) {
  int mode = 0;
  CZimPoint offsets;
  child->getLayoutParams(mode, offsets);
  if (mode == 0) return;
  TRectangle last;
  previous->getBounds(last);
  TRectangle bounds;
  child->getBounds(bounds);
  // Bit 1 places the child to the right of the previous one, bit 2 below it, and bit 1 wins when
  // both are set. After a child at (10, 20) of 50 by 30, offsets (5, 0) give (65, 20) for bit 1
  // and (15, 50) for bit 2.
  if (mode & 1) {
    bounds.setX(last.getRight() + offsets.x);
    bounds.setY(last.getY() + offsets.y);
  } else if (mode & 2) {
    bounds.setX(last.getX() + offsets.x);
    bounds.setY(last.getBottom() + offsets.y);
  } else {
    return;
  }
  moveChild(child, bounds);
}

int TContainer::add(TComponent* child) {
  int index = getChildCount();
  return insertChild(index, child) ? index : -1;
}

bool TContainer::insertChild(int index, TComponent* child) {
  if (child == nullptr) return false;
  TObjectVector* list = TObjectVector::lazyCreate(m_containerRecord->children);
  if (list == nullptr || index < 0 || index > list->size()) return false;
  // A child may be in the list only once: removal and focus tracking find it by its first index.
  if (list->indexOf(child) >= 0 || child == this) return false;
  if (list->size() > 0 && isOptionFlag32()) {
    // Must run before the insertion; afterwards a visible child added at the end would be found as
    // its own predecessor. Hidden children are passed over and so leave no gap.
    for (int i = list->size() - 1; i >= 0; --i) {
      auto* last = static_cast<TComponent*>(list->elementAt(i));
      if (last->isVisible()) {
        moveForFlow(child, last);
        break;
      }
    }
  }
  if (list->insertAt(index, child) < 0) return false;
  child->setParent(this);
  if (TWindow* window = getWindow()) child->setWindow(window);
  Record& r = *m_containerRecord;
  bool takesFocus = false;
  bool candidate = child->isFocusable() && child->isEnabled();
  if (candidate) r.previousFocusIndex = r.focusIndex;
  // The first qualifying child becomes the focus child even if the container isn't focused. It
  // gets real focus at once only inside a focused container that has a parent.
  if (candidate && r.focused() == nullptr && child->isVisible()) {
    takeFocusChild(child, index);
    takesFocus = getParent() != nullptr && isFocused();
  } else if (r.focused() != nullptr && r.focusIndex >= index) {
    // Any child inserted before the focused one moves its index.
    ++r.focusIndex;
  }
  // Called with false as well, so a child that was focused elsewhere doesn't arrive still focused.
  if (candidate) child->setFocus(takesFocus);
  setUiLayoutDirty(true);
  // The flag lets doLayout fit this container's height to its children. A scrolling container
  // without it is left out, because there the content may change height without resizing the
  // container.
  if (child->isLayoutDirty() && !(isScrollingContainer() && !isOptionFlag())) setOptionFlag(true);
  return true;
}

bool TContainer::removeChild(TComponent* child) {
  int index = indexOfChild(child);
  return index >= 0 && removeChildAt(index);
}

bool TContainer::removeChildAt(int index) {
  TObjectVector* list = m_containerRecord->list();
  if (list == nullptr || index < 0 || index >= list->size()) return false;
  Record& r = *m_containerRecord;
  const bool row = getLayoutMode() == LAYOUT_ROW;
  int replacementIndex = -1;
  // Searched before the removal, while focusIndex still matches the list: forwards first, then
  // backwards. The result is used only if the removed child is the focus child.
  TComponent* replacement = findFocusableChild(row ? ZIM_KEY_RIGHT : ZIM_KEY_DOWN, &replacementIndex, -1);
  if (replacement == nullptr) replacement = findFocusableChild(row ? ZIM_KEY_LEFT : ZIM_KEY_UP, &replacementIndex, -1);
  auto* child = static_cast<TComponent*>(list->elementAt(index));
  // Keeps the child alive after the list drops it, as it still has to be detached and compared
  // with the focus child.
  TRef keep(child);
  list->removeAt(index);
  child->detachFromTree();
  r.previousFocusIndex = r.focusIndex;
  if (child == r.focused()) {
    if (replacement != nullptr && replacement != child) {
      // Indexes behind the gap move down by one: if focus child 1 is removed and 2 replaces it, 2
      // is stored as 1.
      takeFocusChild(replacement, replacementIndex > index ? replacementIndex - 1 : replacementIndex);
      if (isFocused()) replacement->setFocus(true);
    } else {
      takeFocusChild(nullptr, -1);
    }
  } else if (r.focused() != nullptr && r.focusIndex > index) {
    --r.focusIndex;
  }
  return true;
}

bool TContainer::removeAllChildren() {
  TObjectVector* list = m_containerRecord->list();
  if (list == nullptr || list->size() == 0) return false;
  TRef keepList(list);
  for (int i = 0; i < list->size(); ++i) static_cast<TComponent*>(list->elementAt(i))->detachFromTree();
  Record& r = *m_containerRecord;
  // Holds the focused child while the record and then the list give up their references.
  TRef keepFocused(r.focusedChild);
  r.previousFocusIndex = r.focusIndex;
  takeFocusChild(nullptr, -1);
  list->removeAll();
  return true;
}

bool TContainer::replaceChildAt(int index, TComponent* child) {
  TObjectVector* list = m_containerRecord->list();
  if (child == nullptr || list == nullptr || index < 0 || index >= list->size()) return false;
  auto* old = static_cast<TComponent*>(list->elementAt(index));
  if (old == child) return true;
  if (list->indexOf(child) >= 0 || child == this) return false;
  TRef keepOld(old);
  // The list is changed first, so if this fails the old child is still attached and the focus
  // untouched.
  if (!list->setElementAt(index, child)) return false;
  old->detachFromTree();
  child->setParent(this);
  child->setWindow(getWindow());
  Record& r = *m_containerRecord;
  if (old == r.focused()) {
    r.previousFocusIndex = r.focusIndex;
    // The new child inherits the focus if it qualifies. Otherwise the search steps forward from
    // this same index, which focusIndex still holds; if nothing is found, null and -1 clear the
    // focus.
    if (qualifies(child)) {
      takeFocusChild(child, index);
      if (isFocused()) child->setFocus(true);
    } else {
      int found = -1;
      TComponent* next =
          findFocusableChild(getLayoutMode() == LAYOUT_COLUMN ? ZIM_KEY_DOWN : ZIM_KEY_RIGHT, &found, -1);
      takeFocusChild(next, found);
      if (next != nullptr && isFocused()) next->setFocus(true);
    }
  }
  setUiLayoutDirty(true);
  return true;
}

void TContainer::getChildrenBounds(TRectangle& out) {
  TRectangle united;
  bool any = false;
  for (int i = 0; i < getChildCount(); ++i) {
    TComponent* child = getChildAt(i);
    if (!child->isVisible()) continue;
    TRectangle bounds;
    child->getBounds(bounds);
    // The first visible child starts the union. Starting from an empty rectangle would pull the
    // origin in: a lone 10 by 10 child at (50, 40) would give (0, 0, 60, 50).
    if (!any) {
      united = bounds;
      any = true;
    } else {
      int x = std::min(united.getX(), bounds.getX());
      int y = std::min(united.getY(), bounds.getY());
      int right = std::max(united.getRight(), bounds.getRight());
      int bottom = std::max(united.getBottom(), bounds.getBottom());
      united = TRectangle(x, y, right - x, bottom - y);
    }
  }
  out = any ? united : TRectangle();
}

void TContainer::setWindow(TWindow* window) {
  TComponent::setWindow(window);
  for (int i = 0; i < getChildCount(); ++i) getChildAt(i)->setWindow(window);
}

void TContainer::clearTouchLinks() {
  TComponent::clearTouchLinks();
  for (int i = 0; i < getChildCount(); ++i) getChildAt(i)->clearTouchLinks();
}

void TContainer::forgetLinksInto(TComponent* leaving) {
  TComponent::forgetLinksInto(leaving);
  for (int i = 0; i < getChildCount(); ++i) getChildAt(i)->forgetLinksInto(leaving);
}

TComponent* TContainer::findComponentById(uint32_t id) {
  // Tests the container first and then each child's subtree in list order, so with duplicate ids
  // the first one met wins.
  if (getId() == id) return this;
  for (int i = 0; i < getChildCount(); ++i) {
    if (TComponent* found = getChildAt(i)->findComponentById(id)) return found;
  }
  return nullptr;
}

// Compares addresses as plain numbers and doesn't dereference the one passed in, so a stale word
// from an event can be tested before it is used as a component.
bool TContainer::holdsDescendant(uintptr_t address) {
  for (int i = 0; i < getChildCount(); ++i) {
    TComponent* child = getChildAt(i);
    if (reinterpret_cast<uintptr_t>(child) == address) return true;
    auto* inner = dynamic_cast<TContainer*>(child);
    if (inner != nullptr && inner->holdsDescendant(address)) return true;
  }
  return false;
}

void TContainer::setOptionFlag(bool option) {
  (void)option;
  // The argument is ignored: a call with false sets the flag too, so it can't be cleared through
  // this method.
  TComponent::setOptionFlag(true);
}

void TContainer::setLayoutDirty(bool dirty, bool force) {
  (void)force;
  TComponent::setLayoutDirty(dirty, true);
}

void TContainer::fireChildSelected() { fireEvent(ZIM_EVENT_CHILD_SELECTED, m_containerRecord->focusIndex); }

void TContainer::fireChildFocusShown() {
  if (m_containerRecord->focusIndex < 0) return;
  // A listener may drop the last outside reference to this container, and getParent is still
  // needed after the event. Each ancestor reports its own focus index, and the chain ends at one
  // that has none.
  Pin keepSelf(this);
  fireEvent(ZIM_EVENT_CHILD_FOCUS_SHOWN, m_containerRecord->focusIndex);
  if (TContainer* parent = getParent()) parent->fireChildFocusShown();
}

void TContainer::fireChildFocusHidden() {
  if (m_containerRecord->focusIndex < 0) return;
  Pin keepSelf(this);
  fireEvent(ZIM_EVENT_CHILD_FOCUS_HIDDEN, m_containerRecord->focusIndex);
  if (TContainer* parent = getParent()) parent->fireChildFocusHidden();
}

// --- input -----------------------------------------------------------------

bool TContainer::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (event.getType() == TEvent::MEDIA_EVENT) {
    // The component word is only trusted when it names a component below.
    uintptr_t word = event.getComponentWord();
    if (word == 0 || !holdsDescendant(word)) return false;
    return event.getComponent()->processKeyEvent(event);
  }
  if (event.getType() != TEvent::KEY_EVENT) return false;
  const int key = event.getKeyValue();
  const int keyType = event.getSubType();
  Record& r = *m_containerRecord;
  // With select-to-container on, SELECT bypasses the children and is handled at the end of this
  // method.
  if (!(isSelectToContainer() && key == ZIM_KEY_SELECT)) {
    TComponent* child = r.focused();
    if (child != nullptr) {
      if (qualifies(child)) {
        // Handling the key may remove the child from this container, so it is held until the call
        // returns.
        TRef keepChild(child);
        if (child->processKeyEvent(event)) {
          if (key == ZIM_KEY_SELECT && keyType == TEvent::KEY_DOWN) fireChildSelected();
          return true;
        }
      }
    } else if (TComponent::processKeyEvent(event)) {
      return true;
    }
  }
  if (isArrow(key) && (keyType == TEvent::KEY_DOWN || keyType == TEvent::KEY_REPEAT)) {
    int index = -1;
    TComponent* found = findFocusableChild(key, &index, -1);
    TComponent* old = r.focused();
    // Answering false hands the arrow to the parent, which then tries its own children; this is
    // how focus leaves a nested container at its edge.
    if (found == nullptr || found == old) return false;
    TRef keepOld(old);
    TRef keepFound(found);
    if (old != nullptr) old->setFocus(false);
    r.previousFocusIndex = r.focusIndex;
    takeFocusChild(found, index);
    // The event goes along so that a nested container can read the arrow and enter at its near
    // end.
    found->setFocus(true, &event);
    fireEvent(ZIM_EVENT_CHILD_FOCUS_MOVED, index);
    TRectangle area;
    found->getBounds(area);
    if (old != nullptr) {
      TRectangle before;
      old->getBounds(before);
      area.unite(before);
    }
    TRectangle own;
    getBounds(own);
    // Old and new areas are united so both focus looks are redrawn. A derived container whose area
    // reaches below its own height is repainted whole instead.
    if (getClass() == &s_class || area.getBottom() <= own.getHeight()) {
      repaintRect(area);
    } else {
      repaint();
    }
    return true;
  }
  if (key == ZIM_KEY_SELECT && keyType != TEvent::KEY_REPEAT) {
    return isSelectToContainer() && TComponent::processKeyEvent(event);
  }
  return false;
}

bool TContainer::processTouchEvent(TEvent& event) { return processTouchEventAt(event, event.getPoint()); }

bool TContainer::processTouchEventAt(TEvent& event, const CZimPoint& point) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  const bool release = action == ZIM_TOUCH_RELEASE;
  const bool plainOrder = isOptionFlag4();
  TComponent* focused = m_containerRecord->focused();

  auto deliver = [&](TComponent* child, const TRectangle& bounds) {
    TEvent copy(event);
    // Children expect points relative to themselves: (120, 50) for a child at (100, 40) arrives as
    // (20, 10). The copy leaves the caller's event unchanged.
    copy.setTouchEvent(action, CZimPoint(point.x - bounds.getX(), point.y - bounds.getY()));
    return child->processTouchEvent(copy);
  };

  // The focus child is painted last, so it is asked first. If it contains the point its answer is
  // final, and children beneath it are not tried.
  if (!plainOrder && qualifies(focused)) {
    TRectangle bounds;
    focused->getBounds(bounds);
    if (bounds.contains(point)) {
      TRef keepChild(focused);
      bool handled = deliver(focused, bounds);
      if (handled && !release) return true;
      if (handled && release) fireChildSelected();
      if (release && isFocusVisible()) setFocusVisible(false, true);
      return handled;
    }
  }
  for (int i = getChildCount() - 1; i >= 0; --i) {
    TComponent* child = getChildAt(i);
    if (!plainOrder && child == focused) continue;
    if (!qualifies(child)) continue;
    TRectangle bounds;
    child->getBounds(bounds);
    if (!bounds.contains(point)) continue;
    TRef keepChild(child);
    bool handled = deliver(child, bounds);
    // At most one child sees a touch: the topmost qualifying one under the point. If it declines,
    // neither a lower child nor the container is asked.
    if (!handled) return false;
    // The focus child is read again because handling the touch may have changed it.
    if (child == m_containerRecord->focused() && release) fireChildSelected();
    if (release && isFocusVisible()) setFocusVisible(false, true);
    return true;
  }
  if (isOptionFlag128()) return TComponent::processTouchEvent(event);
  return false;
}

// --- layout and painting ---------------------------------------------------

bool TContainer::computeAutoBounds(TRectangle& out) {
  TRectangle children;
  getChildrenBounds(children);
  // Measures from the origin, so space before the first child is kept: a lone child of 50 by 20 at
  // (10, 5) gives 60 by 25.
  setBounds(TRectangle(0, 0, std::max(0, children.getRight()), std::max(0, children.getBottom())));
  getBounds(out);
  return true;
}

// Answers true only if this container's own height was refitted, which tells the parent's doLayout
// to shift the siblings below it.
bool TContainer::doLayout() {
  if (!isLayoutDirty()) return false;
  Pin keepSelf(this);
  TComponent::doLayout();
  CZimPoint savedOffset;
  if (isUiLayoutDirty()) {
    getUi();
    if (isScrollingContainer()) savedOffset = getLayoutScrollOffset();
    layoutByUi();
    setUiLayoutDirty(false);
  }
  const int count = getChildCount();
  // Notes where the look put each child before any of them lays itself out; the later passes
  // measure growth against these bounds.
  for (int i = 0; i < count; ++i) {
    TComponent* child = getChildAt(i);
    TRectangle bounds;
    child->getBounds(bounds);
    child->setLaidOutBounds(bounds);
  }
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    TComponent* child = getChildAt(i);
    if (child->isLayoutDirty() && child->doLayout()) changed = true;
  }
  if (changed) {
    if (isScrollingContainer() && !isOptionFlag()) {
      setUiLayoutDirty(true);
      setLayoutScrollOffset(savedOffset);
      return false;
    }
    for (int i = 0; i < count; ++i) {
      TComponent* grown = getChildAt(i);
      if (!grown->isOptionFlag()) continue;
      TRectangle before;
      grown->getLaidOutBounds(before);
      TRectangle now;
      grown->getBounds(now);
      if (!before.isValid()) {
        grown->setLaidOutBounds(now);
        continue;
      }
      if (before == now) continue;
      const int oldBottom = before.getBottom();
      // The height change is added to each sibling that was laid out at or below the old bottom.
      // If a child at y 0 grows from 20 to 35, one at y 20 moves to 35. The test uses noted
      // positions and the move uses current ones, so growth of several children adds up.
      const int delta = now.getHeight() - before.getHeight();
      for (int j = 0; j < count; ++j) {
        if (j == i || delta == 0) continue;
        TComponent* sibling = getChildAt(j);
        TRectangle laidOut;
        sibling->getLaidOutBounds(laidOut);
        if (laidOut.getY() < oldBottom) continue;
        TRectangle moved;
        sibling->getBounds(moved);
        moved.setY(moved.getY() + delta);
        moveChild(sibling, moved);
        sibling->setUiLayoutDirty(true);
        sibling->repaint();
      }
    }
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
      TRectangle bounds;
      getChildAt(i)->getBounds(bounds);
      right = std::max(right, bounds.getRight());
      bottom = std::max(bottom, bounds.getBottom());
    }
    (void)right;
    setUiLayoutDirty(true);
    TRectangle laidOut;
    getLaidOutBounds(laidOut);
    if (isOptionFlag() && bottom != laidOut.getHeight()) {
      TRectangle minimum;
      getMinimumBounds(minimum);
      TRectangle resized(laidOut);
      resized.setHeight(std::max(bottom, minimum.getHeight()));
      // Height follows the lowest child but not below the minimum: a container laid out 100 high
      // whose children now end at 115 becomes 115 high.
      moveChild(this, resized);
      fireEvent(ZIM_EVENT_RESIZED, 0);
      if (TWindow* window = getWindow()) window->repaint();
      return true;
    }
  }
  repaint();
  return false;
}

bool TContainer::paint(CZimGraphics* graphics) {
  if (graphics == nullptr || !isVisible()) return false;
  TRectangle saved;
  graphics->getClip(saved);
  bool paintedAll = TComponent::paint(graphics);
  graphics->setClip(saved);
  // The look has already painted the children, so painting them here would draw them twice.
  if (paintedAll) return true;
  TRectangle bounds;
  getBounds(bounds);
  TRectangle clip;
  if (!TRectangle::intersect(clip, saved, bounds)) return false;
  const CZimPoint origin = bounds.getOrigin();
  graphics->translate(origin);
  // With this flag children are cut at the container's edges; without it they may draw outside its
  // bounds, up to the caller's clip.
  if (isOptionFlag64()) {
    TRectangle local;
    graphics->getClip(local);
    TRectangle inside;
    if (!TRectangle::intersect(inside, local, TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()))) {
      inside = TRectangle(0, 0, 0, 0);
    }
    graphics->setClip(inside);
  }
  // Taken after the translation, so it is in the children's coordinates. It is restored after each
  // child, so a clip set by one doesn't affect the next.
  TRectangle childClip;
  graphics->getClip(childClip);
  TComponent* focused = isOptionFlag4() ? nullptr : m_containerRecord->focused();
  auto paintChild = [&](TComponent* child) {
    if (!child->isVisible()) return;
    TRectangle area;
    child->getBounds(area);
    TRectangle meet;
    if (!TRectangle::intersect(meet, childClip, area)) return;
    child->paint(graphics);
    graphics->setClip(childClip);
  };
  for (int i = 0; i < getChildCount(); ++i) {
    TComponent* child = getChildAt(i);
    if (child != focused) paintChild(child);
  }
  if (focused != nullptr && indexOfChild(focused) >= 0) paintChild(focused);
  // The translation is undone before the clip is restored, because the saved clip is in the
  // parent's coordinates.
  graphics->translate(CZimPoint(-origin.x, -origin.y));
  graphics->setClip(saved);
  return true;
}

void TContainer::applyFlowLayout() {
  if (!isOptionFlag32() || getChildCount() == 0) return;
  TComponent* previous = nullptr;
  for (int i = 0; i < getChildCount(); ++i) {
    TComponent* child = getChildAt(i);
    if (!child->isVisible()) continue;
    // Each child is placed against a predecessor that has already been moved, so one pass carries
    // a shift through the whole chain. The first visible child stays where it is and anchors the
    // rest.
    if (previous != nullptr) moveForFlow(child, previous);
    previous = child;
  }
  setUiLayoutDirty(true);
}
