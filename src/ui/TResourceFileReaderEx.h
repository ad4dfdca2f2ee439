#pragma once
// A resource file reader for component records with a fixed 12-byte header
// {i16 type id, i16 child count, u32 reader flags, i32 look id}, whose
// readers come from a table of reader classes by type id and whose looks come
// from a component manager's UI set.
#include "base/TClassDecl.h"
#include "ui/TResourceFileReader.h"

class TAppComponentManager;

class TResourceFileReaderEx : public TResourceFileReader {
  QEV_CLASS_RECORD(TResourceFileReaderEx);

 public:
  explicit TResourceFileReaderEx(TResourceReader* owner = nullptr);
  ~TResourceFileReaderEx() override;

  TComponentReader* getComponentReader(int typeId) override;
  TComponent* readComponentRecord() override;

  // Held by reference.
  void setComponentManager(TAppComponentManager* manager);
  TAppComponentManager* getComponentManager() const;
  // The reader class of a type id (null removes it); false when full.
  bool setReaderClass(int typeId, const TClass* readerClass);

  static constexpr int kMaxReaderClasses = 64;

 private:
  struct ExRecord;
  ExRecord* m_ex;
};
