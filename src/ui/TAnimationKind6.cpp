/*
 * Blends the target's unscaled picture in place with a strength that rises with the frame.
 */
#include "ui/TAnimationKind6.h"

TAnimationKind6::TAnimationKind6(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30) {}

void TAnimationKind6::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  if (isFirstDraw()) restoreBackground(screen, bounds);
  const TRectangle whole(0, 0, bounds.getWidth(), bounds.getHeight());
  // Multiplying before the integer division keeps the steps: frame 15 of 30 gives 16, where 15 /
  // 30 would give 0.
  drawScaled(planeOf(screen), planeOf(getSnapshot()), whole, bounds, bounds, 32 * getFrame() / getFrameCount());
  presentIf(screen, bounds, selfPresent);
}
