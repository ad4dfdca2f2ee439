/*
 * Makes a TSearchField and fills it through the inherited text-field level, then runs an empty
 * loop over the range of the search level.
 */
#include "widgets/StdReaderSearchField.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TSearchField.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kSearchFieldLevel;
}

StdReaderSearchField::StdReaderSearchField() = default;
StdReaderSearchField::~StdReaderSearchField() = default;

TComponent* StdReaderSearchField::createComponent(TResourceFileReader* reader) {
  auto* field = new TSearchField();
  if (!field) return nullptr;
  return readProperties(reader, field);
}

TComponent* StdReaderSearchField::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderTextField::readProperties(reader, component)) return nullptr;
  int tag = 0;
  // The body is empty because nextTag does the reading itself; the loop ends when it finds no
  // further tag for this level.
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
  }
  return component;
}
