#pragma once
// Reads the text-area level after the text-field level: the scroll-bar flags.
#include "widgets/StdReaderTextField.h"

class StdReaderTextArea : public StdReaderTextField {
 public:
  StdReaderTextArea();
  ~StdReaderTextArea() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
