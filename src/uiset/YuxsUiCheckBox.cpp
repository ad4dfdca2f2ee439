#include "uiset/YuxsUiCheckBox.h"

#include "graphics/CZimGraphics.h"
#include "uiset/LookLayouts.h"
#include "uiset/StripLook.h"
#include "widgets/TCheckBox.h"

void YuxsUiCheckBox::applyStrips(TComponent* component) {
  if (!dynamic_cast<TCheckBox*>(component)) return;
  striplook::applyStrips(component, m_normalImage, m_focusedImage, m_disabledImage, static_cast<TCheckBox*>(component)->getState() != 0);
}

int YuxsUiCheckBox::layout(TComponent* component) {
  applyStrips(component);
  return YuxsUiImageLabel::layout(component);
}

bool YuxsUiCheckBox::paint(TComponent* component, CZimGraphics* graphics) {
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

int YuxsUiCheckBox::contains(TComponent* component, const CZimPoint& point) {
  return TComponentUi::contains(component, point) ? 0 : 1;
}

void YuxsUiCheckBox::storeField(const restab::LookField& f, lookrecord::Value& v) {
  switch (f.propertyId) {
    case 27000: lookrecord::keep(m_normalImage, v); break;
    case 27001: lookrecord::keep(m_focusedImage, v); break;
    case 27002: lookrecord::keep(m_disabledImage, v); break;
    default: break;
  }
}

int YuxsUiCheckBox::readSkin(TObject* stream) {
  if (!YuxsUiImageLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kCheckBoxLook, this);
}

int YuxsUiCheckBox::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiCheckBox*>(target);
  if (!t || !YuxsUiImageLabel::clone(t)) return 0;
  t->m_normalImage = m_normalImage;
  t->m_focusedImage = m_focusedImage;
  t->m_disabledImage = m_disabledImage;
  return 1;
}

bool YuxsUiCheckBox::initProperties() {
  YuxsUiImageLabel::initProperties();
  defineProperty(27000, 10, &m_normalImage);
  defineProperty(27001, 10, &m_focusedImage);
  defineProperty(27002, 10, &m_disabledImage);
  return true;
}
