/*
 * Fills a progress bar from its record, component level first. Each tag is read in full, checked
 * against the reader's failure state and then applied at once, so the setters run in the order the
 * tags have in the record.
 */
#include "widgets/StdReaderProgressBar.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TProgressBar.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kProgressBarLevel;
}

StdReaderProgressBar::StdReaderProgressBar() = default;
StdReaderProgressBar::~StdReaderProgressBar() = default;

TComponent* StdReaderProgressBar::createComponent(TResourceFileReader* reader) {
  auto* bar = new TProgressBar();
  if (!bar) return nullptr;
  return readProperties(reader, bar);
}

TComponent* StdReaderProgressBar::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* bar = dynamic_cast<TProgressBar*>(component);
  if (!bar) return component;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("maximum"): {
        // The 32 bits are taken as signed, which lets the range go below zero: 0xFFFFFFFB becomes
        // -5.
        const int v = static_cast<int>(reader->readU32());
        if (!reader->hasFailed()) bar->setMaximum(v);
        break;
      }
      case kLevel.tag("minimum"): {
        const int v = static_cast<int>(reader->readU32());
        if (!reader->hasFailed()) bar->setMinimum(v);
        break;
      }
      case kLevel.tag("value"): {
        // Nothing is held back here, so a value tag that comes before the range tags reaches the
        // bar while its earlier limits still stand.
        const int v = static_cast<int>(reader->readU32());
        if (!reader->hasFailed()) bar->setValue(v);
        break;
      }
      case kLevel.tag("option0"): {
        const bool on = reader->readBool();
        if (!reader->hasFailed()) bar->setOption0(on);
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
