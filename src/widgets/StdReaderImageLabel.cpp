#include "widgets/StdReaderImageLabel.h"

#include "base/TRef.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TImageLabel.h"

namespace {
constexpr int kImageLabelLevelEnd = 25999;
}

const TClass StdReaderImageLabel::s_class = {"StdReaderImageLabel", &StdReaderImageLabel::create};

TObject* StdReaderImageLabel::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderImageLabel();
}

StdReaderImageLabel::StdReaderImageLabel() = default;
StdReaderImageLabel::~StdReaderImageLabel() = default;

const TClass* StdReaderImageLabel::getClass() const { return &s_class; }

bool StdReaderImageLabel::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderLabel::s_class || StdReaderLabel::isKindOf(classRecord);
}

TComponent* StdReaderImageLabel::createComponent(TResourceFileReader* reader) {
  auto* label = new TImageLabel();
  if (!label) return nullptr;
  return readProperties(reader, label);
}

TComponent* StdReaderImageLabel::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderLabel::readProperties(reader, component)) return nullptr;
  auto* label = dynamic_cast<TImageLabel*>(component);
  if (!label) return component;
  int tag = 0;
  while (nextTag(reader, kImageLabelLevelEnd, tag)) {
    switch (tag) {
      case 25000:
      case 25001: {
        TRef image(reader->readImageRef());
        if (!reader->hasFailed()) label->setImage(image.as<TImage>(), tag == 25000, false);
        break;
      }
      case 25002: label->setImagePlacement(static_cast<int>(reader->readU32())); break;
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
