/*
 * Supplies the base class with the turning direction and the effect that draws each frame between
 * the two pictures.
 */
#include "ui/TAnimationKind7.h"

TAnimationKind7::TAnimationKind7(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TTwoFaceAnimation(manager, target, removeWhenDone, PARAM_SECOND, 1) {}

bool TAnimationKind7::setDirection(int id, int value) {
  if (id != PARAM_DIRECTION) return false;
  // Only the sign matters later: zero draws the same effect as a negative value.
  m_direction = value;
  return true;
}

void TAnimationKind7::drawTurn(const Plane& work, const Plane& from, const Plane& to, int frame, int count) {
  // The cube turns leftward (1) or rightward (-1) like the screen transitions.
  renderEffect(work, from, to, m_direction > 0 ? 26 : 27, frame, count);
}
