#pragma once
// A drop-down choice: a read-only text field showing the chosen item, an
// arrow beside it and a list of text items that drops down below them inside
// the combo box's own bounds. The combo box grows by the drop-down height
// while the list is open and shrinks back when it closes; the chosen item is
// reported as event 64. The three parts are its only children (0 the text
// field, 1 the list, 2 the arrow); the look lays them out and paints them.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TString.h"
#include "ui/TContainer.h"

class TImageLabel;
class TList;
class TTextField;

class TComboBox : public TContainer {
  QEV_CLASS(TComboBox, TContainer, kindOf::base | kindOf::root | kindOf::chain);

 public:
  enum : uint32_t { CFLAG_OPEN = 1u << 16, CFLAG_COMMIT = 1u << 17 };
  static constexpr int kEventChosen = 64;

  TComboBox();
  ~TComboBox() override;

  // The parts, made on first use.
  virtual TList* getList();
  virtual TTextField* getTextField();
  virtual int getItemCount();
  virtual int getSelectedIndex();
  // Shows the item's text, focuses it in the list and sends event 64, also
  // when the index did not change; an index without an item changes nothing.
  virtual void setSelectedIndex(int index);
  int getFocusIndex() override;
  void setFocusIndex(int index) override;
  virtual bool isOpen();
  virtual int getDropDownHeight();
  // Ignored when negative or unchanged.
  virtual void setDropDownHeight(int height);
  // 0, 1 or 2; the list's item style follows (0, 1 or 3).
  virtual void setListStyle(int style);
  virtual int getListStyle();
  virtual bool addItem(const TString& text);
  virtual bool insertItem(int index, const TString& text);
  virtual bool setItemText(int index, const TString& text);
  // Removing the chosen item empties the text field; the index stays.
  virtual bool removeItem(int index);
  virtual bool removeAllItems();
  // Both do nothing when the list already is open or closed.
  virtual void open();
  virtual void close();

  TImageLabel* getArrow();
  bool isCommit() const;
  int getScrollCorrection() const;

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  bool handleDelegatedTouch(TEvent& event, TComponent* from) override;
  bool isWrapFocus() override;
  void setWrapFocus(bool on) override;
  // The three parts stay the only children.
  int add(TComponent* child) override;
  bool insertChild(int index, TComponent* child) override;
  bool removeChild(TComponent* child) override;
  bool removeChildAt(int index) override;
  bool removeAllChildren() override;

 private:
  struct Record;
  void setComboFlag(uint32_t flag, bool on);
  bool hasComboFlag(uint32_t flag) const;
  // The parts' pressed looks for a point in the combo box's coordinates.
  void pressParts(const CZimPoint& point);
  void clearPressedParts();
  // The open list took a release: a tap chooses the focused item.
  bool listRelease();
  Record* m_comboRecord;
};
