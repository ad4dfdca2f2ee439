/*
 * Routes reads by id to the open file whose file id stands in the upper bits of the id. Images,
 * fonts, looks and strings whose file is not among a reader's own are sought in the other live
 * readers, through a list they share; components are not. replaceFile either reopens a file's
 * reader in place or swaps it out and keeps it for later. loadWindow imposes one cache choice on
 * the nested reads made through this reader.
 */
#include "ui/TResourceReader.h"

#include <new>

#include "base/TCppSysHeapScope.h"
#include "base/TFile.h"
#include "base/THashtable.h"
#include "base/TObjectVector.h"
#include "base/TPtrArray.h"
#include "ui/TComponent.h"
#include "ui/TResourceFileReader.h"
#include "ui/TWindow.h"

namespace {

// Every live reader, in construction order (plain pointers).
TPtrArray* g_readers = nullptr;

}  // namespace

// cacheFlag counts only while override is set: loadWindow sets both before its read and clears
// only override afterwards.
struct TResourceReader::Record {
  TRef files;      // TObjectVector of TResourceFileReader
  TRef keptAside;  // THashtable: file name to TResourceFileReader
  uint8_t override = 0;
  uint8_t cacheFlag = 0;
};

TResourceReader::TResourceReader() : m_record(new (std::nothrow) Record) {
  if (!g_readers) {
    TCppSysHeapScope sysHeap(true);
    g_readers = new TPtrArray(5);
  }
  if (g_readers) {
    // This reference keeps the shared list alive; g_readers is a plain pointer and owns nothing.
    m_list = g_readers;
    g_readers->insertAt(g_readers->size(), this);
  }
}

TResourceReader::~TResourceReader() {
  if (auto* list = m_list.as<TPtrArray>()) {
    int index = list->indexOf(this);
    if (index >= 0) list->removeAt(index);
    // The list goes with the last reader.
    if (list->size() == 0 && g_readers == list) g_readers = nullptr;
  }
  // File readers that someone still holds no longer reach this reader.
  for (int i = 0; i < getFileCount(); ++i) {
    getFileReader(i)->close(true);
    getFileReader(i)->setOwner(nullptr);
  }
  if (m_record) {
    // Readers set aside point back here too, so they are detached as well, though not closed. The
    // key array comes from getKeys and is freed here.
    if (auto* aside = m_record->keptAside.as<THashtable>()) {
      TString* names = nullptr;
      const int n = aside->getKeys(names);
      for (int i = 0; i < n; ++i) {
        if (auto* reader = static_cast<TResourceFileReader*>(aside->lookup(names[i]))) reader->setOwner(nullptr);
      }
      delete[] names;
    }
  }
  delete m_record;
  // Released last, because this may drop the list's final reference, and g_readers must be cleared
  // by then.
  m_list.release();
}

int TResourceReader::getReaderCount() { return g_readers ? g_readers->size() : 0; }

bool TResourceReader::hasCacheOverride() const { return m_record && m_record->override != 0; }
bool TResourceReader::getCacheOverride() const { return m_record && m_record->cacheFlag != 0; }

// An active override wins over the caller: during loadWindow(id, false), a nested readImage asking
// for true gets false.
bool TResourceReader::effective(bool useCache) const {
  return hasCacheOverride() ? getCacheOverride() : useCache;
}

int TResourceReader::getFileCount() const {
  auto* files = m_record ? m_record->files.as<TObjectVector>() : nullptr;
  return files ? files->size() : 0;
}

TResourceFileReader* TResourceReader::getFileReader(int index) const {
  auto* files = m_record ? m_record->files.as<TObjectVector>() : nullptr;
  return files ? static_cast<TResourceFileReader*>(files->elementAt(index)) : nullptr;
}

bool TResourceReader::addFile(const char* name, int flags, int pathMode) {
  if (!m_record || !name) return false;
  // A name already in the list answers true without opening the file again, so the flags passed
  // here change nothing for it.
  for (int i = 0; i < getFileCount(); ++i) {
    if (getFileReader(i)->getFileName() == name) return true;
  }
  TCppSysHeapScope sysHeap(isSystemObject());
  TRef reader(new TResourceFileReader(this));
  if (!reader) return false;
  // The reader joins the list only after a successful open, so a failed load leaves the list as it
  // was.
  if (!reader.as<TResourceFileReader>()->open(name, static_cast<uint32_t>(flags), pathMode)) return false;
  TObjectVector* files = TObjectVector::lazyCreate(m_record->files);
  if (!files) return false;
  files->add(reader.get());
  return true;
}

bool TResourceReader::addFile(const TString& name, int flags, int pathMode) {
  return addFile(name.c_str(), flags, pathMode);
}

// The file id is the little-endian 32-bit value in bytes 8 to 11 of the file: 05 00 00 00 gives 5.
// Every failure answers -1.
int TResourceReader::readFileIdFromFile(const char* path, int pathMode) {
  if (!path) return -1;
  TRef file(TFile::createFile(path, pathMode));
  if (!file) return -1;
  auto* f = file.as<TFile>();
  if (f->open(TFile::MODE_READ) != 0) return -1;
  uint8_t bytes[12];
  int got = 0;
  // One read may deliver fewer bytes than asked for, so it repeats until 12 are in or the file
  // ends or fails.
  while (got < 12) {
    int n = f->read(bytes + got, 12 - got);
    if (n <= 0) break;
    got += n;
  }
  f->close();
  if (got != 12) return -1;
  return static_cast<int>(static_cast<uint32_t>(bytes[8]) | static_cast<uint32_t>(bytes[9]) << 8 |
                          static_cast<uint32_t>(bytes[10]) << 16 | static_cast<uint32_t>(bytes[11]) << 24);
}

