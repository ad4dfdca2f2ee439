#pragma once
// Reads the radio-button level of a component record (after the image-label
// level): the state and the soft-key label set-up.
#include "widgets/StdReaderImageLabel.h"

class StdReaderRadioButton : public StdReaderImageLabel {
 public:
  StdReaderRadioButton();
  ~StdReaderRadioButton() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
