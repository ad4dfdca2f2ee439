/*
 * Keeps two parallel sequences, the rows of an inner list and a vector with a sub-menu or a
 * placeholder per item, so that one index addresses both. The item operations change them together
 * and take the vector entry back when the list refuses a new row. Sub-menus point back to their
 * parent with a plain pointer, which the parent clears in its destructor and when all items are
 * removed. The menu's own key handling works only while the open flag is set, which onAttached
 * does last and closing undoes. A choice closes the levels first and sends its event afterwards,
 * so references are held across the closing.
 */
#include "widgets/TMenu.h"

#include "base/TObjTString.h"
#include "base/TObjectVector.h"
#include "base/TRef.h"
#include "base/ZimCodes.h"
#include "base/ZimNew.h"
#include "ui/TComponentUi.h"
#include "ui/TNotificationHandler.h"
#include "ui/TUiSetRegistry.h"
#include "ui/TWindowStack.h"
#include "widgets/LookProperties.h"
#include "widgets/TList.h"

namespace {

const TWindowTransition kNoTransition{};

// Soft-key captions of a menu whose owner gave none.
const char kClose[] = "Close";
const char kOk[] = "OK";

const char* const kSoftkeyLeft = "softkey.left";
const char* const kSoftkeyCompLeft = "softkeyComp.left";
const char* const kSoftkeyCompCenter = "softkeyComp.center";
const char* const kSoftkeyCompRight = "softkeyComp.right";

bool isDigitKey(int key) { return (key >= ZIM_KEY_0 && key <= ZIM_KEY_9) || key == ZIM_KEY_STAR || key == ZIM_KEY_POUND; }

// The component of the list row that is the item itself.
TComponent* contentOf(TComponent* row) {
  // A null row, or one that is not a container, gives null, so callers test the result.
  auto* container = dynamic_cast<TContainer*>(row);
  return container ? container->getChildAt(1) : nullptr;
}

// Frees a component given to a refused item operation when nobody holds it.
void dropUnheld(TComponent* component) {
  // A count of 0 means that no reference was taken, so nobody else would free the component; one
  // the caller still holds is left alone.
  if (component && component->refCount() == 0) delete component;
}

}  // namespace

// The constructor may fail to make this record, which is why the accessors test it and fall back
// to 0, false or null.
struct TMenu::Record {
  TRef entries;  // TObjectVector: the item's sub-menu or a plain placeholder
  // Read by the right key, which opens nothing while this is 0.
  int subMenuCount = 0;
  TRef list;
  // Not counted: the parent already holds the sub-menu through its entries, and a counted link
  // back would keep both alive for good.
  TMenu* parent = nullptr;
  // Starts as 1 + 4 + 1024 = 1029: fit to items, level 1 in bits 2 to 9, and the left-key flag.
  uint32_t flags = MFLAG_FIT_TO_ITEMS | (1u << MFLAG_LEVEL_SHIFT) | MFLAG_LEFT_KEY_CLOSES;
};

TMenu::TMenu() : m_menuRecord(zimNew<Record>()) {
  if (!m_menuRecord) return;
  auto* list = new TList();
  if (list) {
    m_menuRecord->list = list;
    list->setFocusable(true);
    list->setSideKeyPaging(false);
    list->setDigitFocusOnly(false);
    list->setDigitJump(true);
    list->setPaged(false);
    list->setOption4(false);
    // Brings the list's touches to handleDelegatedTouch; the destructor has to cut this link
    // again.
    list->setTouchDelegate(this);
  }
  if (TContainer* client = getClientContainer()) {
    // The qualified names call TContainer's own versions, whatever the client's class overrides;
    // the list then becomes the client's only child.
    client->TContainer::removeAllChildren();
    client->clearFocusedChild();
    if (list) client->TContainer::add(list);
  }
  setCloseOnOutsideTouch(true);
  setOptionFlag128(false);
  setOptionFlag64(true);
}

