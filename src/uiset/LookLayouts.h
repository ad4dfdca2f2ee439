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
// ---- Scroll bar, scroll pane and list -------------------------------------

// Scroll bar: track and thumb for each orientation, key-mode set first, then
// the touch-mode set; each set ends with the thumb's cross inset.
inline constexpr LookField kScrollBarLookFields[] = {
    {"keyTrack", Form::ImageBackground, "", 11000},
    {"keyTrackH", Form::ImageBackground, "", 11001},
    {"keyThumb", Form::ImageBackground, "", 11002},
    {"keyThumbH", Form::ImageBackground, "", 11003},
    {"keyThumbInset", Form::I16, "0", 11004},
    {"touchTrack", Form::ImageBackground, "", 11005},
    {"touchTrackH", Form::ImageBackground, "", 11006},
    {"touchThumb", Form::ImageBackground, "", 11007},
    {"touchThumbH", Form::ImageBackground, "", 11008},
    {"touchThumbInset", Form::I16, "0", 11009},
};
inline constexpr LookLayout kScrollBarLook = {"YuxsUiScrollBar", nullptr, kScrollBarLookFields};

// Scroll pane: outline insets, the bar's metrics, the pane background, then
// its own scroll bar's look (a scroll-bar record without its type word).
inline constexpr LookField kScrollPaneLookFields[] = {
    {"outlineInsets", Form::Insets, "0 0 0 0", 12000},
    {"barWidth", Form::I16, "0", 12003},
    {"barGap", Form::I16, "0", 12004},
    {"scrollStep", Form::I16, "0", 12005},
    {"background", Form::ImageBackground, "", 12002},
    {"scrollBar", Form::U32, "", 12001, Count::None, nullptr, &kScrollBarLook},
};
inline constexpr LookLayout kScrollPaneLook = {"YuxsUiScrollPane", nullptr, kScrollPaneLookFields};

// List: row colours, focus bars, icon sheets and choice marks, row metrics,
// the item fonts and colours, single icons, thumbnail frames and overlays,
// then the row colour and separator switches.
inline constexpr LookField kListLookFields[] = {
    {"evenColor", Form::Color, "0", 13019},
    {"oddColor", Form::Color, "0", 13020},
    {"separatorColor", Form::Color, "0", 13021},
    {"focusBar", Form::ImageBackground, "", 13000},
    {"thumbnailFocusBar", Form::ImageBackground, "", 13001},
    {"iconSheet", Form::ImageRef, "", 13002},
    {"iconSheetFocused", Form::ImageRef, "", 13003},
    {"iconSheetDisabled", Form::ImageRef, "", 13004},
    {"singleMark", Form::ImageRef, "", 13005},
    {"singleMarkFocused", Form::ImageRef, "", 13006},
    {"singleMarkDisabled", Form::ImageRef, "", 13038},
    {"multiMark", Form::ImageRef, "", 13007},
    {"multiMarkFocused", Form::ImageRef, "", 13008},
    {"multiMarkDisabled", Form::ImageRef, "", 13039},
    {"rowHeight", Form::I16, "0", 13025},
    {"thumbnailRowHeight", Form::I16, "0", 13026},
    {"imageMargin", Form::I16, "0", 13022},
    {"spareMetric", Form::I16, "0", 13023},
    {"textGap", Form::I16, "0", 13024},
    {"lineSpacing", Form::I16, "0", 13027},
    {"textLines", Form::I16, "1", 13028},
    {"sheetColumns", Form::U32, "0", 13030},
    {"sheetRows", Form::U32, "0", 13031},
    {"font", Form::FontRef, "", 13013},
    {"focusedFont", Form::FontRef, "", 13014},
    {"disabledFont", Form::FontRef, "", 13015},
    {"color", Form::Color, "0", 13016},
    {"focusedColor", Form::Color, "0", 13017},
    {"disabledColor", Form::Color, "0", 13018},
    {"icon", Form::ImageRef, "", 13009},
    {"iconFocused", Form::ImageRef, "", 13010},
    {"iconDisabled", Form::ImageRef, "", 13037},
    {"frame", Form::ImageRef, "", 13011},
    {"frameFocused", Form::ImageRef, "", 13012},
    {"frameDisabled", Form::ImageRef, "", 13040},
    {"overlay", Form::ImageRef, "", 13034},
    {"overlayFocused", Form::ImageRef, "", 13035},
    {"alternatingRows", Form::Bool, "0", 13032},
    {"separators", Form::Bool, "0", 13033},
    {"separatorThickness", Form::I16, "0", 13036},
};
inline constexpr LookLayout kListLook = {"YuxsUiList", &kScrollPaneLook, kListLookFields};

