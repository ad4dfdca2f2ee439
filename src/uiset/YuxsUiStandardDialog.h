#pragma once
// The look of standard dialogs; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiDialog.h"

class YuxsUiStandardDialog : public YuxsUiDialog {
  QEV_CLASS(YuxsUiStandardDialog, YuxsUiDialog, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
