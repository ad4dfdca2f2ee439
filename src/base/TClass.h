#pragma once
// Class records: one static record per class names it and can create an
// instance. Each class keeps its record as the static member s_class, whose
// name is the class name ("TLabel"); getClass answers it. Class-identity walks
// end at the root record, TRootClass.
#include "base/TObject.h"

class TClassRegistry;

class TClass {
 public:
  using Creator = TObject* (*)(const TClass* record, void* argument);

  const char* className;
  Creator creator;

  // The creator's object, or null when the record has none.
  static TObject* newInstance(const TClass* record, void* argument);
  static bool isRootClass(const TClass* record);

  // The registry of the framework's component classes: made at framework
  // start, released at its end. initRegistry answers 1, 0 when it could not
  // be made.
  static int initRegistry();
  static void finalizeRegistry();
  // Puts the record under its name; an existing name gets the new record.
  static void registerClass(const TClass* record);
  static TClassRegistry* getRegistry();
};

// The root record: named "TRootClass", its creator makes nothing.
extern const TClass TRootClass;
