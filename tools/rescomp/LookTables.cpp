// The look classes of section 8: per class its base, the component type id
// its records carry and its record layout, which is the look's own
// (src/uiset/LookLayouts.h). A record starts with the type word, then the
// fields of the base classes, then the class's own. Classes whose layout is
// not written yet have none and are refused by the compiler.
#include "ResourceTables.h"

#include <set>

#include "uiset/LookLayouts.h"

namespace rescomp {

const std::vector<LookClassDef>& lookClasses() {
  static const std::vector<LookClassDef> looks = {
      {"YuxsUiWindow", nullptr, 2, &restab::kWindowLook},
      {"YuxsUiSoftkeyPane", nullptr, 3, &restab::kSoftkeyPaneLook},
      {"YuxsUiLabel", nullptr, 10, &restab::kLabelLook},
      {"YuxsUiScrollBar", nullptr, 11, &restab::kScrollBarLook},
      {"YuxsUiScrollPane", nullptr, 12, &restab::kScrollPaneLook},
      {"YuxsUiList", "YuxsUiScrollPane", 13, &restab::kListLook},
      {"YuxsUiTextField", nullptr, 14, &restab::kTextFieldLook},
      {"YuxsUiFrame", "YuxsUiWindow", 20, &restab::kFrameLook},
      {"YuxsUiDialog", "YuxsUiFrame", 21, &restab::kDialogLook},
      {"YuxsUiMenu", nullptr, 22, &restab::kMenuLook},
      {"YuxsUiImageLabel", "YuxsUiLabel", 25, &restab::kImageLabelLook},
      {"YuxsUiButton", "YuxsUiImageLabel", 26, &restab::kButtonLook},
      {"YuxsUiCheckBox", "YuxsUiImageLabel", 27, &restab::kCheckBoxLook},
      {"YuxsUiRadioButton", "YuxsUiImageLabel", 28, &restab::kRadioButtonLook},
      {"YuxsUiSpin", "YuxsUiImageLabel", 29, &restab::kSpinLook},
      {"YuxsUiTextArea", "YuxsUiTextField", 30, &restab::kTextAreaLook},
      {"YuxsUiMessageBox", "YuxsUiDialog", 50, &restab::kMessageBoxLook},
      {"YuxsUiStandardDialog", "YuxsUiDialog", 51, &restab::kStandardDialogLook},
      {"YuxsUiComboBox", nullptr, 52, &restab::kComboBoxLook},
      {"YuxsUiProgressBar", nullptr, 53, &restab::kProgressBarLook},
      {"YuxsUiSlider", "YuxsUiProgressBar", 54, &restab::kSliderLook},
      {"YuxsUiSearchField", "YuxsUiTextField", 71, &restab::kSearchFieldLook},
      {"YuxsUiSubTitle", nullptr, 72, &restab::kSubTitleLook},
      {"YuxsUiTitle", "YuxsUiImageLabel", 73, &restab::kTitleLook},
      {"YuxsUiMenubar", nullptr, 74, &restab::kMenubarLook},
      {"YuxsUiTimePicker", "YuxsUiDialog", 76, &restab::kTimePickerLook},
      {"YuxsUiTab", nullptr, 77, &restab::kTabLook},
      {"YuxsUiCalendar", "YuxsUiDialog", 78, &restab::kCalendarLook},
      {"YuxsUiLabelEx", nullptr, 100, &restab::kLabelExLook},
      {"YuxsUiSlidingTab", nullptr, 101, &restab::kSlidingTabLook},
  };
  return looks;
}

const LookClassDef* findLookByName(const std::string& name) {
  for (const auto& l : lookClasses())
    if (name == l.className) return &l;
  return nullptr;
}

const LookClassDef* findLookByType(int typeId) {
  for (const auto& l : lookClasses())
    if (typeId == l.typeId) return &l;
  return nullptr;
}

namespace {

// Whether one layout (and each embedded one) has unique field names, a
// count word on every counted field and a layout behind every embedded one.
std::string checkLayout(const std::string& owner, const LookLayoutDef* layout) {
  std::set<std::string> names = {"name", "id", "class"};
  for (const LookLayoutDef* l = layout; l; l = l->base)
    for (const restab::LookField& f : l->fields) {
      if (!names.insert(f.name).second) return owner + ": field name " + f.name + " twice";
      if (f.embedded && f.count != restab::Count::None) return owner + ": field " + f.name + " is counted and embedded";
      if (f.embedded) {
        if (std::string fault = checkLayout(owner + "." + f.name, f.embedded); !fault.empty()) return fault;
        if (f.defaultValue == nullptr || *f.defaultValue != 0) return owner + ": embedded field " + f.name + " takes no value";
      }
      if (f.count == restab::Count::U8 && f.maxCount > 255) return owner + ": field " + f.name + " counts past a byte";
    }
  return {};
}

// Whether the class's layout names its class and base and is sound; empty
// when it is.
std::string checkLook(const LookClassDef& look) {
  const std::string name = look.className;
  const LookLayoutDef* layout = look.layout;
  if (!layout) return {};
  if (name != layout->className) return name + ": the layout is that of " + layout->className;
  const LookClassDef* base = look.baseName ? findLookByName(look.baseName) : nullptr;
  if (look.baseName && !base) return name + ": unknown base " + look.baseName;
  if ((base ? base->layout : nullptr) != layout->base) return name + ": the layout's base is not its class's base";
  return checkLayout(name, layout);
}

}  // namespace

std::vector<const restab::LookField*> layoutFields(const LookLayoutDef& layout) {
  std::vector<const restab::LookField*> fields;
  if (layout.base) fields = layoutFields(*layout.base);
  for (const restab::LookField& f : layout.fields) fields.push_back(&f);
  return fields;
}

bool lookRecordDefined(const LookClassDef& look) { return look.layout != nullptr; }

std::string checkLookTables() {
  for (const auto& l : lookClasses())
    if (std::string fault = checkLook(l); !fault.empty()) return fault;
  return {};
}

}  // namespace rescomp
