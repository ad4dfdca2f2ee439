#include "ui/TAnimationKind1.h"

#include <cstring>

#include "graphics/CZimGraphics.h"
#include "graphics/TTransition.h"
#include "ui/TAnimationParam.h"
#include "ui/TComponent.h"

TAnimationKind1::TAnimationKind1(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimation(manager, target, removeWhenDone, 30) {}

TAnimationKind1::~TAnimationKind1() {
  if (m_faces) m_faces->release();
}

TComponent* TAnimationKind1::second() const { return m_second.as<TComponent>(); }

bool TAnimationKind1::setParameter(const TAnimationParam& parameter) {
  const int id = parameter.getId();
  if (id == PARAM_SECOND) {
    auto* component = dynamic_cast<TComponent*>(parameter.getObject());
    if (parameter.getType() != TAnimationParam::TYPE_OBJECT || !component) return false;
    m_second.assign(component);
    return true;
  }
  if (id == 2001 || id == 2002) {
    const int value = parameter.getInt();
    if (parameter.getType() != TAnimationParam::TYPE_INTEGER || (value != -1 && value != 1)) return false;
    // The direction given last picks the axis of the turn.
    m_horizontal = id == 2001 ? value : 0;
    m_vertical = id == 2002 ? value : 0;
    return true;
  }
  return TAnimation::setParameter(parameter);
}

bool TAnimationKind1::onStart() {
  TComponent* component = second();
  TComponent* target = getTarget();
  if (!component || !target || getFrameCount() < 2) return false;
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

bool TAnimationKind1::attach(CZimGraphics* screen) {
  if (!TAnimation::attach(screen)) return false;
  CZimGraphics* shot = takeSnapshot(second(), screen, false);
  m_secondSnapshot.assign(shot);
  if (!shot) return false;
  shot->release();
  return true;
}

void TAnimationKind1::hideTarget(bool visible) {
  TAnimation::hideTarget(visible);
  if (TComponent* component = second()) {
    m_secondVisible = component->isVisible() ? 1 : 0;
    component->setVisible(visible);
  }
}

void TAnimationKind1::restoreTarget() {
  TAnimation::restoreTarget();
  if (TComponent* component = second()) component->setVisible(m_secondVisible != 0);
}

void TAnimationKind1::draw(CZimGraphics* screen, bool selfPresent) {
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
  if (m_horizontal != 0) {
    // Turning about the vertical line: the card of the screen transitions.
    m_faces->setFrameSize(w, h);
    const size_t bytes = m_work.size() * sizeof(uint16_t);
    std::memcpy(m_faces->getFromBuffer(), from.pixels, bytes);
    std::memcpy(m_faces->getToBuffer(), to.pixels, bytes);
    m_faces->begin(TTransition::EFFECT_FLIP, 0, count, false);
    m_faces->setStep(frame);
    m_faces->render(work.pixels);
  } else {
    // Turning about the horizontal line: the height runs through zero.
    std::memset(work.pixels, 0, m_work.size() * sizeof(uint16_t));
    const int half = count / 2;
    const bool first = frame < half;
    const int share = first ? half - frame : frame - half;
    const int range = first ? half : count - half;
    const int height = range > 0 ? h * share / range : h;
    if (height > 0)
      drawScaled(work, first ? from : to, TRectangle(0, 0, w, h), TRectangle(0, (h - height) / 2, w, height),
                 TRectangle(0, 0, w, h));
  }
  drawScaled(planeOf(screen), work, TRectangle(0, 0, w, h), bounds, bounds);
  presentIf(screen, bounds, selfPresent);
}
