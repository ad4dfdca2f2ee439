#pragma once
// The record layouts of the look classes: per class its fields in record
// order, each with its value form, the value the compiler writes when a
// source leaves it out, and the look property that answers with it. The
// looks' readSkin and tools/rescomp both read them (ui/ReaderTable.h); a
// class without a layout here cannot be compiled yet.
#include "ui/ReaderTable.h"

namespace restab {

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

}  // namespace restab
