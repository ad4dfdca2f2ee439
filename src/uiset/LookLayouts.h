#pragma once
// The record layouts of the look classes: per class its fields in record
// order, each with its value form, the value the compiler writes when a
// source leaves it out, and the look property that answers with it. The
// looks' readSkin (LookRecordReader) and tools/rescomp both read them
// (ui/ReaderTable.h); a class without a layout here cannot be compiled yet.
#include "ui/ReaderTable.h"
#include "widgets/LookProperties.h"

namespace restab {

// Label: font, the six state colours, marquee step, background flag, line metrics.
inline constexpr LookField kLabelLookFields[] = {
    {"font", Form::FontRef, "", lookprop::kLabelFont},
    {"focusedColor", Form::Color, "0", lookprop::kLabelFocusedColor},
    {"focusedColor2", Form::Color, "0", lookprop::kLabelFocusedColor2},
    {"focusableColor", Form::Color, "0", lookprop::kLabelFocusableColor},
    {"focusableColor2", Form::Color, "0", lookprop::kLabelFocusableColor2},
    {"disabledColor", Form::Color, "0", lookprop::kLabelDisabledColor},
    {"disabledColor2", Form::Color, "0", lookprop::kLabelDisabledColor2},
    {"marqueeStep", Form::I16, "0", lookprop::kLabelMarqueeStep},
    {"paintBackground", Form::Bool, "0", lookprop::kLabelPaintBackground},
    {"lineHeight", Form::U32, "0", lookprop::kLabelLineHeight},
    {"lineSpacing", Form::U32, "0", lookprop::kLabelLineSpacing},
};
inline constexpr LookLayout kLabelLook = {"YuxsUiLabel", nullptr, kLabelLookFields};

// Image label: insets and image margins, then the three state backgrounds.
inline constexpr LookField kImageLabelLookFields[] = {
    {"insets", Form::Insets, "0 0 0 0", lookprop::kImageLabelInsets},
    {"imageMargins", Form::Insets, "0 10 0 0", lookprop::kImageLabelImageMargins},
    {"focusedBackground", Form::ImageBackground, "", lookprop::kImageLabelFocusedBackground},
    {"normalBackground", Form::ImageBackground, "", lookprop::kImageLabelNormalBackground},
    {"disabledBackground", Form::ImageBackground, "", lookprop::kImageLabelDisabledBackground},
};
inline constexpr LookLayout kImageLabelLook = {"YuxsUiImageLabel", &kLabelLook, kImageLabelLookFields};

inline constexpr LookField kButtonLookFields[] = {
    {"textShadow", Form::Bool, "0", lookprop::kButtonTextShadow},
};
inline constexpr LookLayout kButtonLook = {"YuxsUiButton", &kImageLabelLook, kButtonLookFields};

// Check box and radio button: two-cell strips (off | on) per state.
inline constexpr LookField kCheckBoxLookFields[] = {
    {"normalImage", Form::ImageRef, "", lookprop::kCheckBoxNormalImage},
    {"focusedImage", Form::ImageRef, "", lookprop::kCheckBoxFocusedImage},
    {"disabledImage", Form::ImageRef, "", lookprop::kCheckBoxDisabledImage},
};
inline constexpr LookLayout kCheckBoxLook = {"YuxsUiCheckBox", &kImageLabelLook, kCheckBoxLookFields};

inline constexpr LookField kRadioButtonLookFields[] = {
    {"normalImage", Form::ImageRef, "", lookprop::kRadioButtonNormalImage},
    {"focusedImage", Form::ImageRef, "", lookprop::kRadioButtonFocusedImage},
    {"disabledImage", Form::ImageRef, "", lookprop::kRadioButtonDisabledImage},
};
inline constexpr LookLayout kRadioButtonLook = {"YuxsUiRadioButton", &kImageLabelLook, kRadioButtonLookFields};

inline constexpr LookField kTitleLookFields[] = {
    {"buttonImage", Form::ImageRef, "", lookprop::kTitleButtonImage},
    {"pressedButtonImage", Form::ImageRef, "", lookprop::kTitlePressedButtonImage},
    {"buttonMargin", Form::U32, "10", lookprop::kTitleButtonMargin},
};
inline constexpr LookLayout kTitleLook = {"YuxsUiTitle", &kImageLabelLook, kTitleLookFields};

inline constexpr LookField kWindowLookFields[] = {
    {"background", Form::ImageBackground, "", lookprop::kWindowBackground},
};
inline constexpr LookLayout kWindowLook = {"YuxsUiWindow", nullptr, kWindowLookFields};

inline constexpr LookField kSubTitleLookFields[] = {
    {"background", Form::ImageBackground, "", lookprop::kSubTitleBackground},
};
inline constexpr LookLayout kSubTitleLook = {"YuxsUiSubTitle", nullptr, kSubTitleLookFields};

// Frame: the title label's own look (an image-label record without its type
// word), the title bar's height, background and insets.
inline constexpr LookField kFrameLookFields[] = {
    {"titleLabel", Form::U32, "", lookprop::kFrameTitleLabel, Count::None, nullptr, &kImageLabelLook},
    {"titleBarHeight", Form::U32, "0", lookprop::kFrameTitleBarHeight},
    {"titleBarBackground", Form::ImageBackground, "", lookprop::kFrameTitleBarBackground},
    {"titleInsets", Form::Insets, "0 0 0 0", lookprop::kFrameTitleInsets},
};
inline constexpr LookLayout kFrameLook = {"YuxsUiFrame", &kWindowLook, kFrameLookFields};

// Dialog: a u8-counted list of title images (the dialog's value picks one of
// the first five), the title image margins and the client margins.
inline constexpr int kDialogImageCount = 5;
inline constexpr LookField kDialogLookFields[] = {
    {"images", Form::ImageRef, "", lookprop::kDialogImages, Count::U8, "image", nullptr, kDialogImageCount},
    {"titleImageMargins", Form::Insets, "0 0 0 0", lookprop::kDialogTitleImageMargins},
    {"clientMargins", Form::Insets, "0 0 0 0", lookprop::kDialogClientMargins},
};
inline constexpr LookLayout kDialogLook = {"YuxsUiDialog", &kFrameLook, kDialogLookFields};

// Progress bar: normal and disabled track (the track image's height fixes
// the bar's), fill, insets.
inline constexpr LookField kProgressBarLookFields[] = {
    {"track", Form::ImageBackground, "", lookprop::kProgressBarTrack},
    {"disabledTrack", Form::ImageBackground, "", lookprop::kProgressBarDisabledTrack},
    {"fill", Form::ImageBackground, "", lookprop::kProgressBarFill},
    {"insets", Form::Insets, "0 0 0 0", lookprop::kProgressBarInsets},
};
inline constexpr LookLayout kProgressBarLook = {"YuxsUiProgressBar", nullptr, kProgressBarLookFields};

inline constexpr LookField kSliderLookFields[] = {
    {"thumb", Form::ImageRef, "", lookprop::kSliderThumb},
};
inline constexpr LookLayout kSliderLook = {"YuxsUiSlider", &kProgressBarLook, kSliderLookFields};

// Soft-key pane: the keys' button look and the pane's progress-bar look
// (each a record without its type word), the pane height, background and
// the key insets.
inline constexpr LookField kSoftkeyPaneLookFields[] = {
    {"keyLook", Form::U32, "", lookprop::kSoftkeyPaneKeyLook, Count::None, nullptr, &kButtonLook},
    {"progressLook", Form::U32, "", lookprop::kSoftkeyPaneProgressLook, Count::None, nullptr, &kProgressBarLook},
    {"height", Form::U32, "0", lookprop::kSoftkeyPaneHeight},
    {"background", Form::ImageBackground, "", lookprop::kSoftkeyPaneBackground},
    {"keyInsets", Form::Insets, "0 0 0 0", lookprop::kSoftkeyPaneKeyInsets},
};
inline constexpr LookLayout kSoftkeyPaneLook = {"YuxsUiSoftkeyPane", nullptr, kSoftkeyPaneLookFields};

// ---- Message box, standard dialog, menu bar -------------------------------

// Message box: its buttons' look, the button, input, message and indicator
// metrics, the animation frames, the box rectangle (the dialog's 21009),
// the check-box row and the check box's own look.
inline constexpr LookField kMessageBoxLookFields[] = {
    {"buttonLook", Form::U32, "", lookprop::kMessageBoxButtonLook, Count::None, nullptr, &kButtonLook},
    {"buttonHeight", Form::U32, "0", lookprop::kMessageBoxButtonHeight},
    {"twoButtonWidth", Form::U32, "0", lookprop::kMessageBoxTwoButtonWidth},
    {"oneButtonWidth", Form::U32, "0", lookprop::kMessageBoxOneButtonWidth},
    {"buttonGap", Form::U32, "0", lookprop::kMessageBoxButtonGap},
    {"spareMetric", Form::U32, "0", lookprop::kMessageBoxSpareMetric},
    {"inputWidth", Form::U32, "0", 0},
    {"inputHeight", Form::U32, "0", 0},
    {"inputGap", Form::U32, "0", 0},
    {"messageLineHeight", Form::U32, "0", lookprop::kMessageBoxMessageLineHeight},
    {"messageLineSpacing", Form::U32, "0", lookprop::kMessageBoxMessageLineSpacing},
    {"messageColor", Form::Color, "#FFFFFF", lookprop::kMessageBoxMessageColor},
    {"messageFont", Form::FontRef, "", lookprop::kMessageBoxMessageFont},
    {"messageGap", Form::U32, "0", lookprop::kMessageBoxMessageGap},
    {"subLineHeight", Form::U32, "0", lookprop::kMessageBoxSubLineHeight},
    {"subLineSpacing", Form::U32, "0", lookprop::kMessageBoxSubLineSpacing},
    {"subColor", Form::Color, "0", lookprop::kMessageBoxSubColor},
    {"subFont", Form::FontRef, "", lookprop::kMessageBoxSubFont},
    {"indicatorGap", Form::U32, "0", lookprop::kMessageBoxIndicatorGap},
    {"indicatorWidth", Form::U32, "0", lookprop::kMessageBoxIndicatorWidth},
    {"indicatorHeight", Form::U32, "0", lookprop::kMessageBoxIndicatorHeight},
    {"frames", Form::ImageRef, "", 0, Count::U8, "frame"},
    {"box", Form::Rect16, "0 0 0 0", lookprop::kDialogBox},
    {"checkRowHeight", Form::U32, "40", lookprop::kMessageBoxCheckRowHeight},
    {"checkLook", Form::U32, "", lookprop::kMessageBoxCheckLook, Count::None, nullptr, &kCheckBoxLook},
    {"checkX", Form::U32, "0", lookprop::kMessageBoxCheckX},
};
inline constexpr LookLayout kMessageBoxLook = {"YuxsUiMessageBox", &kDialogLook, kMessageBoxLookFields};

// Standard dialog: the item sheet and grid metrics, the input field's
// backgrounds, font and rectangle, the sheet's columns and rows and the box
// rectangle (the dialog's 21009).
inline constexpr LookField kStandardDialogLookFields[] = {
    {"itemSheet", Form::ImageRef, "", lookprop::kStandardDialogItemSheet},
    {"contentMargins", Form::Insets, "0 0 0 0", lookprop::kStandardDialogContentMargins},
    {"itemWidth", Form::U32, "0", 0},
    {"itemHeight", Form::U32, "0", 0},
    {"itemHGap", Form::U32, "0", 0},
    {"itemVGap", Form::U32, "0", 0},
    {"itemFont", Form::FontRef, "", 0},
    {"itemColor", Form::Color, "0", lookprop::kStandardDialogItemColor},
    {"inputMargin", Form::U32, "0", lookprop::kStandardDialogInputMargin},
    {"inputHeight", Form::U32, "0", lookprop::kStandardDialogInputHeight},
    {"inputBackground", Form::ImageBackground, "", 0},
    {"inputFocusableBackground", Form::ImageBackground, "", 0},
    {"inputFocusedBackground", Form::ImageBackground, "", 0},
    {"inputFont", Form::FontRef, "", 0},
    {"inputRect", Form::Rect, "0 0 0 0", 0},
    {"sheetColumns", Form::U32, "0", lookprop::kStandardDialogSheetColumns},
    {"sheetRows", Form::U32, "0", lookprop::kStandardDialogSheetRows},
    {"box", Form::Rect16, "0 0 0 0", lookprop::kDialogBox},
};
inline constexpr LookLayout kStandardDialogLook = {"YuxsUiStandardDialog", &kDialogLook, kStandardDialogLookFields};

// Menu bar: bar and pressed-cell backgrounds, separator and more-button images.
inline constexpr LookField kMenubarLookFields[] = {
    {"background", Form::ImageBackground, "", lookprop::kMenubarBackground},
    {"pressedBackground", Form::ImageBackground, "", lookprop::kMenubarPressedBackground},
    {"separator", Form::ImageRef, "", lookprop::kMenubarSeparator},
    {"moreImage", Form::ImageRef, "", lookprop::kMenubarMoreImage},
    {"pressedMoreImage", Form::ImageRef, "", lookprop::kMenubarPressedMoreImage},
};
inline constexpr LookLayout kMenubarLook = {"YuxsUiMenubar", nullptr, kMenubarLookFields};

// ---- end of message box, standard dialog, menu bar ------------------------
// ---- Scroll bar, scroll pane and list -------------------------------------

// Scroll bar: track and thumb for each orientation, key-mode set first, then
// the touch-mode set; each set ends with the thumb's cross inset.
inline constexpr LookField kScrollBarLookFields[] = {
    {"keyTrack", Form::ImageBackground, "", lookprop::kScrollBarKeyTrack},
    {"keyTrackH", Form::ImageBackground, "", lookprop::kScrollBarKeyTrackH},
    {"keyThumb", Form::ImageBackground, "", lookprop::kScrollBarKeyThumb},
    {"keyThumbH", Form::ImageBackground, "", lookprop::kScrollBarKeyThumbH},
    {"keyThumbInset", Form::I16, "0", lookprop::kScrollBarKeyThumbInset},
    {"touchTrack", Form::ImageBackground, "", lookprop::kScrollBarTouchTrack},
    {"touchTrackH", Form::ImageBackground, "", lookprop::kScrollBarTouchTrackH},
    {"touchThumb", Form::ImageBackground, "", lookprop::kScrollBarTouchThumb},
    {"touchThumbH", Form::ImageBackground, "", lookprop::kScrollBarTouchThumbH},
    {"touchThumbInset", Form::I16, "0", lookprop::kScrollBarTouchThumbInset},
};
inline constexpr LookLayout kScrollBarLook = {"YuxsUiScrollBar", nullptr, kScrollBarLookFields};

// Scroll pane: outline insets, the bar's metrics, the pane background, then
// its own scroll bar's look (a scroll-bar record without its type word).
inline constexpr LookField kScrollPaneLookFields[] = {
    {"outlineInsets", Form::Insets, "0 0 0 0", lookprop::kScrollPaneOutlineInsets},
    {"barWidth", Form::I16, "0", lookprop::kScrollPaneBarWidth},
    {"barGap", Form::I16, "0", lookprop::kScrollPaneBarGap},
    {"scrollStep", Form::I16, "0", lookprop::kScrollPaneScrollStep},
    {"background", Form::ImageBackground, "", lookprop::kScrollPaneBackground},
    {"scrollBar", Form::U32, "", lookprop::kScrollPaneScrollBar, Count::None, nullptr, &kScrollBarLook},
};
inline constexpr LookLayout kScrollPaneLook = {"YuxsUiScrollPane", nullptr, kScrollPaneLookFields};

// List: row colours, focus bars, icon sheets and choice marks, row metrics,
// the item fonts and colours, single icons, thumbnail frames and overlays,
// then the row colour and separator switches.
inline constexpr LookField kListLookFields[] = {
    {"evenColor", Form::Color, "0", lookprop::kListEvenColor},
    {"oddColor", Form::Color, "0", lookprop::kListOddColor},
    {"separatorColor", Form::Color, "0", lookprop::kListSeparatorColor},
    {"focusBar", Form::ImageBackground, "", lookprop::kListFocusBar},
    {"thumbnailFocusBar", Form::ImageBackground, "", lookprop::kListThumbnailFocusBar},
    {"iconSheet", Form::ImageRef, "", lookprop::kListIconSheet},
    {"iconSheetFocused", Form::ImageRef, "", lookprop::kListIconSheetFocused},
    {"iconSheetDisabled", Form::ImageRef, "", lookprop::kListIconSheetDisabled},
    {"singleMark", Form::ImageRef, "", lookprop::kListSingleMark},
    {"singleMarkFocused", Form::ImageRef, "", lookprop::kListSingleMarkFocused},
    {"singleMarkDisabled", Form::ImageRef, "", lookprop::kListSingleMarkDisabled},
    {"multiMark", Form::ImageRef, "", lookprop::kListMultiMark},
    {"multiMarkFocused", Form::ImageRef, "", lookprop::kListMultiMarkFocused},
    {"multiMarkDisabled", Form::ImageRef, "", lookprop::kListMultiMarkDisabled},
    {"rowHeight", Form::I16, "0", lookprop::kListRowHeight},
    {"thumbnailRowHeight", Form::I16, "0", lookprop::kListThumbnailRowHeight},
    {"imageMargin", Form::I16, "0", lookprop::kListImageMargin},
    {"spareMetric", Form::I16, "0", lookprop::kListSpareMetric},
    {"textGap", Form::I16, "0", lookprop::kListTextGap},
    {"lineSpacing", Form::I16, "0", lookprop::kListLineSpacing},
    {"textLines", Form::I16, "1", lookprop::kListTextLines},
    {"sheetColumns", Form::U32, "0", lookprop::kListSheetColumns},
    {"sheetRows", Form::U32, "0", lookprop::kListSheetRows},
    {"font", Form::FontRef, "", lookprop::kListFont},
    {"focusedFont", Form::FontRef, "", lookprop::kListFocusedFont},
    {"disabledFont", Form::FontRef, "", lookprop::kListDisabledFont},
    {"color", Form::Color, "0", lookprop::kListColor},
    {"focusedColor", Form::Color, "0", lookprop::kListFocusedColor},
    {"disabledColor", Form::Color, "0", lookprop::kListDisabledColor},
    {"icon", Form::ImageRef, "", lookprop::kListIcon},
    {"iconFocused", Form::ImageRef, "", lookprop::kListIconFocused},
    {"iconDisabled", Form::ImageRef, "", lookprop::kListIconDisabled},
    {"frame", Form::ImageRef, "", lookprop::kListFrame},
    {"frameFocused", Form::ImageRef, "", lookprop::kListFrameFocused},
    {"frameDisabled", Form::ImageRef, "", lookprop::kListFrameDisabled},
    {"overlay", Form::ImageRef, "", lookprop::kListOverlay},
    {"overlayFocused", Form::ImageRef, "", lookprop::kListOverlayFocused},
    {"alternatingRows", Form::Bool, "0", lookprop::kListAlternatingRows},
    {"separators", Form::Bool, "0", lookprop::kListSeparators},
    {"separatorThickness", Form::I16, "0", lookprop::kListSeparatorThickness},
};
inline constexpr LookLayout kListLook = {"YuxsUiList", &kScrollPaneLook, kListLookFields};

// ---- end of scroll bar, scroll pane and list ------------------------------

// ---- Text field, text area and search field ---------------------------------

// Text field: eight state colours, text insets, font, the three state
// backgrounds each with its colour and spare word, caret colour, line
// height, the two scroll arrows, then the texts and images of the field's
// full-screen input dialog.
inline constexpr LookField kTextFieldLookFields[] = {
    {"color", Form::Color, "0", lookprop::kTextFieldColor},
    {"color2", Form::Color, "0", lookprop::kTextFieldColor2},
    {"focusedColor", Form::Color, "0", lookprop::kTextFieldFocusedColor},
    {"focusedColor2", Form::Color, "0", lookprop::kTextFieldFocusedColor2},
    {"readOnlyColor", Form::Color, "0", lookprop::kTextFieldReadOnlyColor},
    {"readOnlyColor2", Form::Color, "0", lookprop::kTextFieldReadOnlyColor2},
    {"hintColor", Form::Color, "0", lookprop::kTextFieldHintColor},
    {"hintColor2", Form::Color, "0", lookprop::kTextFieldHintColor2},
    {"textInsets", Form::Insets, "0 0 0 0", lookprop::kTextFieldTextInsets},
    {"font", Form::FontRef, "", lookprop::kTextFieldFont},
    {"disabledBackground", Form::ImageBackground, "", lookprop::kTextFieldDisabledBackground},
    {"disabledColor", Form::Color, "0", lookprop::kTextFieldDisabledColor},
    {"disabledWord", Form::U32, "0", lookprop::kTextFieldDisabledWord, Count::None, nullptr, nullptr, 0, true},
    {"normalBackground", Form::ImageBackground, "", lookprop::kTextFieldNormalBackground},
    {"normalPreColor", Form::Color, "0", lookprop::kTextFieldNormalPreColor},
    {"normalWord", Form::U32, "0", lookprop::kTextFieldNormalWord, Count::None, nullptr, nullptr, 0, true},
    {"focusedBackground", Form::ImageBackground, "", lookprop::kTextFieldFocusedBackground},
    {"focusedPreColor", Form::Color, "0", lookprop::kTextFieldFocusedPreColor},
    {"focusedWord", Form::U32, "0", lookprop::kTextFieldFocusedWord, Count::None, nullptr, nullptr, 0, true},
    {"caretColor", Form::Color, "0", lookprop::kTextFieldCaretColor},
    {"lineHeight", Form::U32, "0", lookprop::kTextFieldLineHeight},
    {"leftArrow", Form::ImageRef, "", lookprop::kTextFieldLeftArrow},
    {"rightArrow", Form::ImageRef, "", lookprop::kTextFieldRightArrow},
    {"dialogText1", Form::StringRef, "", lookprop::kTextFieldPickerTitle},
    {"dialogText7", Form::StringRef, "", lookprop::kTextFieldPickerLeftText},
    {"dialogText2", Form::StringRef, "", lookprop::kTextFieldMode0Name},
    {"dialogText3", Form::StringRef, "", lookprop::kTextFieldPickerCenterText},
    {"dialogText4", Form::StringRef, "", lookprop::kTextFieldMode2Name},
    {"dialogText5", Form::StringRef, "", lookprop::kTextFieldMode3Name},
    {"dialogText6", Form::StringRef, "", lookprop::kTextFieldMode4Name},
    {"dialogImage1", Form::ImageRef, "", lookprop::kTextFieldPickerLeftImage},
    {"dialogImage2", Form::ImageRef, "", lookprop::kTextFieldMode0Icon},
    {"dialogImage3", Form::ImageRef, "", lookprop::kTextFieldPickerCenterImage},
    {"dialogImage4", Form::ImageRef, "", lookprop::kTextFieldMode2Icon},
    {"dialogImage5", Form::ImageRef, "", lookprop::kTextFieldMode3Icon},
    {"dialogImage6", Form::ImageRef, "", lookprop::kTextFieldMode4Icon},
};
inline constexpr LookLayout kTextFieldLook = {"YuxsUiTextField", nullptr, kTextFieldLookFields};

// Text area: line spacing, the bar's gap, width and right margin, a spare
// metric, then its scroll bar's look (a scroll-bar record without its type
// word).
inline constexpr LookField kTextAreaLookFields[] = {
    {"lineSpacing", Form::U32, "0", lookprop::kTextAreaLineSpacing},
    {"barGap", Form::U32, "0", lookprop::kTextAreaBarGap},
    {"barWidth", Form::I16, "0", lookprop::kTextAreaBarWidth},
    {"barRightMargin", Form::I16, "0", lookprop::kTextAreaBarRightMargin},
    {"spareMetric", Form::I16, "0", lookprop::kTextAreaSpareMetric},
    {"scrollBar", Form::U32, "", lookprop::kTextAreaScrollBar, Count::None, nullptr, &kScrollBarLook},
};
inline constexpr LookLayout kTextAreaLook = {"YuxsUiTextArea", &kTextFieldLook, kTextAreaLookFields};

// Search field: the icons at both ends (normal, pressed, disabled), the left
// icon's x and the right icon's margin.
inline constexpr LookField kSearchFieldLookFields[] = {
    {"leftIcon", Form::ImageRef, "", lookprop::kSearchFieldLeftIcon},
    {"rightIcon", Form::ImageRef, "", lookprop::kSearchFieldRightIcon},
    {"rightIconPressed", Form::ImageRef, "", lookprop::kSearchFieldRightIconPressed},
    {"leftIconDisabled", Form::ImageRef, "", lookprop::kSearchFieldLeftIconDisabled},
    {"rightIconDisabled", Form::ImageRef, "", lookprop::kSearchFieldRightIconDisabled},
    {"leftIconX", Form::U32, "0", lookprop::kSearchFieldLeftIconX},
    {"rightIconMargin", Form::U32, "0", lookprop::kSearchFieldRightIconMargin},
};
inline constexpr LookLayout kSearchFieldLook = {"YuxsUiSearchField", &kTextFieldLook, kSearchFieldLookFields};

// ---- end of text field, text area and search field --------------------------

// ---- Menu and combo box ----------------------------------------------------

// Menu: fixed, minimum and maximum sizes, the sub-menu overlap, the arrow's
// gap and margin, the two arrows, the title's font, colour and height, then
// per level (top level first, then sub-menus) the background, the list's
// insets and the list's own look (a list record without its type word).
inline constexpr LookField kMenuLookFields[] = {
    {"fixedWidth", Form::I16, "0", 0},
    {"fixedHeight", Form::I16, "0", 0},
    {"minWidth", Form::I16, "0", 0},
    {"minHeight", Form::I16, "0", 0},
    {"maxWidth", Form::I16, "0", 0},
    {"maxHeight", Form::I16, "0", 0},
    {"overlap", Form::I16, "0", lookprop::kMenuOverlap},
    {"arrowGap", Form::I16, "0", lookprop::kMenuArrowGap},
    {"arrowMargin", Form::I16, "0", lookprop::kMenuArrowMargin},
    {"arrow", Form::ImageRef, "", lookprop::kMenuArrow},
    {"focusedArrow", Form::ImageRef, "", lookprop::kMenuFocusedArrow},
    {"titleFont", Form::FontRef, "", lookprop::kMenuTitleFont},
    {"titleColor", Form::Color, "0", lookprop::kMenuTitleColor},
    {"titleHeight", Form::I16, "0", lookprop::kMenuTitleHeight},
    {"background", Form::ImageBackground, "", lookprop::kMenuBackground},
    {"listInsets", Form::Insets, "0 0 0 0", lookprop::kMenuListInsets},
    {"list", Form::U32, "", lookprop::kMenuListLookTop, Count::None, nullptr, &kListLook},
    {"subBackground", Form::ImageBackground, "", lookprop::kMenuSubBackground},
    {"subListInsets", Form::Insets, "0 0 0 0", lookprop::kMenuSubListInsets},
    {"subList", Form::U32, "", lookprop::kMenuListLookSub, Count::None, nullptr, &kListLook},
};
inline constexpr LookLayout kMenuLook = {"YuxsUiMenu", nullptr, kMenuLookFields};

// Combo box: the button's idle and active images, the open list's height,
// then the text field's own look and the list's own look (records without
// their type words).
inline constexpr LookField kComboBoxLookFields[] = {
    {"buttonImage", Form::ImageRef, "", lookprop::kComboBoxButtonImage},
    {"activeButtonImage", Form::ImageRef, "", lookprop::kComboBoxActiveButtonImage},
    {"listHeight", Form::I16, "0", lookprop::kComboDropDownHeight},
    {"textField", Form::U32, "", lookprop::kComboBoxTextField, Count::None, nullptr, &kTextFieldLook},
    {"list", Form::U32, "", lookprop::kComboBoxList, Count::None, nullptr, &kListLook},
};
inline constexpr LookLayout kComboBoxLook = {"YuxsUiComboBox", nullptr, kComboBoxLookFields};

// ---- end of menu and combo box ---------------------------------------------
// ---- Time picker and calendar ---------------------------------------------

// Time picker: its buttons' look, button metrics, the arrow, highlight,
// digit, AM/PM and separator images, the cell metrics and the dialog
// rectangle (the dialog's 21009).
inline constexpr LookField kTimePickerLookFields[] = {
    {"buttonLook", Form::U32, "", lookprop::kTimePickerButtonLook, Count::None, nullptr, &kButtonLook},
    {"buttonHeight", Form::U32, "0", lookprop::kTimePickerButtonHeight},
    {"buttonWidth", Form::U32, "0", lookprop::kTimePickerButtonWidth},
    {"buttonGap", Form::U32, "0", lookprop::kTimePickerButtonGap},
    {"upArrow", Form::ImageRef, "", lookprop::kTimePickerUpArrow},
    {"downArrow", Form::ImageRef, "", lookprop::kTimePickerDownArrow},
    {"highlight", Form::ImageRef, "", lookprop::kTimePickerHighlight},
    {"digits", Form::ImageRef, "", lookprop::kTimePickerDigits},
    {"amPm", Form::ImageRef, "", lookprop::kTimePickerAmPm},
    {"separator", Form::ImageRef, "", lookprop::kTimePickerSeparator},
    {"cellWidth", Form::U32, "0", lookprop::kTimePickerCellWidth},
    {"separatorWidth", Form::U32, "0", lookprop::kTimePickerSeparatorWidth},
    {"arrowGap", Form::U32, "0", lookprop::kTimePickerArrowGap},
    {"bottomSpace", Form::U32, "0", lookprop::kTimePickerBottomSpace},
    {"box", Form::Rect16, "0 0 0 0", lookprop::kDialogBox},
};
inline constexpr LookLayout kTimePickerLook = {"YuxsUiTimePicker", &kDialogLook, kTimePickerLookFields};

// Calendar: the day strips (shown month, other months, selected day, and
// the Sunday column's pair), year and month digits, the frame and cell
// sizes, button metrics and font, the header, the arrows, the highlight,
// the dialog rectangle (the dialog's 21009) and the highlight's edge shift.
inline constexpr LookField kCalendarLookFields[] = {
    {"dayGlyphs", Form::ImageRef, "", lookprop::kCalendarDayGlyphs},
    {"otherDayGlyphs", Form::ImageRef, "", 0},
    {"selectedDayGlyphs", Form::ImageRef, "", lookprop::kCalendarSelectedDayGlyphs},
    {"sundayGlyphs", Form::ImageRef, "", lookprop::kCalendarSundayGlyphs},
    {"otherSundayGlyphs", Form::ImageRef, "", 0},
    {"yearDigits", Form::ImageRef, "", lookprop::kCalendarYearDigits},
    {"monthDigits", Form::ImageRef, "", lookprop::kCalendarMonthDigits},
    {"dayGlyphWidth", Form::U32, "0", 0},
    {"dayGlyphHeight", Form::U32, "0", 0},
    {"yearDigitWidth", Form::U32, "0", 0},
    {"yearDigitHeight", Form::U32, "0", 0},
    {"monthDigitWidth", Form::U32, "0", 0},
    {"monthDigitHeight", Form::U32, "0", 0},
    {"cellWidth", Form::U32, "30", 0},
    {"cellHeight", Form::U32, "30", 0},
    {"buttonWidth", Form::U32, "0", lookprop::kCalendarButtonWidth},
    {"buttonHeight", Form::U32, "0", lookprop::kCalendarButtonHeight},
    {"buttonGap", Form::U32, "0", lookprop::kCalendarButtonGap},
    {"buttonFont", Form::FontRef, "", 0},
    {"headerHeight", Form::U32, "0", lookprop::kCalendarHeaderHeight},
    {"headerInsets", Form::Insets, "0 0 0 0", lookprop::kCalendarHeaderInsets},
    {"blockGap", Form::U32, "0", lookprop::kCalendarBlockGap},
    {"arrowGap", Form::U32, "0", lookprop::kCalendarArrowGap},
    {"previousArrow", Form::ImageRef, "", lookprop::kCalendarPreviousArrow},
    {"previousArrowPressed", Form::ImageRef, "", lookprop::kCalendarPreviousArrowPressed},
    {"nextArrow", Form::ImageRef, "", lookprop::kCalendarNextArrow},
    {"nextArrowPressed", Form::ImageRef, "", lookprop::kCalendarNextArrowPressed},
    {"highlight", Form::ImageRef, "", lookprop::kCalendarHighlight},
    {"box", Form::Rect16, "0 0 0 0", lookprop::kDialogBox},
    {"edgeShift", Form::U32, "0", 0},
};
inline constexpr LookLayout kCalendarLook = {"YuxsUiCalendar", &kDialogLook, kCalendarLookFields};

// ---- end of time picker and calendar --------------------------------------

// ---- LabelEx, sliding tab, spin and tab ------------------------------------

// Extended label: its font (kept even when the record gives none), the
// three state colours, the line metrics and the text insets.
inline constexpr LookField kLabelExLookFields[] = {
    {"font", Form::FontRef, "", lookprop::kLabelExFont},
    {"focusedColor", Form::Color, "0", lookprop::kLabelExFocusedColor},
    {"focusableColor", Form::Color, "0", lookprop::kLabelExFocusableColor},
    {"disabledColor", Form::Color, "0", lookprop::kLabelExDisabledColor},
    {"lineHeight", Form::U32, "0", lookprop::kLabelExLineHeight},
    {"lineSpacing", Form::U32, "0", lookprop::kLabelExLineSpacing},
    {"insets", Form::Insets, "0 0 0 0", lookprop::kLabelExInsets},
};
inline constexpr LookLayout kLabelExLook = {"YuxsUiLabelEx", nullptr, kLabelExLookFields};

// Sliding tab: the tabs' font and colours, arrow and tab widths, the strip
// and selected-tab backgrounds and the arrows, normal and pressed.
inline constexpr LookField kSlidingTabLookFields[] = {
    {"font", Form::FontRef, "", lookprop::kSlidingTabFont},
    {"color", Form::Color, "#FCFCFC", lookprop::kSlidingTabColor},
    {"selectedColor", Form::Color, "#255AC5", lookprop::kSlidingTabSelectedColor},
    {"arrowWidth", Form::U32, "10", lookprop::kSlidingTabArrowWidth},
    {"tabWidth", Form::U32, "44", lookprop::kSlidingTabTabWidth},
    {"background", Form::ImageBackground, "", lookprop::kSlidingTabBackground},
    {"selectedBackground", Form::ImageBackground, "", lookprop::kSlidingTabSelectedBackground},
    {"leftArrow", Form::ImageRef, "", lookprop::kSlidingTabLeftArrow},
    {"leftArrowPressed", Form::ImageRef, "", lookprop::kSlidingTabLeftArrowPressed},
    {"rightArrow", Form::ImageRef, "", lookprop::kSlidingTabRightArrow},
    {"rightArrowPressed", Form::ImageRef, "", lookprop::kSlidingTabRightArrowPressed},
};
inline constexpr LookLayout kSlidingTabLook = {"YuxsUiSlidingTab", nullptr, kSlidingTabLookFields};

// Spin: two images kept for the pages, the arrows (normal, pressed, of a
// spin that cannot be used) and the margin between each arrow and the text.
inline constexpr LookField kSpinLookFields[] = {
    {"extraImage", Form::ImageRef, "", lookprop::kSpinExtraImage},
    {"extraImage2", Form::ImageRef, "", lookprop::kSpinExtraImage2},
    {"previousArrow", Form::ImageRef, "", lookprop::kSpinPreviousArrow},
    {"nextArrow", Form::ImageRef, "", lookprop::kSpinNextArrow},
    {"previousArrowPressed", Form::ImageRef, "", lookprop::kSpinPreviousArrowPressed},
    {"nextArrowPressed", Form::ImageRef, "", lookprop::kSpinNextArrowPressed},
    {"previousArrowDisabled", Form::ImageRef, "", lookprop::kSpinPreviousArrowDisabled},
    {"nextArrowDisabled", Form::ImageRef, "", lookprop::kSpinNextArrowDisabled},
    {"textMargin", Form::I16, "0", lookprop::kSpinTextMargin},
};
inline constexpr LookLayout kSpinLook = {"YuxsUiSpin", &kImageLabelLook, kSpinLookFields};

// Tab: the spin look it hands a tab in spin mode (a spin record without its
// type word), the strip and selected-tab backgrounds, the tab fonts, the
// tabs' insets in the strip, the gap between tabs and the two text colours.
inline constexpr LookField kTabLookFields[] = {
    {"spin", Form::U32, "", lookprop::kTabSpin, Count::None, nullptr, &kSpinLook},
    {"background", Form::ImageBackground, "", lookprop::kTabBackground},
    {"selectedBackground", Form::ImageBackground, "", lookprop::kTabSelectedBackground},
    {"selectedDisabledBackground", Form::ImageBackground, "", lookprop::kTabSelectedDisabledBackground},
    {"font", Form::FontRef, "", lookprop::kTabFont},
    {"focusedFont", Form::FontRef, "", lookprop::kTabFocusedFont},
    {"insets", Form::Insets, "0 0 0 0", lookprop::kTabInsets},
    {"gap", Form::I16, "0", lookprop::kTabGap},
    {"color", Form::Color, "0", lookprop::kTabColor},
    {"selectedColor", Form::Color, "0", lookprop::kTabSelectedColor},
};
inline constexpr LookLayout kTabLook = {"YuxsUiTab", nullptr, kTabLookFields};

// ---- end of LabelEx, sliding tab, spin and tab -----------------------------

}  // namespace restab
