#pragma once
// Reads scroll-bar records: the component level only; the bar has no tags.
#include "ui/TComponentReader.h"

class StdReaderScrollBar : public TComponentReader {
 public:
  StdReaderScrollBar();
  ~StdReaderScrollBar() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
