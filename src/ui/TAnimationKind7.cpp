#include "ui/TAnimationKind7.h"

#include <cstring>

#include "graphics/CZimGraphics.h"
#include "graphics/TTransition.h"
#include "ui/TAnimationParam.h"
#include "ui/TComponent.h"

TAnimationKind7::TAnimationKind7(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30) {}

TAnimationKind7::~TAnimationKind7() {
  if (m_faces) m_faces->release();
}

TComponent* TAnimationKind7::second() const { return m_second.as<TComponent>(); }

bool TAnimationKind7::setParameter(const TAnimationParam& parameter) {
  const int id = parameter.getId();
  if (id == PARAM_SECOND) {
    auto* component = dynamic_cast<TComponent*>(parameter.getObject());
    if (parameter.getType() != TAnimationParam::TYPE_OBJECT || !component) return false;
    m_second.assign(component);
    return true;
  }
  if (id == 6001) {
    const int value = parameter.getInt();
    if (parameter.getType() != TAnimationParam::TYPE_INTEGER || (value != -1 && value != 1)) return false;
    m_direction = value;
    return true;
  }
  return TAnimation::setParameter(parameter);
}

bool TAnimationKind7::onStart() {
  TComponent* component = second();
  TComponent* target = getTarget();
  if (!component || !target || getFrameCount() < 1) return false;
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

bool TAnimationKind7::attach(CZimGraphics* screen) {
  if (!TAnimation::attach(screen)) return false;
  CZimGraphics* shot = takeSnapshot(second(), screen, false);
  m_secondSnapshot.assign(shot);
  if (!shot) return false;
  shot->release();
  return true;
}

void TAnimationKind7::hideTarget(bool visible) {
  TAnimation::hideTarget(visible);
  if (TComponent* component = second()) {
    m_secondVisible = component->isVisible() ? 1 : 0;
    component->setVisible(visible);
  }
}

void TAnimationKind7::restoreTarget() {
  TAnimation::restoreTarget();
  if (TComponent* component = second()) component->setVisible(m_secondVisible != 0);
}

void TAnimationKind7::draw(CZimGraphics* screen, bool selfPresent) {
  TRectangle bounds;
  getTargetBounds(bounds);
  const Plane from = planeOf(m_secondSnapshot.as<CZimGraphics>());
  const Plane to = planeOf(getSnapshot());
  const int w = bounds.getWidth(), h = bounds.getHeight();
  if (!m_faces || !from.valid() || !to.valid() || from.width != w || to.width != w || from.height != h ||
      to.height != h || m_work.size() != static_cast<size_t>(w) * h)
    return;
  const int frame = getFrame(), count = getFrameCount();
  Plane work{m_work.data(), w, h};
  // The cube turns leftward (1) or rightward (-1) like the screen transitions.
  m_faces->setFrameSize(w, h);
  const size_t bytes = m_work.size() * sizeof(uint16_t);
  std::memcpy(m_faces->getFromBuffer(), from.pixels, bytes);
  std::memcpy(m_faces->getToBuffer(), to.pixels, bytes);
  m_faces->begin(m_direction > 0 ? 26 : 27, 0, count, false);
  m_faces->setStep(frame);
  m_faces->render(work.pixels);
  drawScaled(planeOf(screen), work, TRectangle(0, 0, w, h), bounds, bounds);
  presentIf(screen, bounds, selfPresent);
}
