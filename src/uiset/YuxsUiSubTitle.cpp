/*
 * Supplies the background of a component and loads, copies and defines it as skin data. A
 * background that the base class finds for the component wins over the look's own. One table,
 * members(), ties the background to its record field; storing, copying and defining all work from
 * it, so they cannot cover different members.
 */
#include "uiset/YuxsUiSubTitle.h"

#include "graphics/TBackground.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"

TBackground* YuxsUiSubTitle::getBackground(TComponent* component) {
  if (TBackground* own = TComponentUi::getBackground(component)) return own;
  return m_background.as<TBackground>();
}

std::span<const lookrecord::Member<YuxsUiSubTitle>> YuxsUiSubTitle::members() {
  static constexpr lookrecord::Member<YuxsUiSubTitle> kMembers[] = {
      lookrecord::bind(restab::kSubTitleLook.field("background"), &YuxsUiSubTitle::m_background),
  };
  return kMembers;
}

void YuxsUiSubTitle::storeField(const restab::LookField& f, lookrecord::Value& v) {
  lookrecord::store(this, members(), f, v);
}

int YuxsUiSubTitle::readSkin(TObject* stream) { return lookrecord::read(stream, restab::kSubTitleLook, this); }

int YuxsUiSubTitle::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiSubTitle*>(target);
  if (!t) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiSubTitle::initProperties() {
  lookrecord::define(this, members());
  return true;
}
