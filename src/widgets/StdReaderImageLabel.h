#pragma once
// Reads the image-label level of a component record (after the
// label level): the focused and normal images and their placement.
#include "widgets/StdReaderLabel.h"

class StdReaderImageLabel : public StdReaderLabel {
 public:
  StdReaderImageLabel();
  ~StdReaderImageLabel() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
