#pragma once
// Reads the check-box level of a component record (after the image-label
// level): the state and the soft-key label set-up.
#include "base/TClassDecl.h"
#include "widgets/StdReaderImageLabel.h"

class StdReaderCheckBox : public StdReaderImageLabel {
  QEV_CLASS(StdReaderCheckBox, StdReaderImageLabel, kindOf::base | kindOf::chain);

 public:
  StdReaderCheckBox();
  ~StdReaderCheckBox() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
