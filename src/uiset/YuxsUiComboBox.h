#pragma once
// The look of combo boxes; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "ui/TComponentUi.h"

class YuxsUiComboBox : public TComponentUi {
  QEV_CLASS(YuxsUiComboBox, TComponentUi, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
