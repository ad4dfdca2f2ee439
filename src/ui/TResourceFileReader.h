#pragma once
// One open resource file: its header, section directory and record tables,
// typed reads of its resources by id (components, images, fonts, strings,
// looks, arrays, raw data) and the stream reads with which component readers
// and looks pull values out of a record.
//
// Nothing in a file is trusted. At open the directory and every record table
// must lie inside the header and every record inside the file; while a
// record is read, no read goes past the record's end. A read that would
// leaves the value all ones (so a tag loop meets the end tag -1) and marks the
// read failed: a component record read that way yields no component.
#include <cstdint>
#include <span>

#include "base/CZimPoint.h"
#include "base/TClassDecl.h"
#include "base/TDimension.h"
#include "base/TObject.h"
#include "base/TRectangle.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "ui/ReaderTable.h"

class TBackground;
class TClass;
class TComponent;
class TComponentReader;
class TComponentUi;
class TFont;
class TImage;
class TResourceReader;

// Sections of a resource file.
enum ZimResourceSection {
  RES_SECTION_COMPONENTS = 0,
  RES_SECTION_IMAGES = 1,
  RES_SECTION_FONTS = 2,
  RES_SECTION_STRINGS = 3,
  RES_SECTION_UNUSED = 4,
  RES_SECTION_DATA = 5,
  RES_SECTION_INT_ARRAYS = 6,
  RES_SECTION_STRING_ARRAYS = 7,
  RES_SECTION_UIS = 8,
  RES_SECTION_COUNT = 9,
};

// Resource ids: file id in bits 22-31, local id in bits 0-21.
struct ZimResourceId {
  static int fileIdOf(int id) { return id >> 22; }
  static int make(int fileId, int localId) {
    return static_cast<int>((static_cast<uint32_t>(fileId) << 22) | (static_cast<uint32_t>(localId) & 0x3FFFFFu));
  }
};

class TResourceFileReader : public TObject {
  QEV_CLASS_RECORD(TResourceFileReader);

 public:
  // Open flags.
  enum : uint32_t {
    OPEN_IN_MEMORY = 0x1,
    OPEN_LOCAL_STRINGS = 0x2,
    OPEN_OWNS_MEMORY_STREAM = 0x4,
    OPEN_KEEP_ASIDE = 0x8,
    REFRESH_STRINGS = 0x100,
    REFRESH_IMAGES = 0x200,
    REFRESH_FONTS = 0x400,
    REFRESH_UIS = 0x800,
    REFRESH_COMPONENTS = 0x1000,
  };
  // Deepest nesting of child records read.
  static constexpr int kMaxDepth = 32;
  // Longest inline string read.
  static constexpr int kMaxStringLength = 65535;

  explicit TResourceFileReader(TResourceReader* owner = nullptr);
  ~TResourceFileReader() override;

  virtual TComponentReader* getComponentReader(int typeId);
  // The next component record; null when the record is damaged (hasFailed)
  // and also for a record whose type has no reader, which is read past
  // whole (wasRecordSkipped) so that the records after it are still read.
  // A record without a reader that cannot be read past ends the reading of
  // its siblings as before, without failing its parent.
  virtual TComponent* readComponentRecord();
  bool wasRecordSkipped() const;
  // Reader chains of record types, which let a record without a reader be
  // read past: the framework's own are known, the higher layers add theirs.
  static void addRecordChains(std::span<const restab::RecordChain> chains);
  // New arrays (delete[]); null when absent or damaged, count untouched.
  virtual uint32_t* readIntArray(int id, int& count);
  virtual TString* readStringArray(int id, int& count);
  virtual TBackground* readImageBackground();
  virtual TImage* readImageRef();
  virtual TImage* readImage(int id, bool useCache, int p1 = -1, int p2 = -1);
  // n image references into images[0..n-1] (cleared where none); the count found.
  virtual int readImageRefs(TRef* images, int n);
  virtual TComponentUi* readUi(int id, bool useCache, TComponentUi* ui);
  virtual TString& readStringRef(TString& out);
  virtual TString& readString(TString& out, int id, bool useCache);
  virtual TString& readInlineString(TString& out);
  virtual uint32_t readU32();
  virtual int16_t readI16();
  virtual uint8_t readU8();
  // All n bytes or false (the buffer is then left as it is).
  virtual bool readBytes(void* buffer, int n);
  virtual bool readBool();
  virtual TFont* readFont(int id, bool useCache);
  virtual TFont* readFontRef();
  virtual CZimPoint& readPoint(CZimPoint& out);
  virtual TDimension& readSize(TDimension& out);
  virtual TRectangle& readRect16(TRectangle& out);
  virtual TRectangle& readRect(TRectangle& out);
  virtual int readInt();
  // New bytes (delete[]) and their size; null when absent.
  virtual uint8_t* readData(int id, int& size);

