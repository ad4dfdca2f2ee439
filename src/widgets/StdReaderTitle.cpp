/*
 * Builds a title from a resource record by running the image label reader first, then draining the
 * title's own range.
 */
#include "widgets/StdReaderTitle.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTitle.h"
#include "widgets/WidgetLevels.h"

StdReaderTitle::StdReaderTitle() = default;
StdReaderTitle::~StdReaderTitle() = default;

TComponent* StdReaderTitle::createComponent(TResourceFileReader* reader) {
  auto* component = new TTitle();
  if (!component) return nullptr;
  return readProperties(reader, component);
}

TComponent* StdReaderTitle::readProperties(TResourceFileReader* reader, TComponent* component) {
  // The image label levels precede this one in the record; if they fail, the result is null.
  if (!StdReaderImageLabel::readProperties(reader, component)) return nullptr;
  int tag = 0;
  while (nextTag(reader, restab::kTitleLevel.rangeEnd, tag)) {
    // no tags of its own: an unknown tag carries no value
  }
  return component;
}
