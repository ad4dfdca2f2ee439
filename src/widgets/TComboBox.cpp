/*
 * Joins a read-only text field, a list and an arrow into one control that grows downwards when it
 * opens. The parts are created on demand and kept both as references in the record and as children
 * in a fixed order. Opening makes the box its parent's touch delegate and adds the drop-down
 * height to its bounds; closing takes both back and may commit the list's focused row. Keys and
 * touches on the closed box arrive directly, while touches during opening also come through
 * handleDelegatedTouch, from the parent or the list. Setting the selection copies the row's text
 * into the field and sends the chosen event.
 */
#include "widgets/TComboBox.h"

#include <algorithm>

#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "ui/TApplication.h"
#include "ui/TComponentUi.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TList.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"
#include "widgets/TTextField.h"

namespace {
constexpr int kLeftMiddle = 17;
constexpr int kCentred = 18;
// Indexed by the list style 0 to 2, so style 2, the default, gives item style 3.
constexpr int kListItemStyles[] = {0, 1, 3};

bool isMoveOrRepeat(int action) { return action == ZIM_TOUCH_MOVE || action == ZIM_TOUCH_REPEAT; }
}  // namespace

struct TComboBox::Record {
  TRef textField;
  TRef list;
  TRef arrow;
  // -1 means that nothing has been chosen yet.
  int selectedIndex = -1;
  // Below 1 it counts as unset, and open() then asks the look for a height.
  int dropDownHeight = 0;
  uint32_t flags = 0;
  // How far a parent scroll pane was moved to reveal the drop-down; close() moves it back by this
  // much.
  int scrollCorrection = 0;
  int listStyle = 2;
  bool savedParentOption = false;
};

TComboBox::TComboBox() : m_comboRecord(zimNew<Record>()) {
  // If the record could not be allocated the box stays an empty shell, which is why the other
  // methods test for it.
  if (!m_comboRecord) return;
  // The order of these three calls fixes the child order: field 0, list 1, arrow 2.
  getTextField();
  getList();
  getArrow();
  setLayoutMode(2);
}

TComboBox::~TComboBox() {
  if (m_comboRecord) {
    // The list holds a pointer to this box and stays a child until the base destructor runs, so
    // the link is cut first. The reference is read directly because getList() would create a list
    // if none existed.
    if (auto* list = m_comboRecord->list.as<TList>()) list->setTouchDelegate(nullptr);
    m_comboRecord->arrow.release();
    m_comboRecord->list.release();
    m_comboRecord->textField.release();
  }
  zimDelete(m_comboRecord);
  m_comboRecord = nullptr;
}

void TComboBox::setComboFlag(uint32_t flag, bool on) {
  if (!m_comboRecord) return;
  m_comboRecord->flags = on ? (m_comboRecord->flags | flag) : (m_comboRecord->flags & ~flag);
}
bool TComboBox::hasComboFlag(uint32_t flag) const { return m_comboRecord && (m_comboRecord->flags & flag) != 0; }
bool TComboBox::isOpen() { return hasComboFlag(CFLAG_OPEN); }
bool TComboBox::isCommit() const { return hasComboFlag(CFLAG_COMMIT); }
int TComboBox::getScrollCorrection() const { return m_comboRecord ? m_comboRecord->scrollCorrection : 0; }

// ---- parts ----

TTextField* TComboBox::getTextField() {
  if (!m_comboRecord) return nullptr;
  if (!m_comboRecord->textField) {
    auto* field = new TTextField();
    if (!field) return nullptr;
    m_comboRecord->textField = field;
    field->setHintAlignment(kLeftMiddle);
    field->setAlignment(kLeftMiddle);
    field->setFocusable(true);
    field->setVisible(true);
    field->setReadOnly(true);
    field->setOption15(false);
    // The container's own insertChild is named because this class overrides it to refuse children.
    TContainer::insertChild(std::min(0, TContainer::getChildCount()), field);
  }
  return m_comboRecord->textField.as<TTextField>();
}

