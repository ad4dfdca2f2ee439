// The reader chain of every component type, made of the readers' own level
// tables: the names of tags and flags are the attribute and element names of
// the sources.
#include "ResourceTables.h"

#include <set>

#include "ui/ComponentLevels.h"
#include "widgets/WidgetLevels.h"

namespace rescomp {
using namespace restab;

namespace {

// The levels of a type's reader chain, from the readers' own chain tables.
std::vector<const LevelDef*> chainOf(int typeId) {
  // The framework's table is searched first, so its chain wins if a type id is in both tables.
  for (const RecordChain& c : kFrameworkChains)
    if (c.typeId == typeId) return {c.levels.begin(), c.levels.end()};
  for (const RecordChain& c : kWidgetChains)
    if (c.typeId == typeId) return {c.levels.begin(), c.levels.end()};
  // A type in neither table gets an empty chain, and so has no tags or flags of its own to look
  // up.
  return {};
}

}  // namespace

// Built once, on the first call, and never changed afterwards, so the pointers that the find
// functions return into it stay valid.
const std::vector<ComponentClassDef>& componentClasses() {
  static const std::vector<ComponentClassDef> classes = {
      {1, "Container", "TContainer", chainOf(1), true, false, 0},
      {2, "Window", "TWindow", chainOf(2), true, false, 2},
      {3, "SoftkeyPane", "TScrollPane", chainOf(3), true, false, 12},
      {10, "Label", "TLabel", chainOf(10), false, false, 10},
      {11, "ScrollBar", "TScrollBar", chainOf(11), false, false, 11},
      {12, "ScrollPane", "TScrollPane", chainOf(12), true, false, 12},
      {13, "List", "TList", chainOf(13), true, true, 13},
      {14, "TextField", "TTextField", chainOf(14), false, false, 14},
      {20, "Frame", "TFrame", chainOf(20), true, false, 20},
      {21, "Dialog", "TDialog", chainOf(21), true, false, 21},
      {22, "Menu", "TMenu", chainOf(22), true, false, 22},
      {25, "ImageLabel", "TImageLabel", chainOf(25), false, false, 25},
      {26, "Button", "TButton", chainOf(26), false, false, 26},
      {27, "CheckBox", "TCheckBox", chainOf(27), false, false, 27},
      {28, "RadioButton", "TRadioButton", chainOf(28), false, false, 28},
      {29, "Spin", "TSpin", chainOf(29), false, false, 29},
      {30, "TextArea", "TTextArea", chainOf(30), false, false, 30},
      {50, "MessageBox", "TMessageBox", chainOf(50), true, false, 50},
      {51, "StandardDialog", "TStandardDialog", chainOf(51), true, false, 51},
      {52, "ComboBox", "TComboBox", chainOf(52), false, false, 52},
      {53, "ProgressBar", "TProgressBar", chainOf(53), false, false, 53},
      {54, "Slider", "TSlider", chainOf(54), false, false, 54},
      {71, "SearchField", "TSearchField", chainOf(71), false, false, 71},
      {72, "SubTitle", "TSubTitle", chainOf(72), true, false, 72},
      {73, "Title", "TTitle", chainOf(73), false, false, 73},
      {74, "Menubar", "TMenubar", chainOf(74), false, false, 74},
      {76, "TimePicker", "TTimePicker", chainOf(76), true, false, 76},
      {77, "Tab", "TTab", chainOf(77), false, false, 77},
      {100, "LabelEx", "TLabelEx", chainOf(100), false, false, 100},
      {101, "SlidingTab", "TSlidingTab", chainOf(101), false, false, 101},
      {102, "Media", "TMedia", chainOf(102), false, false, 0},
  };
  return classes;
}

// The match is exact and case-sensitive: "Label" is found, "label" gives null.
const ComponentClassDef* findComponentByElement(const std::string& element) {
  for (const auto& c : componentClasses())
    if (element == c.element) return &c;
  return nullptr;
}

// Type ids have gaps, such as the one from 30 to 50, so the table is searched rather than indexed.
const ComponentClassDef* findComponentByType(int typeId) {
  for (const auto& c : componentClasses())
    if (typeId == c.typeId) return &c;
  return nullptr;
}

// Walks the levels in chain order and returns the first tag of that name. checkTables refuses a
// name used twice in a chain, so the order does not affect the result.
const TagDef* findTagInChain(const ComponentClassDef& cls, const std::string& name,
                             const LevelDef** level) {
  for (const LevelDef* l : cls.chain)
    for (const TagDef& t : l->tags)
      if (name == t.name) {
        // Written only on a hit; after a null result the caller's variable keeps its old value.
        if (level) *level = l;
        return &t;
      }
  return nullptr;
}

// Several classes can share a level, so the answer is the first class in table order that has the
// tag, not the only one.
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
  // Signed here, but handed out as an unsigned word: "up", -1, becomes 0xFFFFFFFF.
  int32_t code;
};
const KeyName kKeyNames[] = {
    {"none", 0},       {"up", -1},    {"down", -2},  {"left", -3},          {"right", -4},
    {"select", -5},    {"softLeft", -6}, {"softRight", -7}, {"end", -11}, {"back", -16},
    {"softkeyTexts", 256},
};

}  // namespace

