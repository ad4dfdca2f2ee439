#include "uiset/YuxsUiRadioButton.h"

#include "graphics/CZimGraphics.h"
#include "uiset/LookLayouts.h"
#include "uiset/StripLook.h"
#include "widgets/TRadioButton.h"

void YuxsUiRadioButton::applyStrips(TComponent* component) {
  if (!dynamic_cast<TRadioButton*>(component)) return;
  striplook::applyStrips(component, m_normalImage, m_focusedImage, m_disabledImage, static_cast<TRadioButton*>(component)->isSelected());
}

int YuxsUiRadioButton::layout(TComponent* component) {
  applyStrips(component);
  return YuxsUiImageLabel::layout(component);
}

bool YuxsUiRadioButton::paint(TComponent* component, CZimGraphics* graphics) {
  if (!component || !graphics) return false;
  TRectangle saved, bounds, clip;
  graphics->getClip(saved);
  component->getBounds(bounds);
  if (!TRectangle::intersect(clip, saved, bounds)) return false;
  graphics->setClip(clip);
  applyStrips(component);
  const bool answer = YuxsUiImageLabel::paint(component, graphics);
  graphics->setClip(saved);
  return answer;
}

int YuxsUiRadioButton::contains(TComponent* component, const CZimPoint& point) {
  return TComponentUi::contains(component, point) ? 0 : 1;
}

void YuxsUiRadioButton::storeField(const restab::LookField& f, lookrecord::Value& v) {
  switch (f.propertyId) {
    case 28000: lookrecord::keep(m_normalImage, v); break;
    case 28001: lookrecord::keep(m_focusedImage, v); break;
    case 28002: lookrecord::keep(m_disabledImage, v); break;
    default: break;
  }
}

int YuxsUiRadioButton::readSkin(TObject* stream) {
  if (!YuxsUiImageLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kRadioButtonLook, this);
}

int YuxsUiRadioButton::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiRadioButton*>(target);
  if (!t || !YuxsUiImageLabel::clone(t)) return 0;
  t->m_normalImage = m_normalImage;
  t->m_focusedImage = m_focusedImage;
  t->m_disabledImage = m_disabledImage;
  return 1;
}

bool YuxsUiRadioButton::initProperties() {
  YuxsUiImageLabel::initProperties();
  defineProperty(28000, 10, &m_normalImage);
  defineProperty(28001, 10, &m_focusedImage);
  defineProperty(28002, 10, &m_disabledImage);
  return true;
}
