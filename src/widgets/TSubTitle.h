#pragma once
// A sub-title: a plain container that carries a sub-title look.
#include "base/TClassDecl.h"
#include "ui/TContainer.h"

class TSubTitle : public TContainer {
  QEV_CLASS(TSubTitle, TContainer, kindOf::base | kindOf::chain);

 public:
  TSubTitle();
  ~TSubTitle() override;
};
