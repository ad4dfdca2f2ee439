#pragma once
// Reads the text-field level of a component record: the option flags, the text, hint, alignments, allowed and current input mode, limit, caret and masking.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderTextField : public TComponentReader {
  QEV_CLASS(StdReaderTextField, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderTextField();
  ~StdReaderTextField() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
