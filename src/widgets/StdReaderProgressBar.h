#pragma once
// Reads the progress-bar level of a component record (after the component
// level): range, value and option. Slider records carry the same level.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderProgressBar : public TComponentReader {
  QEV_CLASS(StdReaderProgressBar, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderProgressBar();
  ~StdReaderProgressBar() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
