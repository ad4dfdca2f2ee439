#pragma once
// A push button: an image label with centred text and a look of its own.
// Select and a tap send the component's select event.
#include "widgets/TImageLabel.h"

class TButton : public TImageLabel {
 public:
  TButton();
  ~TButton() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;
  bool isKindOf(const TClass* classRecord) override;
};
