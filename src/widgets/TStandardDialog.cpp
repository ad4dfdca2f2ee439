/*
 * Lets the user pick texts from a paged grid, or edit directly, in a field that stands in for the
 * caller's text field. On gaining the focus the dialog copies the caller's settings and text into
 * its edit field; keys and stylus then change only that field, and clearShownFlag writes the
 * result back. The grid's labels and the content list are tied together by style and page, both
 * packed into m_flags. The caller is looked up as a property each time, and without one nothing is
 * copied.
 */
#include "widgets/TStandardDialog.h"

#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "ui/TComponentUi.h"
#include "ui/TWindowStack.h"
#include "widgets/LookProperties.h"
#include "widgets/TImageLabel.h"
#include "widgets/TTextField.h"

namespace {

// Layout of m_flags: bits 0 and 1 hold the style, bits 2 to 9 the page, bit 10 the modified mark.
// Page 3 in style 2 is 3 * 4 + 2 = 14.
constexpr uint32_t kStyleMask = 3u;
constexpr int kPageShift = 2;
constexpr uint32_t kPageMask = 0xFFu << kPageShift;
constexpr uint32_t kModified = 1u << 10;
constexpr int kLabelPlacement = 416;
constexpr int kCentred = 18;
constexpr int kEditMaxLength = 100;
// The long press of a key arrives as a key event of this sub-type.
constexpr int kKeyLongPress = 2;

// Grid position of a key: "1" to "9" are 0 to 8, then "*", "0", "#".
int gridPosition(int key) {
  if (key >= ZIM_KEY_1 && key <= ZIM_KEY_9) return key - ZIM_KEY_1;
  if (key == ZIM_KEY_STAR) return 9;
  if (key == ZIM_KEY_0) return 10;
  if (key == ZIM_KEY_POUND) return 11;
  return -1;
}

TImageLabel* makeGridLabel() {
  auto* label = new TImageLabel();
  if (!label) return nullptr;
  label->setImagePlacement(kLabelPlacement);
  label->setAlignment(kCentred);
  label->setFocusable(true);
  return label;
}

}  // namespace

TStandardDialog::TStandardDialog() { build(TString(), 2); }

TStandardDialog::TStandardDialog(const TString& title, int style) { build(title, style); }

TStandardDialog::~TStandardDialog() = default;

void TStandardDialog::build(const TString& title, int style) {
  // Starting from style 0 makes the setStyle call below see a change and fill the grid; a dialog
  // built with style 0 keeps an empty grid.
  m_flags = 1u << kPageShift;  // style 0, page 1
  m_content.assign(new TObjectVector());
  setTitle(title);
  if (TContainer* bar = getTitleBar()) {
    if (auto* label = new TImageLabel()) {
      TRef keep(label);
      label->setId(ID_TITLE_LABEL);
      label->setImagePlacement(kLabelPlacement);
      label->setAlignment(kCentred);
      label->setVisible(true);
      // Its own copy of its look, with margins beside the title.
      if (TComponentUi* ui = label->getUi()) {
        TRef copy(ui->getInstance(true));
        if (auto* own = copy.as<TComponentUi>()) {
          const int margins[4] = {5, 0, 5, 0};
          own->setProperty(lookprop::kImageLabelImageMargins, margins);
          label->setUi(own, true);
        }
      }
      bar->add(label);
    }
  }
  TContainer* client = getClientContainer();
  if (auto* field = new TTextField()) {
    // The reference keeps the field available even when there is no client container to add it to.
    m_editField.assign(field);
    field->setId(ID_EDIT_FIELD);
    field->setFocusable(true);
    field->setMaxLength(kEditMaxLength);
    field->setOption17(false);
    field->setOption16(false);
    if (client) client->add(field);
  }
  if (auto* grid = new TContainer()) {
    TRef keep(grid);
    grid->setId(ID_GRID);
    grid->setOptionFlag64(true);
    if (client) client->add(grid);
  }
  setTitleIconVisible(true);
  TDialog::setFlag3(false);
  setFlag2(true);
  // Has to come after the grid is in the client container, because setStyle finds it there by its
  // id.
  setStyle(style);
  setUsesSoftkeyPane(true);
}

