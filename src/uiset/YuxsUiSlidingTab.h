#pragma once
// The look of sliding tabs; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "ui/TComponentUi.h"

class YuxsUiSlidingTab : public TComponentUi {
  QEV_CLASS(YuxsUiSlidingTab, TComponentUi, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
