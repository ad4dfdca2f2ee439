#pragma once
// The look of lists; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiScrollPane.h"

class YuxsUiList : public YuxsUiScrollPane {
  QEV_CLASS(YuxsUiList, YuxsUiScrollPane, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
