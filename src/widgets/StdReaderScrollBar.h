#pragma once
// Reads scroll-bar records: the component level only; the bar has no tags.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderScrollBar : public TComponentReader {
  QEV_CLASS(StdReaderScrollBar, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderScrollBar();
  ~StdReaderScrollBar() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
