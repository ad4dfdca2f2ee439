/*
 * Paints a button as an image label after setting the text effect and shadow colour for its
 * current focus state. The shadow flag travels through one member table, which serves reading,
 * cloning and property definition alike. Reading and cloning do the image label's part first and
 * stop if it fails.
 */
#include "uiset/YuxsUiButton.h"

#include "base/TFont.h"
#include "ui/TApplication.h"
#include "uiset/LookLayouts.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"
#include "widgets/TTextLayout.h"

bool YuxsUiButton::paint(TComponent* component, CZimGraphics* graphics) {
  if (!component || !graphics) return false;
  auto* label = dynamic_cast<TLabel*>(component);
  TTextLayout* text = label ? label->getTextLayout() : nullptr;
  if (TFont* font = getFont(); font && text) {
    text->setTextEffect(m_textShadow ? TTextLayout::EFFECT_SHADOW : TTextLayout::EFFECT_NONE);
    // Plain focus counts only outside touch mode; in touch mode focus must be visible to turn the
    // shadow red.
    const bool lit = component->isFocusVisible() || (!TApplication::isTouchMode() && component->isFocused());
    // The colour is set on the font itself, so it is chosen anew before the label is painted.
    font->setShadowColor(TColor(lit ? 0xFF0000u : 0x213556u));
  }
  return YuxsUiImageLabel::paint(component, graphics);
}

std::span<const lookrecord::Member<YuxsUiButton>> YuxsUiButton::members() {
  // Static storage keeps the returned span valid after the call.
  static constexpr lookrecord::Member<YuxsUiButton> kMembers[] = {
      lookrecord::bind(restab::kButtonLook.field("textShadow"), &YuxsUiButton::m_textShadow),
  };
  return kMembers;
}

void YuxsUiButton::storeField(const restab::LookField& f, lookrecord::Value& v) {
  lookrecord::store(this, members(), f, v);
}

int YuxsUiButton::readSkin(TObject* stream) {
  if (!YuxsUiImageLabel::readSkin(stream)) return 0;
  return lookrecord::read(stream, restab::kButtonLook, this);
}

int YuxsUiButton::clone(TComponentUi* target) {
  auto* t = dynamic_cast<YuxsUiButton*>(target);
  if (!t || !YuxsUiImageLabel::clone(t)) return 0;
  lookrecord::copy(this, t, members());
  return 1;
}

bool YuxsUiButton::initProperties() {
  YuxsUiImageLabel::initProperties();
  lookrecord::define(this, members());
  return true;
}
