#pragma once
// A push button: an image label with centred text and a look of its own.
// Select and a tap send the component's select event.
#include "base/TClassDecl.h"
#include "widgets/TImageLabel.h"

class TButton : public TImageLabel {
  QEV_CLASS(TButton, TImageLabel, kindOf::base | kindOf::chain);

 public:
  TButton();
  ~TButton() override;
};