TTextField* TStandardDialog::getEditField() { return m_editField.as<TTextField>(); }

TContainer* TStandardDialog::getGrid() {
  TContainer* client = getClientContainer();
  for (int i = 0; client && i < client->getChildCount(); ++i) {
    TComponent* child = client->getChildAt(i);
    if (child && child->getId() == ID_GRID) return dynamic_cast<TContainer*>(child);
  }
  return nullptr;
}

// The result is null when the property holds something other than a text field, so callers must
// check it.
TTextField* TStandardDialog::getCaller() { return dynamic_cast<TTextField*>(get(TString(kCallerProperty))); }

bool TStandardDialog::isModified() const { return (m_flags & kModified) != 0; }

int TStandardDialog::getStyle() const { return static_cast<int>(m_flags & kStyleMask); }

void TStandardDialog::setStyle(int style) {
  if (style == getStyle()) return;
  if (TContainer* grid = getGrid()) {
    grid->removeAllChildren();
    // The number of labels has to agree with positionsPerPage, which maps keys to items.
    const int count = style == 2 ? 12 : 8;
    for (int i = 0; i < count; ++i) {
      if (TImageLabel* label = makeGridLabel()) {
        TRef keep(label);
        grid->add(label);
      }
    }
  }
  // Stored after the grid is filled, since the comparison at the top needs the old style.
  m_flags = (m_flags & ~kStyleMask) | (static_cast<uint32_t>(style) & kStyleMask);
  setUiLayoutDirty(true);
}

int TStandardDialog::positionsPerPage() const { return getStyle() == 2 ? 12 : 8; }

int TStandardDialog::getPage() const { return static_cast<int>((m_flags & kPageMask) >> kPageShift); }

void TStandardDialog::setPage(int page) {
  // The page is cut to 8 bits so that it cannot spill into the modified mark.
  m_flags = (m_flags & ~kPageMask) | ((static_cast<uint32_t>(page) & 0xFFu) << kPageShift);
}

int TStandardDialog::getPageCount() const {
  const int style = getStyle();
  if (style != 1 && style != 2) return 0;
  auto* content = m_content.as<TObjectVector>();
  const int n = content ? content->size() : 0;
  // Rounds up: with 12 positions, 24 items give 23 / 12 + 1 = 2 pages and 25 give 3. An empty list
  // gives one page, because -1 / 12 is 0.
  return (n - 1) / positionsPerPage() + 1;
}

TObjectVector* TStandardDialog::getContent() const { return m_content.as<TObjectVector>(); }

// The page number is kept; if the new list has fewer pages, the next up or down key brings it back
// into range.
int TStandardDialog::setContent(TObjectVector* content) {
  m_content.assign(content);
  setUiLayoutDirty(true);
  return 1;
}

void TStandardDialog::setTitleIconVisible(bool visible) {
  TContainer* bar = getTitleBar();
  for (int i = 0; bar && i < bar->getChildCount(); ++i) {
    TComponent* child = bar->getChildAt(i);
    if (child && child->getId() == ID_TITLE_LABEL) child->setVisible(visible);
  }
}

void TStandardDialog::insertText(const TString& text) {
  TTextField* field = getEditField();
  if (!field) return;
  field->insertTextAt(text, field->getCaretPosition());
  field->repaint();
}

TString TStandardDialog::getText() {
  TTextField* field = getEditField();
  return field ? field->getText() : TString();
}

void TStandardDialog::copyFieldFromCaller(int caret) {
  TTextField* caller = getCaller();
  TTextField* field = getEditField();
  if (!caller || !field) return;
  takeFromCaller(caller, field);
  // Set after the text, so that the position refers to the caller's text and not to the old one.
  field->setCaretPosition(caret);
}

