#pragma once
// Reads the text-field level of a component record: the option flags, the text, hint, alignments, allowed and current input mode, limit, caret and masking.
#include "ui/TComponentReader.h"

class StdReaderTextField : public TComponentReader {
 public:
  StdReaderTextField();
  ~StdReaderTextField() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
