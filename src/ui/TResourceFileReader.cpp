/*
 * Opens a resource file, checks its directory and turns records, found by section and id, into
 * strings, images, fonts, looks, arrays and component trees. Opening loads the header and its
 * tables into a buffer. A typed read then finds the table entry, enters a RecordScope that
 * confines the stream to that record, and takes its fields through readBytes. A failed read sets a
 * flag that makes later reads fail too, so several fields can be read before one hasFailed check.
 * Component records recurse: the reader for a type calls back here for each child.
 */
#include "ui/TResourceFileReader.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/TClassRegistry.h"
#include "base/TCppSysHeapScope.h"
#include "base/TFile.h"
#include "base/TFont.h"
#include "base/TIntHash.h"
#include "ui/ComponentLevels.h"
#include "base/TIntStringHash.h"
#include "base/TMemoryFile.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/StdReaderWindow.h"
#include "ui/TComponent.h"
#include "ui/TComponentReader.h"
#include "ui/TComponentReaderCreatorTable.h"
#include "ui/TComponentUi.h"
#include "ui/TUiSet.h"
#include "ui/TContainer.h"
#include "ui/TContainerReader.h"
#include "ui/TResourceReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TUiSetRegistry.h"
#include "ui/TWindow.h"
#include "ui/TZimFramework.h"

namespace {

constexpr int kFixedHeaderSize = 28;
constexpr int kEntrySize = 12;

// Little-endian, whatever the byte order of the machine: bytes 1C 00 00 00 give 28. Each byte is
// widened to unsigned before the shift, because shifting a promoted int by 24 could run into its
// sign bit.
uint32_t u32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The sign comes from the top bit of the second byte: FF FF gives -1, and FF 7F gives 32767.
int16_t i16At(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }

// Reads exactly n bytes from the stream.
bool readFully(TFile* file, uint8_t* buffer, int n) {
  int got = 0;
  while (got < n) {
    int r = file->read(buffer + got, n - got);
    // A read may deliver less than asked, so the loop goes on; zero bytes or an error before n is
    // reached counts as failure.
    if (r <= 0) return false;
    got += r;
  }
  return true;
}

struct TypeEntry {
  int typeId;
  const char* className;
  const char* readerName;
};

// Links the type number of a record to the component class and to the class that reads it. One
// reader class may serve two types, as StdReaderScrollPane does for 3 and 12. A null reader name
// means that the number can be resolved to a class but that this table offers no reader for it.
const TypeEntry kTypes[] = {
    {1, "TContainer", "TContainerReader"},
    {2, "TWindow", "StdReaderWindow"},
    {3, "TSoftkeyPane", "StdReaderScrollPane"},
    {10, "TLabel", "StdReaderLabel"},
    {11, "TScrollBar", "StdReaderScrollBar"},
    {12, "TScrollPane", "StdReaderScrollPane"},
    {13, "TList", "StdReaderList"},
    {14, "TTextField", "StdReaderTextField"},
    {20, "TFrame", "StdReaderFrame"},
    {21, "TDialog", "StdReaderDialog"},
    {22, "TMenu", "StdReaderMenu"},
    {25, "TImageLabel", "StdReaderImageLabel"},
    {26, "TButton", "StdReaderButton"},
    {27, "TCheckBox", "StdReaderCheckBox"},
    {28, "TRadioButton", "StdReaderRadioButton"},
    {29, "TSpin", "StdReaderSpin"},
    {30, "TTextArea", "StdReaderTextArea"},
    {50, "TMessageBox", "StdReaderMessageBox"},
    {51, "TStandardDialog", "StdReaderStandardDialog"},
    {52, "TComboBox", "StdReaderComboBox"},
    {53, "TProgressBar", "StdReaderProgressBar"},
    {54, "TSlider", "StdReaderSlider"},
    {71, "TSearchField", "StdReaderSearchField"},
    {72, "TSubTitle", "StdReaderSubTitle"},
    {73, "TTitle", "StdReaderTitle"},
    {74, "TMenubar", "StdReaderMenubar"},
    {76, "TTimePicker", "StdReaderTimePicker"},
    {77, "TTab", "StdReaderTab"},
    // Made in code only: no component record builds one, but look records
    // name its type.
    {78, "TCalendar", nullptr},
    {100, "TLabelEx", "StdReaderLabelEx"},
    {101, "TSlidingTab", "StdReaderSlidingTab"},
    {102, "TMedia", "StdReaderMedia"},
};

const TypeEntry* typeEntry(int typeId) {
  for (const TypeEntry& e : kTypes) {
    if (e.typeId == typeId) return &e;
  }
  return nullptr;
}

// Destroys an object that nobody holds yet.
void discard(TObject* object) {
  if (object == nullptr) return;
  // Nobody has counted a reference yet, so taking one and dropping it brings the count back to
  // zero through the ordinary release. An object that somebody does hold survives this.
  object->addRef();
  object->release();
}

}  // namespace

// What loadHeader gathers about one file. There is no destructor that frees the buffer: a header
// must end either in clear() or in adopt(), which moves the buffer to the reader's record.
struct TResourceFileReader::Header {
  TRef stream;
  uint8_t* buffer = nullptr;
  int bufferSize = 0;
  // Points into buffer, so a table is valid just as long as the buffer is. A section the directory
  // does not name keeps a count of 0, and findRecord then finds nothing in it.
  struct Table {
    const uint8_t* first = nullptr;
    uint32_t count = 0;
  } tables[RES_SECTION_COUNT];
  int16_t fileId = 0;
  int64_t fileSize = 0;

  void clear() {
    // The stream goes before the buffer, because in memory mode it was made over these bytes.
    if (stream) stream.as<TFile>()->close();
    stream.release();
    delete[] buffer;
    buffer = nullptr;
    bufferSize = 0;
    for (Table& t : tables) t = Table();
    fileSize = 0;
  }
};

