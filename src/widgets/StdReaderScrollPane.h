#pragma once
// Reads scroll-pane records (and the soft-key pane records, which share the
// form): the container level, then the key scrolling mode; the children are
// added to the pane.
#include "base/TClassDecl.h"
#include "ui/TContainerReader.h"

class StdReaderScrollPane : public TContainerReader {
  QEV_CLASS(StdReaderScrollPane, TContainerReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderScrollPane();
  ~StdReaderScrollPane() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
