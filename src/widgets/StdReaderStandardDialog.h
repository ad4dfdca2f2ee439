#pragma once
// Reads a standard picker dialog: the dialog levels only; its own level
// reads nothing and runs no loop. The calling field is set by the field
// that opens the dialog, never by the reader.
#include "base/TClassDecl.h"
#include "widgets/StdReaderDialog.h"

class StdReaderStandardDialog : public StdReaderDialog {
  QEV_CLASS(StdReaderStandardDialog, StdReaderDialog, kindOf::base | kindOf::chain);

 public:
  StdReaderStandardDialog();
  ~StdReaderStandardDialog() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
};
