#pragma once
// An image label with an on/off state that toggles by its soft key or a tap
// (events 96 checked, 97 unchecked). The siblings of the same class form its
// group. While focused it can name its action on one soft key.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TString.h"
#include "ui/ITouchEventReceiver.h"
#include "widgets/TImageLabel.h"

class TCheckBox : public TImageLabel, public ITouchEventReceiver {
  QEV_CLASS(TCheckBox, TImageLabel, kindOf::base | kindOf::chain);

 public:
  static constexpr int kCheckedEvent = 96;
  static constexpr int kUncheckedEvent = 97;

  TCheckBox();
  ~TCheckBox() override;

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  void onTouchEvent(TEvent& event) override;

  virtual uint8_t getState();
  // Repaints; no event, the soft key is left as it is.
  virtual bool setState(uint8_t state);
  virtual bool isGroupChecked();
  // One byte per child of the parent (compact false) or per group member
  // (compact true); the caller's buffer must be large enough for that.
  virtual bool getGroupStates(uint8_t* out, bool compact);
  // Position 0 left soft key, 1 centre (select), other right.
  virtual void setSoftkeyLabel(int position, const TString& checkedText, const TString& uncheckedText,
                               TImageLabel* checkedLabel, TImageLabel* uncheckedLabel);
  virtual bool isSoftkeyLabelEnabled();
  virtual void setSoftkeyLabelEnabled(bool enabled);
  virtual bool isTouchPending();
  virtual void clearGroup();

  int getSoftkeyPosition();

 private:
  bool isGroupMember(TComponent* child);
  void toggle(TEvent* keyEvent);
  void updateSoftkeyLabel();

  struct Record;
  Record* m_checkRecord;
};
