/*
 * Keeps at most one button among a parent's children selected and lets that choice be made by one
 * key or by touch. Both input handlers go through setSelected, which sets the flag, switches off
 * the selected sibling and then sends the event; after that updateSoftkeyLabel rewrites the pane's
 * caption. The group is not stored: it is found by walking the parent's children with
 * isGroupMember. Flags, caption and key position live in a heap record that the button creates and
 * deletes.
 */
#include "widgets/TRadioButton.h"

#include "base/TRef.h"
#include "ui/TContainer.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {
constexpr uint32_t kSoftkeyLabelOn = 1u << 1;
constexpr uint32_t kSelected = 1u << 16;
constexpr uint32_t kTouched = 1u << 17;

// Maps positions as updateSoftkeyLabel does: 0 and 1 have a case of their own and any other number
// counts as the second soft key. The two must agree, or the caption would stand on one key while
// another one selects.
int keyFor(int position) {
  if (position == 0) return ZIM_KEY_SOFT1;
  if (position == 1) return ZIM_KEY_SELECT;
  return ZIM_KEY_SOFT2;
}
}  // namespace

struct TRadioButton::Record {
  uint32_t flags = kSoftkeyLabelOn;
  int softkeyPosition = 1;
  TString text;
  TRef label;
};

TRadioButton::TRadioButton() : m_radioRecord(new Record()) {
  m_radioRecord->text = TString("Select");
  setImagePlacement(kDefaultPlacement);
}

TRadioButton::~TRadioButton() { delete m_radioRecord; }

bool TRadioButton::hasFlagBit(uint32_t bit) { return (m_radioRecord->flags & bit) != 0; }

void TRadioButton::setFlagBit(uint32_t bit, bool on) {
  if (on) m_radioRecord->flags |= bit;
  else m_radioRecord->flags &= ~bit;
}

// The test against this comes first because an object of a derived class may answer another class
// record than s_class. For the rest an exact class match is needed, which makes the static_cast in
// the callers valid; a null child gives false.
bool TRadioButton::isGroupMember(TComponent* child) {
  return child == this || (child && child->getClass() == &s_class);
}

int TRadioButton::getSelectedIndexInGroup() {
  TContainer* parent = getParent();
  if (!parent) return -1;
  for (int i = 0; i < parent->getChildCount(); ++i) {
    TComponent* child = parent->getChildAt(i);
    if (isGroupMember(child) && static_cast<TRadioButton*>(child)->isSelected()) return i;
  }
  return -1;
}

bool TRadioButton::setSelected(bool on) {
  if (on == isSelected()) return true;
  // The flag changes before the siblings are visited, so when the event goes out at the end this
  // button is on and the former one already off. Switching off does not enter the block below: it
  // sends no event and goes no deeper. Without a parent the new state is only stored.
  setFlagBit(kSelected, on);
  TContainer* parent = getParent();
  if (parent && parent->isFocused()) repaint();
  if (on && parent) {
    Pin pin(this);
    for (int i = 0; i < parent->getChildCount(); ++i) {
      TComponent* child = parent->getChildAt(i);
      if (child == this || !isGroupMember(child)) continue;
      auto* other = static_cast<TRadioButton*>(child);
      if (other->isSelected()) {
        other->setSelected(false);
        // One match is enough, since setSelected and setParent leave at most one other member
        // selected.
        break;
      }
    }
    fireEvent(kSelectedEvent, 0);
    setUiLayoutDirty(true);
  }
  return true;
}

void TRadioButton::setParent(TContainer* parent) {
  TImageLabel::setParent(parent);
  if (!parent || !isSelected()) return;
  for (int i = 0; i < parent->getChildCount(); ++i) {
    TComponent* child = parent->getChildAt(i);
    if (child != this && isGroupMember(child) && static_cast<TRadioButton*>(child)->isSelected())
      static_cast<TRadioButton*>(child)->setSelected(false);
  }
}

bool TRadioButton::isSelected() { return hasFlagBit(kSelected); }

void TRadioButton::setSoftkeyLabel(int position, const TString& text, TImageLabel* label) {
  m_radioRecord->softkeyPosition = position;
  m_radioRecord->text = text;
  m_radioRecord->label = label;
}

bool TRadioButton::isSoftkeyLabelEnabled() { return hasFlagBit(kSoftkeyLabelOn); }

