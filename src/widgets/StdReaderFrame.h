#pragma once
// Reads the frame level of component records: the title text (tag 20000) and the
// title image (tag 20001).
#include "ui/StdReaderWindow.h"

class StdReaderFrame : public StdReaderWindow {
 public:
  StdReaderFrame();
  ~StdReaderFrame() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
