#pragma once
// Reads scroll-pane records (and the soft-key pane records, which share the
// form): the container level, then the key scrolling mode (tag 12000); the
// children are added to the pane.
#include "ui/TContainerReader.h"

class StdReaderScrollPane : public TContainerReader {
 public:
  StdReaderScrollPane();
  ~StdReaderScrollPane() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
