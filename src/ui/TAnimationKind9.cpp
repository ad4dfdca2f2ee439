/*
 * Replaces the frame-based offset of the push with a position counted in pixels. Phase 1 moves
 * forward with growing steps until the overshoot limit is passed, and phase 2 returns by the fixed
 * step. The length of the run therefore depends on the distance and the parameters, not on the
 * frame count.
 */
#include "ui/TAnimationKind9.h"

#include <algorithm>

#include "ui/TAnimationParam.h"

TAnimationKind9::TAnimationKind9(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TAnimationKind4(manager, target, removeWhenDone) {}

bool TAnimationKind9::setParameter(const TAnimationParam& parameter) {
  const int type = parameter.getType();
  switch (parameter.getId()) {
    case PARAM_STEP:
      if (type != TAnimationParam::TYPE_INTEGER || parameter.getInt() <= 0) return false;
      m_step = parameter.getInt();
      return true;
    case PARAM_GROWTH:
      // Written as a negated comparison so that NaN is refused too.
      if (type != TAnimationParam::TYPE_FLOAT || !(parameter.getFloat() >= 1.0f)) return false;
      m_growth = parameter.getFloat();
      return true;
    case PARAM_OVERSHOOT:
      if (type != TAnimationParam::TYPE_FLOAT || !(parameter.getFloat() >= 0.0f)) return false;
      m_overshoot = parameter.getFloat();
      return true;
    default:
      return TAnimationKind4::setParameter(parameter);
  }
}

bool TAnimationKind9::onStart() {
  if (!TAnimationKind4::onStart() || !getSecond() || getFrameCount() <= 0 || m_growth < 1.0f || m_overshoot < 0.0f)
    return false;
  TRectangle bounds;
  getTargetBounds(bounds);
  m_distance = getHorizontal() != 0 ? bounds.getWidth() : bounds.getHeight();
  // The movement state is reset here, so a repeated run starts from the beginning.
  m_position = 0;
  m_advance = m_step;
  m_limit = static_cast<int>(static_cast<float>(m_distance) * m_overshoot);
  m_phase = 1;
  return true;
}

bool TAnimationKind9::advance() {
  if (m_phase == 1) {
    // Distance 100, step 10, growth 2 and limit 10 give the positions 10, 30, 70 and 150, then 140
    // down to 100, where the run ends. The fraction is cut off, so a step of 1 with growth 1.5
    // stays at 1.
    if (m_position > 0) m_advance = std::max(1, static_cast<int>(static_cast<float>(m_advance) * m_growth));
    m_position += m_advance;
    if (m_position - m_distance > m_limit) m_phase = 2;
    return true;
  }
  m_position = std::max(m_distance, m_position - m_step);
  return m_position != m_distance;
}

void TAnimationKind9::getOffset(const TRectangle&, int& dx, int& dy) const {
  // Negative during the overshoot: position 150 of 100 gives -50, which is past the place.
  const int rest = m_distance - m_position;
  dx = getHorizontal() * rest;
  dy = getVertical() * rest;
}