TList* TComboBox::getList() {
  if (!m_comboRecord) return nullptr;
  if (!m_comboRecord->list) {
    auto* list = new TList();
    if (!list) return nullptr;
    m_comboRecord->list = list;
    list->setFocusable(true);
    list->setVisible(false);
    list->setItemStyle(kListItemStyles[2]);
    list->setDigitJump(false);
    list->setSideKeyPaging(false);
    list->setPaged(false);
    list->setTouchDelegate(this);
    // The index is capped at the child count: if the field could not be made, the list goes in at
    // 0 instead of past the end.
    TContainer::insertChild(std::min(1, TContainer::getChildCount()), list);
  }
  return m_comboRecord->list.as<TList>();
}

TImageLabel* TComboBox::getArrow() {
  if (!m_comboRecord) return nullptr;
  if (!m_comboRecord->arrow) {
    auto* arrow = new TImageLabel();
    if (!arrow) return nullptr;
    m_comboRecord->arrow = arrow;
    arrow->setFocusable(true);
    arrow->setAlignment(kCentred);
    TContainer::insertChild(std::min(2, TContainer::getChildCount()), arrow);
  }
  return m_comboRecord->arrow.as<TImageLabel>();
}

// ---- items and selection ----

int TComboBox::getItemCount() {
  TList* list = getList();
  return list ? list->getChildCount() : 0;
}

int TComboBox::getSelectedIndex() { return m_comboRecord ? m_comboRecord->selectedIndex : -1; }

void TComboBox::setSelectedIndex(int index) {
  TList* list = getList();
  auto* row = list ? dynamic_cast<TContainer*>(list->getChildAt(index)) : nullptr;
  // An index that yields no row changes nothing and sends no event.
  if (!row) return;
  // The row's text is its child 1; if that is no label, the field is emptied.
  auto* content = dynamic_cast<TLabel*>(row->getChildAt(1));
  if (TTextField* field = getTextField()) field->setText(content ? content->getText() : TString());
  m_comboRecord->selectedIndex = index;
  list->setFocusIndex(index);
  // Sent even when the same row is chosen again. Index, field text and list focus are already up
  // to date for the handlers.
  fireEvent(kEventChosen, 0);
}

int TComboBox::getFocusIndex() {
  TList* list = getList();
  return list ? list->getFocusIndex() : -1;
}

void TComboBox::setFocusIndex(int index) {
  if (TList* list = getList()) list->setFocusIndex(index);
}

int TComboBox::getDropDownHeight() { return m_comboRecord ? m_comboRecord->dropDownHeight : 0; }

void TComboBox::setDropDownHeight(int height) {
  // A negative or unchanged height is ignored. Zero is accepted and makes the next open() fetch
  // the look's height.
  if (!m_comboRecord || height < 0 || height == m_comboRecord->dropDownHeight) return;
  m_comboRecord->dropDownHeight = height;
  if (TList* list = getList()) list->setUiLayoutDirty(true);
}

void TComboBox::setListStyle(int style) {
  // The bounds match the three entries of the style table, which is indexed with this value.
  if (!m_comboRecord || style < 0 || style > 2) return;
  m_comboRecord->listStyle = style;
  if (TList* list = getList()) list->setItemStyle(kListItemStyles[style]);
}

int TComboBox::getListStyle() { return m_comboRecord ? m_comboRecord->listStyle : 2; }

bool TComboBox::addItem(const TString& text) {
  TList* list = getList();
  return list && list->addTextItem(text, nullptr, -1, true);
}

bool TComboBox::insertItem(int index, const TString& text) {
  TList* list = getList();
  return list && list->insertTextItem(index, text, nullptr, -1, true);
}

bool TComboBox::setItemText(int index, const TString& text) {
  TList* list = getList();
  if (!list) return false;
  // The field shows a copy of the selected row's text, so it has to be changed along with the row.
  if (index == getSelectedIndex()) {
    if (TTextField* field = getTextField()) field->setText(text);
  }
  return list->setTextItem(index, text, nullptr, true);
}

bool TComboBox::removeItem(int index) {
  TList* list = getList();
  if (!list) return false;
  if (index == getSelectedIndex()) {
    if (TTextField* field = getTextField()) field->setText(TString());
  }
  return list->removeChildAt(index);
}

bool TComboBox::removeAllItems() {
  if (TTextField* field = getTextField()) field->setText(TString());
  TList* list = getList();
  return list && list->removeAllChildren();
}

// ---- opening and closing ----

