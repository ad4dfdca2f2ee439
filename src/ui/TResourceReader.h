#pragma once
// The resource access of one owner over a set of resource files: one file
// reader per file, ids resolved to the file they name. Every live reader is
// on one process-wide list, so images, fonts, strings and looks of another
// owner's files are found there. Also loads windows for the window-opening
// actions of behaviours.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TObject.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "ui/IWindowLoader.h"

class TComponent;
class TComponentUi;
class TFont;
class TImage;
class TPtrArray;
class TResourceFileReader;

class TResourceReader : public TObject, public IWindowLoader {
  QEV_CLASS_RECORD(TResourceReader);

 public:
  TResourceReader();
  ~TResourceReader() override;

  // A file already added under the same name answers true; a file that
  // cannot be opened answers false and adds nothing.
  bool addFile(const TString& name, int flags, int pathMode);
  bool addFile(const char* name, int flags, int pathMode);
  // Puts a new file in the place of the loaded file with that file id (-1:
  // the new file's own id); flags -1 keeps the old reader's flags.
  bool replaceFile(const TString& name, int flags, int fileId, int pathMode);
  bool replaceFile(const char* name, int flags, int fileId, int pathMode);
  // The u32 at offset 8 of the file, -1 when it cannot be read.
  static int readFileIdFromFile(const char* path, int pathMode);

  TResourceFileReader* findFileReader(int id) const;
  // The first reader of the process (in construction order) that holds the
  // id's file.
  static TResourceReader* findReaderForId(int section, int id);

  // This reader's own files only.
  TComponent* readComponent(int id, bool useCache);
  TImage* readImage(int id, bool useCache, int p1 = -1, int p2 = -1);
  TFont* readFont(int id, bool useCache);
  TComponentUi* readUi(int id, bool useCache, TComponentUi* ui);
  TString& readString(TString& out, int id, bool useCache);

  // Reads the component with one cache flag for every nested read; a window
  // gets this reader as its behaviour handler.
  TComponent* loadWindow(int id, bool useCache) override;

  bool hasCacheOverride() const;
  bool getCacheOverride() const;

  int getFileCount() const;
  TResourceFileReader* getFileReader(int index) const;
  // The number of live readers.
  static int getReaderCount();

 private:
  struct Record;
  bool effective(bool useCache) const;
  Record* m_record;
  TRef m_list;
};