// ---- end of scroll bar, scroll pane and list ------------------------------

// ---- Text field, text area and search field ---------------------------------

// Text field: eight state colours, text insets, font, the three state
// backgrounds each with its colour and spare word, caret colour, line
// height, the two scroll arrows, then the texts and images of the field's
// full-screen input dialog.
inline constexpr LookField kTextFieldLookFields[] = {
    {"color", Form::Color, "0", 14002},
    {"color2", Form::Color, "0", 14003},
    {"focusedColor", Form::Color, "0", 14004},
    {"focusedColor2", Form::Color, "0", 14005},
    {"readOnlyColor", Form::Color, "0", 14006},
    {"readOnlyColor2", Form::Color, "0", 14007},
    {"hintColor", Form::Color, "0", 14008},
    {"hintColor2", Form::Color, "0", 14009},
    {"textInsets", Form::Insets, "0 0 0 0", 14017},
    {"font", Form::FontRef, "", 14023},
    {"disabledBackground", Form::ImageBackground, "", 14020},
    {"disabledColor", Form::Color, "0", 14010},
    {"disabledWord", Form::U32, "0", 14011},
    {"normalBackground", Form::ImageBackground, "", 14018},
    {"normalPreColor", Form::Color, "0", 14012},
    {"normalWord", Form::U32, "0", 14013},
    {"focusedBackground", Form::ImageBackground, "", 14019},
    {"focusedPreColor", Form::Color, "0", 14014},
    {"focusedWord", Form::U32, "0", 14015},
    {"caretColor", Form::Color, "0", 14016},
    {"lineHeight", Form::U32, "0", 14001},
    {"leftArrow", Form::ImageRef, "", 14021},
    {"rightArrow", Form::ImageRef, "", 14022},
    {"dialogText1", Form::StringRef, "", 14024},
    {"dialogText7", Form::StringRef, "", 14030},
    {"dialogText2", Form::StringRef, "", 14025},
    {"dialogText3", Form::StringRef, "", 14026},
    {"dialogText4", Form::StringRef, "", 14027},
    {"dialogText5", Form::StringRef, "", 14028},
    {"dialogText6", Form::StringRef, "", 14029},
    {"dialogImage1", Form::ImageRef, "", 14031},
    {"dialogImage2", Form::ImageRef, "", 14032},
    {"dialogImage3", Form::ImageRef, "", 14033},
    {"dialogImage4", Form::ImageRef, "", 14034},
    {"dialogImage5", Form::ImageRef, "", 14035},
    {"dialogImage6", Form::ImageRef, "", 14036},
};
inline constexpr LookLayout kTextFieldLook = {"YuxsUiTextField", nullptr, kTextFieldLookFields};

// Text area: line spacing, the bar's gap, width and right margin, a spare
// metric, then its scroll bar's look (a scroll-bar record without its type
// word).
inline constexpr LookField kTextAreaLookFields[] = {
    {"lineSpacing", Form::U32, "0", 30001},
    {"barGap", Form::U32, "0", 30000},
    {"barWidth", Form::I16, "0", 30002},
    {"barRightMargin", Form::I16, "0", 30003},
    {"spareMetric", Form::I16, "0", 30004},
    {"scrollBar", Form::U32, "", 30005, Count::None, nullptr, &kScrollBarLook},
};
inline constexpr LookLayout kTextAreaLook = {"YuxsUiTextArea", &kTextFieldLook, kTextAreaLookFields};

// Search field: the icons at both ends (normal, pressed, disabled), the left
// icon's x and the right icon's margin.
inline constexpr LookField kSearchFieldLookFields[] = {
    {"leftIcon", Form::ImageRef, "", 71000},
    {"rightIcon", Form::ImageRef, "", 71001},
    {"rightIconPressed", Form::ImageRef, "", 71002},
    {"leftIconDisabled", Form::ImageRef, "", 71005},
    {"rightIconDisabled", Form::ImageRef, "", 71006},
    {"leftIconX", Form::U32, "0", 71003},
    {"rightIconMargin", Form::U32, "0", 71004},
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
    {"overlap", Form::I16, "0", 22010},
    {"arrowGap", Form::I16, "0", 22009},
    {"arrowMargin", Form::I16, "0", 22011},
    {"arrow", Form::ImageRef, "", 22002},
    {"focusedArrow", Form::ImageRef, "", 22003},
    {"titleFont", Form::FontRef, "", 22004},
    {"titleColor", Form::Color, "0", 22005},
    {"titleHeight", Form::I16, "0", 22012},
    {"background", Form::ImageBackground, "", 22013},
    {"listInsets", Form::Insets, "0 0 0 0", 22015},
    {"list", Form::U32, "", 22000, Count::None, nullptr, &kListLook},
    {"subBackground", Form::ImageBackground, "", 22014},
    {"subListInsets", Form::Insets, "0 0 0 0", 22016},
    {"subList", Form::U32, "", 22001, Count::None, nullptr, &kListLook},
};
inline constexpr LookLayout kMenuLook = {"YuxsUiMenu", nullptr, kMenuLookFields};

