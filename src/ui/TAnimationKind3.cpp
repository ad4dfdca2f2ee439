/*
 * Uses the sliding offset only to find the visible part, while the picture itself stays in place.
 */
#include "ui/TAnimationKind3.h"

TAnimationKind3::TAnimationKind3(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimationKind2(manager, target, removeWhenDone) {}

void TAnimationKind3::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  if (isFirstDraw()) restoreBackground(screen, bounds);
  int dx = 0, dy = 0;
  getOffset(bounds, dx, dy);
  TRectangle moved(bounds.getX() + dx, bounds.getY() + dy, bounds.getWidth(), bounds.getHeight());
  TRectangle shown;
  // With a width of 240 and dx 180, the 60 pixels at the right edge show; without an overlap
  // nothing is drawn.
  if (TRectangle::intersect(shown, moved, bounds)) drawImage(screen, getSnapshot(), bounds.getX(), bounds.getY(), shown);
  presentIf(screen, bounds, selfPresent);
}
