/*
 * Builds a time picker from a resource record by letting the dialog reader take its levels first,
 * then draining the picker's own range.
 */
#include "widgets/StdReaderTimePicker.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTimePicker.h"
#include "widgets/WidgetLevels.h"

StdReaderTimePicker::StdReaderTimePicker() = default;
StdReaderTimePicker::~StdReaderTimePicker() = default;

TComponent* StdReaderTimePicker::createComponent(TResourceFileReader* reader) {
  auto* picker = new TTimePicker();
  if (!picker) return nullptr;
  return readProperties(reader, picker);
}

TComponent* StdReaderTimePicker::readProperties(TResourceFileReader* reader, TComponent* component) {
  // Base levels come first in the record, and a failure there gives up with null.
  if (!StdReaderDialog::readProperties(reader, component)) return nullptr;
  int tag = 0;
  while (nextTag(reader, restab::kTimePickerLevel.rangeEnd, tag)) {
    // no tags of its own: an unknown tag carries no value
  }
  return component;
}