TMenu::~TMenu() {
  if (m_menuRecord) {
    // The list may outlive the menu when someone else holds it, so its pointer to the menu goes
    // before the menu's own reference does.
    if (auto* list = m_menuRecord->list.as<TList>()) list->setTouchDelegate(nullptr);
    m_menuRecord->list.release();
    // A sub-menu held elsewhere would keep a pointer to a destroyed parent, so the pointers are
    // cleared while the vector can still be walked.
    if (auto* vector = m_menuRecord->entries.as<TObjectVector>()) {
      for (int i = 0; i < vector->size(); ++i) {
        if (auto* sub = dynamic_cast<TMenu*>(vector->elementAt(i)); sub && sub->m_menuRecord)
          sub->m_menuRecord->parent = nullptr;
      }
    }
    m_menuRecord->entries.release();
  }
  zimDelete(m_menuRecord);
  m_menuRecord = nullptr;
}

// ---- flags ----

void TMenu::setMenuFlag(uint32_t flag, bool on) {
  if (!m_menuRecord) return;
  m_menuRecord->flags = on ? (m_menuRecord->flags | flag) : (m_menuRecord->flags & ~flag);
}

bool TMenu::hasMenuFlag(uint32_t flag) const { return m_menuRecord && (m_menuRecord->flags & flag) != 0; }
uint32_t TMenu::getMenuFlags() const { return m_menuRecord ? m_menuRecord->flags : 0; }
bool TMenu::isOpen() const { return hasMenuFlag(MFLAG_OPEN); }
bool TMenu::isCloseOnRightKey() const { return hasMenuFlag(MFLAG_CLOSE_ON_RIGHT_KEY); }
bool TMenu::isDirectSelect() const { return hasMenuFlag(MFLAG_DIRECT_SELECT); }

bool TMenu::isRightSide() { return hasMenuFlag(MFLAG_RIGHT_SIDE); }

void TMenu::setRightSide(int side) {
  const bool right = side == 1;
  setMenuFlag(MFLAG_RIGHT_SIDE, right);
  // Deeper levels keep the closing key they copied in getOrCreateSubMenu. The copy is made once,
  // so a later call here does not reach sub-menus that already exist.
  if (getLevel() == 1) setMenuFlag(MFLAG_CLOSE_ON_RIGHT_KEY, right);
}

bool TMenu::isFitToItems() { return hasMenuFlag(MFLAG_FIT_TO_ITEMS); }

void TMenu::setFitToItems(bool fit) {
  setMenuFlag(MFLAG_FIT_TO_ITEMS, fit);
  TObjectVector* vector = m_menuRecord ? m_menuRecord->entries.as<TObjectVector>() : nullptr;
  if (!vector) return;
  for (int i = 0; i < vector->size(); ++i) {
    // The call recurses, so deeper levels follow too.
    if (auto* sub = dynamic_cast<TMenu*>(vector->elementAt(i))) sub->setFitToItems(fit);
  }
}

bool TMenu::isLeftKeyClosing() { return hasMenuFlag(MFLAG_LEFT_KEY_CLOSES); }
void TMenu::setLeftKeyClosing(bool on) { setMenuFlag(MFLAG_LEFT_KEY_CLOSES, on); }
int TMenu::getLevel() { return static_cast<int>((getMenuFlags() & MFLAG_LEVEL_MASK) >> MFLAG_LEVEL_SHIFT); }

void TMenu::setLevel(int level) {
  if (!m_menuRecord) return;
  // The level shares the word with the flags, so only its eight bits are replaced. Level 3 is
  // stored as 12; level 256 would shift to 1024, fall outside the mask and read back as 0.
  m_menuRecord->flags = (m_menuRecord->flags & ~MFLAG_LEVEL_MASK) |
                        ((static_cast<uint32_t>(level) << MFLAG_LEVEL_SHIFT) & MFLAG_LEVEL_MASK);
}

bool TMenu::isListScrolled() { return hasMenuFlag(MFLAG_LIST_SCROLLED); }
void TMenu::setListScrolled(bool scrolled) { setMenuFlag(MFLAG_LIST_SCROLLED, scrolled); }

// ---- the list ----