// The edit field takes the caller's input switches, limits and text.
void TStandardDialog::takeFromCaller(TTextField* caller, TTextField* field) {
  field->setOption15(caller->isOption15Set());
  field->setOption16(caller->isOption16());
  // The limit is set before the text, so the text is taken under the caller's limit and not the
  // field's own.
  field->setMaxLength(caller->getMaxLength());
  field->setCaretOn(caller->isCaretOn());
  field->setOption12(caller->isOption12());
  field->setText(caller->getText());
}

bool TStandardDialog::setFocus(bool focused, const TEvent* event) {
  const bool answer = TDialog::setFocus(focused, event);
  TTextField* caller = getCaller();
  TTextField* field = getEditField();
  // Only gaining the focus copies. This replaces whatever the edit field held, so the dialog's own
  // edits do not outlast a new focus.
  if (focused && caller && field) {
    field->setSideImageShown(caller->isSideImageShown());
    takeFromCaller(caller, field);
  }
  return answer;
}

void TStandardDialog::setFlag3(bool on) {
  (void)on;
  // The argument is ignored: this flag stays off in this dialog whoever sets it.
  TDialog::setFlag3(false);
}

void TStandardDialog::repaintPage() {
  setUiLayoutDirty(true);
  TRectangle area;
  if (TContainer* client = getClientContainer()) client->getBounds(area);
  if (TContainer* bar = getTitleBar()) {
    TRectangle b;
    bar->getBounds(b);
    // The title bar is included in the area; when the client gave no valid rectangle, the bar's
    // bounds are taken alone.
    if (area.isValid()) area.unite(b);
    else area = b;
  }
  repaintRect(area);
}

void TStandardDialog::insertItemForKey(int key) {
  const int position = gridPosition(key);
  auto* content = m_content.as<TObjectVector>();
  if (position < 0 || !content) return;
  // Pages count from 1. On page 2 with 12 positions the key "3" gives 1 * 12 + 2 = 14, the
  // fifteenth item. Past the end of the list nothing is inserted.
  const int index = (getPage() - 1) * positionsPerPage() + position;
  if (index < 0 || index >= content->size()) return;
  if (auto* item = dynamic_cast<TObjTString*>(content->elementAt(index))) insertText(item->getString());
}

// The edit field gets a key-down and a key-up of the key (and, for a long
// press, the repeat between them); its answer to the key-up is the answer.
bool TStandardDialog::passKey(int key, const TEvent& event, bool longPress) {
  TTextField* field = getEditField();
  if (!field) return false;
  // Marked before the field answers, so even a key that the field refuses counts as a
  // modification.
  m_flags |= kModified;
  const auto repeat = static_cast<uint8_t>(event.getKeyRepeat());
  TEvent down;
  down.setKeyEvent(TEvent::KEY_DOWN, static_cast<ZimKeyValue>(key), repeat);
  field->processKeyEvent(down);
  if (longPress) {
    TEvent held;
    held.setKeyEvent(static_cast<TEvent::KeyEventType>(kKeyLongPress), static_cast<ZimKeyValue>(key), repeat);
    field->processKeyEvent(held);
  }
  TEvent up;
  up.setKeyEvent(TEvent::KEY_UP, static_cast<ZimKeyValue>(key), repeat);
  return field->processKeyEvent(up);
}

void TStandardDialog::leaveStack() {
  if (TWindowStack* stack = getWindowStack()) stack->removeWindow(nullptr, false);
}

