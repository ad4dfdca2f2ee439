#pragma once
// Reads the label level of a component record: multi-line and
// alternative-text flags, the text, alignment and marquee settings.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderLabel : public TComponentReader {
  QEV_CLASS(StdReaderLabel, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderLabel();
  ~StdReaderLabel() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
