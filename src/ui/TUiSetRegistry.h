#pragma once
// The framework-wide table of UI sets by name; the first set registered is
// the default. Made by the first registration, freed by destroy.
#include "base/TClass.h"
#include "base/TString.h"

class TComponentUi;
class TUiSet;

class TUiSetRegistry {
 public:
  TUiSetRegistry() = delete;

  // False when a set of that name is registered already.
  static bool registerUiSet(TUiSet* set);
  static bool unregisterUiSet(const TString& name);
  static TUiSet* findByName(const TString& name);
  static TUiSet* getDefault();
  static TComponentUi* findComponentUi(const TClass* componentClass, const TString& setName);
  // The default set's look for the class, else the first set that has one.
  static TComponentUi* findAnyComponentUi(const TClass* componentClass);
  // A new look of the class from the named set.
  static TComponentUi* createComponentUi(const TClass* componentClass, const TString& setName);
  static bool destroy();
};
