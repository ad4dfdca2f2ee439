#pragma once
// The look properties that widgets, looks and pages read and set, and the
// component properties and hit-test answers that widgets and their looks
// share, named once so that every layer answers the same numbers and keys.
//
// A numbered property is read through TComponentUi::getProperty: an int
// property answers the address of an int32, a margins property four int32
// {left, top, right, bottom}, a look property the look object itself. Each
// look class numbers its properties from its component type id times 1000;
// a derived look answers its bases' ids as well. The look record layouts
// (uiset/LookLayouts.h) name the property each field fills with these names.

namespace lookprop {

// Label look.
inline constexpr int kLabelFont = 10001;
inline constexpr int kLabelFocusedColor = 10002;
inline constexpr int kLabelFocusedColor2 = 10003;
inline constexpr int kLabelFocusableColor = 10004;
inline constexpr int kLabelFocusableColor2 = 10005;
inline constexpr int kLabelDisabledColor = 10006;
inline constexpr int kLabelDisabledColor2 = 10007;
inline constexpr int kLabelMarqueeStep = 10008;
inline constexpr int kLabelPaintBackground = 10010;
inline constexpr int kLabelLineHeight = 10011;
inline constexpr int kLabelLineSpacing = 10012;

// Image label look.
inline constexpr int kImageLabelInsets = 25001;
inline constexpr int kImageLabelDisabledBackground = 25002;
inline constexpr int kImageLabelNormalBackground = 25003;
inline constexpr int kImageLabelFocusedBackground = 25004;
inline constexpr int kImageLabelImageMargins = 25005;

// Button look.
inline constexpr int kButtonTextShadow = 26000;

// Check box look.
inline constexpr int kCheckBoxNormalImage = 27000;
inline constexpr int kCheckBoxFocusedImage = 27001;
inline constexpr int kCheckBoxDisabledImage = 27002;

// Radio button look.
inline constexpr int kRadioButtonNormalImage = 28000;
inline constexpr int kRadioButtonFocusedImage = 28001;
inline constexpr int kRadioButtonDisabledImage = 28002;

// Title look.
inline constexpr int kTitleButtonImage = 73000;
inline constexpr int kTitlePressedButtonImage = 73001;
inline constexpr int kTitleButtonMargin = 73002;

// Window look.
inline constexpr int kWindowBackground = 2000;

// Sub-title look.
inline constexpr int kSubTitleBackground = 72000;

// Frame look.
inline constexpr int kFrameTitleBarHeight = 20000;
inline constexpr int kFrameTitleBarBackground = 20001;
inline constexpr int kFrameTitleInsets = 20002;
inline constexpr int kFrameTitleLabel = 20003;

// Dialog look.
inline constexpr int kDialogImageNumber = 21000;
inline constexpr int kDialogImages = 21002;
inline constexpr int kDialogTitleImageMargins = 21007;
inline constexpr int kDialogClientMargins = 21008;
// The box rectangle of the message box, picker, time picker and calendar.
inline constexpr int kDialogBox = 21009;

// Progress bar look.
inline constexpr int kProgressBarInsets = 53000;
inline constexpr int kProgressBarTrack = 53001;
inline constexpr int kProgressBarFill = 53002;
inline constexpr int kProgressBarDisabledTrack = 53003;

// Slider look.
inline constexpr int kSliderThumb = 54000;

// Soft-key pane look.
inline constexpr int kSoftkeyPaneBackground = 3000;
inline constexpr int kSoftkeyPaneKeyInsets = 3001;
inline constexpr int kSoftkeyPaneHeight = 3002;
inline constexpr int kSoftkeyPaneKeyLook = 3003;
inline constexpr int kSoftkeyPaneProgressLook = 3004;

// Message box look.
inline constexpr int kMessageBoxButtonHeight = 50000;
inline constexpr int kMessageBoxTwoButtonWidth = 50001;
inline constexpr int kMessageBoxOneButtonWidth = 50002;
inline constexpr int kMessageBoxButtonGap = 50003;
inline constexpr int kMessageBoxSpareMetric = 50004;
inline constexpr int kMessageBoxMessageLineHeight = 50005;
inline constexpr int kMessageBoxMessageLineSpacing = 50006;
inline constexpr int kMessageBoxMessageColor = 50007;
inline constexpr int kMessageBoxMessageFont = 50008;
inline constexpr int kMessageBoxMessageGap = 50009;
inline constexpr int kMessageBoxSubLineHeight = 50010;
inline constexpr int kMessageBoxSubLineSpacing = 50011;
inline constexpr int kMessageBoxSubColor = 50012;
inline constexpr int kMessageBoxSubFont = 50013;
inline constexpr int kMessageBoxIndicatorGap = 50014;
inline constexpr int kMessageBoxIndicatorWidth = 50015;
inline constexpr int kMessageBoxIndicatorHeight = 50016;
inline constexpr int kMessageBoxButtonLook = 50017;
inline constexpr int kMessageBoxCheckRowHeight = 50019;
inline constexpr int kMessageBoxCheckLook = 50020;
inline constexpr int kMessageBoxCheckX = 50021;

// Standard dialog look.
inline constexpr int kStandardDialogItemSheet = 51000;
inline constexpr int kStandardDialogContentMargins = 51001;
inline constexpr int kStandardDialogItemColor = 51002;
inline constexpr int kStandardDialogInputMargin = 51003;
inline constexpr int kStandardDialogInputHeight = 51004;
inline constexpr int kStandardDialogSheetColumns = 51005;
inline constexpr int kStandardDialogSheetRows = 51006;

// Menubar look.
inline constexpr int kMenubarBackground = 74000;
inline constexpr int kMenubarPressedBackground = 74001;
inline constexpr int kMenubarSeparator = 74002;
inline constexpr int kMenubarMoreImage = 74003;
inline constexpr int kMenubarPressedMoreImage = 74004;

// Scroll bar look.
inline constexpr int kScrollBarKeyTrack = 11000;
inline constexpr int kScrollBarKeyTrackH = 11001;
inline constexpr int kScrollBarKeyThumb = 11002;
inline constexpr int kScrollBarKeyThumbH = 11003;
inline constexpr int kScrollBarKeyThumbInset = 11004;
inline constexpr int kScrollBarTouchTrack = 11005;
inline constexpr int kScrollBarTouchTrackH = 11006;
inline constexpr int kScrollBarTouchThumb = 11007;
inline constexpr int kScrollBarTouchThumbH = 11008;
inline constexpr int kScrollBarTouchThumbInset = 11009;

// Scroll pane look.
inline constexpr int kScrollPaneOutlineInsets = 12000;
inline constexpr int kScrollPaneScrollBar = 12001;
inline constexpr int kScrollPaneBackground = 12002;
inline constexpr int kScrollPaneBarWidth = 12003;
inline constexpr int kScrollPaneBarGap = 12004;
inline constexpr int kScrollPaneScrollStep = 12005;

// List look.
inline constexpr int kListFocusBar = 13000;
inline constexpr int kListThumbnailFocusBar = 13001;
inline constexpr int kListIconSheet = 13002;
inline constexpr int kListIconSheetFocused = 13003;
inline constexpr int kListIconSheetDisabled = 13004;
inline constexpr int kListSingleMark = 13005;
inline constexpr int kListSingleMarkFocused = 13006;
inline constexpr int kListMultiMark = 13007;
inline constexpr int kListMultiMarkFocused = 13008;
inline constexpr int kListIcon = 13009;
inline constexpr int kListIconFocused = 13010;
inline constexpr int kListFrame = 13011;
inline constexpr int kListFrameFocused = 13012;
inline constexpr int kListFont = 13013;
inline constexpr int kListFocusedFont = 13014;
inline constexpr int kListDisabledFont = 13015;
inline constexpr int kListColor = 13016;
inline constexpr int kListFocusedColor = 13017;
inline constexpr int kListDisabledColor = 13018;
inline constexpr int kListEvenColor = 13019;
inline constexpr int kListOddColor = 13020;
inline constexpr int kListSeparatorColor = 13021;
inline constexpr int kListImageMargin = 13022;
inline constexpr int kListSpareMetric = 13023;
inline constexpr int kListTextGap = 13024;
inline constexpr int kListRowHeight = 13025;
inline constexpr int kListThumbnailRowHeight = 13026;
inline constexpr int kListLineSpacing = 13027;
inline constexpr int kListTextLines = 13028;
inline constexpr int kListCellCount = 13029;
inline constexpr int kListSheetColumns = 13030;
inline constexpr int kListSheetRows = 13031;
inline constexpr int kListAlternatingRows = 13032;
inline constexpr int kListSeparators = 13033;
inline constexpr int kListOverlay = 13034;
inline constexpr int kListOverlayFocused = 13035;
inline constexpr int kListSeparatorThickness = 13036;
inline constexpr int kListIconDisabled = 13037;
inline constexpr int kListSingleMarkDisabled = 13038;
inline constexpr int kListMultiMarkDisabled = 13039;
inline constexpr int kListFrameDisabled = 13040;

// Text field look.
inline constexpr int kTextFieldLineHeight = 14001;
inline constexpr int kTextFieldColor = 14002;
inline constexpr int kTextFieldColor2 = 14003;
inline constexpr int kTextFieldFocusedColor = 14004;
inline constexpr int kTextFieldFocusedColor2 = 14005;
inline constexpr int kTextFieldReadOnlyColor = 14006;
inline constexpr int kTextFieldReadOnlyColor2 = 14007;
inline constexpr int kTextFieldHintColor = 14008;
inline constexpr int kTextFieldHintColor2 = 14009;
inline constexpr int kTextFieldDisabledColor = 14010;
inline constexpr int kTextFieldDisabledWord = 14011;
inline constexpr int kTextFieldNormalPreColor = 14012;
inline constexpr int kTextFieldNormalWord = 14013;
inline constexpr int kTextFieldFocusedPreColor = 14014;
inline constexpr int kTextFieldFocusedWord = 14015;
inline constexpr int kTextFieldCaretColor = 14016;
inline constexpr int kTextFieldTextInsets = 14017;
inline constexpr int kTextFieldNormalBackground = 14018;
inline constexpr int kTextFieldFocusedBackground = 14019;
inline constexpr int kTextFieldDisabledBackground = 14020;
inline constexpr int kTextFieldLeftArrow = 14021;
inline constexpr int kTextFieldRightArrow = 14022;
inline constexpr int kTextFieldFont = 14023;
// The picker dialog's title (string) and its soft keys (texts and images).
inline constexpr int kTextFieldPickerTitle = 14024;
inline constexpr int kTextFieldMode0Name = 14025;
inline constexpr int kTextFieldPickerCenterText = 14026;
inline constexpr int kTextFieldMode2Name = 14027;
inline constexpr int kTextFieldMode3Name = 14028;
inline constexpr int kTextFieldMode4Name = 14029;
inline constexpr int kTextFieldPickerLeftText = 14030;
inline constexpr int kTextFieldPickerLeftImage = 14031;
inline constexpr int kTextFieldMode0Icon = 14032;
inline constexpr int kTextFieldPickerCenterImage = 14033;
inline constexpr int kTextFieldMode2Icon = 14034;
inline constexpr int kTextFieldMode3Icon = 14035;
inline constexpr int kTextFieldMode4Icon = 14036;

// Text area look.
// The room of the scroll bar: the gap before it, its width and its margin
// to the right edge.
inline constexpr int kTextAreaBarGap = 30000;
inline constexpr int kTextAreaLineSpacing = 30001;
inline constexpr int kTextAreaBarWidth = 30002;
inline constexpr int kTextAreaBarRightMargin = 30003;
inline constexpr int kTextAreaSpareMetric = 30004;
inline constexpr int kTextAreaScrollBar = 30005;

// Search field look.
inline constexpr int kSearchFieldLeftIcon = 71000;
inline constexpr int kSearchFieldRightIcon = 71001;
inline constexpr int kSearchFieldRightIconPressed = 71002;
inline constexpr int kSearchFieldLeftIconX = 71003;
inline constexpr int kSearchFieldRightIconMargin = 71004;
inline constexpr int kSearchFieldLeftIconDisabled = 71005;
inline constexpr int kSearchFieldRightIconDisabled = 71006;

// Menu look: the list looks of a top-level menu and of deeper levels (the
// menu reads the list margins, kScrollPaneOutlineInsets, from them).
inline constexpr int kMenuListLookTop = 22000;
inline constexpr int kMenuListLookSub = 22001;
inline constexpr int kMenuArrow = 22002;
inline constexpr int kMenuFocusedArrow = 22003;
inline constexpr int kMenuTitleFont = 22004;
inline constexpr int kMenuTitleColor = 22005;
inline constexpr int kMenuFixedSize = 22006;
inline constexpr int kMenuMinSize = 22007;
inline constexpr int kMenuMaxSize = 22008;
inline constexpr int kMenuArrowGap = 22009;
inline constexpr int kMenuOverlap = 22010;
inline constexpr int kMenuArrowMargin = 22011;
inline constexpr int kMenuTitleHeight = 22012;
inline constexpr int kMenuBackground = 22013;
inline constexpr int kMenuSubBackground = 22014;
inline constexpr int kMenuListInsets = 22015;
inline constexpr int kMenuSubListInsets = 22016;

// Combo box look.
// The height the combo box grows by while its list is open, used when the
// combo box has no drop-down height of its own.
inline constexpr int kComboDropDownHeight = 52000;
inline constexpr int kComboBoxButtonImage = 52001;
inline constexpr int kComboBoxActiveButtonImage = 52002;
inline constexpr int kComboBoxTextField = 52003;
inline constexpr int kComboBoxList = 52004;

// Time picker look.
inline constexpr int kTimePickerButtonHeight = 76000;
inline constexpr int kTimePickerButtonWidth = 76001;
inline constexpr int kTimePickerButtonGap = 76003;
inline constexpr int kTimePickerUpArrow = 76004;
inline constexpr int kTimePickerDownArrow = 76005;
inline constexpr int kTimePickerHighlight = 76006;
inline constexpr int kTimePickerDigits = 76007;
inline constexpr int kTimePickerAmPm = 76008;
inline constexpr int kTimePickerSeparator = 76009;
inline constexpr int kTimePickerCellWidth = 76010;
inline constexpr int kTimePickerSeparatorWidth = 76011;
inline constexpr int kTimePickerArrowGap = 76012;
inline constexpr int kTimePickerBottomSpace = 76013;
inline constexpr int kTimePickerButtonLook = 76014;

// Calendar look.
inline constexpr int kCalendarDayGlyphs = 78000;
inline constexpr int kCalendarSundayGlyphs = 78001;
inline constexpr int kCalendarYearDigits = 78002;
inline constexpr int kCalendarMonthDigits = 78003;
inline constexpr int kCalendarDayGlyphSize = 78004;
inline constexpr int kCalendarYearDigitSize = 78005;
inline constexpr int kCalendarMonthDigitSize = 78006;
inline constexpr int kCalendarCellSize = 78007;
inline constexpr int kCalendarButtonWidth = 78008;
inline constexpr int kCalendarButtonHeight = 78009;
inline constexpr int kCalendarButtonGap = 78010;
inline constexpr int kCalendarHeaderHeight = 78011;
inline constexpr int kCalendarHeaderInsets = 78012;
inline constexpr int kCalendarBlockGap = 78013;
inline constexpr int kCalendarArrowGap = 78014;
inline constexpr int kCalendarPreviousArrow = 78015;
inline constexpr int kCalendarPreviousArrowPressed = 78016;
inline constexpr int kCalendarNextArrow = 78017;
inline constexpr int kCalendarNextArrowPressed = 78018;
inline constexpr int kCalendarHighlight = 78019;
inline constexpr int kCalendarSelectedDayGlyphs = 78020;

// Extended label look.
inline constexpr int kLabelExFont = 100000;
inline constexpr int kLabelExFocusedColor = 100001;
inline constexpr int kLabelExFocusableColor = 100002;
inline constexpr int kLabelExDisabledColor = 100003;
inline constexpr int kLabelExLineHeight = 100004;
inline constexpr int kLabelExLineSpacing = 100005;
inline constexpr int kLabelExInsets = 100006;

// Sliding tab look.
inline constexpr int kSlidingTabFont = 101000;
inline constexpr int kSlidingTabColor = 101001;
inline constexpr int kSlidingTabSelectedColor = 101002;
inline constexpr int kSlidingTabArrowWidth = 101003;
inline constexpr int kSlidingTabTabWidth = 101004;
inline constexpr int kSlidingTabBackground = 101005;
inline constexpr int kSlidingTabSelectedBackground = 101006;
inline constexpr int kSlidingTabLeftArrow = 101007;
inline constexpr int kSlidingTabLeftArrowPressed = 101008;
inline constexpr int kSlidingTabRightArrow = 101009;
inline constexpr int kSlidingTabRightArrowPressed = 101010;

// Spin look.
inline constexpr int kSpinPreviousArrow = 29000;
inline constexpr int kSpinNextArrow = 29001;
inline constexpr int kSpinExtraImage = 29002;
inline constexpr int kSpinExtraImage2 = 29003;
inline constexpr int kSpinPreviousArrowPressed = 29004;
inline constexpr int kSpinNextArrowPressed = 29005;
inline constexpr int kSpinTextMargin = 29006;
inline constexpr int kSpinPreviousArrowDisabled = 29007;
inline constexpr int kSpinNextArrowDisabled = 29008;

// Tab look.
inline constexpr int kTabSpin = 77000;
inline constexpr int kTabBackground = 77001;
inline constexpr int kTabSelectedBackground = 77002;
inline constexpr int kTabFont = 77003;
inline constexpr int kTabFocusedFont = 77004;
inline constexpr int kTabInsets = 77005;
inline constexpr int kTabGap = 77006;
inline constexpr int kTabColor = 77007;
inline constexpr int kTabSelectedColor = 77008;
inline constexpr int kTabSelectedDisabledBackground = 77009;


// Text-field look, per input mode 0, 2, 3 and 4: its name (the right
// soft-key caption of the picker) and its icon (the right soft-key image);
// mode 1 is the picker and has neither.
inline constexpr int kTextFieldModeNames[5] = {kTextFieldMode0Name, 0, kTextFieldMode2Name, kTextFieldMode3Name,
                                              kTextFieldMode4Name};
inline constexpr int kTextFieldModeIcons[5] = {kTextFieldMode0Icon, 0, kTextFieldMode2Icon, kTextFieldMode3Icon,
                                              kTextFieldMode4Icon};

// Menu component property: "inside" while a sub-menu is being opened from
// the menu, so that the look repaints only inside it.
inline constexpr const char* kMenuRefreshKey = "menu.refresh";

// Spin look: the answers of its hit test (TComponentUi::contains); any
// other answer is the label area.
inline constexpr int kSpinHitPrevious = 2;
inline constexpr int kSpinHitNext = 3;
// Spin component property: "true" on the spin box that a tab strip shows,
// so that its look draws it as tabs.
inline constexpr const char* kTabSpinKey = "tab.spin";

}  // namespace lookprop