TList* TMenu::getList() { return m_menuRecord ? m_menuRecord->list.as<TList>() : nullptr; }
TMenu* TMenu::getParentMenu() { return m_menuRecord ? m_menuRecord->parent : nullptr; }

bool TMenu::isPaged() {
  TList* list = getList();
  return list && list->isPaged();
}
void TMenu::setPaged(bool paged) {
  if (TList* list = getList()) list->setPaged(paged);
}
int TMenu::getItemsPerPage() {
  TList* list = getList();
  return list ? list->getItemsPerPage() : 0;
}
void TMenu::setItemsPerPage(int count) {
  if (TList* list = getList()) list->setItemsPerPage(count);
}
bool TMenu::isPageKeyScrolling() {
  TList* list = getList();
  return list && list->isOption4();
}
void TMenu::setPageKeyScrolling(bool on) {
  if (TList* list = getList()) list->setOption4(on);
}
int TMenu::getFocusIndex() {
  TList* list = getList();
  return list ? list->getFocusIndex() : -1;
}
void TMenu::setFocusIndex(int index) {
  if (TList* list = getList()) list->setFocusIndex(index);
}
TComponent* TMenu::getFocusedRow() {
  TList* list = getList();
  return list ? list->getFocusedChild() : nullptr;
}
int TMenu::getItemCount() {
  TList* list = getList();
  return list ? list->getChildCount() : 0;
}
// Without a list the count is 0 and every index is refused, so code behind a passed check may use
// getList() without testing it.
bool TMenu::inRange(int index) { return index >= 0 && index < getItemCount(); }

// Makes the vector on first use. Code that only reads, such as getSubMenu, goes to the record
// directly and so creates nothing.
TObjectVector* TMenu::entries() { return m_menuRecord ? TObjectVector::lazyCreate(m_menuRecord->entries) : nullptr; }

TMenu* TMenu::getSubMenu(int index) {
  if (!inRange(index) || !m_menuRecord) return nullptr;
  auto* vector = m_menuRecord->entries.as<TObjectVector>();
  return vector ? dynamic_cast<TMenu*>(vector->elementAt(index)) : nullptr;
}

int TMenu::getItemId(int index) {
  if (!inRange(index)) return -1;
  TComponent* content = contentOf(getList()->getChildAt(index));
  return content ? static_cast<int>(content->getId()) : -1;
}

TString TMenu::getItemText(int index) {
  TList* list = getList();
  return list ? list->getItemText(index) : TString();
}

bool TMenu::setItemText(int index, const TString& text) {
  TList* list = getList();
  if (!list) return false;
  list->setItemText(index, text);
  return true;
}

bool TMenu::isItemEnabled(int index) { return inRange(index) && getList()->getChildAt(index)->isEnabled(); }

void TMenu::setItemEnabled(int index, bool enabled) {
  if (!inRange(index)) return;
  TList* list = getList();
  // The focus leaves the item before it is disabled. A search that answers with the same index
  // does not count: with the focus on item 2 and nothing focusable below, the upward search may
  // give 1, and failing that the focus is cleared.
  if (!enabled && list->getFocusIndex() == index) {
    int next = -1;
    if (list->findFocusableChild(ZIM_KEY_DOWN, &next) && next >= 0 && next != index) {
      list->setFocusIndex(next);
    } else if (list->findFocusableChild(ZIM_KEY_UP, &next) && next >= 0 && next != index) {
      list->setFocusIndex(next);
    } else {
      list->clearFocusedChild();
    }
  }
  TComponent* row = list->getChildAt(index);
  TComponent* content = contentOf(row);
  // Row and content change together: isItemEnabled reads the row, so changing the content alone
  // would leave its answer stale.
  for (TComponent* c : {row, content}) {
    if (!c) continue;
    c->setEnabled(enabled);
    c->setFocusable(enabled);
  }
  const int focus = list->getFocusIndex();
  // The focus is read again after the change; an index below 0 or past the last item counts as no
  // focus.
  if (enabled && (focus < 0 || focus >= getItemCount())) list->setFocusIndex(index);
}

