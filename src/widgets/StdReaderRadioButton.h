#pragma once
// Reads the radio-button level of a component record (after the image-label
// level): the state and the soft-key label set-up.
#include "base/TClassDecl.h"
#include "widgets/StdReaderImageLabel.h"

class StdReaderRadioButton : public StdReaderImageLabel {
  QEV_CLASS(StdReaderRadioButton, StdReaderImageLabel, kindOf::base | kindOf::chain);

 public:
  StdReaderRadioButton();
  ~StdReaderRadioButton() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
