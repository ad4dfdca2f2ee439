/*
 * Describes as constant data what each widget level adds to a resource record: numbered tags with
 * a value form, numbered flags, and groups of repeated items. A level joins a name, the last
 * number of its range, its tags and its flags. A chain points to levels from the component level
 * down to the widget's own, and kWidgetChains finds the chain by component type id. Tag numbers
 * are the type id times 1000 plus an index, so type 21 has the range 21000 to 21999.
 * WidgetClasses::install passes kWidgetChains to the resource file reader.
 */
#pragma once
// The tag tables of the widget reader levels, one per level of a reader
// chain. The widget readers and tools/rescomp both read them
// (ui/ReaderTable.h); a level whose widget has no reader yet is here for the
// compiler already.
#include "ui/ComponentLevels.h"
#include "ui/ReaderTable.h"

namespace restab {

// Shared by the items of spin, tab, sliding tab and combo box, so a field added here changes all
// four. Like the other tables it is inline constexpr: the files that include this header refer to
// one object, not to copies.
inline constexpr Field kTextItemFields[] = {
    {"text", Form::StringRef, nullptr},
};

inline constexpr Tag kFrameTags[] = {
    {20000, "title", Form::StringRef},
    {20001, "titleImage", Form::ImageRef},
};
// The range ends well past the last tag, so a further frame tag can be 20002 without touching
// another level. The tag table must stand above the level, which names it in its initializer.
inline constexpr Level kFrameLevel = {"frame", 20999, true, kFrameTags, {}};

// These tags apply to each type whose chain passes through the dialog level: dialog, menu, message
// box, standard dialog and time picker.
inline constexpr Tag kDialogTags[] = {
    {21000, "timeout", Form::U32},
    {21001, "autoClose", Form::Bool},
    {21002, "flag2", Form::Bool},
    {21003, "flag3", Form::Bool},
    {21004, "dimBackground", Form::Bool},
    {21005, "closeOnOutsideTouch", Form::Bool},
    {21006, "value", Form::U8},
};
inline constexpr Level kDialogLevel = {"dialog", 21999, true, kDialogTags, {}};

// Unlike tags, item fields have no number. Keep their order, since nothing in the table but
// position says where a field stands within an item.
inline constexpr Field kMenuItemsItem[] = {
    {"parent", Form::U32, "0"},
    {"id", Form::U32, nullptr},
    {"text", Form::StringRef, nullptr},
    {"enabled", Form::U8, "1"},
    {"hasShortcut", Form::Bool, "0"},
    {"shortcutImage", Form::ImageRef, ""},
    {"shortcutKey", Form::KeyCode, "none"},
};

// The longer entry describes a repeated group: after number, name and form come the form of the
// count, the name of one item and the table of its fields.
inline constexpr Tag kMenuTags[] = {
    {22000, "rightSide", Form::U8},
    {22001, "items", Form::U8, Count::U8, "item", kMenuItemsItem},
};
// Flag numbers are a series apart from the tags; none in this header is above 28. Widgets on
// different chains may use the same one, as tab and media do with 11.
inline constexpr Flag kMenuFlags[] = {
    {28, "fitToItems", false},
};
inline constexpr Level kMenuLevel = {"menu", 22999, true, kMenuTags, kMenuFlags};

// A message box record can also hold the frame's title, 20000, and the dialog's timeout, 21000,
// because its chain runs through both levels.
inline constexpr Tag kMessageBoxTags[] = {
    {50000, "message", Form::StringRef},
    {50001, "messageImage", Form::ImageRef},
    {50002, "boxType", Form::U8},
    {50003, "imagePlacement", Form::U32},
    {50004, "messageAlign", Form::U8},
    {50005, "button1", Form::StringRef},
    {50006, "button2", Form::StringRef},
    {50007, "subMessage", Form::StringRef},
};
inline constexpr Level kMessageBoxLevel = {"messageBox", 50999, true, kMessageBoxTags, {}};

// The third member is false here and for button and text area. It does not follow from the empty
// tag list: time picker, title, search field, sub title and scroll bar have no tags either and
// hold true.
inline constexpr Level kStandardDialogLevel = {"standardDialog", 51999, false, {}, {}};

inline constexpr Level kTimePickerLevel = {"timePicker", 76999, true, {}, {}};

// Label, image label, button, check box, radio button and title all have this level in their
// chains, so a change here reaches six record types.
inline constexpr Tag kLabelTags[] = {
    {10000, "text", Form::StringRef},
    {10001, "align", Form::U8},
    {10002, "marqueeInterval", Form::I16},
    {10003, "marqueeDelay", Form::I16},
    {10004, "marqueeMode", Form::U8},
    {10005, "marqueeFromRight", Form::U8},
};
// A number has its meaning only along its own chain: 11 is multiLine here, option17 in a text
// field and wrap in a tab.
inline constexpr Flag kLabelFlags[] = {
    {11, "multiLine", false},
    {13, "altText", false},
};
inline constexpr Level kLabelLevel = {"label", 10999, true, kLabelTags, kLabelFlags};

inline constexpr Tag kImageLabelTags[] = {
    {25000, "focusedImage", Form::ImageRef},
    {25001, "image", Form::ImageRef},
    {25002, "imagePlacement", Form::U32},
};
inline constexpr Level kImageLabelLevel = {"imageLabel", 25999, true, kImageLabelTags, {}};

// Button, check box and radio button each give flag 18 a meaning of their own. They do not clash,
// because each of the three chains ends in just one of these levels.
inline constexpr Flag kButtonFlags[] = {
    {18, "ownFocusBackground", false},
};
inline constexpr Level kButtonLevel = {"button", 26999, false, {}, kButtonFlags};

// A check box has a soft-key image and text for each of its two states, where a radio button has
// one pair. The indexes therefore differ: softkeyBackground is 27006 here and 28004 there.
inline constexpr Tag kCheckBoxTags[] = {
    {27000, "checked", Form::Bool},
    {27001, "softkeyPosition", Form::U8},
    {27002, "checkedSoftkeyImage", Form::ImageRef},
    {27003, "checkedSoftkeyText", Form::StringRef},
    {27004, "uncheckedSoftkeyImage", Form::ImageRef},
    {27005, "uncheckedSoftkeyText", Form::StringRef},
    {27006, "softkeyBackground", Form::ImageBackground},
};
inline constexpr Flag kCheckBoxFlags[] = {
    {18, "softkeyLabel", false},
};
inline constexpr Level kCheckBoxLevel = {"checkBox", 27999, true, kCheckBoxTags, kCheckBoxFlags};

inline constexpr Tag kRadioButtonTags[] = {
    {28000, "selected", Form::Bool},
    {28001, "softkeyPosition", Form::U8},
    {28002, "softkeyImage", Form::ImageRef},
    {28003, "softkeyText", Form::StringRef},
    {28004, "softkeyBackground", Form::ImageBackground},
};
inline constexpr Flag kRadioButtonFlags[] = {
    {18, "softkeyLabel", false},
};
inline constexpr Level kRadioButtonLevel = {"radioButton", 28999, true, kRadioButtonTags, kRadioButtonFlags};

// Adds no tags or flags. A title's text and image come from the levels above it, as tags 10000 and
// 25001.
inline constexpr Level kTitleLevel = {"title", 73999, true, {}, {}};

inline constexpr Tag kSpinTags[] = {
    {29000, "items", Form::U8, Count::U8, "item", kTextItemFields},
};
inline constexpr Flag kSpinFlags[] = {
    {18, "wrap", false},
};
inline constexpr Level kSpinLevel = {"spin", 29999, true, kSpinTags, kSpinFlags};

inline constexpr Tag kTextFieldTags[] = {
    {14000, "text", Form::StringRef},
    {14001, "hint", Form::StringRef},
    {14002, "align", Form::U8},
    {14003, "hintAlign", Form::U8},
    {14004, "optionField6", Form::U8},
    {14005, "inputMode", Form::U8},
    {14006, "maxLength", Form::I16},
    {14007, "caret", Form::I16},
};
// The numbers in the option names do not follow the flag numbers: option17 is flag 11 and option12
// is flag 14. Match by the first member.
inline constexpr Flag kTextFieldFlags[] = {
    {11, "option17", false},
    {12, "option18", false},
    {13, "masked", false},
    {14, "option12", false},
    {15, "readOnly", false},
    {16, "option15", false},
    {17, "option16", false},
    {18, "caretAlwaysShown", false},
    {19, "sideImageShown", false},
    {20, "devicePassword", false},  // with masked: the field takes only a verified device password
};
inline constexpr Level kTextFieldLevel = {"textField", 14999, true, kTextFieldTags, kTextFieldFlags};

// The numbers go on after the text field's 11 to 20, because a text area record passes through
// that level too.
inline constexpr Flag kTextAreaFlags[] = {
    {21, "scrollBarAlways", false},
    {22, "scrollBarEnabled", false},
};
inline constexpr Level kTextAreaLevel = {"textArea", 30999, false, {}, kTextAreaFlags};

// Brings nothing of its own; a search field's hint, for example, is the text field's tag 14001.
inline constexpr Level kSearchFieldLevel = {"searchField", 71999, true, {}, {}};

// Sliders use this level as well: the chain of type 54 ends here, so a slider's value is tag 53002
// and this header has no 54000 range.
inline constexpr Tag kProgressBarTags[] = {
    {53000, "maximum", Form::U32},
    {53001, "minimum", Form::U32},
    {53002, "value", Form::U32},
    {53003, "option0", Form::Bool},
};
inline constexpr Level kProgressBarLevel = {"progressBar", 53999, true, kProgressBarTags, {}};

inline constexpr Tag kTabTags[] = {
    {77000, "tabs", Form::U8, Count::U8, "item", kTextItemFields},
    {77001, "maxTabs", Form::U32},
};
inline constexpr Flag kTabFlags[] = {
    {11, "wrap", false},
};
inline constexpr Level kTabLevel = {"tab", 77999, true, kTabTags, kTabFlags};

// A menubar item is a pair of images without a text, so it cannot use kTextItemFields.
inline constexpr Field kMenubarItemsItem[] = {
    {"normal", Form::ImageRef, ""},
    {"pressed", Form::ImageRef, ""},
};

inline constexpr Tag kMenubarTags[] = {
    {74000, "items", Form::U8, Count::U8, "item", kMenubarItemsItem},
};
inline constexpr Flag kMenubarFlags[] = {
    {11, "moreButton", false},
};
inline constexpr Level kMenubarLevel = {"menubar", 74999, true, kMenubarTags, kMenubarFlags};

// The chain of this type leaves out the label level, so its text is tag 100000 and not 10000.
inline constexpr Tag kLabelExTags[] = {
    {100000, "text", Form::StringRef},
    {100001, "textRect", Form::Rect16},
};
inline constexpr Flag kLabelExFlags[] = {
    {11, "flag0", false},
};
inline constexpr Level kLabelExLevel = {"labelEx", 100999, true, kLabelExTags, kLabelExFlags};

inline constexpr Tag kSlidingTabTags[] = {
    {101000, "tabs", Form::U8, Count::U8, "item", kTextItemFields},
};
inline constexpr Level kSlidingTabLevel = {"slidingTab", 101999, true, kSlidingTabTags, {}};

inline constexpr Tag kMediaTags[] = {
    {102000, "source", Form::StringRef},
    {102001, "width", Form::I16},
    {102002, "height", Form::I16},
    {102003, "setting", Form::I16},
};
inline constexpr Flag kMediaFlags[] = {
    {11, "repeat", false},
};
inline constexpr Level kMediaLevel = {"media", 102999, true, kMediaTags, kMediaFlags};

// The scroll bar has no tags; its reader passes over its range.
inline constexpr Level kScrollBarLevel = {"scrollBar", 11999, true, {}, {}};

// Reaches lists and soft-key panes too, since their chains contain this level.
inline constexpr Tag kScrollPaneTags[] = {
    {12000, "optionField2", Form::U8},
};
inline constexpr Level kScrollPaneLevel = {"scrollPane", 12999, true, kScrollPaneTags, {}};

// The three shortcut fields also occur in the menu item table but at other places there, so
// neither table can stand in for the other.
inline constexpr Field kListTemplatesItem[] = {
    {"selected", Form::Bool, "0"},
    {"hasShortcut", Form::Bool, "0"},
    {"shortcutImage", Form::ImageRef, ""},
    {"shortcutKey", Form::KeyCode, "none"},
    {"image", Form::ImageRef, ""},
};

inline constexpr Tag kListTags[] = {
    {13000, "selectionMode", Form::U8},
    {13001, "digitFocusOnly", Form::U8},
    // One item template per child of the list, in child order.
    {13002, "templates", Form::U8, Count::U8, "template", kListTemplatesItem},
    {13003, "itemsPerPage", Form::I16},
};
// These stay clear of each other and of the scroll pane level above, which has no flags.
inline constexpr Flag kListFlags[] = {
    {24, "itemsPerPageEnabled", false},
    {25, "paged", false},
    {26, "digitJump", false},
    {27, "multiDigit", false},
};
inline constexpr Level kListLevel = {"list", 13999, true, kListTags, kListFlags};

// The one group here counted with Count::U32; menu, spin, tab, sliding tab, menubar and list use
// Count::U8. The two are not interchangeable, as the count form is part of how a record is laid
// out.
inline constexpr Tag kComboBoxTags[] = {
    {52000, "dropDownHeight", Form::I16},
    {52001, "items", Form::U32, Count::U32, "item", kTextItemFields},
};
inline constexpr Level kComboBoxLevel = {"comboBox", 52999, true, kComboBoxTags, {}};

inline constexpr Level kSubTitleLevel = {"subTitle", 72999, true, {}, {}};

// The reader chain of each widget record type: its levels from the root
// (soft-key pane records are read by the scroll-pane reader; the spin reader
// skips the label levels). A record of a type without a reader is read past
// with them, and tools/rescomp writes records along them.
inline constexpr const Level* kSoftkeyPaneChain[] = {&kComponentLevel, &kContainerLevel, &kScrollPaneLevel};
// Chains hold pointers to the levels and not copies, so a tag added to a level appears in each
// chain that names it.
inline constexpr const Level* kLabelChain[] = {&kComponentLevel, &kLabelLevel};
inline constexpr const Level* kScrollBarChain[] = {&kComponentLevel, &kScrollBarLevel};
inline constexpr const Level* kScrollPaneChain[] = {&kComponentLevel, &kContainerLevel, &kScrollPaneLevel};
inline constexpr const Level* kListChain[] = {&kComponentLevel, &kContainerLevel, &kScrollPaneLevel, &kListLevel};
inline constexpr const Level* kTextFieldChain[] = {&kComponentLevel, &kTextFieldLevel};
inline constexpr const Level* kFrameChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel, &kFrameLevel};
// Each window type repeats the whole path of its parent type and adds its own level at the end. A
// level put into this chain must be put into the menu, message box, standard dialog and time
// picker chains as well.
inline constexpr const Level* kDialogChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel, &kFrameLevel, &kDialogLevel};
inline constexpr const Level* kMenuChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel, &kFrameLevel, &kDialogLevel, &kMenuLevel};
inline constexpr const Level* kImageLabelChain[] = {&kComponentLevel, &kLabelLevel, &kImageLabelLevel};
inline constexpr const Level* kButtonChain[] = {&kComponentLevel, &kLabelLevel, &kImageLabelLevel, &kButtonLevel};
inline constexpr const Level* kCheckBoxChain[] = {&kComponentLevel, &kLabelLevel, &kImageLabelLevel, &kCheckBoxLevel};
inline constexpr const Level* kRadioButtonChain[] = {&kComponentLevel, &kLabelLevel, &kImageLabelLevel, &kRadioButtonLevel};
inline constexpr const Level* kSpinChain[] = {&kComponentLevel, &kSpinLevel};
inline constexpr const Level* kTextAreaChain[] = {&kComponentLevel, &kTextFieldLevel, &kTextAreaLevel};
inline constexpr const Level* kMessageBoxChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel, &kFrameLevel, &kDialogLevel, &kMessageBoxLevel};
inline constexpr const Level* kStandardDialogChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel, &kFrameLevel, &kDialogLevel, &kStandardDialogLevel};
inline constexpr const Level* kComboBoxChain[] = {&kComponentLevel, &kContainerLevel, &kComboBoxLevel};
inline constexpr const Level* kProgressBarChain[] = {&kComponentLevel, &kProgressBarLevel};
inline constexpr const Level* kSliderChain[] = {&kComponentLevel, &kProgressBarLevel};
inline constexpr const Level* kSearchFieldChain[] = {&kComponentLevel, &kTextFieldLevel, &kSearchFieldLevel};
inline constexpr const Level* kSubTitleChain[] = {&kComponentLevel, &kContainerLevel, &kSubTitleLevel};
inline constexpr const Level* kTitleChain[] = {&kComponentLevel, &kLabelLevel, &kImageLabelLevel, &kTitleLevel};
inline constexpr const Level* kMenubarChain[] = {&kComponentLevel, &kMenubarLevel};
inline constexpr const Level* kTimePickerChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel, &kFrameLevel, &kDialogLevel, &kTimePickerLevel};
inline constexpr const Level* kTabChain[] = {&kComponentLevel, &kTabLevel};
inline constexpr const Level* kLabelExChain[] = {&kComponentLevel, &kLabelExLevel};
inline constexpr const Level* kSlidingTabChain[] = {&kComponentLevel, &kSlidingTabLevel};
inline constexpr const Level* kMediaChain[] = {&kComponentLevel, &kMediaLevel};
// The keys are written as plain numbers and have to agree with WidgetTypeId in WidgetClasses.h,
// which is not included here. Two ids differ between them: 3, the soft-key pane, is absent from
// that enum, and 78, the calendar made in code only, has no chain.
inline constexpr RecordChain kWidgetChains[] = {
    {3, kSoftkeyPaneChain},
    {10, kLabelChain},
    {11, kScrollBarChain},
    {12, kScrollPaneChain},
    {13, kListChain},
    {14, kTextFieldChain},
    {20, kFrameChain},
    {21, kDialogChain},
    {22, kMenuChain},
    {25, kImageLabelChain},
    {26, kButtonChain},
    {27, kCheckBoxChain},
    {28, kRadioButtonChain},
    {29, kSpinChain},
    {30, kTextAreaChain},
    {50, kMessageBoxChain},
    {51, kStandardDialogChain},
    {52, kComboBoxChain},
    {53, kProgressBarChain},
    {54, kSliderChain},
    {71, kSearchFieldChain},
    {72, kSubTitleChain},
    {73, kTitleChain},
    {74, kMenubarChain},
    {76, kTimePickerChain},
    {77, kTabChain},
    {100, kLabelExChain},
    {101, kSlidingTabChain},
    {102, kMediaChain},
};

}  // namespace restab
