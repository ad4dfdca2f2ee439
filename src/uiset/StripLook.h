#pragma once
// What the check-box and radio-button looks share: before their image-label
// layout and paint they give the component the look's two-cell strips
// (off | on) and pick the cell of its state.
#include "base/TRef.h"

class TComponent;

namespace striplook {

// Sets the component's images from the normal, focused and disabled strips
// and its image rectangle to the half of its state.
void applyStrips(TComponent* component, const TRef& normal, const TRef& focused, const TRef& disabled, bool on);

}  // namespace striplook
