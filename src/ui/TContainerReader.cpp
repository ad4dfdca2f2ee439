/*
 * Builds a container from its record in two steps that the resource reader drives: createComponent
 * makes the object and reads its properties, then readChildren adds the child records that follow.
 * The base level consumes its part of the stream first, so its call has to stay ahead of the
 * container's own flags and tags. Errors are kept in the resource reader, which callers ask
 * through hasFailed.
 */
#include "ui/TContainerReader.h"

#include "graphics/TBackground.h"
#include "ui/ComponentLevels.h"
#include "ui/TContainer.h"
#include "ui/TResourceFileReader.h"

namespace {
constexpr const restab::Level& kLevel = restab::kContainerLevel;
}

TContainerReader::TContainerReader() = default;
TContainerReader::~TContainerReader() = default;

TComponent* TContainerReader::createComponent(TResourceFileReader* reader) {
  auto* container = new TContainer();
  if (!container) return nullptr;
  return readProperties(reader, container);
}

TComponent* TContainerReader::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!TComponentReader::readProperties(reader, component)) return nullptr;
  auto* container = dynamic_cast<TContainer*>(component);
  // A component of another class keeps what the base level gave it, and no container tags are read
  // for it.
  if (!container) return component;
  container->setWrapFocus(hasFlag(kLevel.flag("wrapFocus")));
  container->setOptionFlag32(hasFlag(kLevel.flag("flowLayout")));
  container->setSelectToContainer(hasFlag(kLevel.flag("selectToContainer")));

  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    if (tag == kLevel.tag("layoutMode")) {
      container->setLayoutMode(reader->readU8());
    } else if (tag == kLevel.tag("backgrounds")) {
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
        // A failed readU8 yields 0xFF, so an item is applied only after all of its fields arrived.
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
    if (!child) {
      // A record read past (its type has no reader) leaves the rest readable.
      if (reader->wasRecordSkipped()) continue;
      // Children added so far stay in the container; readComponentRecord discards the whole parent
      // if the reader has failed.
      return false;
    }
    container->add(child);
  }
  return true;
}

bool TContainerReader::readChildren(TResourceFileReader* reader, TComponent* component, int count) {
  return readChildrenInto(reader, dynamic_cast<TContainer*>(component), count);
}
