/*
 * Keeps a list of texts and the index of the shown one, and copies that item's text into the label
 * whenever the selection moves. Keys and touches both go through step, which finds the new index
 * and sends the events. Two pressed flags in the record link a step to the release that confirms
 * it: the release sends its event only while a flag is set, so whatever ends a press early has to
 * clear them.
 */
#include "widgets/TSpin.h"

#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "widgets/LookProperties.h"

namespace {
constexpr int kCentred = 18;  // centre, vertical middle
}

struct TSpin::Record {
  uint32_t flags = SFLAG_WRAP;
  // -1 while the list is empty; insertItem and removeItem move it along with the items.
  int selectedIndex = -1;
  TRef items;  // TObjectVector of TObjTString
};

TSpin::TSpin() : m_spinRecord(zimNew<Record>()) { setAlignment(kCentred); }

TSpin::~TSpin() {
  if (m_spinRecord) {
    // The list is emptied first, so the texts go even if someone still holds the vector from
    // getItems.
    if (auto* items = m_spinRecord->items.as<TObjectVector>()) items->removeAll();
    m_spinRecord->items.release();
  }
  zimDelete(m_spinRecord);
  m_spinRecord = nullptr;
}

void TSpin::setSpinFlag(uint32_t flag, bool on) {
  if (!m_spinRecord) return;
  m_spinRecord->flags = on ? (m_spinRecord->flags | flag) : (m_spinRecord->flags & ~flag);
}
bool TSpin::hasSpinFlag(uint32_t flag) const { return m_spinRecord && (m_spinRecord->flags & flag) != 0; }

void TSpin::setWrap(bool wrap) { setSpinFlag(SFLAG_WRAP, wrap); }
bool TSpin::isWrap() const { return hasSpinFlag(SFLAG_WRAP); }
bool TSpin::isPreviousPressed() { return hasSpinFlag(SFLAG_PREVIOUS_PRESSED); }
bool TSpin::isNextPressed() { return hasSpinFlag(SFLAG_NEXT_PRESSED); }

void TSpin::clearPressed() { setSpinFlag(SFLAG_PREVIOUS_PRESSED | SFLAG_NEXT_PRESSED, false); }

TObjectVector* TSpin::getItems() { return m_spinRecord ? TObjectVector::lazyCreate(m_spinRecord->items) : nullptr; }

// Reads the reference as it is, so that merely counting does not create the list.
int TSpin::getItemCount() {
  auto* items = m_spinRecord ? m_spinRecord->items.as<TObjectVector>() : nullptr;
  return items ? items->size() : 0;
}

TString TSpin::getItemText(int index) {
  auto* items = m_spinRecord ? m_spinRecord->items.as<TObjectVector>() : nullptr;
  auto* text = items ? static_cast<TObjTString*>(items->elementAt(index)) : nullptr;
  return text ? text->getString() : TString();
}

bool TSpin::setItemText(int index, const TString& text) {
  if (index < 0 || index >= getItemCount()) return false;
  auto* value = new TObjTString(text);
  if (!value) return false;
  TRef hold(value);
  return getItems()->setElementAt(index, value);
}

int TSpin::getSelectedIndex() { return m_spinRecord ? m_spinRecord->selectedIndex : -1; }

bool TSpin::setSelectedIndex(int index) {
  // Without a record the count is 0, so an index that passes this check also proves that the
  // record exists.
  if (index < 0 || index >= getItemCount()) return false;
  m_spinRecord->selectedIndex = index;
  setText(getItemText(index));
  return true;
}

void TSpin::select(int index) { setSelectedIndex(index); }

bool TSpin::addItem(const TString& text) { return insertItem(getItemCount(), text); }

bool TSpin::insertItem(int index, const TString& text) {
  TObjectVector* items = getItems();
  if (!items || index < 0 || index > items->size()) return false;
  auto* value = new TObjTString(text);
  if (!value) return false;
  TRef hold(value);
  if (items->insertAt(index, value) < 0) return false;
  // Items from the insertion point on move up by one. With item 2 shown, inserting at 1 or 2 makes
  // it 3, and inserting at 3 changes nothing. In an empty list the index is -1 and is not shifted.
  if (index <= m_spinRecord->selectedIndex) ++m_spinRecord->selectedIndex;
  if (items->size() == 1) setSelectedIndex(0);
  return true;
}

bool TSpin::removeItem(int index) {
  const int count = getItemCount();
  if (index < 0 || index >= count) return false;
  int& selected = m_spinRecord->selectedIndex;
  // Decided with the count from before the removal. Of four items with 3 shown, removing 3 or 1
  // leaves 2 selected; with 1 shown, removing 1 keeps the index, which then stands for the item
  // that followed.
  if ((selected == count - 1 && index == selected) || index < selected) --selected;
  getItems()->removeAt(index);
  if (getItemCount() == 0) {
    selected = -1;
    setText(TString());
  } else {
    setText(getItemText(selected));
  }
  return true;
}