// State behind the reader. While a file is open, pos mirrors the position of the stream, and start
// and limit bound the record being read; outside a record they span the whole file. The caches
// outlive a close(false), so that reopen can refresh the objects already handed out.
struct TResourceFileReader::Record {
  TResourceReader* owner = nullptr;
  Header header;
  TString fileName;
  uint32_t flags = 0;
  bool open = false;
  TRef caches[CACHE_COUNT];  // TIntHash each
  // The ids put into the cache of the same index, each listed once; reopen walks these lists to
  // refresh the cached objects.
  std::vector<int> cachedIds[CACHE_COUNT];
  TRef strings;  // TIntStringHash
  int64_t pos = 0;
  int64_t start = 0;  // start of the record being read
  int64_t limit = 0;  // end of the record being read
  bool failed = false;
  int depth = 0;
  bool skipped = false;  // the last component record was read past
};

// The allocation may yield null, which is why the public methods test m_record first and answer
// with an empty result.
TResourceFileReader::TResourceFileReader(TResourceReader* owner) : m_record(new (std::nothrow) Record) {
  if (m_record) m_record->owner = owner;
}

TResourceFileReader::~TResourceFileReader() {
  if (!m_record) return;
  close(true);
  delete m_record;
}

// ---------------------------------------------------------------- opening

bool TResourceFileReader::loadHeader(Header& header, TObject* streamObject, uint32_t flags) {
  auto* file = static_cast<TFile*>(streamObject);
  // Seeking to the end and asking for the position gives the real size, against which the sizes
  // claimed in the header are checked.
  if (file->seek(0, TFile::SEEK_FROM_END) != 0) return false;
  const int actualSize = file->getFilePos();
  if (actualSize < kFixedHeaderSize || file->seek(0, TFile::SEEK_FROM_START) != 0) return false;
  uint8_t fixed[kFixedHeaderSize];
  if (!readFully(file, fixed, kFixedHeaderSize)) return false;
  const uint32_t headerSize = u32At(fixed + 12);
  const uint32_t fileSizeField = u32At(fixed + 16);
  // The header must hold at least its fixed part and cannot be longer than the file. This bounds
  // the allocation below by the real file size.
  if (headerSize < static_cast<uint32_t>(kFixedHeaderSize) || headerSize > static_cast<uint32_t>(actualSize)) {
    return false;
  }

  // Normally just the header is loaded and records are read from the file later. In memory mode
  // the size named by the header is loaded in one piece, and bytes after it in the file are
  // ignored.
  int loadSize = static_cast<int>(headerSize);
  if (flags & OPEN_IN_MEMORY) {
    if (fileSizeField < headerSize || fileSizeField > static_cast<uint32_t>(actualSize)) return false;
    loadSize = static_cast<int>(fileSizeField);
  }
  auto* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(loadSize)];
  if (!buffer) return false;
  if (file->seek(0, TFile::SEEK_FROM_START) != 0 || !readFully(file, buffer, loadSize)) {
    delete[] buffer;
    return false;
  }
  header.buffer = buffer;
  header.bufferSize = loadSize;
  // In memory mode the file ends where the loaded bytes end. The check of the record entries below
  // therefore also keeps each record inside the buffer, which readImageRecord relies on when it
  // points straight into it.
  header.fileSize = (flags & OPEN_IN_MEMORY) ? loadSize : actualSize;

  // The directory and every record table lie inside the header; every record
  // lies inside the file.
  const int dirOffset = i16At(buffer + 24);
  const int dirLength = i16At(buffer + 26);
  if (dirOffset < 0 || dirLength < 0) return false;
  // A remainder is ignored: a length of 40 gives 3 entries of 12 bytes, and the last 4 bytes are
  // not looked at.
  const int entries = dirLength / kEntrySize;
  if (static_cast<int64_t>(dirOffset) + static_cast<int64_t>(entries) * kEntrySize > headerSize) return false;
  for (int i = 0; i < entries; ++i) {
    const uint8_t* entry = buffer + dirOffset + i * kEntrySize;
    const uint32_t type = u32At(entry);
    const uint32_t tableOffset = u32At(entry + 4);
    const uint32_t count = u32At(entry + 8);
    if (type >= RES_SECTION_COUNT) return false;
    // The sum is formed in 64 bits. In 32 bits an offset of 0xFFFFFFF0 with two entries would wrap
    // round to 8 and pass the test.
    if (static_cast<uint64_t>(tableOffset) + static_cast<uint64_t>(count) * kEntrySize > headerSize) return false;
    const uint8_t* table = buffer + tableOffset;
    for (uint32_t r = 0; r < count; ++r) {
      const uint8_t* rec = table + r * kEntrySize;
      // Checked once here for each entry, so that later lookups can use the offset and size as
      // they stand. Again the sum is 64 bits wide.
      if (static_cast<uint64_t>(u32At(rec + 4)) + u32At(rec + 8) > static_cast<uint64_t>(header.fileSize)) {
        return false;
      }
    }
    // When the directory names a section twice, the later entry replaces the earlier one.
    header.tables[type].first = table;
    header.tables[type].count = count;
  }
  header.fileId = static_cast<int16_t>(u32At(buffer + 8) & 0xFFFF);

  if (flags & OPEN_IN_MEMORY) {
    // The bytes are all in the buffer now, so the file is closed and a memory stream takes its
    // place; the later reads do not need to know the difference.
    file->close();
    auto* memory = new TMemoryFile(buffer, loadSize);
    if (!memory) return false;
    header.stream = memory;
    memory->open(TFile::MODE_READ);
  } else {
    header.stream = file;
  }
  // Leaves the stream just behind the header, the position that adopt() records in pos.
  return header.stream.as<TFile>()->seek(static_cast<int>(headerSize), TFile::SEEK_FROM_START) >= 0;
}

namespace {

// Opens the file for reading; null when it cannot be.
TFile* openStream(const char* name, int pathMode) {
  if (!name) return nullptr;
  TFile* file = TFile::createFile(name, pathMode);
  if (!file) return nullptr;
  if (file->open(TFile::MODE_READ) != 0) {
    discard(file);
    return nullptr;
  }
  return file;
}

}  // namespace

