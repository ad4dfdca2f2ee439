/*
 * Keeps an on/off state in a private record and turns a soft key press or a tap into a toggle
 * followed by an event. Both inputs meet in toggle, which flips the state, renews the soft key
 * caption and then reports the change; setState changes the state without a report. Group queries
 * walk the parent's children each time, so no list of members has to be maintained. The caption is
 * applied only while the box has focus, which is why gaining focus renews it too.
 */
#include "widgets/TCheckBox.h"

#include "base/TRef.h"
#include "ui/TContainer.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {
constexpr uint32_t kSoftkeyLabelOn = 1u << 1;

// Position 0 is the left soft key, 1 the centre (select), any other the right.
int keyFor(int position) {
  if (position == 0) return ZIM_KEY_SOFT1;
  if (position == 1) return ZIM_KEY_SELECT;
  return ZIM_KEY_SOFT2;
}
}  // namespace

struct TCheckBox::Record {
  uint32_t flags = kSoftkeyLabelOn;
  int softkeyPosition = 1;
  TString uncheckedText;
  TString checkedText;
  // The references keep the caller's labels for as long as the record holds them.
  TRef uncheckedLabel;
  TRef checkedLabel;
  uint8_t state = 0;
  uint8_t touch[3] = {0, 0, 0};
};

TCheckBox::TCheckBox() : m_checkRecord(new Record()) {
  m_checkRecord->uncheckedText = TString("Check");
  m_checkRecord->checkedText = TString("UnCheck");
  setImagePlacement(kDefaultPlacement);
}

TCheckBox::~TCheckBox() { delete m_checkRecord; }

uint8_t TCheckBox::getState() { return m_checkRecord->state; }

bool TCheckBox::setState(uint8_t state) {
  m_checkRecord->state = state;
  repaint();
  return true;
}

bool TCheckBox::isGroupMember(TComponent* child) {
  // The class must match exactly, so a sibling of a derived class is no member. The casts to
  // TCheckBox elsewhere rely on this test.
  return child == this || (child && child->getClass() == &s_class);
}

bool TCheckBox::isGroupChecked() {
  // The box's own state counts when it is anything but 0, a sibling's only when it is exactly 1.
  // Being checked itself answers even without a parent.
  if (m_checkRecord->state != 0) return true;
  TContainer* parent = getParent();
  if (!parent) return false;
  for (int i = 0; i < parent->getChildCount(); ++i) {
    TComponent* child = parent->getChildAt(i);
    if (child != this && isGroupMember(child) && static_cast<TCheckBox*>(child)->getState() == 1) return true;
  }
  return false;
}

bool TCheckBox::getGroupStates(uint8_t* out, bool compact) {
  TContainer* parent = getParent();
  if (!parent || !out) return false;
  int next = 0;
  for (int i = 0; i < parent->getChildCount(); ++i) {
    TComponent* child = parent->getChildAt(i);
    uint8_t value = 0;
    const bool member = isGroupMember(child);
    if (member) {
      const uint8_t s = static_cast<TCheckBox*>(child)->getState();
      value = child == this ? (s != 0 ? 1 : 0) : (s == 1 ? 1 : 0);
    }
    // For a label, a checked box and an unchecked box, the full form writes 0, 1, 0 and the
    // compact form 1, 0. Without a parent or buffer nothing is written.
    if (!compact) out[i] = value;
    else if (member) out[next++] = value;
  }
  return true;
}

void TCheckBox::setSoftkeyLabel(int position, const TString& checkedText, const TString& uncheckedText,
                                TImageLabel* checkedLabel, TImageLabel* uncheckedLabel) {
  // Only stores the settings. The caption changes at the next toggle or gain of focus, when
  // updateSoftkeyLabel reads them.
  Record& r = *m_checkRecord;
  r.softkeyPosition = position;
  r.checkedText = checkedText;
  r.uncheckedText = uncheckedText;
  r.checkedLabel = checkedLabel;
  r.uncheckedLabel = uncheckedLabel;
}

bool TCheckBox::isSoftkeyLabelEnabled() { return (m_checkRecord->flags & kSoftkeyLabelOn) != 0; }

void TCheckBox::setSoftkeyLabelEnabled(bool enabled) {
  if (enabled) m_checkRecord->flags |= kSoftkeyLabelOn;
  else m_checkRecord->flags &= ~kSoftkeyLabelOn;
}

bool TCheckBox::isTouchPending() { return m_checkRecord->touch[2] != 0; }

int TCheckBox::getSoftkeyPosition() { return m_checkRecord->softkeyPosition; }

