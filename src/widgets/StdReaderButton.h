#pragma once
// Reads the button level of a component record: no tags of its own; unless
// the "ownFocusBackground" flag is set, the button gets a hidden background
// for its focused and focusable states, so that a focused button shows none
// of its own.
#include "base/TClassDecl.h"
#include "widgets/StdReaderImageLabel.h"

class StdReaderButton : public StdReaderImageLabel {
  QEV_CLASS(StdReaderButton, StdReaderImageLabel, kindOf::base | kindOf::chain);

 public:
  StdReaderButton();
  ~StdReaderButton() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
