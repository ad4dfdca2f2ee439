#include "widgets/StdReaderSearchField.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TSearchField.h"

const TClass StdReaderSearchField::s_class = {"StdReaderSearchField", &StdReaderSearchField::create};

TObject* StdReaderSearchField::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderSearchField();
}

StdReaderSearchField::StdReaderSearchField() = default;
StdReaderSearchField::~StdReaderSearchField() = default;

const TClass* StdReaderSearchField::getClass() const { return &s_class; }

bool StdReaderSearchField::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderTextField::s_class || StdReaderTextField::isKindOf(classRecord);
}

TComponent* StdReaderSearchField::createComponent(TResourceFileReader* reader) {
  auto* field = new TSearchField();
  if (!field) return nullptr;
  return readProperties(reader, field);
}

TComponent* StdReaderSearchField::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderTextField::readProperties(reader, component)) return nullptr;
  int tag = 0;
  while (nextTag(reader, 71999, tag)) {
  }
  return component;
}
