/*
 * Makes a TSubTitle and reads it as a container, with one more pass over the sub-title range. The
 * level table is named in the loop itself, its only use here.
 */
#include "widgets/StdReaderSubTitle.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TSubTitle.h"
#include "widgets/WidgetLevels.h"

StdReaderSubTitle::StdReaderSubTitle() = default;
StdReaderSubTitle::~StdReaderSubTitle() = default;

TComponent* StdReaderSubTitle::createComponent(TResourceFileReader* reader) {
  auto* component = new TSubTitle();
  if (!component) return nullptr;
  return readProperties(reader, component);
}

TComponent* StdReaderSubTitle::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TContainerReader::readProperties(reader, component)) return nullptr;
  int tag = 0;
  // The tag is fetched and dropped; only the reader's progress matters.
  while (nextTag(reader, restab::kSubTitleLevel.rangeEnd, tag)) {
    // no tags of its own: an unknown tag carries no value
  }
  return component;
}
