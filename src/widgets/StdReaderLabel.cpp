/*
 * Reads the label level, the lowest one shared by the label, image-label, button and check-box
 * readers. Flags are applied first, then the loop hands text, alignment and marquee values to the
 * TLabel as their tags turn up. Derived readers call this before their own loops, so the reading
 * position moves from level to level.
 */
#include "widgets/StdReaderLabel.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TLabel.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kLabelLevel;
}

StdReaderLabel::StdReaderLabel() = default;
StdReaderLabel::~StdReaderLabel() = default;

TComponent* StdReaderLabel::createComponent(TResourceFileReader* reader) {
  auto* label = new TLabel();
  if (!label) return nullptr;
  return readProperties(reader, label);
}

TComponent* StdReaderLabel::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* label = dynamic_cast<TLabel*>(component);
  if (!label) return component;
  // Both flags are written whether set or not, so a clear flag switches the feature off.
  label->setMultiLine(hasFlag(kLevel.flag("multiLine")));
  label->setAltTextEnabled(hasFlag(kLevel.flag("altText")));
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("text"): {
        TString text;
        reader->readStringRef(text);
        if (!reader->hasFailed()) label->setText(text);
        break;
      }
      case kLevel.tag("align"): label->setAlignment(reader->readU8()); break;
      case kLevel.tag("marqueeInterval"): label->setMarqueeStepInterval(reader->readI16()); break;
      case kLevel.tag("marqueeDelay"): label->setMarqueeStartDelay(reader->readI16()); break;
      case kLevel.tag("marqueeMode"): label->setMarqueeMode(reader->readU8()); break;
      // Stored as a byte rather than a bool: 0 gives false, while 1 or 7 gives true.
      case kLevel.tag("marqueeFromRight"): label->setMarqueeEntersFromRight(reader->readU8() != 0); break;
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
