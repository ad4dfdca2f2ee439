/*
 * Reads a text field in three steps: the flags, then the tags, then the values that depend on the
 * others. Most tags go straight to the field, but text and caret wait in locals until the loop is
 * over, and masking is set last. Readers derived from this one call its readProperties before
 * handling their own level.
 */
#include "widgets/StdReaderTextField.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTextField.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kTextFieldLevel;
}

StdReaderTextField::StdReaderTextField() = default;
StdReaderTextField::~StdReaderTextField() = default;

TComponent* StdReaderTextField::createComponent(TResourceFileReader* reader) {
  auto* field = new TTextField();
  if (!field) return nullptr;
  return readProperties(reader, field);
}

TComponent* StdReaderTextField::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* field = dynamic_cast<TTextField*>(component);
  if (!field) return component;
  // Each flag is written either way, so one that is absent turns its option off.
  field->setOption17(hasFlag(kLevel.flag("option17")));
  field->setOption18(hasFlag(kLevel.flag("option18")));
  field->setOption12(hasFlag(kLevel.flag("option12")));
  field->setReadOnly(hasFlag(kLevel.flag("readOnly")));
  field->setOption15(hasFlag(kLevel.flag("option15")));
  field->setOption16(hasFlag(kLevel.flag("option16")));
  field->setCaretAlwaysShown(hasFlag(kLevel.flag("caretAlwaysShown")));
  field->setSideImageShown(hasFlag(kLevel.flag("sideImageShown")));
  TString text;
  int caret = 0;
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("text"): {
        TString value;
        reader->readStringRef(value);
        // A failed read keeps the text from an earlier text tag, or the empty one.
        if (!reader->hasFailed()) text = value;
        break;
      }
      case kLevel.tag("hint"): {
        TString value;
        reader->readStringRef(value);
        if (!reader->hasFailed()) field->setHintText(value);
        break;
      }
      case kLevel.tag("align"): field->setAlignment(reader->readU8()); break;
      case kLevel.tag("hintAlign"): field->setHintAlignment(reader->readU8()); break;
      case kLevel.tag("optionField6"): field->setOptionField6(reader->readU8()); break;
      case kLevel.tag("inputMode"): field->setInputMode(reader->readU8()); break;
      // Read as signed 16 bits and passed on unchanged, so a stored 0xFFFF reaches the field as
      // -1.
      case kLevel.tag("maxLength"): field->setMaxLength(reader->readI16()); break;
      case kLevel.tag("caret"): caret = reader->readI16(); break;
      default: break;  // an unknown tag carries no value
    }
  }
  // Set after the loop so that the length limit and input mode are already in place, even if their
  // tags follow the text. A record without a text tag sets an empty text.
  field->setText(text);
  // Has to follow setText, because the position refers to the text just set; it is 0 if the record
  // gives none.
  field->setCaretPosition(caret);
  // Only a record that says so makes a device-password field: any other
  // masked field keeps the text typed into it.
  field->setMasked(hasFlag(kLevel.flag("masked")), hasFlag(kLevel.flag("devicePassword")));
  return component;
}
