#pragma once
// The tag tables of the framework's reader levels: component, container and
// window. The readers and tools/rescomp both read them (ui/ReaderTable.h).
#include "ui/ReaderTable.h"

namespace restab {

// An image background made like the component-level background, one per
// component state (container tag "backgrounds").
inline constexpr Field kStateBackgroundFields[] = {
    {"state", Form::U8, nullptr},
    {"type", Form::U8, "2"},
    {"color", Form::Color, "0"},
    {"alpha", Form::U32, "255"},
    {"image", Form::ImageBackground, ""},
    {"imageMode", Form::U8, "0"},
    {"imageOption", Form::U8, "0"},
    {"option", Form::U8, "18"},
};

inline constexpr Field kComponentKeysItem[] = {
    {"key", Form::KeyCode, nullptr},
    {"action", Form::InlineString, nullptr},
};

inline constexpr Tag kComponentTags[] = {
    {4, "bounds", Form::Rect16},
    {5, "minBounds", Form::Rect16},
    {6, "maxBounds", Form::Rect16},
    {7, "flowMode", Form::U8},
    {8, "flowX", Form::I16},
    {9, "flowY", Form::I16},
    // The component id comes from the element's name or id attribute.
    {10, "componentId", Form::ResourceId},
    {11, "keys", Form::U32, Count::U32, "key", kComponentKeysItem},
    {12, "bgType", Form::U8},
    {13, "bgColor", Form::Color},
    {14, "bgAlpha", Form::U32},
    {15, "bgImage", Form::ImageBackground},
    {16, "bgImageMode", Form::U8},
    {17, "bgImageOption", Form::U8},
    {18, "bgOption", Form::U8},
    {19, "softkeyLeft", Form::StringRef},
    {20, "softkeyLeftImage", Form::ImageBackground},
    {21, "softkeyCenter", Form::StringRef},
    {22, "softkeyCenterImage", Form::ImageBackground},
    {23, "softkeyRight", Form::StringRef},
    {24, "softkeyRightImage", Form::ImageBackground},
};
inline constexpr Flag kComponentFlags[] = {
    {0, "visible", true},
    {1, "focusable", false},
    {2, "enabled", true},
    {3, "autoSize", false},
};
inline constexpr Level kComponentLevel = {"component", 999, true, kComponentTags, kComponentFlags};

inline constexpr Tag kContainerTags[] = {
    {1000, "layoutMode", Form::U8},
    {1001, "backgrounds", Form::U8, Count::U8, "background", kStateBackgroundFields},
};
inline constexpr Flag kContainerFlags[] = {
    {11, "wrapFocus", false},
    {12, "flowLayout", false},
    {13, "selectToContainer", false},
};
inline constexpr Level kContainerLevel = {"container", 1999, true, kContainerTags, kContainerFlags};

inline constexpr Tag kWindowTags[] = {
    {2000, "showEffect", Form::U8},
    {2001, "hideEffect", Form::U8},
    {2002, "steps", Form::U32},
    {2003, "duration", Form::U32},
    {2004, "reserved2004", Form::U32},
};
inline constexpr Flag kWindowFlags[] = {
    {19, "usesSoftkeyPane", false},
    {20, "taskBarShown", false},
    {21, "transitionOption", false},
};
inline constexpr Level kWindowLevel = {"window", 2999, true, kWindowTags, kWindowFlags};

// The reader chain of each record type this library reads: its levels from
// the root. A record of a type without a reader is read past with them.
inline constexpr const Level* kContainerChain[] = {&kComponentLevel, &kContainerLevel};
inline constexpr const Level* kWindowChain[] = {&kComponentLevel, &kContainerLevel, &kWindowLevel};
inline constexpr RecordChain kFrameworkChains[] = {{1, kContainerChain}, {2, kWindowChain}};

}  // namespace restab
