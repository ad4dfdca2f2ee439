#pragma once
// Reads the text-area level after the text-field level: the scroll-bar flags.
#include "base/TClassDecl.h"
#include "widgets/StdReaderTextField.h"

class StdReaderTextArea : public StdReaderTextField {
  QEV_CLASS(StdReaderTextArea, StdReaderTextField, kindOf::base | kindOf::chain);

 public:
  StdReaderTextArea();
  ~StdReaderTextArea() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
