#pragma once
// Reads a soft-key pane from a record of the container form: the container
// level only; the record's children are added to the pane. Made by class
// name only: records of type 3 are read by the scroll-pane reader.
#include "base/TClassDecl.h"
#include "ui/TContainerReader.h"

class StdReaderSoftkeyPane : public TContainerReader {
  QEV_CLASS(StdReaderSoftkeyPane, TContainerReader, kindOf::base | kindOf::chain);

 public:
  StdReaderSoftkeyPane();
  ~StdReaderSoftkeyPane() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
};