void TMenu::setItemShortcut(int index, int key, TImage* image) {
  TList* list = getList();
  if (!list) return;
  // One shortcut switches shortcut keys on for the whole list, not just for this item.
  list->setShortcutKeys(true);
  list->setItemShortcut(index, key, image);
}

TImage* TMenu::getItemShortcutImage(int index) {
  TList* list = getList();
  return list ? list->getItemShortcutImage(index) : nullptr;
}

// ---- items ----

// A placeholder entry at the index; false when it could not be made.
bool TMenu::appendPlaceholder(int index) {
  TObjectVector* vector = entries();
  if (!vector) return false;
  // A plain component rather than null marks an item without a sub-menu: the cast in getSubMenu
  // turns it into null, while getOrCreateSubMenu refuses an index whose entry is null.
  auto* placeholder = new TComponent();
  if (!placeholder) return false;
  if (vector->insertAt(index, placeholder) < 0) {
    delete placeholder;
    return false;
  }
  return true;
}

bool TMenu::addItem(TComponent* component, int id, bool enabled) {
  TList* list = getList();
  // The placeholder goes in before the row, so a failure here leaves the list untouched.
  if (!component || !list || !appendPlaceholder(entries()->size())) {
    dropUnheld(component);
    return false;
  }
  setUiLayoutDirty(true);
  if (list->addItem(component, nullptr, id, enabled)) return true;
  entries()->removeAt(entries()->size() - 1);  // the entries stay one per item
  return false;
}

bool TMenu::addTextItem(const TString& text, int id, bool enabled) {
  TList* list = getList();
  if (!list || !appendPlaceholder(entries()->size())) return false;
  setUiLayoutDirty(true);
  if (list->addTextItem(text, nullptr, id, enabled)) return true;
  entries()->removeAt(entries()->size() - 1);
  return false;
}

bool TMenu::insertItem(int index, TComponent* component, int id, bool enabled) {
  // inRange refuses an index equal to the item count, so an empty menu needs this case. With 3
  // items, index 3 is refused and addItem is the way to append.
  if (getItemCount() == 0 && index == 0) return addItem(component, id, enabled);
  TList* list = getList();
  if (!component || !list || !inRange(index) || !appendPlaceholder(index)) {
    dropUnheld(component);
    return false;
  }
  setUiLayoutDirty(true);
  if (list->insertItem(index, component, nullptr, id, enabled)) return true;
  // Without this step the later entries would sit one place off their rows, and a sub-menu would
  // open from the wrong item.
  entries()->removeAt(index);
  return false;
}

bool TMenu::insertTextItem(int index, const TString& text, int id, bool enabled) {
  if (getItemCount() == 0 && index == 0) return addTextItem(text, id, enabled);
  TList* list = getList();
  if (!list || !inRange(index) || !appendPlaceholder(index)) return false;
  setUiLayoutDirty(true);
  if (list->insertTextItem(index, text, nullptr, id, enabled)) return true;
  entries()->removeAt(index);
  return false;
}

bool TMenu::setItem(int index, TComponent* component, bool enabled) {
  if (!component || !inRange(index)) {
    dropUnheld(component);
    return false;
  }
  setUiLayoutDirty(true);
  // Only the row changes; the entry stays, so a sub-menu at this index now belongs to the new
  // content.
  return getList()->setItem(index, component, nullptr, enabled);
}

bool TMenu::setTextItem(int index, const TString& text, bool enabled) {
  if (!inRange(index)) return false;
  setUiLayoutDirty(true);
  return getList()->setTextItem(index, text, nullptr, enabled);
}

bool TMenu::removeItem(int index) {
  if (!inRange(index)) return false;
  // The sub-menu must be looked up before its entry goes; entry and row then leave at the same
  // index.
  if (TMenu* sub = getSubMenu(index)) sub->removeAllItems();
  if (TObjectVector* vector = entries()) vector->removeAt(index);
  setUiLayoutDirty(true);
  return getList()->removeChildAt(index);
}