void TComboBox::open() {
  TList* list = getList();
  if (!list || isOpen()) return;
  Record& r = *m_comboRecord;
  TContainer* parent = getParent();
  if (parent) {
    parent->setTouchDelegate(this);
    // The parent's option is saved before it is switched off, so close() can give back whatever
    // was set.
    r.savedParentOption = parent->isOptionFlag4();
    parent->setOptionFlag4(false);
  }
  list->setVisible(true);
  // Outside touch mode the list takes the focus at once, ready for the arrow keys.
  if (!TApplication::isTouchMode()) TContainer::setFocusedChild(list);
  if (r.dropDownHeight < 1) {
    TComponentUi* look = getUi();
    if (const auto* height = look ? static_cast<const int32_t*>(look->getProperty(lookprop::kComboDropDownHeight))
                                  : nullptr)
      r.dropDownHeight = *height;
  }
  TRectangle bounds;
  getBounds(bounds);
  // The box itself grows to make room for the list: 30 high with a drop-down of 120 becomes 150,
  // and close() subtracts the 120 again.
  bounds.setHeight(bounds.getHeight() + r.dropDownHeight);
  setBounds(bounds);
  if (TScrollBar* bar = list->getScrollBar()) {
    bar->setVisible(true);
    list->setScrollBarAlwaysVisible(true);
  }
  if (parent) {
    parent->setUiLayoutDirty(true);
    parent->repaint();
  }
  // Set last, so a focus change caused by the steps above finds the box not yet open and setFocus
  // does not close it halfway.
  setComboFlag(CFLAG_OPEN, true);
}

void TComboBox::close() {
  TList* list = getList();
  if (!list || !isOpen()) return;
  Record& r = *m_comboRecord;
  // Holds the box while it closes, but only if somebody already counts it. On an uncounted object,
  // dropping this one reference would bring the count to zero.
  TRef self(refCount() > 0 ? this : nullptr);
  TContainer* parent = getParent();
  if (parent) {
    parent->setTouchDelegate(nullptr);
    parent->setOptionFlag4(r.savedParentOption);
  }
  list->setVisible(false);
  TRectangle bounds;
  getBounds(bounds);
  bounds.setHeight(bounds.getHeight() - r.dropDownHeight);
  setBounds(bounds);
  TContainer::setFocusedChild(getTextField());
  if (parent) {
    parent->setUiLayoutDirty(true);
    parent->repaint();
  }
  // Undoes the scrolling done when the box was opened by touch: with a correction of 60, a
  // position of 110 returns to 50. The exact class test is what permits the cast below.
  if (parent && parent->getClass() == &TScrollPane::s_class && r.scrollCorrection > 0) {
    auto* pane = static_cast<TScrollPane*>(parent);
    CZimPoint position;
    pane->getScrollPosition(position);
    position.y -= r.scrollCorrection;
    pane->setScrollPosition(position);
    TRectangle children, paneBounds;
    pane->getChildrenBounds(children);
    pane->getBounds(paneBounds);
    // When the children now end above the pane's bottom edge, the pane is set scrolling with a
    // speed argument of 0.
    if (children.getY() + children.getHeight() < paneBounds.getHeight()) pane->startKineticScroll(0);
    r.scrollCorrection = 0;
  }
  setComboFlag(CFLAG_OPEN, false);
  // Select sets the commit flag and Back clears it. The open flag is already off, so handlers of
  // the chosen event see a closed box.
  if (isCommit() && list->getChildCount() > 0) setSelectedIndex(list->getFocusIndex());
}

// ---- focus and keys ----

bool TComboBox::isWrapFocus() {
  TList* list = getList();
  return list && list->isWrapFocus();
}

void TComboBox::setWrapFocus(bool on) {
  if (TList* list = getList()) list->setWrapFocus(on);
}

bool TComboBox::setFocus(bool focused, const TEvent* event) {
  (void)event;
  const bool answer = TContainer::setFocus(focused, nullptr);
  // The actual focus state is asked after the base call, not the parameter. A box that has lost
  // focus must not leave its list hanging open.
  if (!isFocused() && isOpen()) {
    repaint();
    close();
  }
  return answer;
}