void TResourceFileReader::adopt(Header& header) {
  Record& r = *m_record;
  r.header.clear();
  // The record takes its reference before the local header drops its own, so the stream is not
  // destroyed in between.
  r.header.stream = header.stream.get();
  header.stream.release();
  r.header.buffer = header.buffer;
  r.header.bufferSize = header.bufferSize;
  // The buffer has changed owner; a later clear() on the local header must not delete it.
  header.buffer = nullptr;
  for (int i = 0; i < RES_SECTION_COUNT; ++i) r.header.tables[i] = header.tables[i];
  r.header.fileId = header.fileId;
  r.header.fileSize = header.fileSize;
  r.open = true;
  r.pos = u32At(r.header.buffer + 12);
  r.start = 0;
  // No record is being read yet, so the limit is the end of the file. A RecordScope narrows it and
  // puts it back.
  r.limit = r.header.fileSize;
  r.failed = false;
  r.depth = 0;
}

bool TResourceFileReader::open(const char* name, uint32_t flags, int pathMode) {
  if (!m_record) return false;
  m_record->flags = flags;
  // The old file is given up before the new one is tried, so a failed open leaves the reader
  // closed, with its cached objects kept. reopen() works in the other order.
  close(false);
  TFile* file = openStream(name, pathMode);
  if (!file) return false;
  // Keeps the file alive while the header is loaded. Afterwards the header's stream holds it in
  // file mode, while in memory mode the file goes away with this reference.
  TRef hold(file);
  Header header;
  if (!loadHeader(header, file, flags)) {
    header.clear();
    file->close();
    return false;
  }
  adopt(header);
  m_record->fileName = name;
  return true;
}

bool TResourceFileReader::close(bool clearCaches) {
  if (!m_record) return false;
  Record& r = *m_record;
  r.header.clear();
  r.open = false;
  r.pos = r.start = r.limit = 0;
  if (clearCaches) {
    for (int i = 0; i < CACHE_COUNT; ++i) {
      // Component readers depend on the type number and not on the contents of a file, so they
      // stay cached from one file to the next.
      if (i == CACHE_READERS) continue;
      if (r.caches[i]) r.caches[i].as<TIntHash>()->removeAll();
      r.cachedIds[i].clear();
    }
    if (r.strings) r.strings.as<TIntStringHash>()->removeAll();
  }
  return true;
}

bool TResourceFileReader::reopen(const char* name, uint32_t flags, int pathMode) {
  if (!m_record) return false;
  TFile* file = openStream(name, pathMode);
  if (!file) return false;
  TRef hold(file);
  // The new header is loaded and checked completely before the old file is closed, so a failure
  // here leaves the reader on the old file as it was.
  Header header;
  if (!loadHeader(header, file, flags)) {
    header.clear();
    file->close();
    return false;
  }
  close(false);
  adopt(header);
  Record& r = *m_record;
  r.flags = flags;
  r.fileName = name;
  TCppSysHeapScope sysHeap(isSystemObject());

  if ((flags & REFRESH_STRINGS) && r.strings) {
    auto* strings = r.strings.as<TIntStringHash>();
    int* keys = nullptr;
    const int n = strings->getKeys(keys);
    for (int i = 0; i < n; ++i) {
      TString text;
      readString(text, keys[i], false);
      // The cached string takes the new text, and with it every string
      // handed out from it; no other string's characters are written.
      TIntStringHash::Entry* entry = strings->findEntry(keys[i]);
      if (entry && !entry->value.refreshShared(text)) entry->value = text;
    }
    delete[] keys;
  }
  if ((flags & REFRESH_UIS) && r.caches[CACHE_UIS]) {
    auto* cache = r.caches[CACHE_UIS].as<TIntHash>();
    for (int id : r.cachedIds[CACHE_UIS]) {
      TRef cached;
      if (!cache->get(id, cached)) continue;
      const uint8_t* record = findRecord(RES_SECTION_UIS, id);
      // An id that the new file no longer has keeps its old look.
      if (!record) continue;
      TRef fresh(readUiRecord(record, nullptr));
      if (fresh && fresh.get() != cached.get()) {
        // The new look is copied into the cached object instead of replacing it, because
        // components already hold that object and would not see a replacement.
        cached.as<TComponentUi>()->copyFrom(fresh.as<TComponentUi>());
      }
    }
  }
  if ((flags & REFRESH_FONTS) && r.caches[CACHE_FONTS]) {
    auto* cache = r.caches[CACHE_FONTS].as<TIntHash>();
    for (int id : r.cachedIds[CACHE_FONTS]) {
      TRef cached;
      if (!cache->get(id, cached)) continue;
      TRef fresh(readFont(id, false));
      // The cached font shares the new native font by reference count; the
      // new font drops its own reference when it goes.
      if (fresh) fresh.as<TFont>()->copyData(cached.as<TFont>());
    }
  }
  if (flags & REFRESH_COMPONENTS) {
    // Cached components are dropped, not updated: the next readComponentById builds a new tree,
    // while trees already handed out stay as they are.
    if (r.caches[CACHE_COMPONENTS]) r.caches[CACHE_COMPONENTS].as<TIntHash>()->removeAll();
    r.cachedIds[CACHE_COMPONENTS].clear();
  }
  return true;
}

// ---------------------------------------------------------------- state

uint32_t TResourceFileReader::getOpenFlags() const { return m_record ? m_record->flags : 0; }
TString TResourceFileReader::getFileName() const { return m_record ? m_record->fileName : TString(); }
int TResourceFileReader::getFileId() const { return m_record ? m_record->header.fileId : 0; }
TResourceReader* TResourceFileReader::getOwner() const { return m_record ? m_record->owner : nullptr; }
void TResourceFileReader::setOwner(TResourceReader* owner) {
  if (m_record) m_record->owner = owner;
}
bool TResourceFileReader::isOpen() const { return m_record && m_record->open; }
bool TResourceFileReader::hasFailed() const { return !m_record || m_record->failed; }
void TResourceFileReader::setFailed() {
  if (m_record) m_record->failed = true;
}
int TResourceFileReader::getDepth() const { return m_record ? m_record->depth : 0; }
void TResourceFileReader::setDepth(int depth) {
  if (m_record) m_record->depth = depth;
}

