#pragma once
// Flip: the image of a second component of the same size turns away like a
// card and the target's image turns into view, about the vertical (or the
// horizontal) centre line.
#include "ui/TTwoFaceAnimation.h"

class TAnimationKind1 : public TTwoFaceAnimation {
 public:
  enum : int { PARAM_SECOND = 2000, PARAM_HORIZONTAL = 2001, PARAM_VERTICAL = 2002 };
  TAnimationKind1(TAnimationManager* manager, TComponent* target, bool removeWhenDone);

 protected:
  bool setDirection(int id, int value) override;
  void drawTurn(const Plane& work, const Plane& from, const Plane& to, int frame, int count) override;

 private:
  int m_horizontal = 1;
  int m_vertical = 0;
};
