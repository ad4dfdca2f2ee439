#pragma once
// The look of radio buttons: a two-cell strip look (off | on).
#include "uiset/StripLook.h"
#include "widgets/LookProperties.h"

class YuxsUiRadioButton : public YuxsUiStripLook {
  QEV_CLASS(YuxsUiRadioButton, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  YuxsUiRadioButton() : YuxsUiStripLook(lookprop::kRadioButtonNormalImage) {}
  int readSkin(TObject* stream) override;

 protected:
  int stateOf(TComponent* component) override;
};
