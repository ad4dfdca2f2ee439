#pragma once
// The look of search fields: a text field with an icon at each end (the
// right one is the search button, with a pressed image). A field whose icon
// is wider than its inset gets a look of its own with that inset widened,
// so the shared look and other fields keep theirs. Its hit test answers -2
// on the search button and -1 outside the field.
#include "base/TClassDecl.h"
#include "uiset/YuxsUiTextField.h"

class YuxsUiSearchField : public YuxsUiTextField {
  QEV_CLASS(YuxsUiSearchField, YuxsUiTextField, kindOf::base | kindOf::chain);

 public:
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int readSkin(TObject* stream) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiSearchField>> members();
  // The icons shown now for the field (null when none).
  void icons(TComponent* component, TImage*& left, TImage*& right) const;

  TRef m_leftIcon, m_rightIcon, m_rightIconPressed, m_leftIconDisabled, m_rightIconDisabled;
  int m_leftIconX = 0;
  int m_rightIconMargin = 0;
};
