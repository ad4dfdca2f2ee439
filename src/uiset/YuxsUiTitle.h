#pragma once
// The look of titles: centred text and, in touch mode, a button image at
// the right whose touch box the title's hit test answers.
#include "uiset/YuxsUiImageLabel.h"

class YuxsUiTitle : public YuxsUiImageLabel {
  QEV_CLASS(YuxsUiTitle, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  // -1 without a button image; 1 inside the button's touch box, else 0.
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiTitle>> members();
  TRef m_buttonImage;
  TRef m_pressedButtonImage;
  int m_buttonMargin = 10;
};
