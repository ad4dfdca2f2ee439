#pragma once
// Cube turn: the second component's image and the target's are two faces
// of a cube that turns by a quarter.
#include "ui/TTwoFaceAnimation.h"

class TAnimationKind7 : public TTwoFaceAnimation {
 public:
  enum : int { PARAM_SECOND = 6000, PARAM_DIRECTION = 6001 };
  TAnimationKind7(TAnimationManager* manager, TComponent* target, bool removeWhenDone);

 protected:
  bool setDirection(int id, int value) override;
  void drawTurn(const Plane& work, const Plane& from, const Plane& to, int frame, int count) override;

 private:
  int m_direction = 1;
};
