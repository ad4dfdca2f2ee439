/*
 * Makes a TScrollBar whose properties all come from the component level. The component is never
 * cast, so readProperties works the same for whatever class it is given, and it returns null only
 * when the component level does.
 */
#include "widgets/StdReaderScrollBar.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TScrollBar.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kScrollBarLevel;
}

StdReaderScrollBar::StdReaderScrollBar() = default;
StdReaderScrollBar::~StdReaderScrollBar() = default;

TComponent* StdReaderScrollBar::createComponent(TResourceFileReader* reader) {
  auto* bar = new TScrollBar();
  if (!bar) return nullptr;
  return readProperties(reader, bar);
}

TComponent* StdReaderScrollBar::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  // No tags of its own: anything in the level's range is passed over.
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
  }
  return component;
}