// An override set on the owner wins in both directions: it can switch the cache on for a caller
// that passed false and off for one that passed true.
bool TResourceFileReader::effectiveCache(bool useCache) const {
  TResourceReader* owner = getOwner();
  if (owner && owner->hasCacheOverride()) return owner->getCacheOverride();
  return useCache;
}

// Counts to the end of the record being read, not of the file, so a damaged length cannot lead a
// read into the next record.
int64_t TResourceFileReader::remaining() const {
  if (!m_record || !m_record->open) return 0;
  return m_record->limit - m_record->pos;
}

bool TResourceFileReader::seekTo(int64_t position) {
  Record& r = *m_record;
  // The end of the file itself is a valid position. The bounds of the current record are not
  // checked here, since RecordScope has to move between records.
  if (!r.open || position < 0 || position > r.header.fileSize) return false;
  if (r.header.stream.as<TFile>()->seek(static_cast<int>(position), TFile::SEEK_FROM_START) < 0) return false;
  r.pos = position;
  return true;
}

// Turns the reader to another record and back, so that a look or a string can be read in the
// middle of a component record. It saves position, bounds and failure flag, and starts with the
// flag cleared. If the record is null or the seek fails, m_ok is not set and the bounds stay as
// they were.
TResourceFileReader::RecordScope::RecordScope(TResourceFileReader* reader, const uint8_t* record)
    : m_reader(reader) {
  Record& r = *reader->m_record;
  m_pos = r.pos;
  m_start = r.start;
  m_limit = r.limit;
  m_failed = r.failed;
  r.failed = false;
  if (!record) return;
  const int64_t offset = u32At(record + 4);
  const int64_t size = u32At(record + 8);
  if (!reader->seekTo(offset)) return;
  r.start = offset;
  r.limit = offset + size;
  m_size = static_cast<int>(size);
  m_ok = true;
}

TResourceFileReader::RecordScope::~RecordScope() {
  Record& r = *m_reader->m_record;
  if (r.open && r.pos != m_pos) m_reader->seekTo(m_pos);
  r.start = m_start;
  r.limit = m_limit;
  // The outer flag comes back, and a failure inside the scope is forgotten. Whoever opens a scope
  // must therefore ask hasFailed() before the scope ends.
  r.failed = m_failed;
}

// ---------------------------------------------------------------- caches

TObject* TResourceFileReader::cacheGet(int which, int id) {
  TRef& slot = m_record->caches[which];
  if (!slot) return nullptr;
  TRef out;
  if (!slot.as<TIntHash>()->get(id, out)) return nullptr;
  return out.get();  // the cache keeps its reference
}

void TResourceFileReader::cachePut(int which, int id, TObject* object) {
  TRef& slot = m_record->caches[which];
  if (!slot) slot = new TIntHash();
  if (!slot || !object) return;
  auto* hash = slot.as<TIntHash>();
  // The id is listed just on its first put; a second put under the same id replaces the object
  // without a duplicate in the list.
  if (!hash->findEntry(id)) m_record->cachedIds[which].push_back(id);
  hash->put(id, object);
}

TObject* TResourceFileReader::cachedReader(int typeId) { return cacheGet(CACHE_READERS, typeId); }

void TResourceFileReader::cacheReader(int typeId, TObject* reader) { cachePut(CACHE_READERS, typeId, reader); }

// ---------------------------------------------------------------- lookup

const uint8_t* TResourceFileReader::findRecord(int section, int id) const {
  // An entry is 12 bytes: the id at 0, the offset in the file at 4 and the size at 8. The search
  // is linear, and with duplicate ids the first entry wins. The pointer returned lies in the
  // header buffer and ends with it at the next close or open.
  if (!m_record || !m_record->open || section < 0 || section >= RES_SECTION_COUNT) return nullptr;
  const Header::Table& table = m_record->header.tables[section];
  for (uint32_t i = 0; i < table.count; ++i) {
    const uint8_t* rec = table.first + i * kEntrySize;
    if (static_cast<int>(u32At(rec)) == id) return rec;
  }
  return nullptr;
}

const char* TResourceFileReader::getClassNameForType(int typeId) {
  const TypeEntry* e = typeEntry(typeId);
  return e ? e->className : nullptr;
}

const char* TResourceFileReader::getReaderNameForType(int typeId) {
  const TypeEntry* e = typeEntry(typeId);
  return e ? e->readerName : nullptr;
}

const TClass* TResourceFileReader::getClassForType(int typeId) {
  // These three classes are referenced directly; the rest are looked up by name, and the result
  // depends on which classes are known at run time.
  switch (typeId) {
    case 1:
      return &TContainer::s_class;
    case 2:
      return &TWindow::s_class;
    case 3:
      return &TSoftkeyPane::s_class;
    default:
      break;
  }
  return TZIM_findKnownClass(getClassNameForType(typeId));
}

// Finds the reader for a type in a fixed order: the cache, a registered creator, the two readers
// built in here, then the class registry by reader name. A creator can thus replace even the
// built-in ones, but only before the first use of the type, since the result is cached. Null means
// that records of this type are read past.
TComponentReader* TResourceFileReader::getComponentReader(int typeId) {
  if (!m_record) return nullptr;
  if (TObject* cached = cachedReader(typeId)) return static_cast<TComponentReader*>(cached);
  TCppSysHeapScope sysHeap(isSystemObject());
  TComponentReader* reader = nullptr;
  if (TComponentReaderCreatorTable::Creator creator = TComponentReaderCreatorTable::lookup(typeId)) {
    reader = creator();
  }
  if (!reader) {
    if (typeId == 1) {
      reader = new TContainerReader();
    } else if (typeId == 2) {
      reader = new StdReaderWindow();
    } else if (const char* name = getReaderNameForType(typeId)) {
      // The widget readers live above this layer: made by their class records.
      TClassRegistry* registry = TClass::getRegistry();
      const TClass* record = registry ? registry->get(TString(name)) : nullptr;
      TObject* object = TClass::newInstance(record, nullptr);
      reader = dynamic_cast<TComponentReader*>(object);
      // An object of some other class is of no use here and has no holder yet, so it is destroyed.
      if (object && !reader) discard(object);
    }
  }
  if (reader) cacheReader(typeId, reader);
  return reader;
}

