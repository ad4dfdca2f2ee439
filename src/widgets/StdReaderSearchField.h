#pragma once
// Reads a search field: the text-field level; the search level has no tags.
#include "widgets/StdReaderTextField.h"

class StdReaderSearchField : public StdReaderTextField {
 public:
  StdReaderSearchField();
  ~StdReaderSearchField() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
