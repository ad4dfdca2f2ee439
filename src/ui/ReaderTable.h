#pragma once
// The shape of a reader level's tag table: each level of a component reader
// chain declares its tag range, its tags (number, name, value form) and its
// reader-flag bits once, as a constexpr table. The reader's tag loop names a
// tag by its table name (level.tag("text"), resolved at compile time: a name
// the table lacks does not compile), and tools/rescomp writes and dumps
// records from the same tables. Look records are described the same way, by
// a LookLayout per look class (src/uiset/LookLayouts.h).
#include <span>
#include <string_view>

namespace restab {

// How one value is stored in a record.
enum class Form {
  U8,               // 1 byte, 0..255
  Bool,             // 1 byte, 0 or 1
  I16,              // 2 bytes signed
  U32,              // 4 bytes; negative values are written as two's complement
  ResourceId,       // 4 bytes, a resource or component id
  Color,            // 4 bytes 0xRRGGBB
  KeyCode,          // 4 bytes; a key name ("select", "up", "5", ...) or a number
  Rect16,           // four u16: x, y, width, height
  Rect,             // four u32: x, y, width, height
  Insets,           // four u32: left, top, right, bottom
  Point,            // two u32: x, y
  Size,             // two u32: width, height
  StringRef,        // u8 flag, then u32 string id or an inline string
  InlineString,     // u32 length, then CP949 bytes
  ImageRef,         // u32 image id (0 = none)
  FontRef,          // u32 font id (0 = none)
  ImageBackground,  // u32 image id, then i16 margins left, right, top, bottom
};

// One typed field of a list item or a look record. A null default marks a
// field the source must give.
struct Field {
  const char* name;
  Form form;
  const char* defaultValue;
};

// Width of the count word in front of a list-valued tag.
enum class Count { None, U8, U32 };

// One property tag. A scalar tag holds one value of its form; a list tag a
// count word and then that many items, each made of itemFields in order.
struct Tag {
  int tag;
  const char* name;
  Form form;                          // scalar tags
  Count count = Count::None;          // list tags
  const char* itemElement = nullptr;  // element name of an item in the sources
  std::span<const Field> itemFields = {};

  constexpr bool isList() const { return count != Count::None; }
};

// One bit of the reader flags word, named by the level that applies it.
struct Flag {
  int bit;
  const char* name;
  bool defaultOn;
};

// One level of a reader chain: the tags it reads (all at most rangeEnd, above
// the previous level's range) and the flag bits it applies. A level without
// a loop reads no tags at all.
struct Level {
  const char* name;
  int rangeEnd;
  bool runsLoop;
  std::span<const Tag> tags = {};
  std::span<const Flag> flags = {};

  // The number of the tag of that name.
  consteval int tag(std::string_view tagName) const {
    for (const Tag& t : tags)
      if (tagName == t.name) return t.tag;
    throw "no tag of that name on this level";
  }
  // The bit of the reader flag of that name.
  consteval int flag(std::string_view flagName) const {
    for (const Flag& f : flags)
      if (flagName == f.name) return f.bit;
    throw "no flag of that name on this level";
  }
};

// The levels a record type's reader reads, from the root.
struct RecordChain {
  int typeId;
  std::span<const Level* const> levels;
};

struct LookLayout;

// One field of a look record, in record order. A plain field holds one value
// of its form. A counted field holds a count word and then that many values
// of its form (item i answers propertyId + i); in the sources it is one
// attribute listing the items. An embedded field holds a
// whole owned look, the fields of its layout (base first) without a type
// word of their own; its form is unused; in the sources it is a child
// element of the field's name. Names are unique within a record:
// two fields of one property (a width and a height) each have their own.
struct LookField {
  const char* name;                      // attribute or element name in the sources
  Form form;                             // the value's form (each item's, when counted)
  const char* defaultValue;              // written when the source leaves it out; null: required
  int propertyId = 0;                    // the look property that answers with it; 0: none
  Count count = Count::None;             // counted fields
  const char* itemElement = nullptr;     // element name of one counted item in the sources
  const LookLayout* embedded = nullptr;  // embedded fields
  int maxCount = 0;                      // counted fields: most items the look keeps (0: the count word's range)
  bool word = false;                     // a number kept as read, no metric: not held to the metric range

  constexpr bool isPlain() const { return count == Count::None && embedded == nullptr; }
};

// The record layout of one look class: after the type word, the fields of
// its base class's layout, then its own in order. The compiler writes and
// dumps look records from it; the look's readSkin reads the same fields.
struct LookLayout {
  const char* className;
  const LookLayout* base;  // null for a look directly on TComponentUi
  std::span<const LookField> fields;

  // The field of that name, the base's included.
  consteval const LookField& field(std::string_view fieldName) const {
    for (const LookField& f : fields)
      if (fieldName == f.name) return f;
    if (base) return base->field(fieldName);
    throw "no field of that name in this look record";
  }
};

}  // namespace restab