// The result tells success, not the code, because "none" is a valid name with code 0. On failure
// code is left untouched.
bool keyCodeFromName(const std::string& name, uint32_t& code) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) {
      code = static_cast<uint32_t>(k.code);
      return true;
    }
  // One digit, '#' or '*' is that key's character.
  if (name.size() == 1 && ((name[0] >= '0' && name[0] <= '9') || name[0] == '#' || name[0] == '*')) {
    // The character's own value is the code, so "7" gives 55.
    code = static_cast<unsigned char>(name[0]);
    return true;
  }
  return false;
}

// The reverse of keyCodeFromName: 0xFFFFFFFF gives "up" and 55 gives "7". A code with no name
// gives an empty string.
std::string keyCodeName(uint32_t code) {
  for (const KeyName& k : kKeyNames)
    if (code == static_cast<uint32_t>(k.code)) return k.name;
  if ((code >= '0' && code <= '9') || code == '#' || code == '*') return std::string(1, static_cast<char>(code));
  return {};
}

// Returns the first fault found as a message, or an empty string when all tables hold together.
// The sets start afresh for each class, so different classes may reuse names and bits.
std::string checkTables() {
  for (const auto& c : componentClasses()) {
    // Seeded with the names that no tag or flag may take. Tags and flags go into the same set, as
    // both are attribute names in the source.
    std::set<std::string> names = {"name", "id", "ui", "flags"};
    std::set<std::string> elements;
    std::set<int> bits;
    // Starts below zero so that the first level may begin at tag 0.
    int previousEnd = -1;
    for (const LevelDef* l : c.chain) {
      if (l->rangeEnd <= previousEnd) return std::string(c.element) + ": level ranges do not rise";
      int previousTag = previousEnd;
      for (const TagDef& t : l->tags) {
        // Tags must rise strictly and stay above the previous level's end: after a level ending at
        // 9, one ending at 19 may hold tags 10 to 19. A reader level stops at the first tag above
        // its range, so overlapping ranges would give a tag to the wrong level.
        if (t.tag <= previousTag || t.tag > l->rangeEnd)
          return std::string(c.element) + ": tag " + std::to_string(t.tag) + " out of order or outside its level";
        previousTag = t.tag;
        // Only list tags have an item element to compare; the insert is skipped for the others.
        if (t.isList() && !elements.insert(t.itemElement).second)
          return std::string(c.element) + ": item element " + t.itemElement + " twice";
        if (!names.insert(t.name).second)
          return std::string(c.element) + ": property name " + t.name + " twice";
      }
      for (const FlagDef& f : l->flags) {
        if (!names.insert(f.name).second)
          return std::string(c.element) + ": flag name " + f.name + " twice";
        // All levels of a class share the one flags word of the record, so a bit may be used only
        // once along the whole chain.
        if (!bits.insert(f.bit).second)
          return std::string(c.element) + ": flag bit " + std::to_string(f.bit) + " twice";
      }
      // Without a loop the level never reads tags, so any listed there would have no reader.
      if (!l->runsLoop && !l->tags.empty()) return std::string(c.element) + ": tags on a level without loop";
      previousEnd = l->rangeEnd;
    }
    if (c.listTemplates && !findTagInChain(c, "templates"))
      return std::string(c.element) + ": list without a template tag";
  }
  // Reached only when every component passed; the look tables' own message is then the result.
  return checkLookTables();
}

}  // namespace rescomp
