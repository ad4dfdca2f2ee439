/*
 * Keeps a strip of tabs in one of two parts, a row of labels or a spin box, and TFLAG_SPIN tells
 * which part holds them. Queries, edits and input go to the part in use. insertTab(), removeTab()
 * and setMaxTabs() compare the tab count with the limit and call toSpin() or toRow(), which carry
 * the names across and flip the flag. Selection is read back from the part, so the strip stores no
 * index of its own.
 */
#include "widgets/TTab.h"

#include "base/TObjTString.h"
#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "ui/TContainer.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TSpin.h"

namespace {

constexpr int kCentred = 18;

// The caller owns the returned label until the row has accepted it; insertTab() and toRow() delete
// it when the row refuses.
TImageLabel* makeTabLabel(const TString& text) {
  auto* label = new TImageLabel();
  if (!label) return nullptr;
  label->setText(text);
  label->setFocusable(true);
  label->setAltTextEnabled(true);
  label->setAlignment(kCentred);
  label->setMarqueeMode(TLabel::MARQUEE_NEVER);
  return label;
}

}  // namespace

// Both parts are created with the strip, so a switch moves names and not parts. The starting flags
// have wrap on and spin off, which makes a new strip an empty row.
struct TTab::Record {
  TRef row;
  TRef spin;
  int maxTabs = kDefaultMaxTabs;
  uint32_t flags = TFLAG_WRAP;
};

// Without a record the accessors fall back to null, 0, -1 or kDefaultMaxTabs, so the strip then
// acts as an empty one.
TTab::TTab() : m_tabRecord(zimNew<Record>()) {
  if (!m_tabRecord) return;
  if (auto* row = new TContainer()) {
    m_tabRecord->row = row;
    row->setFocusable(true);
    row->setOptionFlag64(true);
    row->setWrapFocus(true);
    row->setOptionFlag128(false);
  }
  if (auto* spin = new TSpin()) {
    m_tabRecord->spin = spin;
    spin->setFocusable(true);
    spin->put(TString(lookprop::kTabSpinKey), new TObjTString(TString("true")));
  }
}

TTab::~TTab() {
  if (m_tabRecord) {
    m_tabRecord->row.release();
    m_tabRecord->spin.release();
  }
  zimDelete(m_tabRecord);
  m_tabRecord = nullptr;
}

void TTab::setTabFlag(uint32_t flag, bool on) {
  if (!m_tabRecord) return;
  m_tabRecord->flags = on ? (m_tabRecord->flags | flag) : (m_tabRecord->flags & ~flag);
}
bool TTab::hasTabFlag(uint32_t flag) const { return m_tabRecord && (m_tabRecord->flags & flag) != 0; }

TContainer* TTab::getTabRow() { return m_tabRecord ? m_tabRecord->row.as<TContainer>() : nullptr; }
TSpin* TTab::getSpin() { return m_tabRecord ? m_tabRecord->spin.as<TSpin>() : nullptr; }
bool TTab::isSpinMode() { return hasTabFlag(TFLAG_SPIN); }
void TTab::setSpinMode(bool spin) { setTabFlag(TFLAG_SPIN, spin); }
bool TTab::isWrap() { return hasTabFlag(TFLAG_WRAP); }

void TTab::setWrap(bool wrap) {
  setTabFlag(TFLAG_WRAP, wrap);
  if (isSpinMode()) {
    if (TSpin* spin = getSpin()) spin->setWrap(wrap);
  } else if (TContainer* row = getTabRow()) {
    row->setWrapFocus(wrap);
  }
}

// A missing part counts as 0 tabs. The range check against this count therefore refuses every
// index, which is why setSelectedIndex(), getTabText(), setTabText() and removeTab() can use the
// part without a null check.
int TTab::getTabCount() {
  if (isSpinMode()) {
    TSpin* spin = getSpin();
    return spin ? spin->getItemCount() : 0;
  }
  TContainer* row = getTabRow();
  return row ? row->getChildCount() : 0;
}

// In the row, the selected tab is the child with the focus, so moving the focus there is what
// moves the selection.
int TTab::getSelectedIndex() {
  if (isSpinMode()) {
    TSpin* spin = getSpin();
    return spin ? spin->getSelectedIndex() : -1;
  }
  TContainer* row = getTabRow();
  return row ? row->getFocusIndex() : -1;
}

