#pragma once
// Reads the extended-label level of a component record: the line-sizing
// flag, the text and the text rectangle.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderLabelEx : public TComponentReader {
  QEV_CLASS(StdReaderLabelEx, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderLabelEx();
  ~StdReaderLabelEx() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
