#pragma once
// Reads the spin level of a component record, right after the component
// level (a spin record carries no label or image-label tags): the wrap flag
// and the item texts (tag 29000).
#include "base/TClassDecl.h"
#include "widgets/StdReaderImageLabel.h"

class StdReaderSpin : public StdReaderImageLabel {
  QEV_CLASS(StdReaderSpin, StdReaderImageLabel, kindOf::base | kindOf::chain);

 public:
  StdReaderSpin();
  ~StdReaderSpin() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
