#pragma once
// A vertical scroll pane whose children are item rows: an icon label and a
// content (a caller's component or a label made from a text). Keeps a
// selection (none, single or multiple), optional pages of a fixed length, a
// focus bar for the stylus, item shortcuts and a digit-key number entry.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "widgets/TScrollPane.h"

class TImage;
class TObjectVector;

// The record of one item; row i of the list belongs to item i. The item
// holds its shortcut image, and the object its data points at when it was
// given one to hold (the reader's item image): the rows draw them for as
// long as the item lives, whoever made them.
class TListItem : public TObject {
 public:
  enum : uint32_t { IFLAG_CHECKED = 1u << 16, IFLAG_SHORTCUT = 1u << 17 };
  uint32_t flags = 0;
  TRef shortcutImage;
  int shortcutKey = 0;
  void* data = nullptr;  // the caller's; held only through heldData
  TRef heldData;         // data itself when it is an object the item holds, else null

  // Plain data drops a held object that data no longer points at.
  void setData(void* value);
  void setHeldData(TObject* value);
};

class TList : public TScrollPane {
  QEV_CLASS(TList, TScrollPane, kindOf::base | kindOf::chain);

 public:
  enum : int { MODE_MULTIPLE = 2, MODE_NONE = 4, MODE_SINGLE = 5 };
  enum : uint32_t {
    LFLAG_MODE_MASK = 7u,
    LFLAG_STYLE_SHIFT = 3,
    LFLAG_STYLE_MASK = 3u << 3,
    LFLAG_OPTION5 = 1u << 5,
    LFLAG_PAGED = 1u << 6,
    LFLAG_SIDE_KEYS = 1u << 7,
    LFLAG_DIGIT_JUMP = 1u << 8,
    LFLAG_MULTI_DIGIT = 1u << 9,
    LFLAG_DIGIT_FOCUS_ONLY = 1u << 10,
    LFLAG_SHORTCUTS = 1u << 11,
    LFLAG_TEXT_SCROLLING = 1u << 12,
    LFLAG_OPTION13 = 1u << 13,
    LFLAG_FOCUS_BAR = 1u << 16,
    LFLAG_NUMBER_PENDING = 1u << 17,
    LFLAG_FOCUS_SHOWN = 1u << 18,
  };
  static constexpr int kTypeId = 13;
  static constexpr int EVENT_PAGE_CHANGED = 96;
  static constexpr int EVENT_SELECTION_CHANGED = 97;
  static constexpr int kNumberDelayMs = 500;

  TList();
  ~TList() override;

  virtual bool isSelected(int index);
  virtual int getSelectedIndex();
  virtual int getSelectedCount(int from, int to);
  virtual int getSelectedIndices(int* indices, int max, int from, int to);
  virtual bool setSelected(int index, bool selected);
  virtual bool select(int index);
  virtual TString getItemText(int index);
  virtual void setItemText(int index, const TString& text);
  virtual int getSelectionMode();
  virtual void setSelectionMode(int mode);
  virtual int getItemStyle();
  virtual void setItemStyle(int style);
  virtual bool isOption5();
  virtual void setOption5(bool on);
  virtual bool isPaged();
  virtual void setPaged(bool on);
  virtual bool isSideKeyPaging();
  virtual void setSideKeyPaging(bool on);
  virtual bool isDigitJump();
  virtual void setDigitJump(bool on);
  virtual bool isMultiDigit();
  virtual void setMultiDigit(bool on);
  virtual bool isDigitFocusOnly();
  virtual void setDigitFocusOnly(bool on);
  virtual bool isShortcutKeys();
  virtual void setShortcutKeys(bool on);
  virtual void setItemShortcut(int index, int key, TImage* image);
  virtual bool hasItemShortcut(int index);
  virtual TImage* getItemShortcutImage(int index);
  virtual void* getItemData(int index);
  virtual bool setItemData(int index, void* data);
  // The data becomes the object, and the item holds a reference to it.
  bool setHeldItemData(int index, TObject* data);
  virtual int getItemsPerPage();
  virtual void setItemsPerPage(int count);
  virtual bool isTextScrolling();
  virtual void setTextScrolling(bool on);
  virtual bool isOption13();
  virtual void setOption13(bool on);
  // A component given to the add, insert and set operations belongs to the
  // list from then on; one nobody holds is freed when the operation fails.
  virtual bool addTextItem(const TString& text, void* data, int id, bool enabled);
  virtual bool addItem(TComponent* component, void* data, int id, bool enabled);
  virtual bool insertTextItem(int index, const TString& text, void* data, int id, bool enabled);
  virtual bool insertItem(int index, TComponent* component, void* data, int id, bool enabled);
  virtual bool setTextItem(int index, const TString& text, void* data, bool enabled);
  virtual bool setItem(int index, TComponent* component, void* data, bool enabled);
  virtual bool isFocusBarVisible();
  virtual void setFocusBarVisible(bool on);
  // Whether the row that has the focus shows it (its content's focused
  // face) while the list has the focus: set by a key that moves the
  // focus and by the page that starts a user there, cleared by a press on
  // the list (a finger shows its own pressed row).
  bool isFocusShown() const { return hasFlag(LFLAG_FOCUS_SHOWN); }
  void setFocusShown(bool shown);

  int getItemCount();

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  void setFocusedChild(TComponent* child) override;
  void setFocusIndex(int index) override;
  bool computeVisibleRange(int anchor, bool fromEnd) override;
  bool removeChildAt(int index) override;
  bool removeAllChildren() override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  void onTimer(void* userData) override;

 protected:
  void setListFocusBarVisible(bool shown) override { setFocusBarVisible(shown); }

 private:
  TListItem* itemAt(int index);
  TContainer* rowAt(int index);
  TComponent* makeRow(TComponent* content, const TString& text, int id, bool enabled);
  TComponent* makeTextContent(const TString& text);
  bool insertRow(int index, TComponent* content, const TString& text, void* data, int id, bool enabled);
  void setFlag(uint32_t flag, bool on);
  bool hasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
  int visibleHeight();
  void setPagedScrollBar(int index);
  void showPageOf(int index);
  void repaintRows(int a, int b, bool cutToBand);
  int finalPageFirst();
  bool selectionRule(TEvent& event);
  bool jumpTo(int target, TEvent& event, bool fromTimer);
  bool pageKey(TEvent& event, bool down);
  bool sideKey(TEvent& event, bool right);
  bool turnView(bool forward, int first, int last);
  bool sideKeyInOnePiece(bool right);
  bool upDownKey(TEvent& event, bool down);
  bool digitKey(TEvent& event, int key);
  void sendSelectKey(TEvent& event);
  bool takeKey(TEvent& event);
  // The focused row's face as isFocusShown says: on the row that has the
  // focus, off on the one that showed it before.
  void showFocusedRow();

  TRef m_items;
  int m_selectedIndex = 0;
  TTimer* m_numberTimer = nullptr;
  int m_typedNumber = 0;
  int m_itemsPerPage = 6;
  uint32_t m_flags = static_cast<uint32_t>(MODE_NONE) | LFLAG_DIGIT_JUMP | LFLAG_OPTION13;
  TRef m_focusShownOn;  // the component whose face shows the focus
};
