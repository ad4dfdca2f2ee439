/*
 * Gives the framework's message box the application's appearance: a panel image, dark text, a
 * title image and its own button faces. The constructor writes these into a private look of the
 * box and into the check and button looks nested in it. insetPanel can be called again later to
 * switch between the full and the inset panel, and it replaces background and margins together so
 * that the content stays on the panel. Texts, id and timeout are left to the user of the box.
 */
#include "app/pages/TAppMessageBox.h"

#include "app/pages/AppLook.h"
#include "app/pages/TAppResources.h"
#include "base/Cp949Text.h"
#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TComponentUi.h"

namespace {

// Look properties of the box's look and of its buttons' look.
constexpr int kTitleBarHeight = 20000;
constexpr int kClientMargins = 21008;
constexpr int kTitleBarInsets = 20002;
constexpr int kMessageColor = 50007;
constexpr int kMessageFont = 50008;
constexpr int kSubMessageColor = 50012;
constexpr int kCheckLook = 50020;
constexpr int kLabelFocusedColor = 10002;
constexpr int kLabelFocusableColor = 10004;
constexpr int kLabelColor = 10006;
constexpr int kButtonLook = 50017;
constexpr int kButtonNormalBackground = 25003;
constexpr int kButtonFocusedBackground = 25004;
constexpr int kDefaultFont = 10001;
constexpr int kFocusedColor = 10002;
constexpr int kSecondFocusedColor = 10003;
constexpr int kFocusableColor = 10004;
constexpr int kSecondFocusableColor = 10005;
constexpr int kTextShadow = 26000;

// Used for both the focusable and the focused state, so the button's text keeps its colour when
// the focus moves and only the background changes.
constexpr int kButtonTextColor = 0x0e66c4;

// The panel's nine-piece margins; the content keeps 20 pixels from the
// panel's sides and bottom, 10 below the title bar.
constexpr int kPanelSide = 40;
constexpr int kPanelTop = 100;
constexpr int kPanelBottom = 10;
constexpr int kContentSide = 20;
constexpr int kContentTop = 10;
constexpr int kContentBottom = 20;

TBackground* buttonBackground(int imageId) {
  TBackground* background = applook::imageBackground(imageId, 10, 10, 10, 10);
  background->setColor(TColor(0xffffff));
  background->setType(2);
  return background;
}

}  // namespace

TAppMessageBox::TAppMessageBox() {
  setType(1);

  // The private look is requested before insetPanel runs, because insetPanel writes its margins
  // through getUi().
  TComponentUi* look = applook::privateLook(this);
  applook::setInt(look, kTitleBarHeight, 64);
  insetPanel(false);
  applook::setObject(look, kMessageFont, applook::font("Tahoma", 28, 1));
  // The application's box panel is light: dark text on it.
  applook::setInt(look, kMessageColor, 0x000000);
  applook::setInt(look, kSubMessageColor, 0x666666);
  // The nested looks are optional: if the box's look or this property is missing, the colours are
  // skipped. The same holds for the button look below.
  if (auto* check = look ? static_cast<TComponentUi*>(look->getProperty(kCheckLook)) : nullptr) {
    for (int id : {kLabelFocusedColor, kLabelFocusableColor, kLabelColor}) applook::setInt(check, id, 0x000000);
  }

  setFlag3(false);
  setOptionFlag(false);
  // On the 480-pixel wide screen this leaves 26 pixels at each side, as 26 + 428 + 26 = 480.
  setBounds(26, 56, 428, 600);

  if (auto* buttons = look ? static_cast<TComponentUi*>(look->getProperty(kButtonLook)) : nullptr) {
    applook::setObject(buttons, kButtonNormalBackground, buttonBackground(kButtonImage));
    applook::setObject(buttons, kButtonFocusedBackground, buttonBackground(kButtonFocusedImage));
    applook::setInt(buttons, kFocusableColor, kButtonTextColor);
    applook::setInt(buttons, kFocusedColor, kButtonTextColor);
    // The value does not fit a signed 32-bit integer, so it is cast explicitly and passed as -1.
    applook::setInt(buttons, kSecondFocusableColor, static_cast<int32_t>(0xffffffff));
    applook::setInt(buttons, kSecondFocusedColor, static_cast<int32_t>(0xffffffff));
    applook::setBool(buttons, kTextShadow, false);
    applook::setObject(buttons, kDefaultFont, applook::font(cp949::text<"고딕">, 28, 1));
  }
}

TAppMessageBox::~TAppMessageBox() = default;

// The inset is added to the image's side margins and to the content's, so the two move together.
// Without it they are 40 and 20; with it each grows by kPanelInset. The top and bottom values do
// not change.
void TAppMessageBox::insetPanel(bool inset) {
  const int side = inset ? kPanelInset : 0;
  const int edge = side + kPanelSide;
  TRef panel(applook::imageBackground(inset ? kInsetPanelImage : kPanelImage, edge, kPanelTop, edge, kPanelBottom));
  panel.as<TBackground>()->setAlpha(0);
  // One background object serves all three states, so the panel looks the same in each of them.
  for (int state : {1, 3, 2}) setBackgroundForState(panel.as<TBackground>(), state);
  applook::setMargins(getUi(), kClientMargins, side + kContentSide, kContentTop, side + kContentSide, kContentBottom);
  applook::setMargins(getUi(), kTitleBarInsets, side, 0, side, 0);
  // The margins were changed in the look behind the box's back, so the layout is marked for a new
  // calculation.
  setUiLayoutDirty(true);
}

// Sets the title image again on each change of type, before the base class applies the type. A box
// that is reused for another message therefore keeps its title image.
void TAppMessageBox::setType(int type) {
  TRef image(TAppResources::getInstance()->getImage(kTitleImage, 0));
  setImage(image.as<TImage>());
  TMessageBox::setType(type);
}
