#pragma once
// Reads the label level of a component record: multi-line and
// alternative-text flags, the text, alignment and marquee settings.
#include "ui/TComponentReader.h"

class StdReaderLabel : public TComponentReader {
 public:
  StdReaderLabel();
  ~StdReaderLabel() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