// ---------------------------------------------------------------- stream reads

bool TResourceFileReader::readBytes(void* buffer, int n) {
  if (!m_record || !m_record->open || n < 0) {
    setFailed();
    return false;
  }
  Record& r = *m_record;
  if (r.failed || n > remaining()) {
    r.failed = true;
    return false;
  }
  if (n == 0) return true;
  auto* file = r.header.stream.as<TFile>();
  if (!buffer || !readFully(file, static_cast<uint8_t*>(buffer), n)) {
    r.failed = true;
    // A short read may have moved the stream, so it is set back to match pos, which has not
    // changed.
    seekTo(r.pos);
    return false;
  }
  r.pos += n;
  return true;
}

uint32_t TResourceFileReader::readU32() {
  uint8_t b[4];
  // The failure value is also the word that ends a property list, so skipRecordBody stops on
  // either.
  if (!readBytes(b, 4)) return 0xFFFFFFFFu;
  return u32At(b);
}

int16_t TResourceFileReader::readI16() {
  uint8_t b[2];
  if (!readBytes(b, 2)) return -1;
  return i16At(b);
}

uint8_t TResourceFileReader::readU8() {
  uint8_t b = 0xFF;
  if (!readBytes(&b, 1)) return 0xFF;
  return b;
}

bool TResourceFileReader::readBool() { return readU8() != 0; }

int TResourceFileReader::readInt() { return static_cast<int>(readU32()); }

CZimPoint& TResourceFileReader::readPoint(CZimPoint& out) {
  out.x = readInt();
  out.y = readInt();
  return out;
}

TDimension& TResourceFileReader::readSize(TDimension& out) {
  out.width = readInt();
  out.height = readInt();
  return out;
}

TRectangle& TResourceFileReader::readRect16(TRectangle& out) {
  int v[4];
  // Widened without sign: a stored FF FF becomes 65535, not -1. The other 16-bit fields keep their
  // sign.
  for (int& x : v) x = static_cast<uint16_t>(readI16());
  out = TRectangle(v[0], v[1], v[2], v[3]);
  return out;
}

TRectangle& TResourceFileReader::readRect(TRectangle& out) {
  int v[4];
  for (int& x : v) x = readInt();
  out = TRectangle(v[0], v[1], v[2], v[3]);
  return out;
}

bool TResourceFileReader::stepBack(int n) {
  if (!m_record || !m_record->open || n < 0) return false;
  Record& r = *m_record;
  // Cannot go back past the beginning of the current record. Its use is to return a word that was
  // read just to see which tag comes next.
  if (r.pos - n < r.start) return false;
  return seekTo(r.pos - n);
}

TString& TResourceFileReader::readInlineString(TString& out) {
  const uint32_t n = readU32();
  if (hasFailed()) {
    out = "";
    return out;
  }
  // The length is checked against the fixed maximum and against the rest of the record before
  // memory is taken for it. A length of 100 with 20 bytes left fails here without allocating.
  if (n > static_cast<uint32_t>(kMaxStringLength) || static_cast<int64_t>(n) > remaining()) {
    setFailed();
    out = "";
    return out;
  }
  if (n == 0) {
    out = "";
    return out;
  }
  std::vector<char> bytes(n);
  if (!readBytes(bytes.data(), static_cast<int>(n))) {
    out = "";
    return out;
  }
  // The length is passed along because the stored bytes carry no terminating zero that the reader
  // checks for.
  out.assignData(bytes.data(), static_cast<int>(n));
  return out;
}

TString& TResourceFileReader::readStringRef(TString& out) {
  const uint8_t flag = readU8();
  if (hasFailed()) {
    out = "";
    return out;
  }
  // Three layouts are possible: flag 0 and an inline string; a nonzero flag and a nonzero id; or a
  // nonzero flag, the id 0 and then an inline string. skipValue has to follow the same rules.
  if (flag != 0) {
    const int id = readInt();
    if (hasFailed()) {
      out = "";
      return out;
    }
    if (id != 0) {
      // An id tells which file it belongs to. Ids of this file are read here and others go through
      // the owner, unless the open flags direct every string id to this file.
      if ((getOpenFlags() & OPEN_LOCAL_STRINGS) || ZimResourceId::fileIdOf(id) == getFileId()) {
        return readString(out, id, true);
      }
      if (TResourceReader* owner = getOwner()) return owner->readString(out, id, true);
      out = "";
      return out;
    }
  }
  return readInlineString(out);
}

TImage* TResourceFileReader::readImageRef() {
  const int id = readInt();
  if (hasFailed()) return nullptr;
  if (ZimResourceId::fileIdOf(id) == getFileId()) return readImage(id, true, -1, -1);
  if (TResourceReader* owner = getOwner()) return owner->readImage(id, true, -1, -1);
  return nullptr;
}

TFont* TResourceFileReader::readFontRef() {
  const int id = readInt();
  if (hasFailed()) return nullptr;
  if (ZimResourceId::fileIdOf(id) == getFileId()) return readFont(id, true);
  if (TResourceReader* owner = getOwner()) return owner->readFont(id, true);
  return nullptr;
}

TBackground* TResourceFileReader::readImageBackground() {
  TRef image(readImageRef());
  // The four insets are read even when there is no image, so that the stream stands at the next
  // field. They are stored left, right, top, bottom, while the rectangle is given left, top,
  // right, bottom.
  const int left = readI16();
  const int right = readI16();
  const int top = readI16();
  const int bottom = readI16();
  if (!image || hasFailed()) return nullptr;
  TCppSysHeapScope sysHeap(isSystemObject());
  auto* background = new TBackground();
  if (!background) return nullptr;
  background->setImage(image.as<TImage>(), TRectangle(left, top, right, bottom));
  return background;
}

int TResourceFileReader::readImageRefs(TRef* images, int n) {
  int found = 0;
  for (int i = 0; i < n; ++i) {
    TRef image(readImageRef());
    if (image) ++found;
    // A missing image still fills its slot with null, so the index of a slot remains the position
    // in the record. Without an array the references are read past and counted.
    if (images) images[i] = image;
  }
  return found;
}

