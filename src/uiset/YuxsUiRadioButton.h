#pragma once
// The look of radio buttons: a two-cell strip look (off | on).
#include "uiset/StripLook.h"

class YuxsUiRadioButton : public YuxsUiStripLook {
  QEV_CLASS(YuxsUiRadioButton, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  YuxsUiRadioButton() : YuxsUiStripLook(28000) {}
  int readSkin(TObject* stream) override;

 protected:
  int stateOf(TComponent* component) override;
};
