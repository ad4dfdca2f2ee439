#pragma once
// Reading a look's own part of a look record by its layout (LookLayouts.h),
// the same description the resource compiler writes records from: each
// field is read in layout order by its form and handed to the look, which
// stores it by the field's property id. An embedded field is handed over
// with the reader so that the owned look reads its own fields; a counted
// field is handed over first with its count (index -1), then item by item.
#include <cstdint>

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

}  // namespace lookrecord
