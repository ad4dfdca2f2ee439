/*
 * Draws the target's picture at a scale and a blend strength that both follow the frame. Each draw
 * puts the background back first, since a smaller picture leaves a border where the previous frame
 * would still show.
 */
#include "ui/TAnimationKind10.h"

#include "ui/TAnimationParam.h"

TAnimationKind10::TAnimationKind10(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30) {}

bool TAnimationKind10::setParameter(const TAnimationParam& parameter) {
  if (parameter.getId() == PARAM_GROWING) {
    if (parameter.getType() != 2 && parameter.getType() != 3) return false;
    // The cast cuts off the fraction, so 0.5 is stored as 0 and selects shrinking.
    m_growing = static_cast<int>(parameter.getFloat());
    return true;
  }
  return TAnimation::setParameter(parameter);
}

void TAnimationKind10::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  restoreBackground(screen, bounds);
  const float y = m_growing ? fraction() : 1.0f - fraction();
  // A width of 300 at fraction 0.5 gives a scale of 5/6, so about 250 pixels with 25 left free on
  // either side.
  const float scale = 2.0f / 3.0f + y / 3.0f;
  const int w = static_cast<int>(static_cast<float>(bounds.getWidth()) * scale);
  const int h = static_cast<int>(static_cast<float>(bounds.getHeight()) * scale);
  const TRectangle dest(bounds.getX() + (bounds.getWidth() - w) / 2, bounds.getY() + (bounds.getHeight() - h) / 2, w,
                        h);
  drawScaled(planeOf(screen), planeOf(getSnapshot()), TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()), dest,
             bounds, 32 * getFrame() / getFrameCount());
  presentIf(screen, bounds, selfPresent);
}
