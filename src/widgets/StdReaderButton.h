#pragma once
// Reads the button level of a component record: no tags of its own; unless
// flag bit 18 is set, the button gets a hidden background for its focused
// and focusable states, so that a focused button shows none of its own.
#include "widgets/StdReaderImageLabel.h"

class StdReaderButton : public StdReaderImageLabel {
 public:
  StdReaderButton();
  ~StdReaderButton() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
