#pragma once
// The look of spins; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiImageLabel.h"

class YuxsUiSpin : public YuxsUiImageLabel {
  QEV_CLASS(YuxsUiSpin, YuxsUiImageLabel, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
