#include "widgets/StdReaderScrollBar.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TScrollBar.h"

namespace {
constexpr int kScrollBarLevelEnd = 11999;
}

const TClass StdReaderScrollBar::s_class = {"StdReaderScrollBar", &StdReaderScrollBar::create};

TObject* StdReaderScrollBar::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderScrollBar();
}

const TClass* StdReaderScrollBar::getClass() const { return &s_class; }

StdReaderScrollBar::StdReaderScrollBar() = default;
StdReaderScrollBar::~StdReaderScrollBar() = default;

bool StdReaderScrollBar::isKindOf(const TClass* classRecord) {
  return classRecord == &TComponentReader::s_class || TClass::isRootClass(classRecord) ||
         TComponentReader::isKindOf(classRecord);
}

TComponent* StdReaderScrollBar::createComponent(TResourceFileReader* reader) {
  auto* bar = new TScrollBar();
  if (!bar) return nullptr;
  return readProperties(reader, bar);
}

TComponent* StdReaderScrollBar::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  // No tags of its own: anything in the level's range is passed over.
  int tag = 0;
  while (nextTag(reader, kScrollBarLevelEnd, tag)) {
  }
  return component;
}