bool TComboBox::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (event.getType() != TEvent::KEY_EVENT || event.getSubType() != TEvent::KEY_DOWN) return false;
  const bool opened = isOpen();
  switch (event.getKeyValue()) {
    case ZIM_KEY_SELECT:
      if (!opened) {
        open();
        repaint();
      } else {
        repaint();
        // Must be set before close(), which reads it to decide whether the focused row becomes the
        // selection.
        setComboFlag(CFLAG_COMMIT, true);
        close();
      }
      return true;
    case ZIM_KEY_BACK:
      // Back on a closed box is not consumed here and goes to the default handler.
      if (!opened) break;
      repaint();
      setComboFlag(CFLAG_COMMIT, false);
      close();
      return true;
    case ZIM_KEY_UP:
    case ZIM_KEY_DOWN:
      if (!opened) break;
      // While open, the arrow keys move through the list; the selection itself waits for Select.
      return getList()->processKeyEvent(event);
    default:
      break;
  }
  return TComponent::processKeyEvent(event);
}

// ---- touch ----

void TComboBox::clearPressedParts() {
  if (TTextField* field = getTextField()) field->setFocusVisible(false, false);
  if (TImageLabel* arrow = getArrow()) arrow->setFocusVisible(false, false);
  setFocusVisible(false, true);
}

void TComboBox::pressParts(const CZimPoint& point) {
  TTextField* field = getTextField();
  TImageLabel* arrow = getArrow();
  if (!field || !arrow) return;
  TRectangle fieldBounds, arrowBounds;
  field->getBounds(fieldBounds);
  arrow->getBounds(arrowBounds);
  TComponent* parts[2] = {field, arrow};
  // The field is tested first, so it wins wherever the two parts overlap.
  const bool inField = fieldBounds.contains(point);
  if (inField || arrowBounds.contains(point)) {
    TComponent* hit = parts[inField ? 0 : 1];
    TComponent* other = parts[inField ? 1 : 0];
    // When the finger slides from one part to the other, this call only clears the old highlight.
    // The new part is pressed by the next event that lands on it.
    if (other->isFocusVisible()) {
      other->setFocusVisible(false, false);
      return;
    }
    hit->requestFocus(0);
    hit->setFocusVisible(true, false);
    setFocusVisible(true, true);
    return;
  }
  clearPressedParts();
}

bool TComboBox::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event,
                         InputPrologue::GATES | InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  const int action = event.getSubType();
  const CZimPoint point = event.getPoint();
  TRectangle bounds;
  getBounds(bounds);
  // The point is relative to the box, so it is tested against a rectangle at the origin. Leaving
  // the box drops both highlight and capture.
  if (!TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()).contains(point)) {
    clearPressedParts();
    releaseTouchCapture();
    return false;
  }
  if (isTouchPress(action)) {
    captureTouch();
    pressParts(point);
    // A press acts at once, opening a closed box and closing an open one; the release only clears
    // the highlight.
    if (!isOpen()) {
      open();
      repaint();
    } else {
      repaint();
      close();
    }
    return true;
  }
  if (isMoveOrRepeat(action)) {
    // Moves are followed only while the box is highlighted, so a finger arriving from elsewhere
    // presses nothing.
    if (isFocusVisible()) pressParts(point);
    return false;
  }
  if (action == ZIM_TOUCH_RELEASE) {
    releaseTouchCapture();
    clearPressedParts();
    return true;
  }
  return false;
}

// Needs an existing list: the caller has checked it, and it is used here without another test.
bool TComboBox::listRelease() {
  TList* list = getList();
  releaseTouchCapture();
  list->setFocusBarVisible(false);
  // A pending tap means the release picks the focused row; otherwise the box stays open and the
  // release is reported as not handled.
  if (list->isTapPending()) {
    // The gesture ends here: the list must take keys again.
    list->setTouchActive(false);
    list->setTapPending(false);
    repaint();
    // Closes before selecting, so the chosen event finds the list already folded away.
    close();
    setSelectedIndex(list->getFocusIndex());
    return true;
  }
  list->setOption18(false);
  return false;
}