bool TMenu::removeAllItems() {
  TList* list = getList();
  if (!list) return false;
  if (list->getChildCount() == 0) return true;
  if (TObjectVector* vector = m_menuRecord->entries.as<TObjectVector>()) {
    // Keeps the vector alive through the recursion and until it has been emptied.
    TRef keep(vector);
    for (int i = 0; i < vector->size(); ++i) {
      if (auto* sub = dynamic_cast<TMenu*>(vector->elementAt(i))) sub->removeAllItems();
    }
    // A separate pass after the recursion, because each sub-menu's removeAllItems still reads its
    // parent pointer.
    for (int i = 0; i < vector->size(); ++i) {
      if (auto* sub = dynamic_cast<TMenu*>(vector->elementAt(i)); sub && sub->m_menuRecord)
        sub->m_menuRecord->parent = nullptr;
    }
    vector->removeAll();
  }
  m_menuRecord->subMenuCount = 0;
  if (!list->removeAllChildren()) return false;
  if (TMenu* parent = getParentMenu()) --parent->m_menuRecord->subMenuCount;
  setUiLayoutDirty(true);
  return true;
}

TMenu* TMenu::getOrCreateSubMenu(int index) {
  if (!inRange(index)) return nullptr;
  if (TMenu* existing = getSubMenu(index)) return existing;
  TObjectVector* vector = entries();
  if (!vector || vector->elementAt(index) == nullptr) return nullptr;
  auto* sub = new TMenu();
  if (!sub) return nullptr;
  // Holds the new menu until the vector does; an early return below frees it through this
  // reference.
  TRef hold(sub);
  if (!sub->m_menuRecord) return nullptr;
  sub->setDimBackground(isDimBackground());
  sub->setUsesSoftkeyPane(usesSoftkeyPane());
  sub->m_menuRecord->parent = this;
  sub->setLevel(getLevel() + 1);
  sub->setMenuFlag(MFLAG_FIT_TO_ITEMS, isFitToItems());
  sub->setMenuFlag(MFLAG_CLOSE_ON_RIGHT_KEY, isCloseOnRightKey());
  // Sides alternate by level: a top menu on the left gets its second level on the right and its
  // third on the left again.
  sub->setMenuFlag(MFLAG_RIGHT_SIDE, !isRightSide());
  // Replaces the placeholder in place, so the number of entries still matches the rows.
  if (!vector->setElementAt(index, sub)) return nullptr;
  ++m_menuRecord->subMenuCount;
  return sub;
}

// ---- component overrides ----

TBackground* TMenu::getBackgroundForState(int state) {
  TList* list = getList();
  return list ? list->getBackgroundForState(state) : nullptr;
}

void TMenu::setBackgroundForState(TBackground* background, int state) {
  if (TList* list = getList()) list->setBackgroundForState(background, state);
}

bool TMenu::setUi(TComponentUi* ui, bool force) {
  // Resolved before the recursion, so the sub-menus are handed this same look and need no lookup
  // of their own.
  if (!ui) ui = TUiSetRegistry::findComponentUi(&s_class, TString("yuxs"));
  if (!ui) return false;
  if (force && getItemCount() > 0) {
    for (int i = 0; i < getItemCount(); ++i) {
      if (TMenu* sub = getSubMenu(i)) sub->setUi(ui, force);
    }
  }
  return TDialog::setUi(ui, force);
}

void TMenu::setEnabled(bool enabled) {
  TComponent::setEnabled(enabled);
  if (TList* list = getList()) list->setEnabled(enabled);
}

TNotificationHandler* TMenu::getNotificationHandler() {
  if (TNotificationHandler* own = TDialog::getNotificationHandler()) return own;
  TMenu* parent = getParentMenu();
  return parent ? parent->getNotificationHandler() : nullptr;
}

// This and the next four overrides refuse without touching anything, so rows cannot change without
// their entries. A refused child is not freed and stays the caller's.
int TMenu::add(TComponent* child) {
  (void)child;
  return -1;
}
bool TMenu::insertChild(int index, TComponent* child) {
  (void)index;
  (void)child;
  return false;
}
bool TMenu::removeChild(TComponent* child) {
  (void)child;
  return false;
}
bool TMenu::removeChildAt(int index) {
  (void)index;
  return false;
}
bool TMenu::removeAllChildren() { return false; }

