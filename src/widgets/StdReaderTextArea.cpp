#include "widgets/StdReaderTextArea.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TTextArea.h"

const TClass StdReaderTextArea::s_class = {"StdReaderTextArea", &StdReaderTextArea::create};

TObject* StdReaderTextArea::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderTextArea();
}

StdReaderTextArea::StdReaderTextArea() = default;
StdReaderTextArea::~StdReaderTextArea() = default;

const TClass* StdReaderTextArea::getClass() const { return &s_class; }

bool StdReaderTextArea::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderTextField::s_class || StdReaderTextField::isKindOf(classRecord);
}

TComponent* StdReaderTextArea::createComponent(TResourceFileReader* reader) {
  auto* area = new TTextArea();
  if (!area) return nullptr;
  return readProperties(reader, area);
}

TComponent* StdReaderTextArea::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderTextField::readProperties(reader, component)) return nullptr;
  auto* area = dynamic_cast<TTextArea*>(component);
  if (!area) return component;
  area->setScrollBarAlways(hasFlag(21));
  area->setScrollBarEnabled(hasFlag(22));
  return component;
}