// ---------------------------------------------------------------- typed reads

TString& TResourceFileReader::readString(TString& out, int id, bool useCache) {
  if (!m_record) {
    out = "";
    return out;
  }
  const bool cache = effectiveCache(useCache);
  // A cached string is answered without touching the file, so it can be had even after
  // close(false).
  if (cache && m_record->strings && m_record->strings.as<TIntStringHash>()->get(id, out)) return out;
  const uint8_t* record = findRecord(RES_SECTION_STRINGS, id);
  if (!record) {
    out = "";
    return out;
  }
  TString text;
  {
    // The scope ends before the string is cached, which puts the stream back to where the caller
    // was reading. The failure check stands inside it, since leaving the scope restores the old
    // flag.
    RecordScope scope(this, record);
    if (!scope.ok()) {
      out = "";
      return out;
    }
    readInlineString(text);
    if (hasFailed()) {
      out = "";
      return out;
    }
  }
  if (cache) {
    // Strings handed out from the cache share a text that a re-open with
    // the string-refresh bit replaces for all of them.
    TCppSysHeapScope sysHeap(isSystemObject());
    text = TString::makeRefreshable(text);
    if (!m_record->strings) m_record->strings = new TIntStringHash();
    if (m_record->strings) m_record->strings.as<TIntStringHash>()->put(id, text);
  }
  out = text;
  return out;
}

