#pragma once
// Reads the progress-bar level of a component record (after the component
// level): range, value and option. Slider records carry the same level.
#include "ui/TComponentReader.h"

class StdReaderProgressBar : public TComponentReader {
 public:
  StdReaderProgressBar();
  ~StdReaderProgressBar() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
