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

// Numbered look properties that the pages set on private copies: the label
// look's font and colours by state, and the list look's rows.
inline constexpr int kLabelFont = 10001;
inline constexpr int kLabelFocusedColor = 10002;
inline constexpr int kLabelFocusableColor = 10004;
inline constexpr int kLabelColor = 10006;
inline constexpr int kListSeparatorColor = 13021;
inline constexpr int kListImageMargin = 13022;
inline constexpr int kListTextGap = 13024;
inline constexpr int kListRowHeight = 13025;
inline constexpr int kListAlternating = 13032;
inline constexpr int kListSeparators = 13033;
inline constexpr int kListSeparatorThickness = 13036;

// A private copy of the component's look, attached with force; null when
// the component has no look (the framework's fall-back then paints it).
TComponentUi* privateLook(TComponent* component);
// Property setters that do nothing on a null look.
void setInt(TComponentUi* look, int id, int32_t value);
void setBool(TComponentUi* look, int id, bool value);
void setMargins(TComponentUi* look, int id, int left, int top, int right, int bottom);
void setObject(TComponentUi* look, int id, TObject* object);
// A background of type 2 with a common image and nine-piece margins.
TBackground* imageBackground(int imageId, int left, int top, int right, int bottom);
// A font of the face with a pixel height and style (1 bold).
TFont* font(const char* face, int pixelHeight, int style);

}  // namespace applook
