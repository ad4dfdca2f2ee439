#pragma once
// Reads the message-box level of component records.
// The texts, image and placement are applied after the loop, so that the
// button texts survive a type change that rebuilds the buttons.
#include "base/TClassDecl.h"
#include "widgets/StdReaderDialog.h"

class StdReaderMessageBox : public StdReaderDialog {
  QEV_CLASS(StdReaderMessageBox, StdReaderDialog, kindOf::base | kindOf::chain);

 public:
  StdReaderMessageBox();
  ~StdReaderMessageBox() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
