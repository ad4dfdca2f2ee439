#pragma once
// The window level of component records (ui/ComponentLevels.h): the
// soft-key pane and task-bar switches, the transition and the children,
// which go into the window's client container.
#include "ui/TContainerReader.h"

class StdReaderWindow : public TContainerReader {
  QEV_CLASS(StdReaderWindow, TContainerReader, kindOf::self | kindOf::chain);

 public:
  StdReaderWindow();
  ~StdReaderWindow() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
  bool readChildren(TResourceFileReader* reader, TComponent* component, int count) override;
};