bool TStandardDialog::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  if (prologue.ended()) return prologue.answer();
  if (event.getType() != TEvent::KEY_EVENT) return false;
  const int key = event.getKeyValue();
  const int sub = event.getSubType();
  const bool longBack = sub == kKeyLongPress && key == ZIM_KEY_BACK;
  // The key-down does all the work, as passKey makes its own key-up; the real key-up is ignored.
  // The long press of the back key is the one exception.
  if (sub != TEvent::KEY_DOWN && !longBack) return false;
  switch (key) {
    case ZIM_KEY_SELECT:
      leaveStack();
      return true;
    case ZIM_KEY_BACK: {
      TTextField* field = getEditField();
      // On an empty field the back key leaves the dialog; the key is still passed to the field
      // afterwards.
      if (field && field->getText().length() == 0) {
        fireEvent(kEmptyBackEvent, 0);
        leaveStack();
      }
      return passKey(ZIM_KEY_BACK, event, longBack);
    }
    case ZIM_KEY_UP: {
      // With three pages, up from page 1 gives 0 and so page 3. A page beyond the count, as after
      // a shorter list was set, goes to page 1.
      int page = getPage() - 1;
      if (page < 1) page = getPageCount();
      if (page > getPageCount()) page = 1;
      setPage(page);
      repaintPage();
      return true;
    }
    case ZIM_KEY_DOWN: {
      setPage(getPage() + 1);  // 8 bits: 255 + 1 is 0
      if (getPage() == 0) setPage(getPageCount());
      // Going on from the last page returns to the first: with three pages, 4 becomes 1.
      if (getPage() > getPageCount()) setPage(1);
      repaintPage();
      return true;
    }
    case ZIM_KEY_LEFT:
    case ZIM_KEY_RIGHT:
      return passKey(key, event, false);
    case ZIM_KEY_SOFT2:
      // The caller gets its last mode back only if the dialog was modified, otherwise -1.
      if (TTextField* caller = getCaller()) caller->setInputMode(isModified() ? caller->getLastMode() : -1);
      return true;
    default:
      if (gridPosition(key) < 0) return false;
      insertItemForKey(key);
      m_flags |= kModified;
      return true;
  }
}

bool TStandardDialog::processTouchEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::TOUCH);
  if (prologue.ended()) return prologue.answer();
  TContainer* client = getClientContainer();
  TContainer* grid = getGrid();
  // Only a release picks a text; presses and moves go on to the container.
  if (event.getSubType() == ZIM_TOUCH_RELEASE && client && grid && client->isVisible()) {
    TRectangle clientBounds, gridBounds;
    client->getBounds(clientBounds);
    grid->getBounds(gridBounds);
    const CZimPoint point = event.getPoint();
    if (clientBounds.contains(point)) {
      // A label's bounds are relative to the grid, and the grid's to the client, so both origins
      // are taken off. A point at 70, 90 with the client at 10, 40 and the grid at 0, 20 becomes
      // 60, 30.
      const CZimPoint inGrid(point.x - clientBounds.getX() - gridBounds.getX(),
                             point.y - clientBounds.getY() - gridBounds.getY());
      for (int i = 0; i < grid->getChildCount(); ++i) {
        auto* label = dynamic_cast<TLabel*>(grid->getChildAt(i));
        if (!label) continue;
        TRectangle b;
        label->getBounds(b);
        if (!b.contains(inGrid)) continue;
        insertText(label->getText());
        return true;
      }
    }
  }
  return TContainer::processTouchEvent(event);
}

bool TStandardDialog::clearShownFlag() {
  Pin pin(this);
  TTextField* caller = getCaller();
  TTextField* field = getEditField();
  if (caller && field) {
    const TString text = caller->getText();
    // The caller's whole text is replaced, not added to. The length is taken from the copy made
    // before anything is deleted.
    caller->deleteRange(0, text.length());
    caller->insertText(field->getText());
    // The caret is copied after the text, because the position may lie beyond the end of the old
    // one.
    caller->setCaretPosition(field->getCaretPosition());
    caller->repaint();
  }
  // The base class runs last, so the caller already has its text when the dialog stops counting as
  // shown.
  return TDialog::clearShownFlag();
}
