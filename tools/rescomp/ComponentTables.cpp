// The reader chain of every component type, made of the readers' own level
// tables: the names of tags and flags are the attribute and element names of
// the sources.
#include "ResourceTables.h"

#include <set>

#include "ui/ComponentLevels.h"
#include "widgets/WidgetLevels.h"

namespace rescomp {
using namespace restab;

const std::vector<ComponentClassDef>& componentClasses() {
  static const LevelDef* C = &kComponentLevel;
  static const LevelDef* K = &kContainerLevel;
  static const LevelDef* W = &kWindowLevel;
  static const LevelDef* FR = &kFrameLevel;
  static const LevelDef* D = &kDialogLevel;
  static const LevelDef* L = &kLabelLevel;
  static const LevelDef* IL = &kImageLabelLevel;
  static const LevelDef* TF = &kTextFieldLevel;
  static const LevelDef* SP = &kScrollPaneLevel;
  static const LevelDef* PB = &kProgressBarLevel;
  static const std::vector<ComponentClassDef> classes = {
      {1, "Container", "TContainer", {C, K}, true, false, 0},
      {2, "Window", "TWindow", {C, K, W}, true, false, 2},
      // Soft-key pane records are read by the scroll-pane reader.
      {3, "SoftkeyPane", "TScrollPane", {C, K, SP}, true, false, 12},
      {10, "Label", "TLabel", {C, L}, false, false, 10},
      {11, "ScrollBar", "TScrollBar", {C}, false, false, 11},
      {12, "ScrollPane", "TScrollPane", {C, K, SP}, true, false, 12},
      {13, "List", "TList", {C, K, SP, &kListLevel}, true, true, 13},
      {14, "TextField", "TTextField", {C, TF}, false, false, 14},
      {20, "Frame", "TFrame", {C, K, W, FR}, true, false, 20},
      {21, "Dialog", "TDialog", {C, K, W, FR, D}, true, false, 21},
      {22, "Menu", "TMenu", {C, K, W, FR, D, &kMenuLevel}, true, false, 22},
      {25, "ImageLabel", "TImageLabel", {C, L, IL}, false, false, 25},
      {26, "Button", "TButton", {C, L, IL, &kButtonLevel}, false, false, 26},
      {27, "CheckBox", "TCheckBox", {C, L, IL, &kCheckBoxLevel}, false, false, 27},
      {28, "RadioButton", "TRadioButton", {C, L, IL, &kRadioButtonLevel}, false, false, 28},
      // The spin reader skips the label levels.
      {29, "Spin", "TSpin", {C, &kSpinLevel}, false, false, 29},
      {30, "TextArea", "TTextArea", {C, TF, &kTextAreaLevel}, false, false, 30},
      {50, "MessageBox", "TMessageBox", {C, K, W, FR, D, &kMessageBoxLevel}, true, false, 50},
      {51, "StandardDialog", "TStandardDialog", {C, K, W, FR, D, &kStandardDialogLevel}, true, false, 51},
      // A combo box holds its own three parts only: no child records.
      {52, "ComboBox", "TComboBox", {C, K, &kComboBoxLevel}, false, false, 52},
      {53, "ProgressBar", "TProgressBar", {C, PB}, false, false, 53},
      {54, "Slider", "TSlider", {C, PB}, false, false, 54},
      {71, "SearchField", "TSearchField", {C, TF, &kSearchFieldLevel}, false, false, 71},
      {72, "SubTitle", "TSubTitle", {C, K, &kSubTitleLevel}, true, false, 72},
      {73, "Title", "TTitle", {C, L, IL, &kTitleLevel}, false, false, 73},
      {74, "Menubar", "TMenubar", {C, &kMenubarLevel}, false, false, 74},
      {76, "TimePicker", "TTimePicker", {C, K, W, FR, D, &kTimePickerLevel}, true, false, 76},
      {77, "Tab", "TTab", {C, &kTabLevel}, false, false, 77},
      {100, "LabelEx", "TLabelEx", {C, &kLabelExLevel}, false, false, 100},
      {101, "SlidingTab", "TSlidingTab", {C, &kSlidingTabLevel}, false, false, 101},
      {102, "Media", "TMedia", {C, &kMediaLevel}, false, false, 0},
  };
  return classes;
}

const ComponentClassDef* findComponentByElement(const std::string& element) {
  for (const auto& c : componentClasses())
    if (element == c.element) return &c;
  return nullptr;
}

const ComponentClassDef* findComponentByType(int typeId) {
  for (const auto& c : componentClasses())
    if (typeId == c.typeId) return &c;
  return nullptr;
}

const TagDef* findTagInChain(const ComponentClassDef& cls, const std::string& name,
                             const LevelDef** level) {
  for (const LevelDef* l : cls.chain)
    for (const TagDef& t : l->tags)
      if (name == t.name) {
        if (level) *level = l;
        return &t;
      }
  return nullptr;
}

const ComponentClassDef* findClassWithTag(const std::string& name, const TagDef** tag) {
  for (const auto& c : componentClasses())
    if (const TagDef* t = findTagInChain(c, name)) {
      if (tag) *tag = t;
      return &c;
    }
  return nullptr;
}

namespace {

// Named keys of the key-action table (the file writes them as negative
// words); 256 carries the soft-key texts.
struct KeyName {
  const char* name;
  int32_t code;
};
const KeyName kKeyNames[] = {
    {"none", 0},       {"up", -1},    {"down", -2},  {"left", -3},          {"right", -4},
    {"select", -5},    {"softLeft", -6}, {"softRight", -7}, {"end", -11}, {"back", -16},
    {"softkeyTexts", 256},
};

}  // namespace

bool keyCodeFromName(const std::string& name, uint32_t& code) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) {
      code = static_cast<uint32_t>(k.code);
      return true;
    }
  // One digit, '#' or '*' is that key's character.
  if (name.size() == 1 && ((name[0] >= '0' && name[0] <= '9') || name[0] == '#' || name[0] == '*')) {
    code = static_cast<unsigned char>(name[0]);
    return true;
  }
  return false;
}

