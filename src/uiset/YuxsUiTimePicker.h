#pragma once
// The look of time pickers; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiDialog.h"

class YuxsUiTimePicker : public YuxsUiDialog {
  QEV_CLASS(YuxsUiTimePicker, YuxsUiDialog, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
