#pragma once
// The look of pop-up menus; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "ui/TComponentUi.h"

class YuxsUiMenu : public TComponentUi {
  QEV_CLASS(YuxsUiMenu, TComponentUi, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
