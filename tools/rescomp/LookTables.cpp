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
      {"YuxsUiWindow", nullptr, 2, nullptr},
      {"YuxsUiSoftkeyPane", nullptr, 3, nullptr},
      {"YuxsUiLabel", nullptr, 10, &restab::kLabelLook},
      {"YuxsUiScrollBar", nullptr, 11, nullptr},
      {"YuxsUiScrollPane", nullptr, 12, nullptr},
      {"YuxsUiList", "YuxsUiScrollPane", 13, nullptr},
      {"YuxsUiTextField", nullptr, 14, nullptr},
      {"YuxsUiFrame", "YuxsUiWindow", 20, nullptr},
      {"YuxsUiDialog", "YuxsUiFrame", 21, nullptr},
      {"YuxsUiMenu", nullptr, 22, nullptr},
      {"YuxsUiImageLabel", "YuxsUiLabel", 25, nullptr},
      {"YuxsUiButton", "YuxsUiImageLabel", 26, nullptr},
      {"YuxsUiCheckBox", "YuxsUiImageLabel", 27, nullptr},
      {"YuxsUiRadioButton", "YuxsUiImageLabel", 28, nullptr},
      {"YuxsUiSpin", "YuxsUiImageLabel", 29, nullptr},
      {"YuxsUiTextArea", "YuxsUiTextField", 30, nullptr},
      {"YuxsUiMessageBox", "YuxsUiDialog", 50, nullptr},
      {"YuxsUiStandardDialog", "YuxsUiDialog", 51, nullptr},
      {"YuxsUiComboBox", nullptr, 52, nullptr},
      {"YuxsUiProgressBar", nullptr, 53, nullptr},
      {"YuxsUiSlider", "YuxsUiProgressBar", 54, nullptr},
      {"YuxsUiSearchField", "YuxsUiTextField", 71, nullptr},
      {"YuxsUiSubTitle", nullptr, 72, nullptr},
      {"YuxsUiTitle", "YuxsUiImageLabel", 73, nullptr},
      {"YuxsUiMenubar", nullptr, 74, nullptr},
      {"YuxsUiTimePicker", "YuxsUiDialog", 76, nullptr},
      {"YuxsUiTab", nullptr, 77, nullptr},
      {"YuxsUiCalendar", "YuxsUiDialog", 78, nullptr},
      {"YuxsUiLabelEx", nullptr, 100, nullptr},
      {"YuxsUiSlidingTab", nullptr, 101, nullptr},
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

void appendFields(const LookLayoutDef& layout, std::vector<FieldDef>& out) {
  if (layout.base) appendFields(*layout.base, out);
  for (const restab::LookField& f : layout.fields) out.push_back({f.name, f.form, f.defaultValue});
}

// Whether the class's layout names its class and base, has unique field
// names, and uses only what the compiler writes (plain fields so far);
// empty when it does.
std::string checkLook(const LookClassDef& look) {
  const std::string name = look.className;
  const LookLayoutDef* layout = look.layout;
  if (!layout) return {};
  if (name != layout->className) return name + ": the layout is that of " + layout->className;
  const LookClassDef* base = look.baseName ? findLookByName(look.baseName) : nullptr;
  if (look.baseName && !base) return name + ": unknown base " + look.baseName;
  if ((base ? base->layout : nullptr) != layout->base) return name + ": the layout's base is not its class's base";
  std::set<std::string> names = {"name", "id", "class"};
  for (const LookLayoutDef* l = layout; l; l = l->base)
    for (const restab::LookField& f : l->fields) {
      if (!names.insert(f.name).second) return name + ": field name " + f.name + " twice";
      if (!f.isPlain()) return name + ": field " + f.name + " is counted or embedded, which is not written yet";
    }
  return {};
}

}  // namespace

std::vector<FieldDef> lookRecordFields(const LookClassDef& look) {
  std::vector<FieldDef> fields;
  if (look.layout) appendFields(*look.layout, fields);
  return fields;
}

bool lookRecordDefined(const LookClassDef& look) { return look.layout != nullptr; }

std::string checkLookTables() {
  for (const auto& l : lookClasses())
    if (std::string fault = checkLook(l); !fault.empty()) return fault;
  return {};
}

}  // namespace rescomp
