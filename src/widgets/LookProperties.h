#pragma once
// The look properties that widgets read from their looks, and the component
// properties and hit-test answers that widgets and their looks share, named
// once so that the look classes answer the same numbers and keys.
//
// A numbered property is read through TComponentUi::getProperty: an int
// property answers the address of an int32, a margins property four int32
// {left, top, right, bottom}, a look property the look object itself.

namespace lookprop {

// Properties named by their widget class, read the same way: the label's
// marquee step (TLabel::kMarqueeStepProperty, int), the scroll bar's track
// background (TScrollBar::kTrackBackgroundProperty), the scroll pane's
// margins (TScrollPane::kMarginsProperty), the slider's knob image and the
// progress bar's track insets (TSlider::kKnobImageProperty and
// kTrackInsetsProperty), the text field's text insets
// (TTextField::kInsetsProperty).

// Text-field look: the picker dialog's title (string), the picker's soft
// keys (texts and images), and per input mode 0, 2, 3 and 4 its name (the
// right soft-key caption) and its icon (the right soft-key image); mode 1 is
// the picker and has neither.
inline constexpr int kTextFieldPickerTitle = 14024;
inline constexpr int kTextFieldPickerCenterText = 14026;
inline constexpr int kTextFieldPickerLeftText = 14030;
inline constexpr int kTextFieldPickerLeftImage = 14031;
inline constexpr int kTextFieldPickerCenterImage = 14033;
inline constexpr int kTextFieldModeNames[5] = {14025, 0, 14027, 14028, 14029};
inline constexpr int kTextFieldModeIcons[5] = {14032, 0, 14034, 14035, 14036};

// Menu look: the list look of a top-level menu and of deeper levels. The
// menu reads the list margins (TScrollPane::kMarginsProperty, 12000) from it.
inline constexpr int kMenuListLookTop = 22000;
inline constexpr int kMenuListLookSub = 22001;
// Menu component property: "inside" while a sub-menu is being opened from
// the menu, so that the look repaints only inside it.
inline constexpr const char* kMenuRefreshKey = "menu.refresh";

// Combo-box look: the height the combo box grows by while its list is open
// (int), used when the combo box has no drop-down height of its own.
inline constexpr int kComboDropDownHeight = 52000;

// Spin look: the answers of its hit test (TComponentUi::contains); any
// other answer is the label area.
inline constexpr int kSpinHitPrevious = 2;
inline constexpr int kSpinHitNext = 3;
// Spin component property: "true" on the spin box that a tab strip shows,
// so that its look draws it as tabs.
inline constexpr const char* kTabSpinKey = "tab.spin";

}  // namespace lookprop