// Combo box: the button's idle and active images, the open list's height,
// then the text field's own look and the list's own look (records without
// their type words).
inline constexpr LookField kComboBoxLookFields[] = {
    {"buttonImage", Form::ImageRef, "", 52001},
    {"activeButtonImage", Form::ImageRef, "", 52002},
    {"listHeight", Form::I16, "0", 52000},
    {"textField", Form::U32, "", 52003, Count::None, nullptr, &kTextFieldLook},
    {"list", Form::U32, "", 52004, Count::None, nullptr, &kListLook},
};
inline constexpr LookLayout kComboBoxLook = {"YuxsUiComboBox", nullptr, kComboBoxLookFields};

// ---- end of menu and combo box ---------------------------------------------
// ---- Time picker and calendar ---------------------------------------------

// Time picker: its buttons' look, button metrics, the arrow, highlight,
// digit, AM/PM and separator images, the cell metrics and the dialog
// rectangle (the dialog's 21009).
inline constexpr LookField kTimePickerLookFields[] = {
    {"buttonLook", Form::U32, "", 76014, Count::None, nullptr, &kButtonLook},
    {"buttonHeight", Form::U32, "0", 76000},
    {"buttonWidth", Form::U32, "0", 76001},
    {"buttonGap", Form::U32, "0", 76003},
    {"upArrow", Form::ImageRef, "", 76004},
    {"downArrow", Form::ImageRef, "", 76005},
    {"highlight", Form::ImageRef, "", 76006},
    {"digits", Form::ImageRef, "", 76007},
    {"amPm", Form::ImageRef, "", 76008},
    {"separator", Form::ImageRef, "", 76009},
    {"cellWidth", Form::U32, "0", 76010},
    {"separatorWidth", Form::U32, "0", 76011},
    {"arrowGap", Form::U32, "0", 76012},
    {"bottomSpace", Form::U32, "0", 76013},
    {"box", Form::Rect16, "0 0 0 0", 21009},
};
inline constexpr LookLayout kTimePickerLook = {"YuxsUiTimePicker", &kDialogLook, kTimePickerLookFields};

// Calendar: the day strips (shown month, other months, selected day, and
// the Sunday column's pair), year and month digits, the frame and cell
// sizes, button metrics and font, the header, the arrows, the highlight,
// the dialog rectangle (the dialog's 21009) and the highlight's edge shift.
inline constexpr LookField kCalendarLookFields[] = {
    {"dayGlyphs", Form::ImageRef, "", 78000},
    {"otherDayGlyphs", Form::ImageRef, "", 0},
    {"selectedDayGlyphs", Form::ImageRef, "", 78020},
    {"sundayGlyphs", Form::ImageRef, "", 78001},
    {"otherSundayGlyphs", Form::ImageRef, "", 0},
    {"yearDigits", Form::ImageRef, "", 78002},
    {"monthDigits", Form::ImageRef, "", 78003},
    {"dayGlyphWidth", Form::U32, "0", 0},
    {"dayGlyphHeight", Form::U32, "0", 0},
    {"yearDigitWidth", Form::U32, "0", 0},
    {"yearDigitHeight", Form::U32, "0", 0},
    {"monthDigitWidth", Form::U32, "0", 0},
    {"monthDigitHeight", Form::U32, "0", 0},
    {"cellWidth", Form::U32, "30", 0},
    {"cellHeight", Form::U32, "30", 0},
    {"buttonWidth", Form::U32, "0", 78008},
    {"buttonHeight", Form::U32, "0", 78009},
    {"buttonGap", Form::U32, "0", 78010},
    {"buttonFont", Form::FontRef, "", 0},
    {"headerHeight", Form::U32, "0", 78011},
    {"headerInsets", Form::Insets, "0 0 0 0", 78012},
    {"blockGap", Form::U32, "0", 78013},
    {"arrowGap", Form::U32, "0", 78014},
    {"previousArrow", Form::ImageRef, "", 78015},
    {"previousArrowPressed", Form::ImageRef, "", 78016},
    {"nextArrow", Form::ImageRef, "", 78017},
    {"nextArrowPressed", Form::ImageRef, "", 78018},
    {"highlight", Form::ImageRef, "", 78019},
    {"box", Form::Rect16, "0 0 0 0", 21009},
    {"edgeShift", Form::U32, "0", 0},
};
inline constexpr LookLayout kCalendarLook = {"YuxsUiCalendar", &kDialogLook, kCalendarLookFields};

