#pragma once
// Supplies the looks of the components that an application's own resource
// files describe: it holds the UI set they come from.
#include "base/TClassDecl.h"
#include "base/TObject.h"
#include "base/TRef.h"

class TClass;
class TComponentUi;
class TUiSet;

class TAppComponentManager : public TObject {
  QEV_CLASS_RECORD(TAppComponentManager);

 public:
  TAppComponentManager();
  ~TAppComponentManager() override;

  // The set's shared look of the class; null without set or entry.
  TComponentUi* getComponentUi(const TClass* componentClass);
  TUiSet* getUiSet() const;
  // Held by reference.
  void setUiSet(TUiSet* set);

 private:
  struct Record;
  Record* m_record;
};
