/*
 * Decodes look record fields one after another and passes each value to a store callback.
 * readOwnFields walks the layout, readValue turns one form into a Value, and bound limits plain
 * metrics before they are stored. The reader carries the position and the failure state, so fields
 * must be consumed in order, and a failed read ends the walk with 0.
 */
#include "uiset/LookRecord.h"

#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "base/TFont.h"
#include "ui/TResourceFileReader.h"

namespace lookrecord {

namespace {

void readValue(TResourceFileReader* r, restab::Form form, Value& v) {
  using F = restab::Form;
  v.object = nullptr;
  switch (form) {
    case F::U8: v.word = r->readU8(); break;
    case F::Bool: v.word = r->readBool() ? 1 : 0; break;
    case F::I16: v.word = r->readI16(); break;
    case F::U32:
    case F::ResourceId:
    case F::Color:
    case F::KeyCode: v.word = r->readInt(); break;
    case F::Rect16: r->readRect16(v.rect); break;
    case F::Rect:
    case F::Insets: r->readRect(v.rect); break;
    case F::Point: {
      CZimPoint p;
      r->readPoint(p);
      // Points and sizes share the rect slot: a point fills x and y, a size fills width and
      // height, and the rest stays 0.
      v.rect = TRectangle(p.x, p.y, 0, 0);
      break;
    }
    case F::Size: {
      TDimension d;
      r->readSize(d);
      v.rect = TRectangle(0, 0, d.width, d.height);
      break;
    }
    case F::StringRef: r->readStringRef(v.text); break;
    case F::InlineString: r->readInlineString(v.text); break;
    case F::ImageRef: v.object = r->readImageRef(); break;
    case F::FontRef: v.object = r->readFontRef(); break;
    case F::ImageBackground: v.object = r->readImageBackground(); break;
  }
}

// Holds a metric value to the range a screen can use.
void bound(restab::Form form, Value& v) {
  using F = restab::Form;
  switch (form) {
    case F::I16:
    case F::U32: v.word = boundMetric(v.word); break;
    case F::Rect16:
    case F::Rect:
    case F::Insets:
    case F::Point:
    case F::Size:
      v.rect = TRectangle(boundMetric(v.rect.getX()), boundMetric(v.rect.getY()), boundMetric(v.rect.getWidth()),
                          boundMetric(v.rect.getHeight()));
      break;
    default: break;
  }
}

}  // namespace

// Fields stored before a failure stay in the look, so a result of 0 can leave it partly filled.
int readOwnFields(TObject* stream, const restab::LookLayout& layout, void* look, Store store) {
  auto* r = dynamic_cast<TResourceFileReader*>(stream);
  if (r == nullptr) return 0;
  for (const restab::LookField& f : layout.fields) {
    if (r->hasFailed()) return 0;
    Value v;
    v.reader = r;
    if (f.embedded) {
      store(look, f, v);
      continue;
    }
    if (f.isPlain()) {
      readValue(r, f.form, v);
      if (r->hasFailed()) return 0;
      // A metric of 10000 is stored as 8192 and one of -9000 as -8192.
      if (!f.word) bound(f.form, v);
      store(look, f, v);
      continue;
    }
    const int count = f.count == restab::Count::U8 ? r->readU8() : r->readInt();
    if (r->hasFailed() || count < 0) return 0;
    v.index = -1;
    v.word = count;
    store(look, f, v);
    for (int i = 0; i < count; ++i) {
      Value item;
      item.reader = r;
      item.index = i;
      readValue(r, f.form, item);
      // A count larger than the record can supply ends here at the first failed item, which is not
      // stored.
      if (r->hasFailed()) return 0;
      store(look, f, item);
    }
  }
  return r->hasFailed() ? 0 : 1;
}

}  // namespace lookrecord
