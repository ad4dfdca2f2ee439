/*
 * Sets up a TLabelEx with one flag, a text and a rectangle. It builds directly on the component
 * level, not on the plain label reader, so alignment and marquee tags are not handled here.
 */
#include "widgets/StdReaderLabelEx.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TLabelEx.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kLabelExLevel;
}

StdReaderLabelEx::StdReaderLabelEx() = default;
StdReaderLabelEx::~StdReaderLabelEx() = default;

TComponent* StdReaderLabelEx::createComponent(TResourceFileReader* reader) {
  auto* label = new TLabelEx();
  if (!label) return nullptr;
  return readProperties(reader, label);
}

TComponent* StdReaderLabelEx::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* label = dynamic_cast<TLabelEx*>(component);
  if (!label) return component;
  label->setFlag0(hasFlag(kLevel.flag("flag0")));
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("text"): {
        TString text;
        reader->readStringRef(text);
        if (!reader->hasFailed()) label->setText(text);
        break;
      }
      case kLevel.tag("textRect"): {
        // Filled as a whole and passed on after a good read, so a failed one leaves the label's
        // rectangle untouched.
        TRectangle r;
        reader->readRect16(r);
        if (!reader->hasFailed()) label->setRect(r);
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
