#pragma once
// Reads the sub-title level of a component record: its own level has no tags,
// but its loop still steps over whatever lies within its range.
#include "base/TClassDecl.h"
#include "ui/TContainerReader.h"

class StdReaderSubTitle : public TContainerReader {
  QEV_CLASS(StdReaderSubTitle, TContainerReader, kindOf::base | kindOf::chain);

 public:
  StdReaderSubTitle();
  ~StdReaderSubTitle() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
