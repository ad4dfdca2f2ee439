#pragma once
// Reads the sliding-tab level of a component record: the tab texts.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderSlidingTab : public TComponentReader {
  QEV_CLASS(StdReaderSlidingTab, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderSlidingTab();
  ~StdReaderSlidingTab() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
