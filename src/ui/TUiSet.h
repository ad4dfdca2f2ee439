#pragma once
// A named skin: maps each component class to a look class and to the look's
// record in the set's skin file, and keeps one shared look per class.
#include "base/TClass.h"
#include "base/TObject.h"
#include "base/TRef.h"
#include "base/TString.h"

class TComponentUi;

class TUiSet : public TObject {
 public:
  // Reads the look record of a resource id into a look through the skin
  // file's reader (which the resource layer registers). Null on failure.
  using SkinReader = TComponentUi* (*)(TObject* reader, int lookResourceId, bool cached, TComponentUi* ui);

  explicit TUiSet(const TString& name);
  ~TUiSet() override;
  TUiSet(const TUiSet&) = delete;
  TUiSet& operator=(const TUiSet&) = delete;

  const TString& getName() const;
  // The reader of the set's skin file (a resource reader), held by reference.
  TObject* getResourceReader() const;
  void setResourceReader(TObject* reader);

  // Stores (or replaces) the entry of a component class; eager makes the
  // shared look at once. A look resource id of 0 means no skin record.
  void registerUi(const TClass* componentClass, const TClass* lookClass, bool eager, int lookResourceId);
  // The shared look of the class, made on first use; null without entry.
  TComponentUi* getComponentUi(const TClass* componentClass);
  // The look class the set maps the component class to; null without entry.
  const TClass* getLookClass(const TClass* componentClass) const;
  // The look record the set reads for the class; 0 for none or no entry.
  int getLookResourceId(const TClass* componentClass) const;
  // A new, unshared look of the class's look class with no skin read.
  TComponentUi* newComponentUi(const TClass* componentClass);

  static void setSkinReader(SkinReader reader);

 private:
  struct Record;
  Record* m_record;
};
