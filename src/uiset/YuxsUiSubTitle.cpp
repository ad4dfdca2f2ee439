#include "uiset/YuxsUiSubTitle.h"

#include "graphics/TBackground.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"

TBackground* YuxsUiSubTitle::getBackground(TComponent* component) {
  if (TBackground* own = TComponentUi::getBackground(component)) return own;
  return m_background.as<TBackground>();
}

void YuxsUiSubTitle::storeField(const restab::LookField& f, lookrecord::Value& v) {
  if (f.propertyId == lookprop::kSubTitleBackground) lookrecord::keep(m_background, v);
}

int YuxsUiSubTitle::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kSubTitleLook, this); }

int YuxsUiSubTitle::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSubTitle*>(target);
  if (!t) return 0;
  t->m_background = m_background;
  return 1;
}

bool YuxsUiSubTitle::initProperties() {
  defineProperty(lookprop::kSubTitleBackground, 8, &m_background);
  return true;
}
