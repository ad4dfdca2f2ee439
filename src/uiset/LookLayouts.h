#pragma once
// The record layouts of the look classes: per class its fields in record
// order, each with its value form, the value the compiler writes when a
// source leaves it out, and the look property that answers with it. The
// looks' readSkin (LookRecordReader) and tools/rescomp both read them
// (ui/ReaderTable.h); a class without a layout here cannot be compiled yet.
#include "ui/ReaderTable.h"

namespace restab {

// Label: font, the six state colours, marquee step, background flag, line metrics.
inline constexpr LookField kLabelLookFields[] = {
    {"font", Form::FontRef, "", 10001},
    {"focusedColor", Form::Color, "0", 10002},
    {"focusedColor2", Form::Color, "0", 10003},
    {"focusableColor", Form::Color, "0", 10004},
    {"focusableColor2", Form::Color, "0", 10005},
    {"disabledColor", Form::Color, "0", 10006},
    {"disabledColor2", Form::Color, "0", 10007},
    {"marqueeStep", Form::I16, "0", 10008},
    {"paintBackground", Form::Bool, "0", 10010},
    {"lineHeight", Form::U32, "0", 10011},
    {"lineSpacing", Form::U32, "0", 10012},
};
inline constexpr LookLayout kLabelLook = {"YuxsUiLabel", nullptr, kLabelLookFields};

// Image label: insets and image margins, then the three state backgrounds.
inline constexpr LookField kImageLabelLookFields[] = {
    {"insets", Form::Insets, "0 0 0 0", 25001},
    {"imageMargins", Form::Insets, "0 10 0 0", 25005},
    {"focusedBackground", Form::ImageBackground, "", 25004},
    {"normalBackground", Form::ImageBackground, "", 25003},
    {"disabledBackground", Form::ImageBackground, "", 25002},
};
inline constexpr LookLayout kImageLabelLook = {"YuxsUiImageLabel", &kLabelLook, kImageLabelLookFields};

inline constexpr LookField kButtonLookFields[] = {
    {"textShadow", Form::Bool, "0", 26000},
};
inline constexpr LookLayout kButtonLook = {"YuxsUiButton", &kImageLabelLook, kButtonLookFields};

// Check box and radio button: two-cell strips (off | on) per state.
inline constexpr LookField kCheckBoxLookFields[] = {
    {"normalImage", Form::ImageRef, "", 27000},
    {"focusedImage", Form::ImageRef, "", 27001},
    {"disabledImage", Form::ImageRef, "", 27002},
};
inline constexpr LookLayout kCheckBoxLook = {"YuxsUiCheckBox", &kImageLabelLook, kCheckBoxLookFields};

inline constexpr LookField kRadioButtonLookFields[] = {
    {"normalImage", Form::ImageRef, "", 28000},
    {"focusedImage", Form::ImageRef, "", 28001},
    {"disabledImage", Form::ImageRef, "", 28002},
};
inline constexpr LookLayout kRadioButtonLook = {"YuxsUiRadioButton", &kImageLabelLook, kRadioButtonLookFields};

inline constexpr LookField kTitleLookFields[] = {
    {"buttonImage", Form::ImageRef, "", 73000},
    {"pressedButtonImage", Form::ImageRef, "", 73001},
    {"buttonMargin", Form::U32, "10", 73002},
};
inline constexpr LookLayout kTitleLook = {"YuxsUiTitle", &kImageLabelLook, kTitleLookFields};

inline constexpr LookField kWindowLookFields[] = {
    {"background", Form::ImageBackground, "", 2000},
};
inline constexpr LookLayout kWindowLook = {"YuxsUiWindow", nullptr, kWindowLookFields};

inline constexpr LookField kSubTitleLookFields[] = {
    {"background", Form::ImageBackground, "", 72000},
};
inline constexpr LookLayout kSubTitleLook = {"YuxsUiSubTitle", nullptr, kSubTitleLookFields};

// Frame: the title label's own look (an image-label record without its type
// word), the title bar's height, background and insets.
inline constexpr LookField kFrameLookFields[] = {
    {"titleLabel", Form::U32, "", 20003, Count::None, nullptr, &kImageLabelLook},
    {"titleBarHeight", Form::U32, "0", 20000},
    {"titleBarBackground", Form::ImageBackground, "", 20001},
    {"titleInsets", Form::Insets, "0 0 0 0", 20002},
};
inline constexpr LookLayout kFrameLook = {"YuxsUiFrame", &kWindowLook, kFrameLookFields};

// Dialog: a u8-counted list of title images (the dialog's value picks one of
// the first five), the title image margins and the client margins.
inline constexpr int kDialogImageCount = 5;
inline constexpr LookField kDialogLookFields[] = {
    {"images", Form::ImageRef, "", 21002, Count::U8, "image", nullptr, kDialogImageCount},
    {"titleImageMargins", Form::Insets, "0 0 0 0", 21007},
    {"clientMargins", Form::Insets, "0 0 0 0", 21008},
};
inline constexpr LookLayout kDialogLook = {"YuxsUiDialog", &kFrameLook, kDialogLookFields};

// Progress bar: normal and disabled track (the track image's height fixes
// the bar's), fill, insets.
inline constexpr LookField kProgressBarLookFields[] = {
    {"track", Form::ImageBackground, "", 53001},
    {"disabledTrack", Form::ImageBackground, "", 53003},
    {"fill", Form::ImageBackground, "", 53002},
    {"insets", Form::Insets, "0 0 0 0", 53000},
};
inline constexpr LookLayout kProgressBarLook = {"YuxsUiProgressBar", nullptr, kProgressBarLookFields};

inline constexpr LookField kSliderLookFields[] = {
    {"thumb", Form::ImageRef, "", 54000},
};
inline constexpr LookLayout kSliderLook = {"YuxsUiSlider", &kProgressBarLook, kSliderLookFields};

// Soft-key pane: the keys' button look and the pane's progress-bar look
// (each a record without its type word), the pane height, background and
// the key insets.
inline constexpr LookField kSoftkeyPaneLookFields[] = {
    {"keyLook", Form::U32, "", 3003, Count::None, nullptr, &kButtonLook},
    {"progressLook", Form::U32, "", 3004, Count::None, nullptr, &kProgressBarLook},
    {"height", Form::U32, "0", 3002},
    {"background", Form::ImageBackground, "", 3000},
    {"keyInsets", Form::Insets, "0 0 0 0", 3001},
};
inline constexpr LookLayout kSoftkeyPaneLook = {"YuxsUiSoftkeyPane", nullptr, kSoftkeyPaneLookFields};

// ---- Message box, standard dialog, menu bar -------------------------------

// Message box: its buttons' look, the button, input, message and indicator
// metrics, the animation frames, the box rectangle (the dialog's 21009),
// the check-box row and the check box's own look.
inline constexpr LookField kMessageBoxLookFields[] = {
    {"buttonLook", Form::U32, "", 50017, Count::None, nullptr, &kButtonLook},
    {"buttonHeight", Form::U32, "0", 50000},
    {"twoButtonWidth", Form::U32, "0", 50001},
    {"oneButtonWidth", Form::U32, "0", 50002},
    {"buttonGap", Form::U32, "0", 50003},
    {"spareMetric", Form::U32, "0", 50004},
    {"inputWidth", Form::U32, "0", 0},
    {"inputHeight", Form::U32, "0", 0},
    {"inputGap", Form::U32, "0", 0},
    {"messageLineHeight", Form::U32, "0", 50005},
    {"messageLineSpacing", Form::U32, "0", 50006},
    {"messageColor", Form::Color, "#FFFFFF", 50007},
    {"messageFont", Form::FontRef, "", 50008},
    {"messageGap", Form::U32, "0", 50009},
    {"subLineHeight", Form::U32, "0", 50010},
    {"subLineSpacing", Form::U32, "0", 50011},
    {"subColor", Form::Color, "0", 50012},
    {"subFont", Form::FontRef, "", 50013},
    {"indicatorGap", Form::U32, "0", 50014},
    {"indicatorWidth", Form::U32, "0", 50015},
    {"indicatorHeight", Form::U32, "0", 50016},
    {"frames", Form::ImageRef, "", 0, Count::U8, "frame"},
    {"box", Form::Rect16, "0 0 0 0", 21009},
    {"checkRowHeight", Form::U32, "40", 50019},
    {"checkLook", Form::U32, "", 50020, Count::None, nullptr, &kCheckBoxLook},
    {"checkX", Form::U32, "0", 50021},
};
inline constexpr LookLayout kMessageBoxLook = {"YuxsUiMessageBox", &kDialogLook, kMessageBoxLookFields};

// Standard dialog: the item sheet and grid metrics, the input field's
// backgrounds, font and rectangle, the sheet's columns and rows and the box
// rectangle (the dialog's 21009).
inline constexpr LookField kStandardDialogLookFields[] = {
    {"itemSheet", Form::ImageRef, "", 51000},
    {"contentMargins", Form::Insets, "0 0 0 0", 51001},
    {"itemWidth", Form::U32, "0", 0},
    {"itemHeight", Form::U32, "0", 0},
    {"itemHGap", Form::U32, "0", 0},
    {"itemVGap", Form::U32, "0", 0},
    {"itemFont", Form::FontRef, "", 0},
    {"itemColor", Form::Color, "0", 51002},
    {"inputMargin", Form::U32, "0", 51003},
    {"inputHeight", Form::U32, "0", 51004},
    {"inputBackground", Form::ImageBackground, "", 0},
    {"inputFocusableBackground", Form::ImageBackground, "", 0},
    {"inputFocusedBackground", Form::ImageBackground, "", 0},
    {"inputFont", Form::FontRef, "", 0},
    {"inputRect", Form::Rect, "0 0 0 0", 0},
    {"sheetColumns", Form::U32, "0", 51005},
    {"sheetRows", Form::U32, "0", 51006},
    {"box", Form::Rect16, "0 0 0 0", 21009},
};
inline constexpr LookLayout kStandardDialogLook = {"YuxsUiStandardDialog", &kDialogLook, kStandardDialogLookFields};

// Menu bar: bar and pressed-cell backgrounds, separator and more-button images.
inline constexpr LookField kMenubarLookFields[] = {
    {"background", Form::ImageBackground, "", 74000},
    {"pressedBackground", Form::ImageBackground, "", 74001},
    {"separator", Form::ImageRef, "", 74002},
    {"moreImage", Form::ImageRef, "", 74003},
    {"pressedMoreImage", Form::ImageRef, "", 74004},
};
inline constexpr LookLayout kMenubarLook = {"YuxsUiMenubar", nullptr, kMenubarLookFields};

// ---- end of message box, standard dialog, menu bar ------------------------

}  // namespace restab