bool TResourceReader::replaceFile(const char* name, int flags, int fileId, int pathMode) {
  if (!m_record || !name) return false;
  if (fileId == -1) {
    fileId = readFileIdFromFile(name, 0);
    if (fileId == -1) return false;
  }
  // findFileReader expects a resource id, so the file id is moved to the upper bits: 5 becomes
  // 20971520, which shifts back to 5. The shift is done unsigned to avoid signed overflow.
  TResourceFileReader* old = findFileReader(static_cast<int>(static_cast<uint32_t>(fileId) << 22));
  if (!old) return false;
  // Flags of -1 carry over those of the old file, including whether it is kept aside.
  if (flags == -1) flags = static_cast<int>(old->getOpenFlags());
  if (flags & TResourceFileReader::OPEN_KEEP_ASIDE) {
    TCppSysHeapScope sysHeap(isSystemObject());
    if (!m_record->keptAside) m_record->keptAside = new THashtable();
    auto* aside = m_record->keptAside.as<THashtable>();
    auto* files = m_record->files.as<TObjectVector>();
    if (!aside || !files) return false;
    // Holds the old reader through the swap, since it must go back into the list if the new file
    // does not load.
    TRef keep(old);
    aside->put(old->getFileName(), old);
    files->remove(old);
    TRef earlier;
    // A file set aside earlier returns to service as it is, without being loaded again. If name is
    // the old file's own name, the entry just put is taken out again and the old reader rejoins
    // the list, now at its end.
    if (aside->remove(TString(name), earlier) && earlier) {
      files->add(earlier.get());
      return true;
    }
    if (addFile(name, flags, pathMode)) return true;
    // The new file did not load: the old one stays in service.
    TRef back;
    aside->remove(old->getFileName(), back);
    files->add(old);
    return false;
  }
  // Without the keep-aside flag the same reader object stays in the list and is pointed at the new
  // file.
  return old->reopen(name, static_cast<uint32_t>(flags), pathMode);
}

bool TResourceReader::replaceFile(const TString& name, int flags, int fileId, int pathMode) {
  return replaceFile(name.c_str(), flags, fileId, pathMode);
}

// The upper ten bits choose the file: id 0x01400007 shifts down to 5, and the local part 7 plays
// no role here.
TResourceFileReader* TResourceReader::findFileReader(int id) const {
  // Ids of file 512 and up have a negative file id: no file has one.
  const int fileId = id >> 22;
  if (fileId < 0) return nullptr;
  for (int i = 0; i < getFileCount(); ++i) {
    TResourceFileReader* reader = getFileReader(i);
    if (reader->getFileId() == fileId) return reader;
  }
  return nullptr;
}

// Readers are tried in construction order and the first with a matching file wins. Only the file
// id is compared, so the resource itself may still be absent from that file.
TResourceReader* TResourceReader::findReaderForId(int section, int id) {
  (void)section;
  if (!g_readers) return nullptr;
  for (int i = 0; i < g_readers->size(); ++i) {
    auto* reader = static_cast<TResourceReader*>(g_readers->elementAt(i));
    if (reader && reader->findFileReader(id)) return reader;
  }
  return nullptr;
}

TComponent* TResourceReader::readComponent(int id, bool useCache) {
  TResourceFileReader* file = findFileReader(id);
  return file ? file->readComponentById(id, effective(useCache)) : nullptr;
}

TImage* TResourceReader::readImage(int id, bool useCache, int p1, int p2) {
  const bool cache = effective(useCache);
  if (TResourceFileReader* file = findFileReader(id)) return file->readImage(id, cache, p1, p2);
  // The other reader was chosen because it has the file, so its own lookup succeeds and the
  // request goes no further. Its own cache override, if active, still applies.
  TResourceReader* other = findReaderForId(1, id);
  return other && other != this ? other->readImage(id, cache, p1, p2) : nullptr;
}

TFont* TResourceReader::readFont(int id, bool useCache) {
  const bool cache = effective(useCache);
  if (TResourceFileReader* file = findFileReader(id)) return file->readFont(id, cache);
  TResourceReader* other = findReaderForId(2, id);
  return other && other != this ? other->readFont(id, cache) : nullptr;
}

TComponentUi* TResourceReader::readUi(int id, bool useCache, TComponentUi* ui) {
  const bool cache = effective(useCache);
  if (TResourceFileReader* file = findFileReader(id)) return file->readUi(id, cache, ui);
  TResourceReader* other = findReaderForId(8, id);
  return other && other != this ? other->readUi(id, cache, ui) : nullptr;
}

TString& TResourceReader::readString(TString& out, int id, bool useCache) {
  const bool cache = effective(useCache);
  if (TResourceFileReader* file = findFileReader(id)) return file->readString(out, id, cache);
  TResourceReader* other = findReaderForId(3, id);
  if (other && other != this) return other->readString(out, id, cache);
  // With no matching file the caller's string is emptied, so it does not keep an earlier value.
  out = "";
  return out;
}

TComponent* TResourceReader::loadWindow(int id, bool useCache) {
  if (!m_record) return nullptr;
  m_record->override = 1;
  m_record->cacheFlag = useCache ? 1 : 0;
  // The override must be set before this call, as reads made through this reader while the
  // component is built consult it. It is cleared right after, whether or not a component came
  // back.
  TComponent* component = readComponent(id, useCache);
  m_record->override = 0;
  // Only a window gets this reader as behavior handler; another component, or null, is returned
  // unchanged.
  if (auto* window = dynamic_cast<TWindow*>(component)) window->setBehaviorHandler(this);
  return component;
}
