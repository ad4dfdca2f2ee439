#pragma once
// Reads the combo-box level of a component record, after the container
// level: the drop-down height (tag 52000) and the item texts (tag 52001).
#include "base/TClassDecl.h"
#include "ui/TContainerReader.h"

class StdReaderComboBox : public TContainerReader {
  QEV_CLASS(StdReaderComboBox, TContainerReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderComboBox();
  ~StdReaderComboBox() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
