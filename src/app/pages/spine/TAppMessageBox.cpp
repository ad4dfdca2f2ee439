/*
 * Dresses a TMessageBox in the application's look by writing properties into a look obtained for
 * this box. The constructor sets the type first, then fetches the look, lays the panel with
 * insetPanel, and sets fonts, colours, bounds and button backgrounds. Both setType and insetPanel
 * can be called again later: the first swaps the title image and passes the type on, the second
 * replaces panel and margins together.
 */
#include "app/pages/spine/TAppMessageBox.h"

#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "base/Cp949Text.h"
#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TComponentUi.h"
#include "widgets/LookProperties.h"

namespace {

constexpr int kButtonTextColor = 0x0e66c4;

// The panel's nine-piece margins; the content keeps 20 pixels from the
// panel's sides and bottom, 10 below the title bar.
constexpr int kPanelSide = 40;
constexpr int kPanelTop = 100;
constexpr int kPanelBottom = 10;
constexpr int kContentSide = 20;
constexpr int kContentTop = 10;
constexpr int kContentBottom = 20;

// Makes a new background on each call, so the normal and focused states of a button get separate
// objects.
TBackground* buttonBackground(int imageId) {
  TBackground* background = applook::imageBackground(imageId, 10, 10, 10, 10);
  background->setColor(TColor(0xffffff));
  background->setType(2);
  return background;
}

}  // namespace

TAppMessageBox::TAppMessageBox() {
  setType(1);

  TComponentUi* look = applook::privateLook(this);
  applook::setInt(look, lookprop::kFrameTitleBarHeight, 64);
  insetPanel(false);
  applook::setObject(look, lookprop::kMessageBoxMessageFont, applook::font("Tahoma", 28, 1));
  // The application's box panel is light: dark text on it.
  applook::setInt(look, lookprop::kMessageBoxMessageColor, 0x000000);
  applook::setInt(look, lookprop::kMessageBoxSubColor, 0x666666);
  // The check and button looks are nested inside the box's look; where the look or the nested one
  // is null, its settings are skipped.
  if (auto* check = look ? static_cast<TComponentUi*>(look->getProperty(lookprop::kMessageBoxCheckLook)) : nullptr) {
    for (int id : {lookprop::kLabelFocusedColor, lookprop::kLabelFocusableColor, lookprop::kLabelDisabledColor})
      applook::setInt(check, id, 0x000000);
  }

  setFlag3(false);
  setOptionFlag(false);
  setBounds(26, 56, 428, 600);

  if (auto* buttons = look ? static_cast<TComponentUi*>(look->getProperty(lookprop::kMessageBoxButtonLook)) : nullptr) {
    applook::setObject(buttons, lookprop::kImageLabelNormalBackground, buttonBackground(kButtonImage));
    applook::setObject(buttons, lookprop::kImageLabelFocusedBackground, buttonBackground(kButtonFocusedImage));
    applook::setInt(buttons, lookprop::kLabelFocusableColor, kButtonTextColor);
    applook::setInt(buttons, lookprop::kLabelFocusedColor, kButtonTextColor);
    // The cast keeps all 32 bits set in a signed int, so the value handed on is -1.
    applook::setInt(buttons, lookprop::kLabelFocusableColor2, static_cast<int32_t>(0xffffffff));
    applook::setInt(buttons, lookprop::kLabelFocusedColor2, static_cast<int32_t>(0xffffffff));
    applook::setBool(buttons, lookprop::kButtonTextShadow, false);
    applook::setObject(buttons, lookprop::kLabelFont, applook::font(cp949::text<"고딕">, 28, 1));
  }
}

TAppMessageBox::~TAppMessageBox() = default;

void TAppMessageBox::insetPanel(bool inset) {
  const int side = inset ? kPanelInset : 0;
  // The image's side margins grow with the inset, 24 + 40 = 64 against 40 without it, and the
  // client margins below grow alike, 24 + 20 = 44 against 20, so the content stays 20 pixels from
  // the drawn panel.
  const int edge = side + kPanelSide;
  TRef panel(applook::imageBackground(inset ? kInsetPanelImage : kPanelImage, edge, kPanelTop, edge, kPanelBottom));
  panel.as<TBackground>()->setAlpha(0);
  // One background object is given to all three states.
  for (int state : {1, 3, 2}) setBackgroundForState(panel.as<TBackground>(), state);
  applook::setMargins(getUi(), lookprop::kDialogClientMargins, side + kContentSide, kContentTop, side + kContentSide,
                      kContentBottom);
  applook::setMargins(getUi(), lookprop::kFrameTitleInsets, side, 0, side, 0);
  // The margins have changed, so the layout is marked for recomputing.
  setUiLayoutDirty(true);
}

void TAppMessageBox::setType(int type) {
  TRef image(TAppResources::getInstance()->getImage(kTitleImage, 0));
  setImage(image.as<TImage>());
  TMessageBox::setType(type);
}
