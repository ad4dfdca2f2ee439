#pragma once
// The look properties that widgets read from their looks, and the component
// properties and hit-test answers that widgets and their looks share, named
// once so that the look classes answer the same numbers and keys.
//
// A numbered property is read through TComponentUi::getProperty: an int
// property answers the address of an int32, a margins property four int32
// {left, top, right, bottom}, a look property the look object itself.

namespace lookprop {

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