bool TComboBox::handleDelegatedTouch(TEvent& event, TComponent* from) {
  TList* list = getList();
  if (!isOpen() || !list) return false;
  const int action = event.getSubType();
  // From the list only releases; a touch from the list lies on the list.
  if (from == list) return action == ZIM_TOUCH_RELEASE && listRelease();
  TContainer* parent = getParent();
  // The only other accepted source is the parent, whose delegate this box became in open().
  if (!parent || from != parent) return false;
  // Keeps the box alive through close() and the steps that still use it afterwards.
  TRef self(this);
  const int dropDown = m_comboRecord->dropDownHeight;
  const CZimPoint point = event.getPoint();
  TRectangle area;
  // These bounds are in the parent's coordinates, as is the point, and while open they include the
  // drop-down.
  getBounds(area);
  // A touch beside the open box closes it and is reported as not handled.
  if (!area.contains(point)) {
    clearPressedParts();
    releaseTouchCapture();
    repaint();
    close();
    return false;
  }
  // Taking the drop-down off the height leaves the closed part: 150 less 120 gives a header of 30.
  const TRectangle header(area.getX(), area.getY(), area.getWidth(), area.getHeight() - dropDown);
  TRectangle listArea;
  list->getBounds(listArea);
  listArea.move(header.getOrigin());
  const bool inHeader = header.contains(point);
  const bool outsideBoth = !inHeader && !listArea.contains(point);
  // True only for a point on the list and not in the header, so the header has priority if they
  // overlap.
  if (!inHeader && !outsideBoth) {
    if (isTouchPress(action)) {
      // A copy is moved into the list's coordinates, leaving the caller's event as it was. With a
      // header at (10, 50) of height 30, the point (25, 100) becomes (15, 20).
      TEvent inList(event);
      inList.setTouchEvent(static_cast<ZimTouchAction>(action),
                           CZimPoint(point.x - header.getX(), point.y - header.getY() - header.getHeight()));
      if (!list->isFocused()) list->requestFocus(0);
      return list->processTouchEvent(inList);
    }
    if (action == ZIM_TOUCH_RELEASE) return listRelease();
    return false;
  }
  // pressParts compares with child bounds, so the parent's point is made relative to the box.
  const CZimPoint own(point.x - area.getX(), point.y - area.getY());
  if (isTouchPress(action)) {
    captureTouch();
    repaint();
    close();
    pressParts(own);
    // A press in neither header nor list also closes the box, but only one in the header counts as
    // handled.
    return inHeader;
  }
  if (isMoveOrRepeat(action)) {
    if (isFocusVisible()) pressParts(own);
    return false;
  }
  if (action == ZIM_TOUCH_RELEASE) {
    clearPressedParts();
    releaseTouchCapture();
    if (parent->getClass() == &TScrollPane::s_class) {
      auto* pane = static_cast<TScrollPane*>(parent);
      CZimPoint scroll;
      pane->getScrollPosition(scroll);
      // The pane passed the gesture on: its keys must work again.
      pane->setTouchActive(false);
      TRectangle paneBounds;
      pane->getBounds(paneBounds);
      // Measures how far the drop-down reaches below the visible part of the pane. A header at 200
      // of height 30 with a drop-down of 120 ends at 350; scrolled by 50, a pane 240 high shows up
      // to 290, so 60 is missing.
      const int below = header.getY() + header.getHeight() + dropDown - (scroll.y + paneBounds.getHeight());
      if (below > 0) {
        pane->setScrollPosition(CZimPoint(scroll.x, scroll.y + below));
        pane->setUiLayoutDirty(true);
        pane->repaint();
        // Remembered so that close() can scroll back by the same distance; 0 leaves it nothing to
        // undo.
        m_comboRecord->scrollCorrection = below;
      } else {
        m_comboRecord->scrollCorrection = 0;
      }
    }
    return inHeader;
  }
  return false;
}

// ---- children ----

int TComboBox::add(TComponent* child) {
  (void)child;
  return -1;
}
// Children from outside are refused to keep the order field, list, arrow. The parts themselves are
// added through the container's version of this method.
bool TComboBox::insertChild(int index, TComponent* child) {
  (void)index;
  (void)child;
  return false;
}
bool TComboBox::removeChild(TComponent* child) {
  (void)child;
  return false;
}
bool TComboBox::removeChildAt(int index) {
  (void)index;
  return false;
}
// Refuses to drop the parts; rows are cleared with removeAllItems, which empties the list instead.
bool TComboBox::removeAllChildren() { return false; }
