#pragma once
// The look of search fields; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiTextField.h"

class YuxsUiSearchField : public YuxsUiTextField {
  QEV_CLASS(YuxsUiSearchField, YuxsUiTextField, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
