#include "widgets/StdReaderTextField.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTextField.h"

namespace {
constexpr int kTextFieldLevelEnd = 14999;
}

const TClass StdReaderTextField::s_class = {"StdReaderTextField", &StdReaderTextField::create};

TObject* StdReaderTextField::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderTextField();
}

StdReaderTextField::StdReaderTextField() = default;
StdReaderTextField::~StdReaderTextField() = default;

const TClass* StdReaderTextField::getClass() const { return &s_class; }

bool StdReaderTextField::isKindOf(const TClass* classRecord) {
  return classRecord == &TComponentReader::s_class || TClass::isRootClass(classRecord) ||
         TComponentReader::isKindOf(classRecord);
}

TComponent* StdReaderTextField::createComponent(TResourceFileReader* reader) {
  auto* field = new TTextField();
  if (!field) return nullptr;
  return readProperties(reader, field);
}

TComponent* StdReaderTextField::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* field = dynamic_cast<TTextField*>(component);
  if (!field) return component;
  field->setOption17(hasFlag(11));
  field->setOption18(hasFlag(12));
  field->setOption12(hasFlag(14));
  field->setReadOnly(hasFlag(15));
  field->setOption15(hasFlag(16));
  field->setOption16(hasFlag(17));
  field->setCaretAlwaysShown(hasFlag(18));
  field->setSideImageShown(hasFlag(19));
  TString text;
  int caret = 0;
  int tag = 0;
  while (nextTag(reader, kTextFieldLevelEnd, tag)) {
    switch (tag) {
      case 14000: {
        TString value;
        reader->readStringRef(value);
        if (!reader->hasFailed()) text = value;
        break;
      }
      case 14001: {
        TString value;
        reader->readStringRef(value);
        if (!reader->hasFailed()) field->setHintText(value);
        break;
      }
      case 14002: field->setAlignment(reader->readU8()); break;
      case 14003: field->setHintAlignment(reader->readU8()); break;
      case 14004: field->setOptionField6(reader->readU8()); break;
      case 14005: field->setInputMode(reader->readU8()); break;
      case 14006: field->setMaxLength(reader->readI16()); break;
      case 14007: caret = reader->readI16(); break;
      default: break;  // an unknown tag carries no value
    }
  }
  field->setText(text);
  field->setCaretPosition(caret);
  field->setMasked(hasFlag(13), true);
  return component;
}
