#pragma once
// Reads the dialog level of component records: timeout, auto-close, centring,
// sizing to content, dimming, closing on an outside touch and the value.
#include "base/TClassDecl.h"
#include "widgets/StdReaderFrame.h"

class StdReaderDialog : public StdReaderFrame {
  QEV_CLASS(StdReaderDialog, StdReaderFrame, kindOf::base | kindOf::chain);

 public:
  StdReaderDialog();
  ~StdReaderDialog() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
