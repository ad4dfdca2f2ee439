#pragma once
// Reads the frame level of component records: the title text and the title
// image.
#include "base/TClassDecl.h"
#include "ui/StdReaderWindow.h"

class StdReaderFrame : public StdReaderWindow {
  QEV_CLASS(StdReaderFrame, StdReaderWindow, kindOf::base | kindOf::chain);

 public:
  StdReaderFrame();
  ~StdReaderFrame() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
