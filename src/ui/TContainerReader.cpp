#include "ui/TContainerReader.h"

#include "graphics/TBackground.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"

namespace {
constexpr int kContainerLevelEnd = 1999;
}

const TClass TContainerReader::s_class = {"TContainerReader", &TContainerReader::create};

TObject* TContainerReader::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new TContainerReader();
}

const TClass* TContainerReader::getClass() const { return &s_class; }

TContainerReader::TContainerReader() = default;
TContainerReader::~TContainerReader() = default;

bool TContainerReader::isKindOf(const TClass* classRecord) {
  return classRecord == &s_class || TComponentReader::isKindOf(classRecord);
}

TComponent* TContainerReader::createComponent(TResourceFileReader* reader) {
  auto* container = new TContainer();
  if (!container) return nullptr;
  return readProperties(reader, container);
}

TComponent* TContainerReader::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* container = dynamic_cast<TContainer*>(component);
  if (!container) return component;
  container->setWrapFocus(hasFlag(11));
  container->setOptionFlag32(hasFlag(12));
  container->setSelectToContainer(hasFlag(13));

  int tag = 0;
  while (nextTag(reader, kContainerLevelEnd, tag)) {
    if (tag == 1000) {
      container->setLayoutMode(reader->readU8());
    } else if (tag == 1001) {
      const int n = reader->readU8();
      for (int i = 0; i < n && !reader->hasFailed(); ++i) {
        const int state = reader->readU8();
        const int type = reader->readU8();
        const uint32_t color = reader->readU32();
        const uint32_t alpha = reader->readU32();
        TRef image(reader->readImageBackground());
        const int imageMode = reader->readU8();
        const int imageOption = reader->readU8();
        const int option = reader->readU8();
        if (reader->hasFailed()) break;
        applyBackground(container, state, type, color, alpha, image.as<TBackground>(), imageMode, imageOption,
                        option);
      }
    }
  }
  return component;
}

bool TContainerReader::readChildrenInto(TResourceFileReader* reader, TContainer* container, int count) {
  if (!container) {
    reader->setFailed();
    return false;
  }
  for (int i = 0; i < count; ++i) {
    TComponent* child = reader->readComponentRecord();
    if (!child) return false;
    container->add(child);
  }
  return true;
}

bool TContainerReader::readChildren(TResourceFileReader* reader, TComponent* component, int count) {
  return readChildrenInto(reader, dynamic_cast<TContainer*>(component), count);
}
