#pragma once
// Small helpers of the application's own widgets: a private copy of a
// component's look with numbered properties set on it, image backgrounds of
// the common resources and fonts by pixel height.
#include <cstdint>

#include "base/TRef.h"

class TBackground;
class TComponent;
class TComponentUi;
class TFont;

namespace applook {

// A private copy of the component's look, attached with force; null when
// the component has no look (the framework's fall-back then paints it).
TComponentUi* privateLook(TComponent* component);
// Property setters that do nothing on a null look.
void setInt(TComponentUi* look, int id, int32_t value);
void setBool(TComponentUi* look, int id, bool value);
void setMargins(TComponentUi* look, int id, int left, int top, int right, int bottom);
void setObject(TComponentUi* look, int id, TObject* object);
// A look of its own for text labels: the label look with this font and
// colour (empty without a look).
TRef textLook(TFont* font, int colour);
// A copy of the list's look for the pages' film and row lists: no
// alternating colours, rows of the given height, 1-pixel separators in
// 0xE2E5EA; not put on the list (empty when the list has no look).
TRef rowListLook(TComponent* list, int rowHeight);
// A background of type 2 with a common image and nine-piece margins.
TBackground* imageBackground(int imageId, int left, int top, int right, int bottom);
// A font of the face with a pixel height and style (1 bold).
TFont* font(const char* face, int pixelHeight, int style);

}  // namespace applook
