#include "widgets/StdReaderLabel.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TLabel.h"

namespace {
constexpr int kLabelLevelEnd = 10999;
}

const TClass StdReaderLabel::s_class = {"StdReaderLabel", &StdReaderLabel::create};

TObject* StdReaderLabel::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderLabel();
}

StdReaderLabel::StdReaderLabel() = default;
StdReaderLabel::~StdReaderLabel() = default;

const TClass* StdReaderLabel::getClass() const { return &s_class; }

bool StdReaderLabel::isKindOf(const TClass* classRecord) {
  return classRecord == &TComponentReader::s_class || TClass::isRootClass(classRecord) ||
         TComponentReader::isKindOf(classRecord);
}

TComponent* StdReaderLabel::createComponent(TResourceFileReader* reader) {
  auto* label = new TLabel();
  if (!label) return nullptr;
  return readProperties(reader, label);
}

TComponent* StdReaderLabel::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* label = dynamic_cast<TLabel*>(component);
  if (!label) return component;
  label->setMultiLine(hasFlag(11));
  label->setAltTextEnabled(hasFlag(13));
  int tag = 0;
  while (nextTag(reader, kLabelLevelEnd, tag)) {
    switch (tag) {
      case 10000: {
        TString text;
        reader->readStringRef(text);
        if (!reader->hasFailed()) label->setText(text);
        break;
      }
      case 10001: label->setAlignment(reader->readU8()); break;
      case 10002: label->setMarqueeStepInterval(reader->readI16()); break;
      case 10003: label->setMarqueeStartDelay(reader->readI16()); break;
      case 10004: label->setMarqueeMode(reader->readU8()); break;
      case 10005: label->setMarqueeEntersFromRight(reader->readU8() != 0); break;
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
