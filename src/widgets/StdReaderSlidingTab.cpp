/*
 * Fills a TSlidingTab with the texts of its record. createComponent makes the strip, and
 * readProperties adds the tabs after the component level has been read; a component of another
 * class is returned with that level alone applied.
 */
#include "widgets/StdReaderSlidingTab.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TSlidingTab.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kSlidingTabLevel;
}

StdReaderSlidingTab::StdReaderSlidingTab() = default;
StdReaderSlidingTab::~StdReaderSlidingTab() = default;

TComponent* StdReaderSlidingTab::createComponent(TResourceFileReader* reader) {
  auto* strip = new TSlidingTab();
  if (!strip) return nullptr;
  return readProperties(reader, strip);
}

TComponent* StdReaderSlidingTab::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* strip = dynamic_cast<TSlidingTab*>(component);
  if (!strip) return component;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("tabs"): {
        // The lambda adds each text as a tab. The strip is not cleared first, so a second tabs tag
        // adds to the tabs of the first.
        readStrings(reader, restab::Count::U8, [&](const TString& text) { strip->addTab(text); });
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