TImage* TResourceFileReader::readImageRecord(const uint8_t* record, int p1, int p2) {
  RecordScope scope(this, record);
  if (!scope.ok() || scope.size() <= 0) return nullptr;
  const int size = scope.size();
  TCppSysHeapScope sysHeap(isSystemObject());
  if (getOpenFlags() & OPEN_IN_MEMORY) {
    // In memory mode the bytes are already there, and an image marked RAW is made from them
    // directly, without the copy below. If that gives no image, the ordinary path is tried with
    // the same bytes.
    const uint8_t* data = m_record->header.buffer + u32At(record + 4);
    if (size >= 3 && std::memcmp(data, "RAW", 3) == 0) {
      if (TImage* image = TImage::createImage(data, size, p1, p2)) return image;
    }
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (!readBytes(bytes.data(), size)) return nullptr;
  return TImage::createImage(bytes.data(), size, p1, p2);
}

TImage* TResourceFileReader::readImage(int id, bool useCache, int p1, int p2) {
  if (!m_record) return nullptr;
  const bool cache = effectiveCache(useCache);
  if (cache) {
    // The key is the id alone. On a hit p1 and p2 play no part: the image comes back as it was
    // made at the first read.
    if (TObject* hit = cacheGet(CACHE_IMAGES, id)) return static_cast<TImage*>(hit);
  }
  const uint8_t* record = findRecord(RES_SECTION_IMAGES, id);
  if (!record) return nullptr;
  TImage* image = readImageRecord(record, p1, p2);
  if (image && cache) cachePut(CACHE_IMAGES, id, image);
  return image;
}

TFont* TResourceFileReader::readFontRecord() {
  const uint32_t kind = readU32();
  TString face;
  readInlineString(face);
  if (hasFailed()) return nullptr;
  if (kind == 0) {
    // This word is not used, but it has to be consumed to reach the height that follows it.
    readU32();
    const int height = readInt();
    const int style = readInt();
    const int extra = readInt();
    if (hasFailed()) return nullptr;
    return new TFont(face.c_str(), height, static_cast<TFont::FontStyle>(style), extra);
  }
  if (kind == 1) {
    const int size = readInt();
    const int style = readInt();
    if (hasFailed()) return nullptr;
    return new TFont(face.c_str(), static_cast<TFont::FontSize>(size), static_cast<TFont::FontStyle>(style));
  }
  // The record of another kind has an unknown layout, so no font is made from it.
  return nullptr;
}

TFont* TResourceFileReader::readFont(int id, bool useCache) {
  if (!m_record) return nullptr;
  const bool cache = effectiveCache(useCache);
  if (cache) {
    if (TObject* hit = cacheGet(CACHE_FONTS, id)) return static_cast<TFont*>(hit);
  }
  const uint8_t* record = findRecord(RES_SECTION_FONTS, id);
  if (!record) return nullptr;
  TFont* font = nullptr;
  {
    RecordScope scope(this, record);
    if (!scope.ok()) return nullptr;
    TCppSysHeapScope sysHeap(isSystemObject());
    font = readFontRecord();
  }
  if (font && cache) cachePut(CACHE_FONTS, id, font);
  return font;
}

// Fills the given look, or makes one for the class the record names when ui is null. A look made
// here is destroyed again on failure; one passed in stays with the caller, who must not use it
// after a null answer, as readSkin may have filled part of it.
TComponentUi* TResourceFileReader::readUiRecord(const uint8_t* record, TComponentUi* ui) {
  RecordScope scope(this, record);
  if (!scope.ok()) return nullptr;
  const uint32_t typeWord = readU32();
  if (hasFailed()) return nullptr;
  TCppSysHeapScope sysHeap(isSystemObject());
  bool made = false;
  // The type number is the low 22 bits; the bits above are masked off. The word 0x0040000C gives
  // 12, the scroll pane.
  const TClass* componentClass = getClassForType(static_cast<int>(typeWord & 0x3FFFFFu));
  if (ui) {
    // The record must be one of the look it fills: another class's fields
    // would be misread.
    TUiSet* set = TUiSetRegistry::findByName(TString("yuxs"));
    const TClass* lookClass = set && componentClass ? set->getLookClass(componentClass) : nullptr;
    if (set && (!componentClass || (lookClass && lookClass != ui->getClass()))) return nullptr;
  } else {
    if (!componentClass) return nullptr;
    ui = TUiSetRegistry::createComponentUi(componentClass, TString("yuxs"));
    if (!ui) return nullptr;
    made = true;
  }
  ui->readSkin(this);
  // Still inside the scope, so this flag tells of this record alone.
  if (hasFailed()) {
    if (made) discard(ui);
    return nullptr;
  }
  return ui;
}

TComponentUi* TResourceFileReader::readUi(int id, bool useCache, TComponentUi* ui) {
  if (!m_record) return nullptr;
  const bool cache = effectiveCache(useCache);
  if (cache) {
    // A hit returns the cached look and leaves the ui argument untouched, so the caller has to use
    // the result and not the object it passed in.
    if (TObject* hit = cacheGet(CACHE_UIS, id)) return static_cast<TComponentUi*>(hit);
  }
  const uint8_t* record = findRecord(RES_SECTION_UIS, id);
  if (!record) return nullptr;
  TComponentUi* result = readUiRecord(record, ui);
  if (result && cache) cachePut(CACHE_UIS, id, result);
  return result;
}

uint8_t* TResourceFileReader::readData(int id, int& size) {
  const uint8_t* record = findRecord(RES_SECTION_DATA, id);
  if (!record) return nullptr;
  RecordScope scope(this, record);
  if (!scope.ok()) return nullptr;
  const int n = scope.size();
  // An empty record gives a one-byte array with size 0, so null stands for failure only. The
  // caller owns the array and frees it with delete[]; size is not written on failure.
  auto* bytes = new (std::nothrow) uint8_t[n > 0 ? n : 1];
  if (!bytes) return nullptr;
  if (!readBytes(bytes, n)) {
    delete[] bytes;
    return nullptr;
  }
  size = n;
  return bytes;
}

// Shared body of the array reads: a count word, then that many elements taken by readOne. The
// caller owns the result and frees it with delete[]. An empty array is a valid non-null result
// with count 0, and count is left alone on failure.
template <class T, class ReadOne>
T* TResourceFileReader::readArray(int section, int id, int& count, ReadOne readOne) {
  const uint8_t* record = findRecord(section, id);
  if (!record) return nullptr;
  RecordScope scope(this, record);
  if (!scope.ok()) return nullptr;
  const uint32_t n = readU32();
  // Each element takes at least 4 bytes, so a count the record cannot hold is refused before
  // allocating. A 12-byte record has 8 bytes left after its count and can hold at most 2 elements.
  if (hasFailed() || static_cast<int64_t>(n) * 4 > remaining()) return nullptr;
  auto* values = new (std::nothrow) T[n > 0 ? n : 1];
  if (!values) return nullptr;
  // The loop needs no check of its own: after a failure the remaining reads return at once, and
  // the array is deleted below.
  for (uint32_t i = 0; i < n; ++i) readOne(values[i]);
  if (hasFailed()) {
    delete[] values;
    return nullptr;
  }
  count = static_cast<int>(n);
  return values;
}

uint32_t* TResourceFileReader::readIntArray(int id, int& count) {
  return readArray<uint32_t>(RES_SECTION_INT_ARRAYS, id, count, [this](uint32_t& v) { v = readU32(); });
}

TString* TResourceFileReader::readStringArray(int id, int& count) {
  // Every string takes at least its 4-byte length.
  return readArray<TString>(RES_SECTION_STRING_ARRAYS, id, count, [this](TString& s) { readInlineString(s); });
}

// ---------------------------------------------------------------- components

TComponent* TResourceFileReader::readComponentById(int id, bool useCache) {
  if (!m_record) return nullptr;
  // Here the argument decides alone; the owner's override is not asked. A hit gives the same
  // component object again and not a second tree.
  if (useCache) {
    if (TObject* hit = cacheGet(CACHE_COMPONENTS, id)) return static_cast<TComponent*>(hit);
  }
  const uint8_t* record = findRecord(RES_SECTION_COMPONENTS, id);
  if (!record) return nullptr;
  TComponent* component = nullptr;
  {
    // The scope lets a component be read by id while another record is being read; the outer
    // position, bounds and failure flag return at its end.
    RecordScope scope(this, record);
    if (!scope.ok()) return nullptr;
    component = readComponentRecord();
    if (component && hasFailed()) {
      discard(component);
      component = nullptr;
    }
  }
  // Cached only when the whole tree was read, so a failed record is tried afresh at the next call.
  if (component && useCache) cachePut(CACHE_COMPONENTS, id, component);
  return component;
}

namespace {

// The chain tables: the framework's own first, then those added.
constexpr int kMaxChainTables = 4;
std::span<const restab::RecordChain> g_chainTables[kMaxChainTables] = {restab::kFrameworkChains};
int g_chainTableCount = 1;

std::span<const restab::Level* const> chainFor(int typeId, bool hasChildren) {
  // Tables are searched in the order they were added, with the framework's first, so an added
  // chain cannot change the meaning of a framework type.
  for (int i = 0; i < g_chainTableCount; ++i)
    for (const restab::RecordChain& chain : g_chainTables[i])
      if (chain.typeId == typeId) return chain.levels;
  // A type nobody knows: what every record has.
  static constexpr const restab::Level* kComponentOnly[] = {&restab::kComponentLevel};
  // Having children suggests a container, so its tags are accepted as well. Without them an
  // unknown type would stop at the component level, and the values of container tags would be
  // taken for tags.
  if (hasChildren) return restab::kContainerChain;
  return kComponentOnly;
}

const restab::Tag* tagIn(std::span<const restab::Level* const> levels, int tag) {
  for (const restab::Level* level : levels)
    for (const restab::Tag& t : level->tags)
      if (t.tag == tag) return &t;
  return nullptr;
}

}  // namespace

void TResourceFileReader::addRecordChains(std::span<const restab::RecordChain> chains) {
  // A table is recognized by its address, so adding the same one again has no effect. The spans
  // are kept without a copy, and the tables must therefore live as long as records are read.
  for (int i = 0; i < g_chainTableCount; ++i)
    if (g_chainTables[i].data() == chains.data()) return;
  // With the framework's own in the first slot there is room for three more; a table beyond that
  // is ignored without a report.
  if (g_chainTableCount < kMaxChainTables) g_chainTables[g_chainTableCount++] = chains;
}

// Consumes exactly the bytes that the matching read function would take, without loading a
// resource. An image background, for example, is 4 bytes of id and four 2-byte insets, 12 in all,
// as in readImageBackground. A change to a stored form has to be made in both places.
void TResourceFileReader::skipValue(restab::Form form) {
  using restab::Form;
  TString text;
  switch (form) {
    case Form::U8:
    case Form::Bool: readU8(); break;
    case Form::I16: readI16(); break;
    case Form::Rect16:
      for (int i = 0; i < 4; ++i) readI16();
      break;
    case Form::Rect:
    case Form::Insets:
      for (int i = 0; i < 4; ++i) readU32();
      break;
    case Form::Point:
    case Form::Size:
      readU32();
      readU32();
      break;
    case Form::StringRef: {
      // Only the reference is read; a string resource is not looked up.
      if (readU8() != 0 && readInt() != 0) break;
      readInlineString(text);
      break;
    }
    case Form::InlineString: readInlineString(text); break;
    case Form::ImageBackground:
      readU32();
      for (int i = 0; i < 4; ++i) readI16();
      break;
    default: readU32(); break;  // every other form is one word
  }
}

// The property list by the chain's tags (a tag the chain lacks carries no
// value, as in the readers), then the children, each read or read past.
void TResourceFileReader::skipRecordBody(int typeId, uint32_t childCount) {
  // The chain decides which tags carry values. One wrong form here shifts everything after it,
  // including the children and the records that follow the parent.
  const std::span<const restab::Level* const> levels = chainFor(typeId, childCount != 0);
  while (!hasFailed()) {
    const uint32_t word = readU32();
    if (hasFailed() || word == 0xFFFFFFFFu) break;
    const restab::Tag* tag = tagIn(levels, static_cast<int>(word));
    if (!tag) continue;
    if (!tag->isList()) {
      skipValue(tag->form);
      continue;
    }
    // The width of the count belongs to the tag. Each item then consists of the fields in
    // itemFields, in that order.
    const uint32_t n = tag->count == restab::Count::U8 ? readU8() : readU32();
    for (uint32_t i = 0; i < n && !hasFailed(); ++i)
      for (const restab::Field& field : tag->itemFields) skipValue(field.form);
  }
  if (hasFailed() || childCount == 0) return;
  if (getDepth() >= kMaxDepth) {
    setFailed();
    return;
  }
  setDepth(getDepth() + 1);
  for (uint32_t i = 0; i < childCount && !hasFailed(); ++i) {
    // A child whose type has a reader is really built and then destroyed; one without a reader
    // comes back into this function through readComponentRecord.
    if (TComponent* child = readComponentRecord()) discard(child);
  }
  setDepth(getDepth() - 1);
}

bool TResourceFileReader::wasRecordSkipped() const { return m_record && m_record->skipped; }

// Reads one component and its children from the current position: three tagged words for type,
// child count and flags, an optional look id under tag 3, the properties, then the children. The
// words 0, 12, 1, 0, 2, 0 describe a scroll pane without children and with no flags. Null means
// either a failure or a record read past, which wasRecordSkipped() tells apart.
TComponent* TResourceFileReader::readComponentRecord() {
  if (!m_record || hasFailed()) return nullptr;
  m_record->skipped = false;
  // Nesting is bounded here, so a file with endlessly nested children ends in a failed read and
  // not in an exhausted stack.
  if (m_record->depth >= kMaxDepth) {
    setFailed();
    return nullptr;
  }
  uint32_t typeWord = 0;
  uint32_t childCount = 0;
  uint32_t readerFlags = 0;
  // The tags may come in any order, and a value whose tag is absent stays 0.
  for (int i = 0; i < 3; ++i) {
    const uint32_t tag = readU32();
    if (tag == 0) typeWord = readU32();
    else if (tag == 1) childCount = readU32();
    else if (tag == 2) readerFlags = readU32();
  }
  if (hasFailed()) return nullptr;
  const int typeId = static_cast<int>(typeWord & 0x3FFFFFu);
  TComponentReader* reader = getComponentReader(typeId);
  if (!reader) {
    if (readU32() == 3) readInt();
    else if (!hasFailed()) stepBack(4);
    if (!hasFailed()) skipRecordBody(typeId, childCount);
    // Set after the body, because child records read inside skipRecordBody set this flag for
    // themselves.
    m_record->skipped = !hasFailed();
    m_record->failed = false;
    return nullptr;
  }
  // Holds the reader through the nested reads. Should it not have reached the cache, this
  // reference also destroys it at the end.
  TRef holdReader(reader);
  // One reader object serves the records of its type, so the flags of this record are set anew
  // before the component is created.
  reader->setReaderFlags(readerFlags);
  int uiId = 0;
  if (readU32() == 3) uiId = readInt();
  else if (!hasFailed()) stepBack(4);
  if (hasFailed()) return nullptr;

  TComponent* component = reader->createComponent(this);
  if (!component) {
    // Where the stream stands is not known: the record is lost.
    setFailed();
    return nullptr;
  }
  if (hasFailed()) {
    discard(component);
    return nullptr;
  }
  if (uiId > 0) {
    if (TComponentUi* defaultUi = TUiSetRegistry::findAnyComponentUi(component->getClass())) {
      TRef instance(defaultUi->getInstance(true));
      if (instance) {
        // The fresh instance gives readUi an object of the right class to fill. With the cache on,
        // the first component naming an id stores the look, and later ones get that same object,
        // so they share it. The nested record does not disturb the stream, as its scope restores
        // the position.
        TComponentUi* ui = readUi(uiId, true, instance.as<TComponentUi>());
        if (ui) component->setUi(ui, true);
      }
    }
  }
  if (childCount != 0) {
    ++m_record->depth;
    // The answer is not examined; the failure flag checked below decides whether the component is
    // kept. The depth is raised around this call so that each child sees its own level.
    reader->readChildren(this, component, static_cast<int>(childCount));
    --m_record->depth;
  }
  if (hasFailed()) {
    // The children already added belong to this component, so discarding it here drops the partly
    // built tree as one.
    discard(component);
    return nullptr;
  }
  return component;
}
