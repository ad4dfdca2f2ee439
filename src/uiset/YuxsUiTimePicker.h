#pragma once
// The look of time pickers: sizes the dialog from the skin, places the OK
// and Cancel buttons (with a button look of its own), draws the five cells
// (AM/PM, two hour and two minute digits) from image strips with the
// highlight and its arrows on the selected cell, and tells which part a
// point falls on.
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "uiset/LookRecord.h"
#include "uiset/YuxsUiDialog.h"

class YuxsUiButton;

class YuxsUiTimePicker : public YuxsUiDialog {
  QEV_CLASS(YuxsUiTimePicker, YuxsUiDialog, kindOf::base | kindOf::chain);

 public:
  YuxsUiTimePicker();

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  YuxsUiButton* getButtonLook() const;
  int getRowX() const { return m_x0; }
  int getRowY() const { return m_y0; }
  // Left of the highlight on the cell of the part (0 AM/PM .. 4 minute units).
  int highlightX(int part) const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiTimePicker>> members();
  TRef m_buttonLook;
  int m_buttonHeight = 0;
  int m_buttonWidth = 0;
  int m_buttonGap = 0;
  TRef m_upArrow;
  TRef m_downArrow;
  TRef m_highlight;
  TRef m_digits;
  TRef m_amPm;
  TRef m_separator;
  int m_cellWidth = 0;
  int m_separatorWidth = 0;
  int m_arrowGap = 0;
  int m_bottomSpace = 0;
  int m_x0 = 0;
  int m_y0 = 0;
};
