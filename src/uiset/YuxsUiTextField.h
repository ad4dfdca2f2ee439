#pragma once
// The look of text fields; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "ui/TComponentUi.h"

class YuxsUiTextField : public TComponentUi {
  QEV_CLASS(YuxsUiTextField, TComponentUi, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