void TCheckBox::clearGroup() {
  if (TContainer* parent = getParent()) {
    for (int i = 0; i < parent->getChildCount(); ++i) {
      TComponent* child = parent->getChildAt(i);
      if (!isGroupMember(child)) continue;
      auto* box = static_cast<TCheckBox*>(child);
      box->m_checkRecord->touch[0] = 0;
      box->m_checkRecord->touch[1] = 0;
      // Goes through setState, so each member repaints but no unchecked event is sent.
      box->setState(0);
    }
  } else {
    m_checkRecord->touch[0] = 0;
    m_checkRecord->touch[1] = 0;
    setState(0);
  }
  if (TWindowStack* stack = getStack()) stack->setTouchEventHook(nullptr);
}

// The soft key names what it does next: "Check" while unchecked, "UnCheck"
// while checked (or the label given for that state). The caption is kept
// with the box's own soft keys, which the pane shows while it has focus.
void TCheckBox::updateSoftkeyLabel() {
  Record& r = *m_checkRecord;
  // Without focus nothing is written; setFocus calls this again once the box gains it.
  if (!(r.flags & kSoftkeyLabelOn) || !isFocused()) return;
  TWindow* window = getWindow();
  TWindowStack* stack = getStack();
  if (!window || !window->usesSoftkeyPane() || !stack || !stack->getSoftkeyPane()) return;
  TSoftkeyPane* pane = stack->getSoftkeyPane();
  const bool checked = r.state != 0;
  const TString& text = checked ? r.checkedText : r.uncheckedText;
  auto* label = (checked ? r.checkedLabel : r.uncheckedLabel).as<TImageLabel>();
  const int position = r.softkeyPosition;
  if (label) {
    // A given label takes the text and becomes the component for its one position; the other two
    // positions are passed as null.
    label->setText(text);
    setSoftkeyComponents(position == 0 ? label : nullptr, position == 1 ? label : nullptr,
                         position != 0 && position != 1 ? label : nullptr, true);
  } else {
    // The three current texts are read first so that only one is replaced and the other two go
    // back unchanged.
    TString left, center, right;
    getSoftkeyTexts(left, center, right);
    (position == 0 ? left : position == 1 ? center : right) = text;
    setSoftkeyTexts(left, center, right);
  }
  pane->updateFromComponent(this);
  pane->repaint();
}

void TCheckBox::toggle(TEvent* keyEvent) {
  const bool wasChecked = m_checkRecord->state != 0;
  m_checkRecord->state = wasChecked ? 0 : 1;
  // State and caption are settled before the event goes out, so a handler that asks getState gets
  // the new value.
  updateSoftkeyLabel();
  const int code = wasChecked ? kUncheckedEvent : kCheckedEvent;
  if (keyEvent) {
    // The incoming key event is itself turned into the component event, so the caller must not
    // treat it as a key afterwards; processKeyEvent returns at once.
    keyEvent->setComponentEvent(this, code, 0);
    sendEvent(*keyEvent);
  } else {
    fireEvent(code, 0);
    repaint();
  }
}

bool TCheckBox::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (!isFocusable() || !isEnabled()) return false;
  // Only the key for the configured position toggles: position 1 waits for Select, 0 for the left
  // soft key. Other keys go on to the image label.
  if (event.getType() == TEvent::KEY_EVENT && event.getSubType() == TEvent::KEY_DOWN &&
      event.getKeyValue() == keyFor(m_checkRecord->softkeyPosition)) {
    toggle(&event);
    return true;
  }
  return TImageLabel::processKeyEvent(event);
}

bool TCheckBox::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  // A release toggles only while the box is still highlighted, and this is tested before the base
  // class handles the same release.
  if (event.getSubType() == ZIM_TOUCH_RELEASE && isFocusVisible()) toggle(nullptr);
  return TImageLabel::processTouchEvent(event);
}

void TCheckBox::onTouchEvent(TEvent& event) {
  if (event.getSubType() != ZIM_TOUCH_RELEASE) return;
  Record& r = *m_checkRecord;
  // A release ends the gesture: the touch marks are cleared, with a repaint only if the third was
  // set, and the stack's hook is removed.
  r.touch[0] = 0;
  r.touch[1] = 0;
  if (r.touch[2] == 1) repaint();
  r.touch[2] = 0;
  if (TWindowStack* stack = getStack()) stack->setTouchEventHook(nullptr);
}

bool TCheckBox::setFocus(bool focused, const TEvent* event) {
  // The base class goes first because updateSoftkeyLabel does nothing until isFocused is true.
  const bool answer = TImageLabel::setFocus(focused, event);
  if (focused) {
    updateSoftkeyLabel();
  } else {
    Record& r = *m_checkRecord;
    r.touch[1] = 0;
    if (r.touch[2] == 1) repaint();
    r.touch[2] = 0;
  }
  return answer;
}
