#pragma once
// Reads a time picker: the dialog levels, then a level of its own without
// tags whose loop steps over whatever lies within its range.
#include "base/TClassDecl.h"
#include "widgets/StdReaderDialog.h"

class StdReaderTimePicker : public StdReaderDialog {
  QEV_CLASS(StdReaderTimePicker, StdReaderDialog, kindOf::base | kindOf::chain);

 public:
  StdReaderTimePicker();
  ~StdReaderTimePicker() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
