/*
 * Draws two snapshots side by side and moves them as one strip through the target's bounds. The
 * second component is set as a parameter, its snapshot is taken in attach, and draw uses the
 * inherited offset for both pictures. Hiding and restoring cover both components, so that neither
 * ends up in the background picture.
 */
#include "ui/TAnimationKind4.h"

#include "graphics/CZimGraphics.h"
#include "ui/TAnimationParam.h"
#include "ui/TComponent.h"

TAnimationKind4::TAnimationKind4(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimationKind2(manager, target, removeWhenDone) {}

TComponent* TAnimationKind4::getSecond() const { return m_second.as<TComponent>(); }

bool TAnimationKind4::setParameter(const TAnimationParam& parameter) {
  if (parameter.getId() == PARAM_SECOND) {
    auto* second = dynamic_cast<TComponent*>(parameter.getObject());
    if (parameter.getType() != TAnimationParam::TYPE_OBJECT || !second) return false;
    m_second.assign(second);
    return true;
  }
  return TAnimationKind2::setParameter(parameter);
}

// Refuses to start when both directions or neither are set, since the strip can move along one
// axis only.
bool TAnimationKind4::onStart() { return (getHorizontal() != 0) != (getVertical() != 0); }

bool TAnimationKind4::attach(CZimGraphics* screen) {
  if (!TAnimation::attach(screen)) return false;
  m_secondSnapshot.release();
  if (TComponent* second = getSecond()) {
    CZimGraphics* shot = takeSnapshot(second, pictureUnder(screen), false);
    m_secondSnapshot.assign(shot);
    // The member keeps the snapshot from here on, so the reference that came with it is given up.
    if (shot) shot->release();
  }
  return true;
}

void TAnimationKind4::hideTarget(bool visible) {
  TAnimation::hideTarget(visible);
  if (TComponent* second = getSecond()) {
    // Must be paired with restoreTarget: a second call in between would remember the hidden state
    // as the original one.
    m_secondVisible = second->isVisible() ? 1 : 0;
    second->setVisible(visible);
  }
}

void TAnimationKind4::restoreTarget() {
  TAnimation::restoreTarget();
  if (TComponent* second = getSecond()) second->setVisible(m_secondVisible != 0);
}

void TAnimationKind4::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds, secondBounds;
  getTargetBounds(bounds);
  TComponent* second = getSecond();
  auto* secondShot = m_secondSnapshot.as<CZimGraphics>();
  if (!second || !secondShot) return;
  second->getBounds(secondBounds);
  // A second component that changed size meanwhile is not drawn over.
  if (secondBounds.getWidth() != bounds.getWidth() || secondBounds.getHeight() != bounds.getHeight()) return;
  if (isFirstDraw()) restoreBackground(screen, bounds);
  int dx = 0, dy = 0;
  getOffset(bounds, dx, dy);
  const int x = bounds.getX() + dx, y = bounds.getY() + dy;
  drawImage(screen, getSnapshot(), x, y, bounds);
  // The second picture lies one full size behind: with direction 1, width 240 and dx 180 it is
  // drawn at -60, just left of the target's picture.
  drawImage(screen, secondShot, x - getHorizontal() * bounds.getWidth(), y - getVertical() * bounds.getHeight(),
            bounds);
  presentIf(screen, bounds, selfPresent);
}
