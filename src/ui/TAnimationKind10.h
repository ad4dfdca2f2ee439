#pragma once
// The target's image scaled between two thirds and full size about its
// centre while it fades in over the background.
#include "ui/TAnimation.h"

class TAnimationKind10 : public TAnimation {
 public:
  enum : int { PARAM_GROWING = 8000 };
  TAnimationKind10(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool setParameter(const TAnimationParam& parameter) override;

 protected:
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  int m_growing = 0;
};
