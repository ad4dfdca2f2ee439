#pragma once
// Reads the media level of a component record: the repeat flag, the source,
// the size (width and height each from their own tag) and a setting for the
// platform.
#include "base/TClassDecl.h"
#include "ui/TComponentReader.h"

class StdReaderMedia : public TComponentReader {
  QEV_CLASS(StdReaderMedia, TComponentReader, kindOf::base | kindOf::root | kindOf::chain);

 public:
  StdReaderMedia();
  ~StdReaderMedia() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
