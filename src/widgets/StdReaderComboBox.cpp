/*
 * Makes a TComboBox and fills it from its record: the container level first, then a tag loop for
 * the drop-down height and items. Null from the property reading means failure, and creation then
 * deletes the new combo box.
 */
#include "widgets/StdReaderComboBox.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TComboBox.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kComboBoxLevel;
}

StdReaderComboBox::StdReaderComboBox() = default;
StdReaderComboBox::~StdReaderComboBox() = default;

TComponent* StdReaderComboBox::createComponent(TResourceFileReader* reader) {
  auto* combo = new TComboBox();
  if (!combo) return nullptr;
  TComponent* read = readProperties(reader, combo);
  if (!read) delete combo;  // never held: no reference to give back
  return read;
}

TComponent* StdReaderComboBox::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TContainerReader::readProperties(reader, component)) return nullptr;
  auto* combo = dynamic_cast<TComboBox*>(component);
  // Another kind of component still counts as read and comes back with the container level
  // applied.
  if (!combo) return component;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("dropDownHeight"): {
        const int height = reader->readI16();
        // A failed read leaves the height as it was.
        if (!reader->hasFailed()) combo->setDropDownHeight(height);
        break;
      }
      case kLevel.tag("items"): {
        // The count before the strings is 32 bits wide; the callback adds a text to the combo box
        // as it is read.
        readStrings(reader, restab::Count::U32, [&](const TString& text) { combo->addItem(text); });
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
