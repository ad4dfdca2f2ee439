#pragma once
// The look of text areas; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiTextField.h"

class YuxsUiTextArea : public YuxsUiTextField {
  QEV_CLASS(YuxsUiTextArea, YuxsUiTextField, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
