// The reader chains of every component type: per level its tag range, its
// tags with their value types and its reader-flag bits. The numeric tag of
// every property stays visible here; the names are the attribute and element
// names of the sources.
#include "ResourceTables.h"

#include <set>

namespace rescomp {
namespace {

using F = FieldType;

// An image background made like the component-level background, one per
// component state (container tag 1001).
const std::vector<FieldDef> kStateBackgroundFields = {
    {"state", F::U8, nullptr},
    {"type", F::U8, "2"},
    {"color", F::Color, "0"},
    {"alpha", F::U32, "255"},
    {"image", F::ImageBackground, ""},
    {"imageMode", F::U8, "0"},
    {"imageOption", F::U8, "0"},
    {"option", F::U8, "18"},
};

const std::vector<FieldDef> kTextItem = {{"text", F::StringRef, nullptr}};

const LevelDef kComponentLevel = {
    "component", 999, true,
    {
        {4, "bounds", F::Rect16},
        {5, "minBounds", F::Rect16},
        {6, "maxBounds", F::Rect16},
        {7, "flowMode", F::U8},
        {8, "flowX", F::I16},
        {9, "flowY", F::I16},
        // The component id comes from the element's name or id attribute.
        {10, "componentId", F::ResourceId},
        {11, "keys", F::U32, CountType::U32, "key",
         {{"key", F::KeyCode, nullptr}, {"action", F::InlineString, nullptr}}},
        {12, "bgType", F::U8},
        {13, "bgColor", F::Color},
        {14, "bgAlpha", F::U32},
        {15, "bgImage", F::ImageBackground},
        {16, "bgImageMode", F::U8},
        {17, "bgImageOption", F::U8},
        {18, "bgOption", F::U8},
        {19, "softkeyLeft", F::StringRef},
        {20, "softkeyLeftImage", F::ImageBackground},
        {21, "softkeyCenter", F::StringRef},
        {22, "softkeyCenterImage", F::ImageBackground},
        {23, "softkeyRight", F::StringRef},
        {24, "softkeyRightImage", F::ImageBackground},
    },
    {{0, "visible", true}, {1, "focusable", false}, {2, "enabled", true}, {3, "autoSize", false}},
};

const LevelDef kContainerLevel = {
    "container", 1999, true,
    {
        {1000, "layoutMode", F::U8},
        {1001, "backgrounds", F::U8, CountType::U8, "background", kStateBackgroundFields},
    },
    {{11, "wrapFocus", false}, {12, "flowLayout", false}, {13, "selectToContainer", false}},
};

const LevelDef kWindowLevel = {
    "window", 2999, true,
    {
        {2000, "showEffect", F::U8},
        {2001, "hideEffect", F::U8},
        {2002, "steps", F::U32},
        {2003, "duration", F::U32},
        {2004, "reserved2004", F::U32},
    },
    {{19, "usesSoftkeyPane", false}, {20, "taskBarShown", false}, {21, "transitionOption", false}},
};

const LevelDef kFrameLevel = {
    "frame", 20999, true,
    {
        {20000, "title", F::StringRef},
        {20001, "titleImage", F::ImageRef},
    },
    {},
};

const LevelDef kDialogLevel = {
    "dialog", 21999, true,
    {
        {21000, "timeout", F::U32},
        {21001, "autoClose", F::Bool},
        {21002, "flag2", F::Bool},
        {21003, "flag3", F::Bool},
        {21004, "dimBackground", F::Bool},
        {21005, "closeOnOutsideTouch", F::Bool},
        {21006, "value", F::U8},
    },
    {},
};

const LevelDef kMenuLevel = {
    "menu", 22999, true,
    {
        {22000, "rightSide", F::U8},
        {22001, "items", F::U8, CountType::U8, "item",
         {{"parent", F::U32, "0"},
          {"id", F::U32, nullptr},
          {"text", F::StringRef, nullptr},
          {"enabled", F::U8, "1"},
          {"hasShortcut", F::Bool, "0"},
          {"shortcutImage", F::ImageRef, ""},
          {"shortcutKey", F::KeyCode, "none"}}},
    },
    {{28, "fitToItems", false}},
};

const LevelDef kMessageBoxLevel = {
    "messageBox", 50999, true,
    {
        {50000, "message", F::StringRef},
        {50001, "messageImage", F::ImageRef},
        {50002, "boxType", F::U8},
        {50003, "imagePlacement", F::U32},
        {50004, "messageAlign", F::U8},
        {50005, "button1", F::StringRef},
        {50006, "button2", F::StringRef},
        {50007, "subMessage", F::StringRef},
    },
    {},
};

const LevelDef kStandardDialogLevel = {"standardDialog", 51999, false, {}, {}};
const LevelDef kTimePickerLevel = {"timePicker", 76999, true, {}, {}};

const LevelDef kLabelLevel = {
    "label", 10999, true,
    {
        {10000, "text", F::StringRef},
        {10001, "align", F::U8},
        {10002, "marqueeInterval", F::I16},
        {10003, "marqueeDelay", F::I16},
        {10004, "marqueeMode", F::U8},
        {10005, "marqueeFromRight", F::U8},
    },
    {{11, "multiLine", false}, {13, "altText", false}},
};

const LevelDef kImageLabelLevel = {
    "imageLabel", 25999, true,
    {
        {25000, "focusedImage", F::ImageRef},
        {25001, "image", F::ImageRef},
        {25002, "imagePlacement", F::U32},
    },
    {},
};

const LevelDef kButtonLevel = {"button", 26999, false, {}, {{18, "ownFocusBackground", false}}};

const LevelDef kCheckBoxLevel = {
    "checkBox", 27999, true,
    {
        {27000, "checked", F::Bool},
        {27001, "softkeyPosition", F::U8},
        {27002, "checkedSoftkeyImage", F::ImageRef},
        {27003, "checkedSoftkeyText", F::StringRef},
        {27004, "uncheckedSoftkeyImage", F::ImageRef},
        {27005, "uncheckedSoftkeyText", F::StringRef},
        {27006, "softkeyBackground", F::ImageBackground},
    },
    {{18, "softkeyLabel", false}},
};

const LevelDef kRadioButtonLevel = {
    "radioButton", 28999, true,
    {
        {28000, "selected", F::Bool},
        {28001, "softkeyPosition", F::U8},
        {28002, "softkeyImage", F::ImageRef},
        {28003, "softkeyText", F::StringRef},
        {28004, "softkeyBackground", F::ImageBackground},
    },
    {{18, "softkeyLabel", false}},
};

const LevelDef kTitleLevel = {"title", 73999, true, {}, {}};

const LevelDef kSpinLevel = {
    "spin", 29999, true,
    {{29000, "items", F::U8, CountType::U8, "item", kTextItem}},
    {{18, "wrap", false}},
};

const LevelDef kTextFieldLevel = {
    "textField", 14999, true,
    {
        {14000, "text", F::StringRef},
        {14001, "hint", F::StringRef},
        {14002, "align", F::U8},
        {14003, "hintAlign", F::U8},
        {14004, "optionField6", F::U8},
        {14005, "inputMode", F::U8},
        {14006, "maxLength", F::I16},
        {14007, "caret", F::I16},
    },
    {{11, "option17", false},
     {12, "option18", false},
     {13, "masked", false},
     {14, "option12", false},
     {15, "readOnly", false},
     {16, "option15", false},
     {17, "option16", false},
     {18, "caretAlwaysShown", false},
     {19, "sideImageShown", false}},
};

const LevelDef kTextAreaLevel = {
    "textArea", 30999, false, {}, {{21, "scrollBarAlways", false}, {22, "scrollBarEnabled", false}}};
const LevelDef kSearchFieldLevel = {"searchField", 71999, true, {}, {}};

const LevelDef kProgressBarLevel = {
    "progressBar", 53999, true,
    {
        {53000, "maximum", F::U32},
        {53001, "minimum", F::U32},
        {53002, "value", F::U32},
        {53003, "option0", F::Bool},
    },
    {},
};

const LevelDef kTabLevel = {
    "tab", 77999, true,
    {
        {77000, "tabs", F::U8, CountType::U8, "item", kTextItem},
        {77001, "maxTabs", F::U32},
    },
    {{11, "wrap", false}},
};

const LevelDef kMenubarLevel = {
    "menubar", 74999, true,
    {{74000, "items", F::U8, CountType::U8, "item",
      {{"normal", F::ImageRef, ""}, {"pressed", F::ImageRef, ""}}}},
    {{11, "moreButton", false}},
};

const LevelDef kLabelExLevel = {
    "labelEx", 100999, true,
    {
        {100000, "text", F::StringRef},
        {100001, "textRect", F::Rect16},
    },
    {{11, "flag0", false}},
};

const LevelDef kSlidingTabLevel = {
    "slidingTab", 101999, true,
    {{101000, "tabs", F::U8, CountType::U8, "item", kTextItem}},
    {},
};

const LevelDef kMediaLevel = {
    "media", 102999, true,
    {
        {102000, "source", F::StringRef},
        {102001, "width", F::I16},
        {102002, "height", F::I16},
        {102003, "setting", F::I16},
    },
    {{11, "repeat", false}},
};

const LevelDef kScrollPaneLevel = {
    "scrollPane", 12999, true, {{12000, "optionField2", F::U8}}, {}};

const LevelDef kListLevel = {
    "list", 13999, true,
    {
        {13000, "selectionMode", F::U8},
        {13001, "digitFocusOnly", F::U8},
        // One item template per child of the list, in child order.
        {13002, "templates", F::U8, CountType::U8, "template",
         {{"selected", F::Bool, "0"},
          {"hasShortcut", F::Bool, "0"},
          {"shortcutImage", F::ImageRef, ""},
          {"shortcutKey", F::KeyCode, "none"},
          {"image", F::ImageRef, ""}}},
        {13003, "itemsPerPage", F::I16},
    },
    {{24, "itemsPerPageEnabled", false},
     {25, "paged", false},
     {26, "digitJump", false},
     {27, "multiDigit", false}},
};

const LevelDef kComboBoxLevel = {
    "comboBox", 52999, true,
    {
        {52000, "dropDownHeight", F::I16},
        {52001, "items", F::U32, CountType::U32, "item", kTextItem},
    },
    {},
};

const LevelDef kSubTitleLevel = {"subTitle", 72999, true, {}, {}};

}  // namespace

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
      {52, "ComboBox", "TComboBox", {C, K, &kComboBoxLevel}, true, false, 52},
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
