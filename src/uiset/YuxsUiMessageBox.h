#pragma once
// The look of message boxes; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiDialog.h"

class YuxsUiMessageBox : public YuxsUiDialog {
  QEV_CLASS(YuxsUiMessageBox, YuxsUiDialog, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
