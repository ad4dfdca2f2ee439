#pragma once
// The pop-up menu: a dialog whose client area holds one list of items. Any
// item may own a sub-menu, a menu one level deeper that is pushed on the
// window stack beside its parent. The menu takes the select, arrow, back,
// soft and digit keys and the stylus, opens and closes its levels and
// reports the chosen item: by key as event 160 from the menu with the item
// index, by stylus as event 1 from the item's content. Events of every level
// reach the notification handler of the nearest menu up the chain that has
// one. The look places, sizes and paints every level.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TString.h"
#include "widgets/TDialog.h"

class TImage;
class TList;
class TNotificationHandler;

class TMenu : public TDialog {
  QEV_CLASS(TMenu, TDialog, kindOf::base | kindOf::chain);

 public:
  // Flag bits of the menu.
  enum : uint32_t {
    MFLAG_FIT_TO_ITEMS = 1u << 0,
    MFLAG_RIGHT_SIDE = 1u << 1,
    MFLAG_LEVEL_SHIFT = 2,
    MFLAG_LEVEL_MASK = 0xFFu << 2,
    MFLAG_LEFT_KEY_CLOSES = 1u << 10,
    MFLAG_CLOSE_ON_RIGHT_KEY = 1u << 17,
    MFLAG_OPEN = 1u << 18,
    MFLAG_LIST_SCROLLED = 1u << 19,
    MFLAG_DIRECT_SELECT = 1u << 20,
  };
  // Component events of the menu.
  static constexpr int kEventItemChosen = 160;  // argument: the item index
  static constexpr int kEventFocusMoved = 161;
  static constexpr int kEventPageChanged = 162;

  TMenu();
  ~TMenu() override;

  virtual bool isRightSide();
  // 1 is the right side, any other value the left; a top-level menu also
  // moves its closing soft key to that side.
  virtual void setRightSide(int side);
  virtual bool isFitToItems();
  // Reaches every existing sub-menu as well.
  virtual void setFitToItems(bool fit);
  virtual bool isPaged();
  virtual void setPaged(bool paged);
  virtual int getItemsPerPage();
  virtual void setItemsPerPage(int count);
  virtual bool isPageKeyScrolling();
  virtual void setPageKeyScrolling(bool on);
  virtual bool isLeftKeyClosing();
  virtual void setLeftKeyClosing(bool on);
  int getFocusIndex() override;
  void setFocusIndex(int index) override;
  virtual TComponent* getFocusedRow();
  virtual int getLevel();
  // The item's sub-menu; null for an item without one and outside the items.
  virtual TMenu* getSubMenu(int index);
  virtual TMenu* getParentMenu();
  virtual TList* getList();
  virtual int getItemCount();
  // The id of the item's content; -1 outside the items.
  virtual int getItemId(int index);
  virtual TString getItemText(int index);
  virtual bool setItemText(int index, const TString& text);
  virtual bool isItemEnabled(int index);
  // Disabling the focused item moves the focus to the next enabled item
  // below, else above, else nowhere; enabling an item while nothing has the
  // focus focuses it.
  virtual void setItemEnabled(int index, bool enabled);
  virtual void setItemShortcut(int index, int key, TImage* image);
  virtual TImage* getItemShortcutImage(int index);
  // A component given to the item operations belongs to the menu's list from
  // then on; one nobody holds is freed when the operation is refused.
  virtual bool addItem(TComponent* component, int id, bool enabled);
  virtual bool addTextItem(const TString& text, int id, bool enabled);
  // Into an empty menu at index 0 it appends; otherwise before an existing item.
  virtual bool insertItem(int index, TComponent* component, int id, bool enabled);
  virtual bool insertTextItem(int index, const TString& text, int id, bool enabled);
  virtual bool setItem(int index, TComponent* component, bool enabled);
  virtual bool setTextItem(int index, const TString& text, bool enabled);
  // A sub-menu of the item is emptied first.
  virtual bool removeItem(int index);
  virtual bool removeAllItems();
  // The item's sub-menu, made when it has none (one level deeper, on the
  // other side, with this menu's dimming, soft-key pane use, sizing and
  // closing key); null outside the items.
  virtual TMenu* getOrCreateSubMenu(int index);
  virtual void setLevel(int level);
  virtual bool isListScrolled();
  virtual void setListScrolled(bool scrolled);

  bool isOpen() const;
  bool isCloseOnRightKey() const;
  bool isDirectSelect() const;
  uint32_t getMenuFlags() const;

  // Backgrounds are the list's.
  TBackground* getBackgroundForState(int state) override;
  void setBackgroundForState(TBackground* background, int state) override;
  // A null look is the menu look of the UI set "yuxs"; forced, the look
  // reaches every sub-menu first.
  bool setUi(TComponentUi* ui, bool force) override;
  void setEnabled(bool enabled) override;
  bool processKeyEvent(TEvent& event) override;
  bool handleDelegatedTouch(TEvent& event, TComponent* from) override;
  // Its own, else the nearest one up the chain of menus.
  TNotificationHandler* getNotificationHandler() override;
  // A menu without items is refused (and stops dimming); otherwise it gets
  // its soft keys, the list takes the focus and the menu is open.
  bool onAttached(TWindowStack* stack) override;
  // Items go through the item operations only.
  int add(TComponent* child) override;
  bool insertChild(int index, TComponent* child) override;
  bool removeChild(TComponent* child) override;
  bool removeChildAt(int index) override;
  bool removeAllChildren() override;

 private:
  struct Record;
  void setMenuFlag(uint32_t flag, bool on);
  bool hasMenuFlag(uint32_t flag) const;
  TObjectVector* entries();
  bool inRange(int index);
  // The menu and every menu above it leave the stack, deepest first; with
  // deferTop the top-level menu is released after the current event.
  void closeAllLevels(bool deferTop);
  // This level leaves the stack.
  void closeLevel();
  bool pushSubMenu(TMenu* sub);
  bool selectFocused(TEvent& event);
  bool upDownKey(TEvent& event);
  bool digitKey(TEvent& event);
  // The margins of the list area from the list look of the menu look.
  void listMargins(TRectangle& out);
  bool appendPlaceholder(int index);
  Record* m_menuRecord;
};
