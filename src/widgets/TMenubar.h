#pragma once
// A bar of up to five image buttons, each with a normal and a pressed image;
// with the more button on, the slot after the last shown button is a "more"
// button (the fifth of five becomes it). A tap on a button sends event 32
// with its slot, a tap on the more button event 33. The look says which slot
// lies under a point.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "ui/TComponent.h"

class TImage;

class TMenubar : public TComponent {
  QEV_CLASS(TMenubar, TComponent, kindOf::root | kindOf::chain);

 public:
  enum : int { kMaxItems = 5 };
  enum : int { kPressedEvent = 9, kReleasedEvent = 10, kItemEvent = 32, kMoreEvent = 33 };

  TMenubar();
  ~TMenubar() override;

  // Ignored when both images are null or five buttons exist.
  void addItem(TImage* normal, TImage* pressed);
  int getItemCount() const;
  TImage* getItemImage(int index, bool pressed) const;
  int getPressedIndex() const { return m_pressedIndex; }
  void setMoreButton(bool on);
  bool hasMoreButton() const { return m_moreButton != 0; }

  bool processTouchEvent(TEvent& event) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;

 private:
  int moreSlot() const;

  TRef m_normalImages[kMaxItems];
  TRef m_pressedImages[kMaxItems];
  int m_itemCount = 0;
  int m_pressedIndex = -1;
  uint8_t m_moreButton = 0;
};
