#pragma once
// The look of check boxes: a two-cell strip look (off | on).
#include "uiset/StripLook.h"

class YuxsUiCheckBox : public YuxsUiStripLook {
  QEV_CLASS(YuxsUiCheckBox, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  YuxsUiCheckBox() : YuxsUiStripLook(27000) {}
  int readSkin(TObject* stream) override;

 protected:
  int stateOf(TComponent* component) override;
};
