/*
 * Builds components from records whose fixed header names a type, using one reader object per
 * type. The reader classes and the component manager are set first. readComponentRecord then gets
 * the reader from getComponentReader, lets it create the component, sets the look and has the
 * reader read the children. Reader objects are made on first use and shared by later records of
 * their type.
 */
#include "ui/TResourceFileReaderEx.h"

#include <new>

#include "base/TIntHash.h"
#include "ui/TAppComponentManager.h"
#include "ui/TComponent.h"
#include "ui/TComponentReader.h"
#include "ui/TComponentUi.h"

struct TResourceFileReaderEx::ExRecord {
  TRef manager;
  struct Entry {
    int typeId;
    const TClass* readerClass;
  } classes[kMaxReaderClasses];
  int classCount = 0;
  TRef readers;  // TIntHash by type id
};

TResourceFileReaderEx::TResourceFileReaderEx(TResourceReader* owner)
    : TResourceFileReader(owner), m_ex(new (std::nothrow) ExRecord) {}

TResourceFileReaderEx::~TResourceFileReaderEx() { delete m_ex; }

void TResourceFileReaderEx::setComponentManager(TAppComponentManager* manager) {
  if (m_ex) m_ex->manager = manager;
}

TAppComponentManager* TResourceFileReaderEx::getComponentManager() const {
  return m_ex ? m_ex->manager.as<TAppComponentManager>() : nullptr;
}

// An id already in the table is updated even when the table is full. A null class keeps its slot,
// but lookups then fall through to the base class. Set a class before the first record of its type
// is read, since getComponentReader looks at its cached readers before this table.
bool TResourceFileReaderEx::setReaderClass(int typeId, const TClass* readerClass) {
  if (!m_ex) return false;
  for (int i = 0; i < m_ex->classCount; ++i) {
    if (m_ex->classes[i].typeId == typeId) {
      m_ex->classes[i].readerClass = readerClass;
      return true;
    }
  }
  if (m_ex->classCount >= kMaxReaderClasses) return false;
  m_ex->classes[m_ex->classCount++] = {typeId, readerClass};
  return true;
}

TComponentReader* TResourceFileReaderEx::getComponentReader(int typeId) {
  if (!m_ex) return nullptr;
  if (m_ex->readers) {
    TRef hit;
    if (m_ex->readers.as<TIntHash>()->get(typeId, hit)) return hit.as<TComponentReader>();
  }
  for (int i = 0; i < m_ex->classCount; ++i) {
    if (m_ex->classes[i].typeId != typeId || !m_ex->classes[i].readerClass) continue;
    TObject* object = TClass::newInstance(m_ex->classes[i].readerClass, nullptr);
    auto* reader = dynamic_cast<TComponentReader*>(object);
    if (!reader) {
      // The object has no owner yet, so taking and dropping one reference frees it.
      if (object) {
        object->addRef();
        object->release();
      }
      break;
    }
    if (!m_ex->readers) m_ex->readers = new TIntHash();
    if (m_ex->readers) m_ex->readers.as<TIntHash>()->put(typeId, reader);
    return reader;
  }
  return TResourceFileReader::getComponentReader(typeId);
}

TComponent* TResourceFileReaderEx::readComponentRecord() {
  if (hasFailed()) return nullptr;
  // An outermost record runs at depth 0, so depths 0 to 31 are read and depth 32 fails.
  if (getDepth() >= kMaxDepth) {
    setFailed();
    return nullptr;
  }
  const int typeId = readI16();
  const int childCount = readI16();
  const uint32_t readerFlags = readU32();
  const int uiId = readInt();
  if (hasFailed()) return nullptr;
  TComponentReader* reader = getComponentReader(typeId);
  if (!reader) return nullptr;
  TRef holdReader(reader);
  reader->setReaderFlags(readerFlags);
  TComponent* component = reader->createComponent(this);
  if (!component) return nullptr;
  if (!hasFailed()) {
    TAppComponentManager* manager = getComponentManager();
    TComponentUi* defaultUi = manager ? manager->getComponentUi(component->getClass()) : nullptr;
    if (defaultUi) {
      // A positive id fills a fresh instance of the default look from the file; if that gives
      // null, no look is set here. Zero or less takes the shared default itself.
      if (uiId > 0) {
        TRef instance(defaultUi->getInstance(true));
        TComponentUi* ui = instance ? readUi(uiId, true, instance.as<TComponentUi>()) : nullptr;
        if (ui) component->setUi(ui, true);
      } else {
        component->setUi(defaultUi, true);
      }
    }
    if (childCount != 0) {
      setDepth(getDepth() + 1);
      reader->readChildren(this, component, childCount);
      setDepth(getDepth() - 1);
    }
  }
  // A component damaged partway is freed instead of being returned half read.
  if (hasFailed()) {
    component->addRef();
    component->release();
    return nullptr;
  }
  return component;
}