bool TMenu::onAttached(TWindowStack* stack) {
  if (getItemCount() == 0) {
    setDimBackground(false);
    return false;
  }
  // A top-level menu looks for soft keys of its own, a deeper one for those of its parent.
  TComponent* source = getLevel() <= 1 ? this : getParentMenu();
  if (source) {
    const bool components = source->get(TString(kSoftkeyCompLeft)) != nullptr;
    const bool texts = source->get(TString(kSoftkeyLeft)) != nullptr;
    if (!components && !texts) {
      // The closing caption must sit on the key that processKeyEvent treats as closing: SOFT2 on
      // the right with this flag, SOFT1 on the left without it.
      if (isCloseOnRightKey())
        setSoftkeyTexts(TString(), TString(kOk), TString(kClose));
      else
        setSoftkeyTexts(TString(kClose), TString(kOk), TString());
    } else if (source != this) {
      // Components win over texts when the parent has both.
      if (components) {
        auto part = [&](const char* key) { return static_cast<TComponent*>(source->get(TString(key))); };
        setSoftkeyComponents(part(kSoftkeyCompLeft), part(kSoftkeyCompCenter), part(kSoftkeyCompRight), true);
      } else {
        TString left, center, right;
        source->getSoftkeyTexts(left, center, right);
        setSoftkeyTexts(left, center, right);
      }
    }
  }
  // A menu arms no auto-close timer: the window's own attach.
  if (!TWindow::onAttached(stack) || getItemCount() == 0) return false;
  getList()->setFocus(true);
  setMenuFlag(MFLAG_OPEN, true);
  return true;
}

// ---- opening and closing ----

void TMenu::closeAllLevels(bool deferTop) {
  TWindowStack* stack = getWindowStack();
  if (!stack) return;
  // Taking windows off the stack may drop the last other reference to this menu, which the loop
  // and the flag changes still need.
  TRef self(this);
  const int levels = getLevel();
  TMenu* menu = this;
  // Ends at the level count or at the top of the parent chain, whichever comes first. From level 3
  // there are three passes, and only the third, for the top menu, can be deferred.
  for (int i = 0; i < levels && menu; ++i) {
    TMenu* current = menu;
    current->setMenuFlag(MFLAG_OPEN, false);
    // The parent is read before the window is removed, so the walk needs nothing from a menu that
    // has left.
    menu = current->getParentMenu();
    const bool last = i == levels - 1 || menu == nullptr;
    // Only the chain's own windows leave: the deepest open level is on top.
    if (stack->getTopWindow() == current) stack->removeWindow(nullptr, !(deferTop && last));
  }
}

void TMenu::closeLevel() {
  setMenuFlag(MFLAG_OPEN, false);
  TWindowStack* stack = getWindowStack();
  // Another window on top is left alone; the open flag is cleared in either case.
  if (stack && stack->getTopWindow() == this) stack->removeWindow(nullptr, true);
}

bool TMenu::pushSubMenu(TMenu* sub) {
  TWindowStack* stack = getWindowStack();
  // A missing stack, a null sub-menu and a negative answer from the push all count as failure.
  return stack && sub && stack->pushWindow(sub, &kNoTransition) >= 0;
}

void TMenu::listMargins(TRectangle& out) {
  // Stays all 0 when the look, its list look or the insets are missing, so callers can subtract
  // the margins without a test.
  out = TRectangle(0, 0, 0, 0);
  TComponentUi* look = getUi();
  if (!look) return;
  auto* listLook = static_cast<TComponentUi*>(
      look->getProperty(getLevel() <= 1 ? lookprop::kMenuListLookTop : lookprop::kMenuListLookSub));
  if (!listLook) return;
  // The four values are left, top, right and bottom. The rectangle's width and height therefore
  // carry the right and bottom margins, not a size.
  if (const auto* words = static_cast<const int32_t*>(listLook->getProperty(lookprop::kScrollPaneOutlineInsets)))
    out = TRectangle(words[0], words[1], words[2], words[3]);
}

