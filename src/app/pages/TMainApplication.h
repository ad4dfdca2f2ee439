#pragma once
// The program's application object. It handles the end key itself (the
// program ends) and passes every other event to the framework's application.
#include "ui/TApplication.h"

class TMainApplication : public TApplication {
 public:
  TMainApplication() = default;

  bool processEvent(TEvent& event) override;
};