void TSpin::removeAllItems() {
  if (auto* items = m_spinRecord ? m_spinRecord->items.as<TObjectVector>() : nullptr) items->removeAll();
  if (m_spinRecord) m_spinRecord->selectedIndex = -1;
  setText(TString());
}

void TSpin::confirmSelection() { fireEvent(kEventConfirmed, getSelectedIndex()); }

bool TSpin::stepPrevious() { return step(true); }
bool TSpin::stepNext() { return step(false); }

bool TSpin::step(bool back) {
  fireEvent(back ? kEventPrevious : kEventNext, 0);
  // Counted after the event above, so items that its handler adds or removes are taken into
  // account. An empty list counts as handled but sends no change event.
  const int count = getItemCount();
  if (count == 0) {
    repaint();
    return true;
  }
  const int selected = getSelectedIndex();
  // Going back, an index of -1 is treated like the first item. With three items and wrapping, back
  // from 0 gives 2 and on from 2 gives 0.
  const bool atEnd = back ? selected <= 0 : selected >= count - 1;
  if (atEnd && !isWrap()) return false;
  if (atEnd)
    select(back ? count - 1 : 0);
  else
    select(back ? selected - 1 : selected + 1);
  // The new text starts from its beginning, not from where the old one had scrolled to.
  setMarqueeOffset(0);
  fireEvent(kEventChanged, getSelectedIndex());
  repaint();
  return true;
}

bool TSpin::setFocus(bool focused, const TEvent* event) {
  const bool answer = TImageLabel::setFocus(focused, event);
  // Losing the focus ends a press without confirming it.
  if (!focused) clearPressed();
  return answer;
}

bool TSpin::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (!isFocusable() || !isEnabled()) return false;
  if (event.getType() != TEvent::KEY_EVENT) return TImageLabel::processKeyEvent(event);
  const int key = event.getKeyValue();
  const bool back = key == ZIM_KEY_LEFT;
  const bool arrow = back || key == ZIM_KEY_RIGHT;
  if (event.getSubType() == TEvent::KEY_DOWN) {
    if (arrow) {
      // At an end without wrapping the step fails; the base class then gets the key, and no
      // pressed flag is set for it.
      if (!(back ? stepPrevious() : stepNext())) return TImageLabel::processKeyEvent(event);
      setSpinFlag(SFLAG_PREVIOUS_PRESSED, back);
      setSpinFlag(SFLAG_NEXT_PRESSED, !back);
      return true;
    }
    // Another key breaks off the press, so the arrow's key-up that follows confirms nothing.
    clearPressed();
    repaint();
    return TImageLabel::processKeyEvent(event);
  }
  if (event.getSubType() == TEvent::KEY_UP) {
    if (arrow) {
      // Only the key-up of the arrow that stepped confirms, and it does so once, since the flags
      // are cleared next.
      if (back ? isPreviousPressed() : isNextPressed()) confirmSelection();
      clearPressed();
      repaint();
      return true;
    }
    clearPressed();
    repaint();
  }
  return TImageLabel::processKeyEvent(event);
}

bool TSpin::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  const int action = event.getSubType();
  switch (action) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK:
      captureTouch();
      [[fallthrough]];
    case ZIM_TOUCH_MOVE:
    case ZIM_TOUCH_REPEAT: {
      if (!isFocused()) requestFocus(0);
      const int hit = contains(event);
      if (hit != lookprop::kSpinHitPrevious && hit != lookprop::kSpinHitNext) {
        // Sliding off a pressed arrow confirms as a release would; clearing the flags keeps the
        // later release from confirming again.
        const bool wasPressed = isPreviousPressed() || isNextPressed();
        if (wasPressed) confirmSelection();
        clearPressed();
        repaint();
        const bool handled = TImageLabel::processTouchEvent(event);
        return handled || wasPressed;
      }
      // Moving over an arrow does not step; presses and repeats do.
      if (action == ZIM_TOUCH_MOVE) return false;
      const bool back = hit == lookprop::kSpinHitPrevious;
      // Set before the step and whatever its result, so a press at an end without wrapping is
      // still confirmed on release.
      setSpinFlag(SFLAG_PREVIOUS_PRESSED, back);
      setSpinFlag(SFLAG_NEXT_PRESSED, !back);
      if (back)
        stepPrevious();
      else
        stepNext();
      TImageLabel::processTouchEvent(event);
      return true;
    }
    case ZIM_TOUCH_RELEASE: {
      if (isPreviousPressed() || isNextPressed()) {
        releaseTouchCapture();
        confirmSelection();
      }
      const bool handled = TImageLabel::processTouchEvent(event);
      clearPressed();
      repaint();
      return handled;
    }
    default:
      return false;
  }
}
