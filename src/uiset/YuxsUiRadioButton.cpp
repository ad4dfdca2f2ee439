/*
 * Maps a radio button to its strip cell: 1 when selected, 0 when not, -1 for anything else.
 */
#include "uiset/YuxsUiRadioButton.h"

#include "uiset/LookLayouts.h"
#include "widgets/TRadioButton.h"

int YuxsUiRadioButton::stateOf(TComponent* component) {
  auto* widget = dynamic_cast<TRadioButton*>(component);
  return widget ? (widget->isSelected() ? 1 : 0) : -1;
}

int YuxsUiRadioButton::readSkin(TObject* stream) { return readStrips(stream, restab::kRadioButtonLook); }
