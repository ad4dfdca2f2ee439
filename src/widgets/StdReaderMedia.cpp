/*
 * Fills a TMedia from its record after the component level: a repeat flag, then source, size and
 * setting from the tag loop. Values go to the media object as their tags are met, so the record's
 * order is the order of the calls.
 */
#include "widgets/StdReaderMedia.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TMedia.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kMediaLevel;
}

StdReaderMedia::StdReaderMedia() = default;
StdReaderMedia::~StdReaderMedia() = default;

TComponent* StdReaderMedia::createComponent(TResourceFileReader* reader) {
  auto* media = new TMedia();
  if (!media) return nullptr;
  return readProperties(reader, media);
}

TComponent* StdReaderMedia::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* media = dynamic_cast<TMedia*>(component);
  if (!media) return component;
  media->setOption0(hasFlag(kLevel.flag("repeat")));
  // Kept outside the loop because setSize needs both values while a tag brings one. Width 320
  // followed by height 240 calls setSize(320, 0) and then setSize(320, 240); the last call has the
  // full size in either order.
  int width = 0;
  int height = 0;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("source"): {
        TString source;
        reader->readStringRef(source);
        if (!reader->hasFailed()) media->setSource(source);
        break;
      }
      case kLevel.tag("width"):
        width = reader->readI16();
        media->setSize(width, height);
        break;
      case kLevel.tag("height"):
        height = reader->readI16();
        media->setSize(width, height);
        break;
      case kLevel.tag("setting"): {
        const int value = reader->readI16();
        // Sent at once, so whether the source is already set depends on which tag came first.
        if (!reader->hasFailed()) media->sendSetting(value);
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
