#include "uiset/StripLook.h"

#include "graphics/TImage.h"
#include "ui/TApplication.h"
#include "widgets/TImageLabel.h"

namespace striplook {

void applyStrips(TComponent* component, const TRef& normal, const TRef& focused, const TRef& disabled, bool on) {
  auto* label = dynamic_cast<TImageLabel*>(component);
  if (!label) return;
  if (label->isEnabled()) {
    label->setImage(normal.as<TImage>(), false, false);
    const bool hideFocus = TApplication::isTouchMode() && !label->isFocusVisible();
    label->setImage(hideFocus ? nullptr : focused.as<TImage>(), true, false);
  } else {
    label->setImage(disabled.as<TImage>(), true, false);
  }
  if (auto* strip = normal.as<TImage>()) {
    const int half = strip->getWidth() / 2;
    label->setImageRect(on ? half : 0, 0, half, strip->getHeight());
  }
}

}  // namespace striplook