bool TTab::setSelectedIndex(int index) {
  if (index < 0 || index >= getTabCount()) return false;
  if (isSpinMode())
    getSpin()->setSelectedIndex(index);
  else
    getTabRow()->setFocusIndex(index);
  // Held across both events, because repaint() still uses the strip after the listeners have run.
  Pin pin(this);
  fireEvent(kEventMoved, index);
  fireEvent(kEventConfirmed, index);
  repaint();
  return true;
}

void TTab::confirmSelection() { fireEvent(kEventConfirmed, getSelectedIndex()); }

// An index out of range and a row child that is no label both give an empty string, the same
// answer as a tab without a name.
TString TTab::getTabText(int index) {
  if (index < 0 || index >= getTabCount()) return TString();
  if (isSpinMode()) return getSpin()->getItemText(index);
  auto* label = dynamic_cast<TLabel*>(getTabRow()->getChildAt(index));
  return label ? label->getText() : TString();
}

bool TTab::setTabText(int index, const TString& text) {
  if (index < 0 || index >= getTabCount()) return false;
  if (isSpinMode()) return getSpin()->setItemText(index, text);
  auto* label = dynamic_cast<TLabel*>(getTabRow()->getChildAt(index));
  if (!label) return false;
  label->setText(text);
  return true;
}

bool TTab::setTab(int index, const TString& text) { return setTabText(index, text); }

int TTab::getMaxTabs() { return m_tabRecord ? m_tabRecord->maxTabs : kDefaultMaxTabs; }

void TTab::setMaxTabs(int count) {
  if (!m_tabRecord) return;
  m_tabRecord->maxTabs = count;
  // The limit itself already belongs to the spin box: with 4 tabs, a limit of 4 gives the spin box
  // and a limit of 5 the row. Both calls return false when the strip is already in that form,
  // which saves the repaint.
  const bool switched = getTabCount() < count ? toRow() : toSpin();
  if (switched) repaint();
}

bool TTab::toSpin() {
  TSpin* spin = getSpin();
  TContainer* row = getTabRow();
  if (isSpinMode() || !spin || !row) return false;
  // Old items go first so that they don't mix with the new ones. The names are then copied before
  // the row is emptied, since the labels are their source.
  spin->removeAllItems();
  for (int i = 0; i < row->getChildCount(); ++i) {
    auto* label = dynamic_cast<TLabel*>(row->getChildAt(i));
    // A child that is no label still gets an empty item, so that item and child indexes stay
    // equal.
    spin->addItem(label ? label->getText() : TString());
  }
  row->removeAllChildren();
  setTabFlag(TFLAG_SPIN, true);
  setUiLayoutDirty(true);
  return true;
}

// The spin box keeps its items and the flag stays set until every label is in the row. If a label
// can't be made or added, the strip goes on as a spin box with no name lost, and the next attempt
// clears the half-filled row first.
bool TTab::toRow() {
  TSpin* spin = getSpin();
  TContainer* row = getTabRow();
  if (!isSpinMode() || !spin || !row) return false;
  row->removeAllChildren();
  for (int i = 0; i < spin->getItemCount(); ++i) {
    TImageLabel* label = makeTabLabel(spin->getItemText(i));
    if (!label) return false;
    if (row->add(label) < 0) {
      delete label;
      return false;
    }
  }
  spin->removeAllItems();
  setTabFlag(TFLAG_SPIN, false);
  setUiLayoutDirty(true);
  return true;
}

bool TTab::addTab(const TString& text) { return insertTab(getTabCount(), text); }

bool TTab::insertTab(int index, const TString& text) {
  // An index equal to the count is allowed and appends, which is how addTab() works.
  if (index < 0 || index > getTabCount()) return false;
  if (isSpinMode()) return getSpin()->insertItem(index, text);
  TContainer* row = getTabRow();
  TImageLabel* label = row ? makeTabLabel(text) : nullptr;
  if (!label) return false;
  if (!row->insertChild(index, label)) {
    delete label;
    return false;
  }
  // Counted after the insertion: with a limit of 4, the fourth tab moves the strip to the spin
  // box. The spin branch above needs no such check, as adding can't bring the count below the
  // limit.
  if (getTabCount() >= getMaxTabs()) toSpin();
  setUiLayoutDirty(true);
  repaint();
  return true;
}

bool TTab::removeTab(int index) {
  if (index < 0 || index >= getTabCount()) return false;
  if (!isSpinMode()) {
    if (!getTabRow()->removeChildAt(index)) return false;
    setUiLayoutDirty(true);
    return true;
  }
  if (!getSpin()->removeItem(index)) return false;
  // With a limit of 4, removing one of 4 items leaves 3 and brings the row back. In row form,
  // removing a tab can't reach the limit, so that branch doesn't switch.
  if (getTabCount() < getMaxTabs()) toRow();
  repaint();
  return true;
}

