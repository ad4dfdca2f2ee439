#pragma once
// Reads the tab level of a component record, after the component level:
// the wrap flag, the tab names (tag 77000) and the tab limit (tag 77001).
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderTab : public TComponentReader {
  QEV_CLASS(StdReaderTab, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderTab();
  ~StdReaderTab() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
