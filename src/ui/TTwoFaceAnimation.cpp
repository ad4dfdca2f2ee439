/*
 * Runs an animation that turns a second component's picture into the target's. The second
 * component arrives through setParameter and must be there when onStart checks the sizes and makes
 * the work buffer; attach then adds its snapshot to the one the base class takes. For each frame,
 * draw has the derived kind compose into the work buffer through drawTurn and copies the result to
 * the target's bounds.
 */
#include "ui/TTwoFaceAnimation.h"

#include <cstring>

#include "graphics/CZimGraphics.h"
#include "graphics/TTransition.h"
#include "ui/TAnimationParam.h"
#include "ui/TComponent.h"

TTwoFaceAnimation::TTwoFaceAnimation(TAnimationManager* manager, TComponent* target, bool removeWhenDone,
                                     int secondId, int minimumFrames)
    : TAnimation(manager, target, removeWhenDone, 30), m_secondId(secondId), m_minimumFrames(minimumFrames) {}

TTwoFaceAnimation::~TTwoFaceAnimation() {
  if (m_faces) m_faces->release();
}

TComponent* TTwoFaceAnimation::second() const { return m_second.as<TComponent>(); }

// The second component's id is settled here, and a wrong type or object is refused outright. Other
// ids are offered to the kind as a direction if they carry -1 or 1, and then go to the base class.
bool TTwoFaceAnimation::setParameter(const TAnimationParam& parameter) {
  if (parameter.getId() == m_secondId) {
    auto* component = dynamic_cast<TComponent*>(parameter.getObject());
    if (parameter.getType() != TAnimationParam::TYPE_OBJECT || !component) return false;
    m_second.assign(component);
    return true;
  }
  // A direction id with another type or value is refused like an unknown id.
  const int value = parameter.getInt();
  if (parameter.getType() == TAnimationParam::TYPE_INTEGER && (value == -1 || value == 1) &&
      setDirection(parameter.getId(), value))
    return true;
  return TAnimation::setParameter(parameter);
}

// Refuses to start without both components, with too few frames, or with faces of different size.
// The work buffer holds one 16-bit pixel per point: 100 by 40 gives 4000 entries.
bool TTwoFaceAnimation::onStart() {
  TComponent* component = second();
  TComponent* target = getTarget();
  if (!component || !target || getFrameCount() < m_minimumFrames) return false;
  TRectangle a, b;
  target->getBounds(a);
  component->getBounds(b);
  if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || !a.isValid()) return false;
  m_work.assign(static_cast<size_t>(a.getWidth()) * a.getHeight(), 0);
  if (!m_faces) {
    m_faces = new TTransition();
    m_faces->addRef();
  }
  return true;
}

bool TTwoFaceAnimation::attach(CZimGraphics* screen) {
  if (!TAnimation::attach(screen)) return false;
  CZimGraphics* shot = takeSnapshot(second(), pictureUnder(screen), false);
  // The holder takes a reference of its own, so the one from takeSnapshot is released below. A
  // failed snapshot also clears the previous one.
  m_secondSnapshot.assign(shot);
  if (!shot) return false;
  shot->release();
  return true;
}

void TTwoFaceAnimation::hideTarget(bool visible) {
  TAnimation::hideTarget(visible);
  if (TComponent* component = second()) {
    // Read before it is changed, so that restoreTarget can bring back the component's own state.
    m_secondVisible = component->isVisible() ? 1 : 0;
    component->setVisible(visible);
  }
}

void TTwoFaceAnimation::restoreTarget() {
  TAnimation::restoreTarget();
  if (TComponent* component = second()) component->setVisible(m_secondVisible != 0);
}

void TTwoFaceAnimation::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  const Plane from = planeOf(m_secondSnapshot.as<CZimGraphics>());
  const Plane to = planeOf(getSnapshot());
  const int w = bounds.getWidth(), h = bounds.getHeight();
  // A face that changed size meanwhile: nothing is drawn for this frame.
  if (!m_faces || !from.valid() || !to.valid() || from.width != w || to.width != w || from.height != h ||
      to.height != h || m_work.size() != static_cast<size_t>(w) * h)
    return;
  const Plane work{m_work.data(), w, h};
  drawTurn(work, from, to, getFrame(), getFrameCount());
  drawScaled(planeOf(screen), work, TRectangle(0, 0, w, h), bounds, bounds);
  presentIf(screen, bounds, selfPresent);
}

// The planes must all have the work plane's size, since one byte count serves both copies, and the
// frame size must be set before the buffers are filled. The duration is 0 because the step is set
// directly from the frame number.
void TTwoFaceAnimation::renderEffect(const Plane& work, const Plane& from, const Plane& to, int effect, int frame,
                                     int count) {
  m_faces->setFrameSize(work.width, work.height);
  const size_t bytes = static_cast<size_t>(work.width) * work.height * sizeof(uint16_t);
  std::memcpy(m_faces->getFromBuffer(), from.pixels, bytes);
  std::memcpy(m_faces->getToBuffer(), to.pixels, bytes);
  m_faces->begin(effect, 0, count, false);
  m_faces->setStep(frame);
  m_faces->render(work.pixels);
}