  bool open(const char* name, uint32_t flags, int pathMode);
  bool close(bool clearCaches);
  // Points the reader at another file; cached objects keep their identity
  // and, by the refresh bits of the flags, take the new content. A file that
  // fails to load answers false and leaves the reader on its old file.
  bool reopen(const char* name, uint32_t flags, int pathMode);

  TComponent* readComponentById(int id, bool useCache);
  // The 12-byte record {id, offset, size} of the id in the section, or null.
  const uint8_t* findRecord(int section, int id) const;
  static const TClass* getClassForType(int typeId);
  // The class name of a standard component type and of its reader; null for
  // other ids.
  static const char* getClassNameForType(int typeId);
  static const char* getReaderNameForType(int typeId);

  // Moves the stream back by n bytes (not before the record being read).
  bool stepBack(int n);
  // True once a read of the current record ran past its end.
  bool hasFailed() const;
  void setFailed();
  // Nesting of the component records being read.
  int getDepth() const;

  uint32_t getOpenFlags() const;
  TString getFileName() const;
  int getFileId() const;
  TResourceReader* getOwner() const;
  void setOwner(TResourceReader* owner);
  bool isOpen() const;

 protected:
  // The effective cache flag of a read asked with useCache.
  bool effectiveCache(bool useCache) const;
  // Reads by the record of an id: seeks to it, bounds reads by it, and puts
  // the stream back afterwards.
  class RecordScope {
   public:
    RecordScope(TResourceFileReader* reader, const uint8_t* record);
    ~RecordScope();
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;
    bool ok() const { return m_ok; }
    int size() const { return m_size; }

   private:
    TResourceFileReader* m_reader;
    int64_t m_pos;
    int64_t m_start;
    int64_t m_limit;
    bool m_failed;
    bool m_ok = false;
    int m_size = 0;
  };
  friend class RecordScope;
  // An array record: a u32 count, then the elements, each at least 4 bytes,
  // read one by one; null for an absent or damaged record.
  template <class T, class ReadOne>
  T* readArray(int section, int id, int& count, ReadOne readOne);
  // Bytes left before the end of the record being read.
  int64_t remaining() const;
  TObject* cacheGet(int which, int id);
  void cachePut(int which, int id, TObject* object);
  enum { CACHE_COMPONENTS, CACHE_IMAGES, CACHE_FONTS, CACHE_UIS, CACHE_READERS, CACHE_COUNT };
  void setDepth(int depth);
  // Reads past the properties and children of a record without a reader.
  void skipRecordBody(int typeId, uint32_t childCount);
  void skipValue(restab::Form form);
  // The component reader cache, also used by the derived reader.
  TObject* cachedReader(int typeId);
  void cacheReader(int typeId, TObject* reader);

 private:
  struct Record;
  struct Header;
  bool loadHeader(Header& header, TObject* stream, uint32_t flags);
  void adopt(Header& header);
  bool seekTo(int64_t position);
  TFont* readFontRecord();
  TImage* readImageRecord(const uint8_t* record, int p1, int p2);
  TComponentUi* readUiRecord(const uint8_t* record, TComponentUi* ui);

  Record* m_record;
};