bool TMenu::selectFocused(TEvent& event) {
  TList* list = getList();
  const int index = list ? list->getFocusIndex() : -1;
  if (!inRange(index)) return false;
  if (TMenu* sub = getSubMenu(index)) {
    put(TString(lookprop::kMenuRefreshKey), new TObjTString(TString("inside")));
    TWindowStack* stack = getWindowStack();
    if (!stack) return true;
    const bool dims = sub->isDimBackground();
    // The flag is set when a digit key led here.
    if (isDirectSelect()) stack->refresh(!dims, false);
    // A sub-menu that does not dim leaves the rest of the screen as it is, so the dirty area
    // shrinks to its bounds. A pending layout has to run first, or those bounds would be out of
    // date.
    if (pushSubMenu(sub) && !dims) {
      if (sub->isUiLayoutDirty()) sub->layoutByUi();
      sub->setUiLayoutDirty(false);
      TRectangle area;
      sub->getBounds(area);
      stack->clearDirtyRect();
      stack->addDirtyRect(area);
    }
    return true;
  }
  // Tested before closing: without a stack no choice is reported and the key counts as not
  // handled.
  if (!getWindowStack()) return false;
  TRef self(this);
  closeAllLevels(true);
  // The caller's event is rewritten in place, so after the return it holds the choice and no
  // longer the key.
  event.setComponentEvent(this, kEventItemChosen, index);
  handleEvent(event);
  setMenuFlag(MFLAG_DIRECT_SELECT, false);
  return true;
}

bool TMenu::upDownKey(TEvent& event) {
  TList* list = getList();
  // Without a scroll bar the list handles the key alone, and the menu sends no focus or page
  // event.
  if (!list->isScrollBarEnabled()) return list->processKeyEvent(event);
  CZimPoint before;
  list->getScrollPosition(before);
  const int focus = list->getFocusIndex();
  if (!list->processKeyEvent(event)) return false;
  if (list->getFocusIndex() != focus) {
    // A separate event, because the list may have turned the caller's event into a page change,
    // which is tested next.
    TEvent moved;
    moved.setComponentEvent(this, kEventFocusMoved, 0);
    handleEvent(moved);
  }
  if (event.getType() == TEvent::COMPONENT_EVENT && event.getSubType() == TList::EVENT_PAGE_CHANGED) {
    event.setComponentEvent(this, kEventPageChanged, 0);
    handleEvent(event);
  }
  CZimPoint after;
  list->getScrollPosition(after);
  // Only the vertical position counts. The flag is set here and not cleared when a later key
  // scrolls nothing.
  if (after.y != before.y) setListScrolled(true);
  return true;
}

bool TMenu::digitKey(TEvent& event) {
  TList* list = getList();
  // The list only moves to the item: the menu makes the choice itself, so
  // that the item is reported once, as for the select key.
  const bool focusOnly = list->isDigitFocusOnly();
  list->setDigitFocusOnly(true);
  const bool taken = list->processKeyEvent(event);
  list->setDigitFocusOnly(focusOnly);
  if (!taken) return false;
  // Has to be set before selectFocused, which reads it when it opens a sub-menu and clears it
  // after a choice.
  setMenuFlag(MFLAG_DIRECT_SELECT, true);
  TRectangle bounds, margins;
  getBounds(bounds);
  listMargins(margins);
  // Repaints the list area inside the margins. Bounds of 10, 20, 100, 80 with margins 2, 3, 4, 5
  // give 12, 23, 94, 72.
  repaintRect(TRectangle(bounds.getX() + margins.getX(), bounds.getY() + margins.getY(),
                         bounds.getWidth() - margins.getX() - margins.getWidth(),
                         bounds.getHeight() - margins.getY() - margins.getHeight()));
  // A local select event stands in for the digit, so the choice is written into it and not into
  // the caller's event.
  TEvent select;
  select.setKeyEvent(TEvent::KEY_DOWN, ZIM_KEY_SELECT);
  return selectFocused(select);
}

