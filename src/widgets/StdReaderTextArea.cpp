/*
 * Adds two scroll-bar settings to a text area once the text-field level has been read. Both come
 * from flags, so this level runs no tag loop.
 */
#include "widgets/StdReaderTextArea.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTextArea.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kTextAreaLevel;
}

StdReaderTextArea::StdReaderTextArea() = default;
StdReaderTextArea::~StdReaderTextArea() = default;

TComponent* StdReaderTextArea::createComponent(TResourceFileReader* reader) {
  auto* area = new TTextArea();
  if (!area) return nullptr;
  return readProperties(reader, area);
}

TComponent* StdReaderTextArea::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderTextField::readProperties(reader, component)) return nullptr;
  auto* area = dynamic_cast<TTextArea*>(component);
  if (!area) return component;
  // Both setters run whether the flag is set or not, so a missing flag switches the setting off
  // instead of keeping the area's default.
  area->setScrollBarAlways(hasFlag(kLevel.flag("scrollBarAlways")));
  area->setScrollBarEnabled(hasFlag(kLevel.flag("scrollBarEnabled")));
  return component;
}
