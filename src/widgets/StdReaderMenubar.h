#pragma once
// Reads the menu-bar level of a component record: the more-button flag and
// the button images, a normal and a pressed one per button.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderMenubar : public TComponentReader {
  QEV_CLASS(StdReaderMenubar, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderMenubar();
  ~StdReaderMenubar() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
