#pragma once
// Reads a search field: the text-field level; the search level has no tags.
#include "base/TClassDecl.h"
#include "widgets/StdReaderTextField.h"

class StdReaderSearchField : public StdReaderTextField {
  QEV_CLASS(StdReaderSearchField, StdReaderTextField, kindOf::base | kindOf::chain);

 public:
  StdReaderSearchField();
  ~StdReaderSearchField() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