bool TMenu::processKeyEvent(TEvent& event) {
  InputPrologue prologue(this, event, InputPrologue::GUARD | InputPrologue::PIN | InputPrologue::BEHAVIOR);
  // The prologue may settle the event by itself; its answer is then final.
  if (prologue.ended()) return prologue.answer();
  TList* list = getList();
  if (!isOpen() || !list || event.getType() != TEvent::KEY_EVENT || event.getSubType() != TEvent::KEY_DOWN)
    return false;
  const int key = event.getKeyValue();
  // Just one soft key closes the menu; the other one passes through the switch and ends at the
  // list.
  if (key == (isCloseOnRightKey() ? ZIM_KEY_SOFT2 : ZIM_KEY_SOFT1)) {
    closeAllLevels(false);
    return true;
  }
  switch (key) {
    case ZIM_KEY_SELECT:
      return selectFocused(event);
    case ZIM_KEY_BACK:
      closeLevel();
      return true;
    case ZIM_KEY_UP:
    case ZIM_KEY_DOWN:
      return upDownKey(event);
    case ZIM_KEY_LEFT:
      // A deeper level closes on the left key whatever the flag says; the flag matters for the top
      // level alone.
      if (getLevel() <= 1 && !isLeftKeyClosing()) return false;
      closeLevel();
      return true;
    case ZIM_KEY_RIGHT: {
      TMenu* sub = m_menuRecord->subMenuCount > 0 ? getSubMenu(list->getFocusIndex()) : nullptr;
      // Unlike select, the right key does not choose an item; without a sub-menu it is left
      // unhandled.
      if (!sub) return false;
      pushSubMenu(sub);
      return true;
    }
    default:
      break;
  }
  if (isDigitKey(key)) return digitKey(event);
  return list->processKeyEvent(event);
}

bool TMenu::handleDelegatedTouch(TEvent& event, TComponent* from) {
  TList* list = getList();
  const int action = event.getSubType();
  // Any move marks the list as scrolled, and false leaves the move itself to the list.
  if (action == ZIM_TOUCH_MOVE) {
    setListScrolled(true);
    return false;
  }
  if (!list || from != list || action != ZIM_TOUCH_RELEASE) return false;
  // Only a release that ends a pending tap can choose an item.
  if (list->isOption18() || !list->isTapPending()) return false;
  releaseTouchCapture();
  const CZimPoint point = event.getPoint();  // in the list's content
  CZimPoint scroll;
  list->getScrollPosition(scroll);
  TRectangle bounds, margins;
  list->getBounds(bounds);
  listMargins(margins);
  // The area is fixed to the visible list, so the scroll position is subtracted from the point
  // first. With height 100, margins of 5 above and below and a scroll of 40, a point at y 130
  // becomes 90 and lies inside 5 to 95. The row test below uses the unshifted point, because rows
  // are placed in content coordinates.
  const TRectangle itemArea(0, margins.getY(), bounds.getWidth(),
                            bounds.getHeight() - margins.getY() - margins.getHeight());
  if (!itemArea.contains(CZimPoint(point.x - scroll.x, point.y - scroll.y))) return false;
  TComponent* row = list->getFocusedChild();
  TRectangle rowBounds;
  if (row) row->getBounds(rowBounds);
  if (!row || !rowBounds.contains(point)) return false;
  // The gesture ends here: the list must take keys again.
  list->setTouchActive(false);
  list->setTapPending(false);
  if (TMenu* sub = getSubMenu(list->getFocusIndex())) {
    pushSubMenu(sub);
    return true;
  }
  if (!getWindowStack()) return false;
  TRef self(this);
  // The content is the sender of the event below, so it is held in case closing the levels frees
  // the rows.
  TRef content(contentOf(row));
  closeAllLevels(true);
  TEvent chosen;
  chosen.setComponentEvent(content.as<TComponent>(), ZIM_EVENT_SELECT, 0);
  handleEvent(chosen);
  return true;
}