std::string keyCodeName(uint32_t code) {
  for (const KeyName& k : kKeyNames)
    if (code == static_cast<uint32_t>(k.code)) return k.name;
  if ((code >= '0' && code <= '9') || code == '#' || code == '*') return std::string(1, static_cast<char>(code));
  return {};
}

std::string checkTables() {
  for (const auto& c : componentClasses()) {
    std::set<std::string> names = {"name", "id", "ui", "flags"};
    std::set<std::string> elements;
    std::set<int> bits;
    int previousEnd = -1;
    for (const LevelDef* l : c.chain) {
      if (l->rangeEnd <= previousEnd) return std::string(c.element) + ": level ranges do not rise";
      int previousTag = previousEnd;
      for (const TagDef& t : l->tags) {
        if (t.tag <= previousTag || t.tag > l->rangeEnd)
          return std::string(c.element) + ": tag " + std::to_string(t.tag) + " out of order or outside its level";
        previousTag = t.tag;
        if (t.isList() && !elements.insert(t.itemElement).second)
          return std::string(c.element) + ": item element " + t.itemElement + " twice";
        if (!names.insert(t.name).second)
          return std::string(c.element) + ": property name " + t.name + " twice";
      }
      for (const FlagDef& f : l->flags) {
        if (!names.insert(f.name).second)
          return std::string(c.element) + ": flag name " + f.name + " twice";
        if (!bits.insert(f.bit).second)
          return std::string(c.element) + ": flag bit " + std::to_string(f.bit) + " twice";
      }
      if (!l->runsLoop && !l->tags.empty()) return std::string(c.element) + ": tags on a level without loop";
      previousEnd = l->rangeEnd;
    }
    if (c.listTemplates && !findTagInChain(c, "templates"))
      return std::string(c.element) + ": list without a template tag";
  }
  return {};
}

}  // namespace rescomp
