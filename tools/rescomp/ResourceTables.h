#pragma once
// The tables that drive both the compiler and the dumper: value types, the
// tag levels of every component reader chain, the component classes, and the
// field layouts of the look records. Adding a widget level or a look layout
// means adding rows to ComponentTables.cpp or LookTables.cpp; no code changes.
#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// How one value is written into a record.
enum class FieldType {
  U8,             // 1 byte, 0..255
  Bool,           // 1 byte, 0 or 1
  I16,            // 2 bytes signed
  U32,            // 4 bytes; negative values are written as two's complement
  ResourceId,     // 4 bytes, a resource or component id
  Color,          // 4 bytes 0xRRGGBB
  KeyCode,        // 4 bytes; a key name ("select", "up", "5", ...) or a number
  Rect16,         // four u16: x, y, width, height
  Rect,           // four u32: x, y, width, height
  Insets,         // four u32: left, top, right, bottom
  Point,          // two u32: x, y
  Size,           // two u32: width, height
  StringRef,      // u8 flag, then u32 string id or an inline string
  InlineString,   // u32 length, then CP949 bytes
  ImageRef,       // u32 image id (0 = none)
  FontRef,        // u32 font id (0 = none)
  ImageBackground,  // u32 image id, then i16 margins left, right, top, bottom
};

const char* fieldTypeName(FieldType type);

// One typed field of a list item or a look record. A null default marks a
// field the source must give.
struct FieldDef {
  const char* name;
  FieldType type;
  const char* defaultValue;
};

// Width of the count word in front of a list-valued tag.
enum class CountType { None, U8, U32 };

// One property tag. A scalar tag is written from an attribute of the
// component element; a list tag from child elements named itemElement, each
// item made of itemFields in order.
struct TagDef {
  int tag;
  const char* name;
  FieldType type;                    // scalar tags
  CountType count = CountType::None;  // list tags
  const char* itemElement = nullptr;
  std::vector<FieldDef> itemFields = {};

  bool isList() const { return count != CountType::None; }
};

// One bit of the reader flags word, named by the level that applies it.
struct FlagDef {
  int bit;
  const char* name;
  bool defaultOn;
};

// One level of a reader chain: the tags it reads (all at most rangeEnd,
// above the previous level's range) and the flag bits it applies. A level
// without a loop reads no tags at all.
struct LevelDef {
  const char* name;
  int rangeEnd;
  bool runsLoop;
  std::vector<TagDef> tags;
  std::vector<FlagDef> flags;
};

// A component type of the resource files, the element that writes it and the
// levels its reader reads, from the root.
struct ComponentClassDef {
  int typeId;
  const char* element;    // element name in the sources
  const char* className;  // the class the reader creates
  std::vector<const LevelDef*> chain;
  bool hasChildren;       // a container reader that reads child records
  bool listTemplates;     // children are list items with one template each
  int lookTypeId;         // type id of the look that reads a ui record; 0 = none
};

// A look record layout: the class it fills, its base, and its own fields in
// record order (the base's fields come first). A layout that is not written
// yet cannot be compiled: the look would read past the record.
struct LookClassDef {
  const char* className;
  const char* baseName;  // null for a look directly on TComponentUi
  int typeId;
  bool defined;
  std::vector<FieldDef> fields;
};

const std::vector<ComponentClassDef>& componentClasses();
const ComponentClassDef* findComponentByElement(const std::string& element);
const ComponentClassDef* findComponentByType(int typeId);

const std::vector<LookClassDef>& lookClasses();
const LookClassDef* findLookByName(const std::string& name);
const LookClassDef* findLookByType(int typeId);
// Every field of a look record in file order, base classes first.
std::vector<FieldDef> lookRecordFields(const LookClassDef& look);
// False when the look or one of its bases has no written layout.
bool lookRecordDefined(const LookClassDef& look);

// Finds the level and tag of a property name within a chain; null when the
// chain has no such property.
const TagDef* findTagInChain(const ComponentClassDef& cls, const std::string& name,
                             const LevelDef** level = nullptr);
// Any class whose chain reads a property of that name (for error messages).
const ComponentClassDef* findClassWithTag(const std::string& name, const TagDef** tag = nullptr);

// Key names of key actions and shortcuts: the file's key word for a name,
// and the name of a key word (empty when it has none).
bool keyCodeFromName(const std::string& name, uint32_t& code);
std::string keyCodeName(uint32_t code);

// Checks the tables' own consistency (rising ranges, unique names per chain).
// Returns an empty string when they are sound.
std::string checkTables();

}  // namespace rescomp
