/*
 * Shows a two-state image label by giving it whole strips and an image rectangle that selects one
 * half. Both layout and paint go through applyStrips before the image label's own code, so a
 * change of state, focus or enabling is picked up at the next of either. The strips come from the
 * record through readStrips and storeField, and a null image leaves the earlier one in place.
 */
#include "uiset/StripLook.h"

#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "widgets/TImageLabel.h"

void YuxsUiStripLook::applyStrips(TComponent* component) {
  const int state = stateOf(component);
  auto* label = dynamic_cast<TImageLabel*>(component);
  if (state < 0 || !label) return;
  if (label->isEnabled()) {
    label->setImage(m_normalImage.as<TImage>(), false, false);
    // In touch mode the focused strip is withheld until focus is visible; outside touch mode it is
    // handed over regardless.
    const bool hideFocus = TApplication::isTouchMode() && !label->isFocusVisible();
    label->setImage(hideFocus ? nullptr : m_focusedImage.as<TImage>(), true, false);
  } else {
    label->setImage(m_disabledImage.as<TImage>(), true, false);
  }
  if (auto* strip = m_normalImage.as<TImage>()) {
    // A strip 40 wide gives cells of 20: off starts at x 0, on at x 20. The normal strip sets the
    // cell for the focused and disabled strips too, so they need the same cell size.
    const int half = strip->getWidth() / 2;
    label->setImageRect(state ? half : 0, 0, half, strip->getHeight());
  }
}

int YuxsUiStripLook::layout(TComponent* component) {
  applyStrips(component);
  return YuxsUiImageLabel::layout(component);
}

bool YuxsUiStripLook::paint(TComponent* component, CZimGraphics* graphics) {
  if (!component || !graphics) return false;
  TRectangle saved, bounds, clip;
  graphics->getClip(saved);
  component->getBounds(bounds);
  // Nothing of the component lies inside the current clip, and the clip has not been changed yet.
  if (!TRectangle::intersect(clip, saved, bounds)) return false;
  graphics->setClip(clip);
  applyStrips(component);
  const bool answer = YuxsUiImageLabel::paint(component, graphics);
  graphics->setClip(saved);
  return answer;
}

int YuxsUiStripLook::contains(TComponent* component, const CZimPoint& point) {
  return TComponentUi::contains(component, point) ? 0 : 1;
}

void YuxsUiStripLook::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (f.propertyId == m_firstId) lookrecord::keep(m_normalImage, v);
  else if (f.propertyId == m_firstId + 1) lookrecord::keep(m_focusedImage, v);
  else if (f.propertyId == m_firstId + 2) lookrecord::keep(m_disabledImage, v);
}

int YuxsUiStripLook::readStrips(TObject* stream, const restab::LookLayout& layout) {
  if (!YuxsUiImageLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, layout, this);
}

// Only into a look of the same class.
int YuxsUiStripLook::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiStripLook*>(target);
  // The cast alone would accept a sibling look with other property ids, hence the class
  // comparison. It runs before the base clone, so a mismatch leaves the target untouched.
  if (!t || t->getClass() != getClass() || !YuxsUiImageLabel::clone(t)) return 0;
  t->m_normalImage = m_normalImage;
  t->m_focusedImage = m_focusedImage;
  t->m_disabledImage = m_disabledImage;
  return 1;
}

bool YuxsUiStripLook::initProperties() {
  YuxsUiImageLabel::initProperties();
  defineProperty(m_firstId, 10, &m_normalImage);
  defineProperty(m_firstId + 1, 10, &m_focusedImage);
  defineProperty(m_firstId + 2, 10, &m_disabledImage);
  return true;
}
