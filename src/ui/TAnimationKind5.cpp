/*
 * Stretches the target's picture vertically about its middle, over the second component's snapshot
 * if there is one. The same share drives growing and shrinking, only reversed. A shrinking run
 * with a second component ends on that component's picture and hands it the focus, while the other
 * cases end as the base class does.
 */
#include "ui/TAnimationKind5.h"

#include "graphics/CZimGraphics.h"
#include "ui/TAnimationParam.h"
#include "ui/TComponent.h"

TAnimationKind5::TAnimationKind5(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30) {}

TComponent* TAnimationKind5::second() const { return m_second.as<TComponent>(); }

bool TAnimationKind5::setParameter(const TAnimationParam& parameter) {
  if (parameter.getId() == PARAM_SECOND) {
    auto* component = dynamic_cast<TComponent*>(parameter.getObject());
    // A null object or one that is no component is refused, and the component set before stays.
    if (parameter.getType() != TAnimationParam::TYPE_OBJECT || !component) return false;
    m_second.assign(component);
    return true;
  }
  if (parameter.getId() == PARAM_SHRINK) {
    const int value = parameter.getInt();
    if (parameter.getType() != TAnimationParam::TYPE_INTEGER || (value != 0 && value != 1)) return false;
    m_shrink = value;
    return true;
  }
  return TAnimation::setParameter(parameter);
}

bool TAnimationKind5::attach(CZimGraphics* screen) {
  if (!TAnimation::attach(screen)) return false;
  // The snapshot of an earlier run is dropped first, so that without a second component draw falls
  // back to the background.
  m_secondSnapshot.release();
  if (TComponent* component = second()) {
    CZimGraphics* shot = takeSnapshot(component, pictureUnder(screen), false);
    m_secondSnapshot.assign(shot);
    if (shot) shot->release();
  }
  return true;
}

void TAnimationKind5::hideTarget(bool visible) {
  TAnimation::hideTarget(visible);
  if (TComponent* component = second()) {
    // Remembered for restoreTarget, which has to follow before this is called again.
    m_secondVisible = component->isVisible() ? 1 : 0;
    component->setVisible(visible);
  }
}

void TAnimationKind5::restoreTarget() {
  TAnimation::restoreTarget();
  if (TComponent* component = second()) component->setVisible(m_secondVisible != 0);
}

void TAnimationKind5::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  if (auto* shot = m_secondSnapshot.as<CZimGraphics>())
    drawImage(screen, shot, bounds.getX(), bounds.getY(), bounds);
  else
    restoreBackground(screen, bounds);
  const float share = m_shrink ? 1.0f - fraction() : fraction();
  // A height of 80 at fraction 0.25 gives 20 rows starting 30 below the top; when shrinking it
  // gives 60 rows starting at 10.
  const int h = static_cast<int>(static_cast<float>(bounds.getHeight()) * share);
  if (h > 0) {
    const TRectangle dest(bounds.getX(), bounds.getY() + (bounds.getHeight() - h) / 2, bounds.getWidth(), h);
    drawScaled(planeOf(screen), planeOf(getSnapshot()), TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()),
               dest, bounds);
  }
  presentIf(screen, bounds, selfPresent);
}

void TAnimationKind5::drawFinal(CZimGraphics* screen, bool selfPresent) {
  auto* shot = m_secondSnapshot.as<CZimGraphics>();
  // Without a second picture there is nothing to end on, so the base class draws the last frame.
  if (!m_shrink || !shot) {
    TAnimation::drawFinal(screen, selfPresent);
    return;
  }
  TRectangle bounds;
  getTargetBounds(bounds);
  drawImage(screen, shot, bounds.getX(), bounds.getY(), bounds);
  presentIf(screen, bounds, selfPresent);
  if (TComponent* component = second()) component->requestFocus(0);
}
