#include "widgets/StdReaderSlider.h"

#include "widgets/TSlider.h"

const TClass StdReaderSlider::s_class = {"StdReaderSlider", &StdReaderSlider::create};

TObject* StdReaderSlider::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderSlider();
}

StdReaderSlider::StdReaderSlider() = default;
StdReaderSlider::~StdReaderSlider() = default;

const TClass* StdReaderSlider::getClass() const { return &s_class; }

bool StdReaderSlider::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderProgressBar::s_class || StdReaderProgressBar::isKindOf(classRecord);
}

TComponent* StdReaderSlider::createComponent(TResourceFileReader* reader) {
  auto* slider = new TSlider();
  if (!slider) return nullptr;
  return readProperties(reader, slider);
}
