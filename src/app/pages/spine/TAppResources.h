#pragma once
// The pages' resource files: one reader over the common file (150) and the
// 22 page files, and the common images. Process-wide, made and loaded on
// first use, UI thread only.
#include "base/TRef.h"

class TImage;
class TResourceReader;

class TAppResources {
 public:
  static constexpr int kFileCount = 23;
  static constexpr int kCommonFileId = 150;
  // The files in the order they are added.
  static const char* const kFiles[kFileCount];

  static TAppResources* getInstance();
  // Forgets the files and the instance (the end of the program, tests).
  static void destroyInstance();

  TAppResources(const TAppResources&) = delete;
  TAppResources& operator=(const TAppResources&) = delete;

  // Adds every file; false when one could not be read.
  bool load();
  // True when every file was read.
  bool isComplete() const { return m_missing == nullptr; }
  // The first file that could not be read, null when none.
  const char* missingFile() const { return m_missing; }

  TResourceReader* getReader() const;
  // A common image (0x25800000 | local id) or any image of the files; null
  // when there is none. The caller takes a reference.
  TImage* getImage(int id, int arg = 0);

 private:
  TAppResources();
  ~TAppResources();

  TRef m_reader;
  const char* m_missing = nullptr;
};
