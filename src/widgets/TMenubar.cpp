/*
 * Stores image pairs in fixed slots and turns touches into events. A press captures the touch and
 * remembers its slot; a release on that same slot fires the item or more event, while a drag off
 * it drops the press. Losing the focus drops it too.
 */
#include "widgets/TMenubar.h"

#include "base/TEventGuard.h"
#include "graphics/TImage.h"

TMenubar::TMenubar() { setFocusable(true); }
TMenubar::~TMenubar() = default;

void TMenubar::addItem(TImage* normal, TImage* pressed) {
  if ((!normal && !pressed) || m_itemCount >= kMaxItems) return;
  m_normalImages[m_itemCount].assign(normal);
  m_pressedImages[m_itemCount].assign(pressed);
  ++m_itemCount;
}

// With five items and the more button on, the last slot is taken over, so 4 is returned; three
// items still give 3.
int TMenubar::getItemCount() const { return m_itemCount == kMaxItems && m_moreButton ? kMaxItems - 1 : m_itemCount; }

TImage* TMenubar::getItemImage(int index, bool pressed) const {
  if (index < 0 || index >= kMaxItems) return nullptr;
  return (pressed ? m_pressedImages[index] : m_normalImages[index]).as<TImage>();
}

void TMenubar::setMoreButton(bool on) {
  m_moreButton = on ? 1 : 0;
  setUiLayoutDirty(true);
}

// Three items put the more button in slot 3; five put it in slot 4, over the fifth item.
int TMenubar::moreSlot() const { return m_itemCount == kMaxItems ? kMaxItems - 1 : m_itemCount; }

bool TMenubar::setFocus(bool focused, const TEvent* event) {
  if (!focused) m_pressedIndex = -1;
  return TComponent::setFocus(focused, event);
}

bool TMenubar::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  const auto action = static_cast<ZimTouchAction>(event.getSubType());
  switch (action) {
    case ZIM_TOUCH_PRESS:
    case ZIM_TOUCH_DOUBLE_CLICK: {
      captureTouch();
      const int slot = contains(event);
      if (m_pressedIndex < 0 && slot >= 0) {
        m_pressedIndex = slot;
        repaint();
      }
      fireEvent(kPressedEvent, 0);
      if (!isFocused()) requestFocus(0);
      return true;
    }
    case ZIM_TOUCH_MOVE:
      // Once the press is dropped, moving back does not restore it, so the release then sends only
      // the released event.
      if (contains(event) != m_pressedIndex) {
        repaint();
        m_pressedIndex = -1;
        fireEvent(kReleasedEvent, 0);
      }
      return true;
    case ZIM_TOUCH_RELEASE: {
      releaseTouchCapture();
      const int slot = contains(event);
      if (m_pressedIndex >= 0) {
        const int pressed = m_pressedIndex;
        repaint();
        // Cleared before the events go out, so a handler that asks for the pressed index gets -1.
        m_pressedIndex = -1;
        if (slot != pressed) return true;
        if (m_moreButton && slot == moreSlot())
          fireEvent(kMoreEvent, slot);
        else
          fireEvent(kItemEvent, slot);
      }
      fireEvent(kReleasedEvent, 0);
      return true;
    }
    default:
      return false;
  }
}
