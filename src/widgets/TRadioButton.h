#pragma once
// An image label that can only be switched on; switching it on switches off
// the selected sibling of the same class (its group) and sends event 96.
// While focused and not selected it can name its action on one soft key.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TString.h"
#include "ui/ITouchEventReceiver.h"
#include "widgets/TImageLabel.h"

class TRadioButton : public TImageLabel, public ITouchEventReceiver {
  QEV_CLASS(TRadioButton, TImageLabel, kindOf::base | kindOf::chain);

 public:
  static constexpr int kSelectedEvent = 96;

  TRadioButton();
  ~TRadioButton() override;

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  void onTouchEvent(TEvent& event) override;
  // A selected button joining a group switches off the group's earlier
  // selection, so a group never holds two selected buttons.
  void setParent(TContainer* parent) override;

  // Index among all of the parent's children of the group's selected
  // member; -1 when none or without parent.
  virtual int getSelectedIndexInGroup();
  virtual bool setSelected(bool on);
  virtual bool isSelected();
  virtual void setSoftkeyLabel(int position, const TString& text, TImageLabel* label);
  virtual bool isSoftkeyLabelEnabled();
  virtual void setSoftkeyLabelEnabled(bool enabled);
  virtual void clearGroupTouch();
  virtual bool isGroupTouched();

  int getSoftkeyPosition();

 private:
  bool isGroupMember(TComponent* child);
  void updateSoftkeyLabel();
  bool hasFlagBit(uint32_t bit);
  void setFlagBit(uint32_t bit, bool on);

  struct Record;
  Record* m_radioRecord;
};