// ---- end of time picker and calendar --------------------------------------

// ---- LabelEx, sliding tab, spin and tab ------------------------------------

// Extended label: its font (kept even when the record gives none), the
// three state colours, the line metrics and the text insets.
inline constexpr LookField kLabelExLookFields[] = {
    {"font", Form::FontRef, "", 100000},
    {"focusedColor", Form::Color, "0", 100001},
    {"focusableColor", Form::Color, "0", 100002},
    {"disabledColor", Form::Color, "0", 100003},
    {"lineHeight", Form::U32, "0", 100004},
    {"lineSpacing", Form::U32, "0", 100005},
    {"insets", Form::Insets, "0 0 0 0", 100006},
};
inline constexpr LookLayout kLabelExLook = {"YuxsUiLabelEx", nullptr, kLabelExLookFields};

// Sliding tab: the tabs' font and colours, arrow and tab widths, the strip
// and selected-tab backgrounds and the arrows, normal and pressed.
inline constexpr LookField kSlidingTabLookFields[] = {
    {"font", Form::FontRef, "", 101000},
    {"color", Form::Color, "#FCFCFC", 101001},
    {"selectedColor", Form::Color, "#255AC5", 101002},
    {"arrowWidth", Form::U32, "10", 101003},
    {"tabWidth", Form::U32, "44", 101004},
    {"background", Form::ImageBackground, "", 101005},
    {"selectedBackground", Form::ImageBackground, "", 101006},
    {"leftArrow", Form::ImageRef, "", 101007},
    {"leftArrowPressed", Form::ImageRef, "", 101008},
    {"rightArrow", Form::ImageRef, "", 101009},
    {"rightArrowPressed", Form::ImageRef, "", 101010},
};
inline constexpr LookLayout kSlidingTabLook = {"YuxsUiSlidingTab", nullptr, kSlidingTabLookFields};

// Spin: two images kept for the pages, the arrows (normal, pressed, of a
// spin that cannot be used) and the margin between each arrow and the text.
inline constexpr LookField kSpinLookFields[] = {
    {"extraImage", Form::ImageRef, "", 29002},
    {"extraImage2", Form::ImageRef, "", 29003},
    {"previousArrow", Form::ImageRef, "", 29000},
    {"nextArrow", Form::ImageRef, "", 29001},
    {"previousArrowPressed", Form::ImageRef, "", 29004},
    {"nextArrowPressed", Form::ImageRef, "", 29005},
    {"previousArrowDisabled", Form::ImageRef, "", 29007},
    {"nextArrowDisabled", Form::ImageRef, "", 29008},
    {"textMargin", Form::I16, "0", 29006},
};
inline constexpr LookLayout kSpinLook = {"YuxsUiSpin", &kImageLabelLook, kSpinLookFields};

// Tab: the spin look it hands a tab in spin mode (a spin record without its
// type word), the strip and selected-tab backgrounds, the tab fonts, the
// tabs' insets in the strip, the gap between tabs and the two text colours.
inline constexpr LookField kTabLookFields[] = {
    {"spin", Form::U32, "", 77000, Count::None, nullptr, &kSpinLook},
    {"background", Form::ImageBackground, "", 77001},
    {"selectedBackground", Form::ImageBackground, "", 77002},
    {"selectedDisabledBackground", Form::ImageBackground, "", 77009},
    {"font", Form::FontRef, "", 77003},
    {"focusedFont", Form::FontRef, "", 77004},
    {"insets", Form::Insets, "0 0 0 0", 77005},
    {"gap", Form::I16, "0", 77006},
    {"color", Form::Color, "0", 77007},
    {"selectedColor", Form::Color, "0", 77008},
};
inline constexpr LookLayout kTabLook = {"YuxsUiTab", nullptr, kTabLookFields};

// ---- end of LabelEx, sliding tab, spin and tab -----------------------------

}  // namespace restab
