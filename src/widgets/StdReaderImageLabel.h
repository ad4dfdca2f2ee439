#pragma once
// Reads the image-label level of a component record (after the
// label level): the focused and normal images and their placement.
#include "base/TClassDecl.h"
#include "widgets/StdReaderLabel.h"

class StdReaderImageLabel : public StdReaderLabel {
  QEV_CLASS(StdReaderImageLabel, StdReaderLabel, kindOf::base | kindOf::chain);

 public:
  StdReaderImageLabel();
  ~StdReaderImageLabel() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
