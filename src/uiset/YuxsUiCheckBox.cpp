/*
 * Picks the strip cell for a check box: 1 for a nonzero state, 0 for zero, -1 for other
 * components.
 */
#include "uiset/YuxsUiCheckBox.h"

#include "uiset/LookLayouts.h"
#include "widgets/TCheckBox.h"

int YuxsUiCheckBox::stateOf(TComponent* component) {
  auto* widget = dynamic_cast<TCheckBox*>(component);
  return widget ? (widget->getState() != 0 ? 1 : 0) : -1;
}

int YuxsUiCheckBox::readSkin(TObject* stream) { return readStrips(stream, restab::kCheckBoxLook); }
