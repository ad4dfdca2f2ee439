#pragma once
// The look of scroll bars; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "ui/TComponentUi.h"

class YuxsUiScrollBar : public TComponentUi {
  QEV_CLASS(YuxsUiScrollBar, TComponentUi, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
