#include "widgets/StdReaderScrollPane.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TScrollPane.h"

namespace {
constexpr int kScrollPaneLevelEnd = 12999;
constexpr int kTagKeyMode = 12000;
}

const TClass StdReaderScrollPane::s_class = {"StdReaderScrollPane", &StdReaderScrollPane::create};

TObject* StdReaderScrollPane::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderScrollPane();
}

const TClass* StdReaderScrollPane::getClass() const { return &s_class; }

StdReaderScrollPane::StdReaderScrollPane() = default;
StdReaderScrollPane::~StdReaderScrollPane() = default;

bool StdReaderScrollPane::isKindOf(const TClass* classRecord) {
  return classRecord == &TContainerReader::s_class || TContainerReader::isKindOf(classRecord) ||
         TClass::isRootClass(classRecord);
}

TComponent* StdReaderScrollPane::createComponent(TResourceFileReader* reader) {
  auto* pane = new TScrollPane();
  if (!pane) return nullptr;
  return readProperties(reader, pane);
}

TComponent* StdReaderScrollPane::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TContainerReader::readProperties(reader, component)) return nullptr;
  auto* pane = dynamic_cast<TScrollPane*>(component);
  int tag = 0;
  while (nextTag(reader, kScrollPaneLevelEnd, tag)) {
    if (tag == kTagKeyMode) {
      const int mode = reader->readU8();
      // A list ignores it: only an exact scroll pane takes the mode.
      if (pane && !reader->hasFailed()) pane->setOptionField2(mode);
    }
  }
  return component;
}
