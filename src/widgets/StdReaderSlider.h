#pragma once
// Reads a slider record: the progress-bar level unchanged.
#include "base/TClassDecl.h"
#include "widgets/StdReaderProgressBar.h"

class StdReaderSlider : public StdReaderProgressBar {
  QEV_CLASS(StdReaderSlider, StdReaderProgressBar, kindOf::base | kindOf::chain);

 public:
  StdReaderSlider();
  ~StdReaderSlider() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
};
