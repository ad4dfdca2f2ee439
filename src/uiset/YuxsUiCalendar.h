#pragma once
// The look of calendars; drawn plainly until its skin record exists.
#include "base/TClassDecl.h"
#include "uiset/PlainFallbackLook.h"
#include "uiset/YuxsUiDialog.h"

class YuxsUiCalendar : public YuxsUiDialog {
  QEV_CLASS(YuxsUiCalendar, YuxsUiDialog, kindOf::base | kindOf::chain);
  QEV_PLAIN_FALLBACK_LOOK();
};
