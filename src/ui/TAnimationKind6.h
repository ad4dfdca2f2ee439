#pragma once
// Fade in: the target's image is blended over the background more strongly
// at every frame.
#include "ui/TAnimation.h"

class TAnimationKind6 : public TAnimation {
 public:
  TAnimationKind6(TAnimationManager* manager, TComponent* target, bool removeWhenDone);

 protected:
  void draw(CZimGraphics* screen, bool selfPresent) override;
};
