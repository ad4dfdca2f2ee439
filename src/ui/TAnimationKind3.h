#pragma once
// Wipe in: the target's image is uncovered in place from one side.
#include "ui/TAnimationKind2.h"

class TAnimationKind3 : public TAnimationKind2 {
 public:
  TAnimationKind3(TAnimationManager* manager, TComponent* target, bool removeWhenDone);

 protected:
  void draw(CZimGraphics* screen, bool selfPresent) override;
};
