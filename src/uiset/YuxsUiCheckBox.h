#pragma once
// The look of check boxes: a two-cell strip look (off | on).
#include "uiset/StripLook.h"
#include "widgets/LookProperties.h"

class YuxsUiCheckBox : public YuxsUiStripLook {
  QEV_CLASS(YuxsUiCheckBox, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  YuxsUiCheckBox() : YuxsUiStripLook(lookprop::kCheckBoxNormalImage) {}
  int readSkin(TObject* stream) override;

 protected:
  int stateOf(TComponent* component) override;
};
