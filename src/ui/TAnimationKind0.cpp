/*
 * Zooms the snapshot about the target's centre. advance multiplies a scale and uses its whole part
 * as the frame, and draw turns that frame's share of the count into the picture's size, reversed
 * when shrinking.
 */
#include "ui/TAnimationKind0.h"

#include "ui/TAnimationParam.h"

TAnimationKind0::TAnimationKind0(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 100) {}

bool TAnimationKind0::setParameter(const TAnimationParam& parameter) {
  // The flag comes in the value forms 2 and 3 only, truncated from a float.
  if (parameter.getId() == PARAM_ZOOM_IN) {
    if (parameter.getType() != 2 && parameter.getType() != 3) return false;
    m_zoomIn = static_cast<int>(parameter.getFloat());
    return true;
  }
  return TAnimation::setParameter(parameter);
}

bool TAnimationKind0::onStart() {
  m_scale = 1.0f;
  return true;
}

// With a count of 100 the frames run 1, 3, 5, 10, 18, 34, 61; the eighth step passes the limit,
// sets 100 and ends.
bool TAnimationKind0::advance() {
  m_scale *= 1.8f;
  const float limit = static_cast<float>(getFrameCount());
  if (m_scale >= limit) {
    setFrame(getFrameCount());
    return false;
  }
  setFrame(static_cast<int>(m_scale));
  return true;
}

void TAnimationKind0::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  // A growing picture covers the one before it, but a shrinking one leaves a rim to be erased each
  // time.
  if (!m_zoomIn || isFirstDraw()) restoreBackground(screen, bounds);
  const float share = m_zoomIn ? fraction() : 1.0f - fraction();
  const int w = bounds.getWidth(), h = bounds.getHeight();
  const int drawnH = static_cast<int>(static_cast<float>(h) * share);
  // The width follows from the rounded height to keep the proportions: 200 by 100 at share 0.5
  // gives 100 by 50, inset by 50 and 25.
  const int drawnW = h > 0 ? w * drawnH / h : 0;
  if (drawnW <= 0 || drawnH <= 0) {
    presentIf(screen, bounds, selfPresent);
    return;
  }
  const TRectangle dest(bounds.getX() + (w - drawnW) / 2, bounds.getY() + (h - drawnH) / 2, drawnW, drawnH);
  TRectangle clip = dest;
  const TRectangle& limit = getLimitRect();
  if (limit.isValid()) {
    // The limit is relative to the target, so it shrinks along with the picture.
    const TRectangle limited(dest.getX() + limit.getX() * drawnW / w, dest.getY() + limit.getY() * drawnH / h,
                             limit.getWidth() * drawnW / w, limit.getHeight() * drawnH / h);
    if (!TRectangle::intersect(clip, limited, dest)) return;
  }
  drawScaled(planeOf(screen), planeOf(getSnapshot()), TRectangle(0, 0, w, h), dest, clip);
  presentIf(screen, clip, selfPresent);
}