void TRadioButton::setSoftkeyLabelEnabled(bool enabled) { setFlagBit(kSoftkeyLabelOn, enabled); }

int TRadioButton::getSoftkeyPosition() { return m_radioRecord->softkeyPosition; }

void TRadioButton::clearGroupTouch() {
  TContainer* parent = getParent();
  if (!parent) {
    setFlagBit(kTouched, false);
    return;
  }
  for (int i = 0; i < parent->getChildCount(); ++i) {
    TComponent* child = parent->getChildAt(i);
    if (!isGroupMember(child)) continue;
    auto* button = static_cast<TRadioButton*>(child);
    if (button->hasFlagBit(kTouched)) {
      button->setFlagBit(kTouched, false);
      return;
    }
  }
}

bool TRadioButton::isGroupTouched() {
  TContainer* parent = getParent();
  if (!parent) return hasFlagBit(kTouched);
  for (int i = 0; i < parent->getChildCount(); ++i) {
    TComponent* child = parent->getChildAt(i);
    if (isGroupMember(child) && static_cast<TRadioButton*>(child)->hasFlagBit(kTouched)) return true;
  }
  return false;
}

// Not selected: the key names the action ("Select" or the given label).
// Selected: the key's caption is emptied, which hides it.
void TRadioButton::updateSoftkeyLabel() {
  Record& r = *m_radioRecord;
  if (!(r.flags & kSoftkeyLabelOn) || !isFocused()) return;
  TWindow* window = getWindow();
  TWindowStack* stack = getStack();
  if (!window || !window->usesSoftkeyPane() || !stack || !stack->getSoftkeyPane()) return;
  TSoftkeyPane* pane = stack->getSoftkeyPane();
  const int position = r.softkeyPosition;
  TString left, center, right;
  getSoftkeyTexts(left, center, right);
  // All three captions are read and written back with this one slot changed, so the texts of the
  // other two keys survive.
  TString& slot = position == 0 ? left : position == 1 ? center : right;
  auto* label = r.label.as<TImageLabel>();
  if (isSelected()) {
    slot = TString();
    setSoftkeyTexts(left, center, right);
    if (label) setSoftkeyComponents(nullptr, nullptr, nullptr, true);
  } else if (label) {
    label->setText(r.text);
    setSoftkeyComponents(position == 0 ? label : nullptr, position == 1 ? label : nullptr,
                         position != 0 && position != 1 ? label : nullptr, true);
  } else if (!r.text.isEmpty()) {
    slot = r.text;
    setSoftkeyTexts(left, center, right);
  }
  pane->updateFromComponent(this);
  pane->repaint();
}

bool TRadioButton::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (!isFocusable() || !isEnabled()) return false;
  if (event.getType() == TEvent::KEY_EVENT && event.getSubType() == TEvent::KEY_DOWN &&
      event.getKeyValue() == keyFor(m_radioRecord->softkeyPosition)) {
    if (!isSelected()) {
      setSelected(true);
      updateSoftkeyLabel();
    }
    // The key counts as used even when the button was on already, so it does not travel on to the
    // base.
    return true;
  }
  return TImageLabel::processKeyEvent(event);
}

bool TRadioButton::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  if (event.getSubType() == ZIM_TOUCH_RELEASE && isFocusVisible()) {
    if (!isSelected()) {
      setSelected(true);
      fireEvent(ZIM_EVENT_SELECT, 0);
    }
    updateSoftkeyLabel();
  }
  return TImageLabel::processTouchEvent(event);
}

void TRadioButton::onTouchEvent(TEvent& event) {
  if (event.getSubType() != ZIM_TOUCH_RELEASE) return;
  // Own flag first: clearGroupTouch stops after the first marked member it finds, which could
  // otherwise be this button and leave a sibling marked.
  setFlagBit(kTouched, false);
  clearGroupTouch();
  if (TWindowStack* stack = getStack()) stack->setTouchEventHook(nullptr);
}

bool TRadioButton::setFocus(bool focused, const TEvent* event) {
  const bool answer = TImageLabel::setFocus(focused, event);
  // Has to follow the base call, as updateSoftkeyLabel returns at once unless the button is
  // focused.
  if (focused) updateSoftkeyLabel();
  return answer;
}
