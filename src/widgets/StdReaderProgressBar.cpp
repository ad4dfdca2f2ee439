#include "widgets/StdReaderProgressBar.h"

#include "ui/TResourceFileReader.h"
#include "widgets/TProgressBar.h"

namespace {
constexpr int kProgressBarLevelEnd = 53999;
}

const TClass StdReaderProgressBar::s_class = {"StdReaderProgressBar", &StdReaderProgressBar::create};

TObject* StdReaderProgressBar::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderProgressBar();
}

StdReaderProgressBar::StdReaderProgressBar() = default;
StdReaderProgressBar::~StdReaderProgressBar() = default;

const TClass* StdReaderProgressBar::getClass() const { return &s_class; }

bool StdReaderProgressBar::isKindOf(const TClass* classRecord) {
  return classRecord == &TComponentReader::s_class || TClass::isRootClass(classRecord) ||
         TComponentReader::isKindOf(classRecord);
}

TComponent* StdReaderProgressBar::createComponent(TResourceFileReader* reader) {
  auto* bar = new TProgressBar();
  if (!bar) return nullptr;
  return readProperties(reader, bar);
}

TComponent* StdReaderProgressBar::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* bar = dynamic_cast<TProgressBar*>(component);
  if (!bar) return component;
  int tag = 0;
  while (nextTag(reader, kProgressBarLevelEnd, tag)) {
    switch (tag) {
      case 53000: {
        const int v = static_cast<int>(reader->readU32());
        if (!reader->hasFailed()) bar->setMaximum(v);
        break;
      }
      case 53001: {
        const int v = static_cast<int>(reader->readU32());
        if (!reader->hasFailed()) bar->setMinimum(v);
        break;
      }
      case 53002: {
        const int v = static_cast<int>(reader->readU32());
        if (!reader->hasFailed()) bar->setValue(v);
        break;
      }
      case 53003: {
        const bool on = reader->readBool();
        if (!reader->hasFailed()) bar->setOption0(on);
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
