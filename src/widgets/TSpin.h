#pragma once
// Shows one item of a list of texts at a time between a previous and a next
// arrow. Left and right, or the arrows under the stylus, step through the
// items, optionally wrapping around. A step sends event 98 (previous) or 99
// (next) first, then 96 with the new index; the key-up or stylus release
// that ends a step sends 97 with the index. The label text is the shown
// item's text; the look draws the arrows and says which one a point hits.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "widgets/TImageLabel.h"

class TObjectVector;

class TSpin : public TImageLabel {
  QEV_CLASS(TSpin, TImageLabel, kindOf::base | kindOf::chain);

 public:
  enum : uint32_t { SFLAG_WRAP = 1u << 0, SFLAG_PREVIOUS_PRESSED = 1u << 16, SFLAG_NEXT_PRESSED = 1u << 17 };
  static constexpr int kEventChanged = 96;    // argument: the new index
  static constexpr int kEventConfirmed = 97;  // argument: the index
  static constexpr int kEventPrevious = 98;
  static constexpr int kEventNext = 99;

  TSpin();
  ~TSpin() override;

  virtual int getItemCount();
  // Empty outside the items.
  virtual TString getItemText(int index);
  // The shown text stays until the selection changes.
  virtual bool setItemText(int index, const TString& text);
  virtual int getSelectedIndex();
  // Shows the item; no event. False outside the items.
  virtual bool setSelectedIndex(int index);
  virtual bool addItem(const TString& text);
  // At 0..count; the shown item stays the same; the first item is shown.
  virtual bool insertItem(int index, const TString& text);
  virtual bool removeItem(int index);
  virtual void removeAllItems();
  virtual bool isPreviousPressed();
  virtual bool isNextPressed();
  virtual void confirmSelection();

  void setWrap(bool wrap);
  bool isWrap() const;
  // Made on first use.
  TObjectVector* getItems();
  bool stepPrevious();
  bool stepNext();

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;

 private:
  struct Record;
  void setSpinFlag(uint32_t flag, bool on);
  bool hasSpinFlag(uint32_t flag) const;
  void clearPressed();
  void select(int index);
  // One item back or on, wrapping when the spin box wraps.
  bool step(bool back);
  Record* m_spinRecord;
};
