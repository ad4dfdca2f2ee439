/*
 * Turns a menu-bar record into a TMenubar. createComponent makes the bar and passes it to
 * readProperties, which runs the component level and then this level's own tags. The base call has
 * to come first because both take their data from the same reader, one after the other.
 */
#include "widgets/StdReaderMenubar.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TMenubar.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kMenubarLevel;
}

StdReaderMenubar::StdReaderMenubar() = default;
StdReaderMenubar::~StdReaderMenubar() = default;

TComponent* StdReaderMenubar::createComponent(TResourceFileReader* reader) {
  auto* bar = new TMenubar();
  if (!bar) return nullptr;
  return readProperties(reader, bar);
}

TComponent* StdReaderMenubar::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* bar = dynamic_cast<TMenubar*>(component);
  if (!bar) return component;
  bar->setMoreButton(hasFlag(kLevel.flag("moreButton")));
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("items"): {
        const int n = reader->readU8();
        for (int i = 0; i < n && !reader->hasFailed(); ++i) {
          // Both images are read before the check, and a failure in either drops the pair. With n
          // = 3 and a failure in the second pair, the bar keeps one button.
          TRef normal(reader->readImageRef());
          TRef pressed(reader->readImageRef());
          if (!reader->hasFailed()) bar->addItem(normal.as<TImage>(), pressed.as<TImage>());
        }
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
