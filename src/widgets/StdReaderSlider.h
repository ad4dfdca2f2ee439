#pragma once
// Reads a slider record: the progress-bar level unchanged.
#include "widgets/StdReaderProgressBar.h"

class StdReaderSlider : public StdReaderProgressBar {
 public:
  StdReaderSlider();
  ~StdReaderSlider() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
};
