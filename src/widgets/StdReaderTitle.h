#pragma once
// Reads the title level of a component record: its own level has no tags,
// but its loop still steps over whatever lies within its range.
#include "base/TClassDecl.h"
#include "widgets/StdReaderImageLabel.h"

class StdReaderTitle : public StdReaderImageLabel {
  QEV_CLASS(StdReaderTitle, StdReaderImageLabel, kindOf::base | kindOf::chain);

 public:
  StdReaderTitle();
  ~StdReaderTitle() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
