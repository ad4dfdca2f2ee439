#pragma once
// The look of radio buttons: an image label whose image is one cell of a
// two-cell strip (off | on), one strip per state.
#include "uiset/YuxsUiImageLabel.h"

class YuxsUiRadioButton : public YuxsUiImageLabel {
  QEV_CLASS(YuxsUiRadioButton, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  // 1 outside (0, 0, width, height) of the component, 0 inside.
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 private:
  void applyStrips(TComponent* component);
  TRef m_normalImage;
  TRef m_focusedImage;
  TRef m_disabledImage;
};
