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

}  // namespace restab
