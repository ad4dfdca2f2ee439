/*
 * Moves the target's picture into place along the directions set as parameters. The distance comes
 * from getOffset, which is virtual so that a derived kind can change the movement and keep the
 * drawing.
 */
#include "ui/TAnimationKind2.h"

#include "ui/TAnimationParam.h"

TAnimationKind2::TAnimationKind2(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30) {}

bool TAnimationKind2::setParameter(const TAnimationParam& parameter) {
  const int id = parameter.getId();
  if (id == PARAM_HORIZONTAL || id == PARAM_VERTICAL) {
    const int value = parameter.getInt();
    if (parameter.getType() != TAnimationParam::TYPE_INTEGER || value < -1 || value > 1) return false;
    (id == PARAM_HORIZONTAL ? m_horizontal : m_vertical) = value;
    return true;
  }
  return TAnimation::setParameter(parameter);
}

void TAnimationKind2::getOffset(const TRectangle& bounds, int& dx, int& dy) const {
  const float rest = 1.0f - fraction();
  // Direction 1 with a width of 240 and a fraction of 0.25 puts the picture 180 pixels to the
  // right; -1 puts it as far to the left.
  dx = static_cast<int>(static_cast<float>(m_horizontal * bounds.getWidth()) * rest);
  dy = static_cast<int>(static_cast<float>(m_vertical * bounds.getHeight()) * rest);
}

void TAnimationKind2::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  // Once is enough: as the offset shrinks, the picture covers what the frame before drew.
  if (isFirstDraw()) restoreBackground(screen, bounds);
  int dx = 0, dy = 0;
  getOffset(bounds, dx, dy);
  drawImage(screen, getSnapshot(), bounds.getX() + dx, bounds.getY() + dy, bounds);
  presentIf(screen, bounds, selfPresent);
}