bool TTab::removeTabByText(const TString& text) {
  for (int i = 0; i < getTabCount(); ++i) {
    // Removes the first match and returns at once, so the shifted indexes of later tabs don't
    // matter.
    if (getTabText(i) == text) return removeTab(i);
  }
  return false;
}

bool TTab::removeAllTabs() {
  if (isSpinMode()) {
    getSpin()->removeAllItems();
    // There are no names left to move here; the call empties the row and clears the spin flag.
    toRow();
    return true;
  }
  TContainer* row = getTabRow();
  return row && row->removeAllChildren();
}

// The part not in use gets the rectangle too, so it already has the right place when the strip
// switches.
void TTab::setBounds(const TRectangle& rect) {
  TComponent::setBounds(rect);
  if (TSpin* spin = getSpin()) spin->setBounds(rect);
  if (TContainer* row = getTabRow()) row->setBounds(rect);
}

bool TTab::setFocus(bool focused, const TEvent* event) {
  const bool answer = TComponent::setFocus(focused, event);
  if (isSpinMode()) {
    if (TSpin* spin = getSpin()) spin->setFocus(focused, event);
  } else if (TContainer* row = getTabRow()) {
    row->setFocus(focused);
  }
  return answer;
}

bool TTab::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (event.getType() != TEvent::KEY_EVENT) return false;
  TSpin* spin = getSpin();
  TContainer* row = getTabRow();
  if (!spin || !row) return false;
  const int key = event.getKeyValue();
  const bool side = key == ZIM_KEY_LEFT || key == ZIM_KEY_RIGHT;
  // The spin box gets the other keys directly and its answer is final. In row form those keys fall
  // through to TComponent at the end.
  if (!side && isSpinMode()) return spin->processKeyEvent(event);
  bool taken = false;
  if (side) taken = isSpinMode() ? spin->processKeyEvent(event) : row->processKeyEvent(event);
  if (taken) {
    if (event.getSubType() == TEvent::KEY_DOWN) fireEvent(kEventMoved, getSelectedIndex());
    repaint();
    return true;
  }
  // Reached when the part did not take the release of a left or right key; that release confirms
  // the selection.
  if (side && event.getSubType() == TEvent::KEY_UP) {
    confirmSelection();
    repaint();
    return true;
  }
  return TComponent::processKeyEvent(event);
}

bool TTab::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  TComponent::processTouchEvent(event);
  TSpin* spin = getSpin();
  TContainer* row = getTabRow();
  if (!spin || !row) return false;
  const int action = event.getSubType();
  const CZimPoint point = event.getPoint();
  bool answer = true;
  if (!isSpinMode()) {
    bool moved = false;
    TRectangle bounds;
    getBounds(bounds);
    // The point is relative to the strip, so it is tested against a rectangle starting at 0, 0.
    if (action == ZIM_TOUCH_MOVE && TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()).contains(point)) {
      for (int i = 0; i < row->getChildCount(); ++i) {
        TRectangle labelBounds;
        row->getChildAt(i)->getBounds(labelBounds);
        if (!labelBounds.contains(point)) continue;
        // Sliding within the focused tab reports nothing; a move is sent when the pointer enters
        // another tab.
        if (row->getFocusIndex() != i) {
          row->setFocusIndex(i);
          fireEvent(kEventMoved, i);
          moved = true;
        }
        break;
      }
    }
    // Read after the sliding step, so a change already reported there isn't reported again below.
    const int before = row->getFocusIndex();
    if (!row->processTouchEvent(event)) {
      // The row refused the event, but it still counts as handled if sliding has moved the focus.
      answer = moved;
    } else if (row->getFocusIndex() != before && isTouchPress(action)) {
      fireEvent(kEventMoved, getSelectedIndex());
    } else if (action == ZIM_TOUCH_RELEASE) {
      confirmSelection();
    }
  } else {
    const int before = spin->getSelectedIndex();
    if (!spin->processTouchEvent(event)) {
      answer = false;
    } else if (spin->getSelectedIndex() != before && (isTouchPress(action) || action == ZIM_TOUCH_REPEAT)) {
      fireEvent(kEventMoved, getSelectedIndex());
    } else if (action == ZIM_TOUCH_RELEASE || action == ZIM_TOUCH_MOVE) {
      confirmSelection();
    }
  }
  repaint();
  return answer;
}
