#include "ui/TAnimationKind1.h"

#include <algorithm>

#include "graphics/TTransition.h"

TAnimationKind1::TAnimationKind1(TAnimationManager* manager, TComponent* target, bool removeWhenDone)
    : TTwoFaceAnimation(manager, target, removeWhenDone, PARAM_SECOND, 2) {}

bool TAnimationKind1::setDirection(int id, int value) {
  if (id != PARAM_HORIZONTAL && id != PARAM_VERTICAL) return false;
  // The direction given last picks the axis of the turn.
  m_horizontal = id == PARAM_HORIZONTAL ? value : 0;
  m_vertical = id == PARAM_VERTICAL ? value : 0;
  return true;
}

void TAnimationKind1::drawTurn(const Plane& work, const Plane& from, const Plane& to, int frame, int count) {
  if (m_horizontal != 0) {
    // Turning about the vertical line: the card of the screen transitions.
    renderEffect(work, from, to, TTransition::EFFECT_FLIP, frame, count);
    return;
  }
  // Turning about the horizontal line: the height runs through zero.
  const int w = work.width, h = work.height;
  std::fill_n(work.pixels, static_cast<size_t>(w) * h, uint16_t{0});
  const int half = count / 2;
  const bool first = frame < half;
  const int share = first ? half - frame : frame - half;
  const int range = first ? half : count - half;
  const int height = range > 0 ? h * share / range : h;
  if (height > 0)
    drawScaled(work, first ? from : to, TRectangle(0, 0, w, h), TRectangle(0, (h - height) / 2, w, height),
               TRectangle(0, 0, w, h));
}
