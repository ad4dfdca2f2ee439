/*
 * Reads a tab component: the wrap flag is set first, then the names and the limit are applied as
 * their tags come. createComponent deletes the tab if the component level fails, so a null result
 * leaves nothing for the caller to release.
 */
#include "widgets/StdReaderTab.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTab.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kTabLevel;
}

StdReaderTab::StdReaderTab() = default;
StdReaderTab::~StdReaderTab() = default;

TComponent* StdReaderTab::createComponent(TResourceFileReader* reader) {
  auto* tab = new TTab();
  if (!tab) return nullptr;
  TComponent* read = readProperties(reader, tab);
  if (!read) delete tab;  // never held: no reference to give back
  return read;
}

TComponent* StdReaderTab::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* tab = dynamic_cast<TTab*>(component);
  if (!tab) return component;
  tab->setWrap(hasFlag(kLevel.flag("wrap")));
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("tabs"): {
        readStrings(reader, restab::Count::U8, [&](const TString& text) { tab->addTab(text); });
        break;
      }
      case kLevel.tag("maxTabs"): {
        const uint32_t count = reader->readU32();
        // Held to the largest int, as a plain cast would turn a big count negative: 0x80000000
        // becomes 0x7FFFFFFF, while 5 stays 5.
        if (!reader->hasFailed()) tab->setMaxTabs(count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(count));
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
