// Look record layouts (section 8): per look class its base and its own fields
// in record order, each with its value type and the value written when the
// source leaves it out. A record starts with the type word, then the fields
// of the base classes, then the class's own. Classes whose layout is not
// written here yet are marked undefined and refused by the compiler.
#include "ResourceTables.h"

namespace rescomp {
namespace {

using F = FieldType;

}  // namespace

const std::vector<LookClassDef>& lookClasses() {
  static const std::vector<LookClassDef> looks = {
      {"YuxsUiWindow", nullptr, 2, false, {}},
      {"YuxsUiSoftkeyPane", nullptr, 3, false, {}},
      {"YuxsUiLabel", nullptr, 10, true,
       {
           {"font", F::FontRef, ""},              // 10001
           {"focusedColor", F::Color, "0"},       // 10002
           {"focusedColor2", F::Color, "0"},      // 10003
           {"focusableColor", F::Color, "0"},     // 10004
           {"focusableColor2", F::Color, "0"},    // 10005
           {"disabledColor", F::Color, "0"},      // 10006
           {"disabledColor2", F::Color, "0"},     // 10007
           {"marqueeStep", F::I16, "0"},          // 10008
           {"paintBackground", F::Bool, "0"},     // 10010
           {"lineHeight", F::U32, "0"},           // 10011
           {"lineSpacing", F::U32, "0"},          // 10012
       }},
      {"YuxsUiScrollBar", nullptr, 11, false, {}},
      {"YuxsUiScrollPane", nullptr, 12, false, {}},
      {"YuxsUiList", "YuxsUiScrollPane", 13, false, {}},
      {"YuxsUiTextField", nullptr, 14, false, {}},
      {"YuxsUiFrame", "YuxsUiWindow", 20, false, {}},
      {"YuxsUiDialog", "YuxsUiFrame", 21, false, {}},
      {"YuxsUiMenu", nullptr, 22, false, {}},
      {"YuxsUiImageLabel", "YuxsUiLabel", 25, false, {}},
      {"YuxsUiButton", "YuxsUiImageLabel", 26, false, {}},
      {"YuxsUiCheckBox", "YuxsUiImageLabel", 27, false, {}},
      {"YuxsUiRadioButton", "YuxsUiImageLabel", 28, false, {}},
      {"YuxsUiSpin", "YuxsUiImageLabel", 29, false, {}},
      {"YuxsUiTextArea", "YuxsUiTextField", 30, false, {}},
      {"YuxsUiMessageBox", "YuxsUiDialog", 50, false, {}},
      {"YuxsUiStandardDialog", "YuxsUiDialog", 51, false, {}},
      {"YuxsUiComboBox", nullptr, 52, false, {}},
      {"YuxsUiProgressBar", nullptr, 53, false, {}},
      {"YuxsUiSlider", "YuxsUiProgressBar", 54, false, {}},
      {"YuxsUiSearchField", "YuxsUiTextField", 71, false, {}},
      {"YuxsUiSubTitle", nullptr, 72, false, {}},
      {"YuxsUiTitle", "YuxsUiImageLabel", 73, false, {}},
      {"YuxsUiMenubar", nullptr, 74, false, {}},
      {"YuxsUiTimePicker", "YuxsUiDialog", 76, false, {}},
      {"YuxsUiTab", nullptr, 77, false, {}},
      {"YuxsUiCalendar", "YuxsUiDialog", 78, false, {}},
      {"YuxsUiLabelEx", nullptr, 100, false, {}},
      {"YuxsUiSlidingTab", nullptr, 101, false, {}},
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

std::vector<FieldDef> lookRecordFields(const LookClassDef& look) {
  std::vector<FieldDef> fields;
  if (look.baseName)
    if (const LookClassDef* base = findLookByName(look.baseName)) fields = lookRecordFields(*base);
  fields.insert(fields.end(), look.fields.begin(), look.fields.end());
  return fields;
}

bool lookRecordDefined(const LookClassDef& look) {
  if (!look.defined) return false;
  if (!look.baseName) return true;
  const LookClassDef* base = findLookByName(look.baseName);
  return base && lookRecordDefined(*base);
}

const char* fieldTypeName(FieldType type) {
  switch (type) {
    case F::U8: return "u8";
    case F::Bool: return "bool";
    case F::I16: return "i16";
    case F::U32: return "u32";
    case F::ResourceId: return "id";
    case F::Color: return "colour";
    case F::KeyCode: return "key";
    case F::Rect16: return "rect16";
    case F::Rect: return "rect";
    case F::Insets: return "insets";
    case F::Point: return "point";
    case F::Size: return "size";
    case F::StringRef: return "string";
    case F::InlineString: return "inline string";
    case F::ImageRef: return "image";
    case F::FontRef: return "font";
    case F::ImageBackground: return "image background";
  }
  return "?";
}

}  // namespace rescomp
