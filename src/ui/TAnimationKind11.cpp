/*
 * Runs the frame number backwards, so that the size and the blend strength of the target's picture
 * fall together. The target is hidden once the base class has accepted the screen, and drawFinal
 * leaves only the background. The destructor, not the end of the run, gives the target its
 * visibility back.
 */
#include "ui/TAnimationKind11.h"

#include "ui/TComponent.h"

TAnimationKind11::TAnimationKind11(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30), m_visibleWhenMade(target && target->isVisible() ? 1 : 0) {}

TAnimationKind11::~TAnimationKind11() {
  // Restores the value read in the constructor, and only if attach did hide the target.
  if (TComponent* target = getTarget(); target && m_hidden) target->setVisible(m_visibleWhenMade != 0);
}

bool TAnimationKind11::attach(CZimGraphics* screen) {
  if (!TAnimation::attach(screen)) return false;
  if (TComponent* target = getTarget()) {
    target->setVisible(false);
    m_hidden = 1;
  }
  return true;
}

bool TAnimationKind11::advance() {
  // Frame 0 counts as the frame count: with 30 frames the steps are 29, 28 and so on down to 1,
  // and the call after that resets the frame to 30 and ends the run.
  const int next = (getFrame() == 0 ? getFrameCount() : getFrame()) - 1;
  if (next < 1) {
    setFrame(getFrameCount());
    return false;
  }
  setFrame(next);
  return true;
}

void TAnimationKind11::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  restoreBackground(screen, bounds);
  const float share = fraction();
  const int w = static_cast<int>(static_cast<float>(bounds.getWidth()) * share);
  const int h = static_cast<int>(static_cast<float>(bounds.getHeight()) * share);
  if (w > 0 && h > 0) {
    const TRectangle dest(bounds.getX() + (bounds.getWidth() - w) / 2, bounds.getY() + (bounds.getHeight() - h) / 2,
                          w, h);
    drawScaled(planeOf(screen), planeOf(getSnapshot()), TRectangle(0, 0, bounds.getWidth(), bounds.getHeight()), dest,
               bounds, 32 * getFrame() / getFrameCount());
  }
  presentIf(screen, bounds, selfPresent);
}

void TAnimationKind11::drawFinal(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  restoreBackground(screen, bounds);
  presentIf(screen, bounds, selfPresent);
}
