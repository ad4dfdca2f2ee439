#pragma once
// Supplies the looks of the components that an application's own resource
// files describe: it holds the UI set they come from.
#include "base/TObject.h"
#include "base/TRef.h"

class TClass;
class TComponentUi;
class TUiSet;

class TAppComponentManager : public TObject {
 public:
  TAppComponentManager();
  ~TAppComponentManager() override;

  static const TClass s_class;
  const TClass* getClass() const override;

  // The set's shared look of the class; null without set or entry.
  TComponentUi* getComponentUi(const TClass* componentClass);
  TUiSet* getUiSet() const;
  // Held by reference.
  void setUiSet(TUiSet* set);

 private:
  struct Record;
  Record* m_record;
};
