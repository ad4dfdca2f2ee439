#pragma once
// Reading a look's own part of a look record by its layout (LookLayouts.h),
// the same description the resource compiler writes records from: each
// field is read in layout order by its form and handed to the look, which
// stores it by the field's property id. An embedded field is handed over
// with the reader so that the owned look reads its own fields; a counted
// field is handed over first with its count (index -1), then item by item.
#include <cstdint>
#include <span>
#include <variant>

#include "base/TRectangle.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "ui/ReaderTable.h"

class TResourceFileReader;
class TObject;

namespace lookrecord {

// The range every metric read from a look record is held to: the longest
// side of an offscreen surface (CZimGraphics::isAllowedSize). Sizes, insets,
// positions and counts of a damaged skin then stay what a screen can use,
// and the sums and products the looks make of a few of them fit an int.
inline constexpr int kMaxMetric = 8192;

// The value held to [-kMaxMetric, kMaxMetric].
constexpr int boundMetric(int value) {
  return value < -kMaxMetric ? -kMaxMetric : value > kMaxMetric ? kMaxMetric : value;
}

struct Value {
  int word = 0;            // numbers, colours, flags; a counted field's count
  TRectangle rect;         // rectangles and insets (left, top, right, bottom)
  TRef object;             // image, font or background (null when none)
  TString text;            // string references
  int index = 0;           // item of a counted field (-1: the count)
  TResourceFileReader* reader = nullptr;
};

using Store = void (*)(void* look, const restab::LookField& field, Value& value);

// Reads the layout's own fields (not its base's) into the look; 1, or 0 when
// the stream is no resource file reader or a read ran past the record.
// Numbers, rectangles, insets, points and sizes are held to the metric range
// (colours, ids, key codes and the fields marked as words are kept as read).
int readOwnFields(TObject* stream, const restab::LookLayout& layout, void* look, Store store);

// readOwnFields with a member function of the look as the store.
template <class Look>
int read(TObject* stream, const restab::LookLayout& layout, Look* look) {
  return readOwnFields(stream, layout, look, [](void* l, const restab::LookField& f, Value& v) {
    static_cast<Look*>(l)->storeField(f, v);
  });
}

// Stores an object read into a member only when the record gave one.
inline void keep(TRef& member, Value& value) {
  if (value.object) member = value.object;
}

// The property type code (TComponentUi::defineProperty) of a field's form:
// words 0, flags 1, texts 2, i16 metrics 3, colours 4, rectangles and insets
// 5, points and sizes 6, the dialog box 7, backgrounds 8, owned looks 9,
// images 10, fonts 11.
consteval int typeCodeOf(const restab::LookField& f) {
  using F = restab::Form;
  if (f.embedded) return 9;
  switch (f.form) {
    case F::Bool: return 1;
    case F::StringRef:
    case F::InlineString: return 2;
    case F::I16: return 3;
    case F::Color: return 4;
    case F::Rect:
    case F::Insets: return 5;
    case F::Point:
    case F::Size: return 6;
    case F::Rect16: return 7;
    case F::ImageBackground: return 8;
    case F::ImageRef: return 10;
    case F::FontRef: return 11;
    default: return 0;
  }
}

// One plain member of a look bound to the layout field that fills it, so
// that the look's storeField, clone and initProperties walk one table
// instead of naming each property three times. An object member keeps its
// value when the record gives none, unless it is stored even when null.
template <class Look>
struct Member {
  using Slot = std::variant<int Look::*, bool Look::*, TRef Look::*, TRectangle Look::*, TString Look::*>;
  int propertyId;
  int typeCode;
  Slot slot;
  bool storedWhenNull = false;
};

// The member bound to the field, with the field's property id and the type
// code of its form (or the code given).
template <class Look, class T>
consteval Member<Look> bind(const restab::LookField& field, T Look::*slot, int typeCode = -1) {
  return Member<Look>{field.propertyId, typeCode >= 0 ? typeCode : typeCodeOf(field), slot};
}
// The same for an object stored even when the record gives none.
template <class Look>
consteval Member<Look> bindStoredWhenNull(const restab::LookField& field, TRef Look::*slot) {
  return Member<Look>{field.propertyId, typeCodeOf(field), slot, true};
}

inline void assign(int& to, const Value& v, bool) { to = v.word; }
inline void assign(bool& to, const Value& v, bool) { to = v.word != 0; }
inline void assign(TRef& to, Value& v, bool storedWhenNull) {
  if (storedWhenNull) to = v.object;
  else keep(to, v);
}
inline void assign(TRectangle& to, const Value& v, bool) { to = v.rect; }
inline void assign(TString& to, const Value& v, bool) { to = v.text; }

// Stores the value read for the field into its bound member; false when no
// member is bound to the field's property.
template <class Look>
bool store(Look* look, std::span<const Member<Look>> members, const restab::LookField& field, Value& value) {
  if (field.propertyId == 0) return false;
  for (const Member<Look>& m : members) {
    if (m.propertyId != field.propertyId) continue;
    std::visit([&](auto slot) { assign(look->*slot, value, m.storedWhenNull); }, m.slot);
    return true;
  }
  return false;
}

// Copies every bound member (objects as further references to the same ones).
template <class Look>
void copy(const Look* from, Look* to, std::span<const Member<Look>> members) {
  for (const Member<Look>& m : members) std::visit([&](auto slot) { to->*slot = from->*slot; }, m.slot);
}

// Defines the property of every bound member.
template <class Look>
void define(Look* look, std::span<const Member<Look>> members) {
  for (const Member<Look>& m : members)
    std::visit([&](auto slot) { look->defineProperty(m.propertyId, m.typeCode, &(look->*slot)); }, m.slot);
}

}  // namespace lookrecord
