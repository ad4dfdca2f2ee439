/*
 * Gives widgets looks of their own by copying a component's look and writing numbered properties
 * into the copy. The setters pass each value by address in the width its property expects, and
 * ignore a null look, so a failed copy can go straight through them. The label and list helpers
 * build on these and return a held look for the caller to attach.
 */
#include "app/pages/AppLook.h"

#include "app/pages/TAppResources.h"
#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TComponent.h"
#include "ui/TComponentUi.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"

namespace applook {

// A null component, a missing look or a failed copy gives null and leaves the component as it was.
// The pointer returned carries no reference for the caller.
TComponentUi* privateLook(TComponent* component) {
  TComponentUi* shared = component ? component->getUi() : nullptr;
  TComponentUi* copy = shared ? shared->getInstance(true) : nullptr;
  if (!copy) return nullptr;
  component->setUi(copy, true);
  return copy;
}

void setInt(TComponentUi* look, int id, int32_t value) {
  if (look) look->setProperty(id, &value);
}

void setBool(TComponentUi* look, int id, bool value) {
  // One byte, where setInt passes four: an id has to go through the setter of its own type.
  uint8_t byte = value ? 1 : 0;
  if (look) look->setProperty(id, &byte);
}

void setMargins(TComponentUi* look, int id, int left, int top, int right, int bottom) {
  int32_t margins[4] = {left, top, right, bottom};
  if (look) look->setProperty(id, margins);
}

// Object properties take the object itself; the look holds its own
// reference, and an object nobody took is freed here.
void setObject(TComponentUi* look, int id, TObject* object) {
  // Held before the null check, so that a new object is freed even when there is no look to take
  // it.
  TRef held(object);
  if (look) look->setProperty(id, object);
}

TRef textLook(TFont* font, int colour) {
  TRef probe(new TLabel());
  // The label exists only to supply a look and goes when this function returns; this reference
  // keeps the copy alive beyond it.
  TRef held(privateLook(probe.as<TComponent>()));
  auto* look = held.as<TComponentUi>();
  setObject(look, lookprop::kLabelFont, font);
  // The colour of a label that cannot take the focus.
  setInt(look, lookprop::kLabelDisabledColor, colour);
  return held;
}

TRef rowListLook(TComponent* list, int rowHeight) {
  TComponentUi* shared = list ? list->getUi() : nullptr;
  // Copied without privateLook, which would also attach the copy to the list.
  TRef held(shared ? shared->getInstance(true) : nullptr);
  auto* look = held.as<TComponentUi>();
  if (!look) return held;
  setBool(look, lookprop::kListAlternatingRows, false);
  setInt(look, lookprop::kListImageMargin, 1);
  setInt(look, lookprop::kListTextGap, 1);
  setInt(look, lookprop::kListRowHeight, rowHeight);
  setInt(look, lookprop::kListSeparatorThickness, 1);
  setBool(look, lookprop::kListSeparators, true);
  setInt(look, lookprop::kListSeparatorColor, 0xE2E5EA);
  return held;
}

// Returned without a reference held here: the caller has to hold the background or pass it to
// setObject.
TBackground* imageBackground(int imageId, int left, int top, int right, int bottom) {
  auto* background = new TBackground();
  background->setType(2);
  TRef image(TAppResources::getInstance()->getImage(imageId, 0));
  background->setImage(image.as<TImage>(), TRectangle(left, top, right, bottom));
  return background;
}

// The style is cast unchecked, so it has to be a value of TFont::FontStyle. The new font can go
// directly to textLook, whose setObject call takes charge of it.
TFont* font(const char* face, int pixelHeight, int style) {
  return new TFont(face, pixelHeight, static_cast<TFont::FontStyle>(style), 0);
}

}  // namespace applook
