#pragma once
// The tables that drive both the compiler and the dumper: the component
// classes with their reader chains (whose levels are the readers' own tag
// tables, src/ui/ComponentLevels.h and src/widgets/WidgetLevels.h) and the
// look classes with their record layouts (the looks' own, in
// src/uiset/LookLayouts.h). Adding a widget level means adding its table
// beside its reader and its class row to ComponentTables.cpp; a look layout
// means its table in LookLayouts.h and a pointer to it in LookTables.cpp; no
// code changes.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ReaderTable.h"

namespace rescomp {

// Value forms, tags, flags and reader levels are the readers' own tables
// (src/ui/ReaderTable.h); the levels themselves live beside their readers.
using FieldType = restab::Form;
using FieldDef = restab::Field;
using CountType = restab::Count;
using TagDef = restab::Tag;
using FlagDef = restab::Flag;
using LevelDef = restab::Level;
using LookLayoutDef = restab::LookLayout;

// A component type of the resource files, the element that writes it and the
// levels its reader reads, from the root.
struct ComponentClassDef {
  int typeId;
  const char* element;    // element name in the sources
  const char* className;  // the class the reader creates
  std::vector<const LevelDef*> chain;
  bool hasChildren;       // a container reader that reads child records
  bool listTemplates;     // children are list items with one template each
  int lookTypeId;         // type id of the look that reads a ui record; 0 = none
};

// A look class of the resource files: its name, its base, the component type
// id its records carry, and its record layout. A class whose layout is not
// written yet cannot be compiled: the look would read past the record.
struct LookClassDef {
  const char* className;
  const char* baseName;  // null for a look directly on TComponentUi
  int typeId;
  const LookLayoutDef* layout;  // null: not written yet
};

const std::vector<ComponentClassDef>& componentClasses();
const ComponentClassDef* findComponentByElement(const std::string& element);
const ComponentClassDef* findComponentByType(int typeId);

const std::vector<LookClassDef>& lookClasses();
const LookClassDef* findLookByName(const std::string& name);
const LookClassDef* findLookByType(int typeId);
// Every field of a layout in record order, base classes first (embedded
// fields stand for the fields of their own layout).
std::vector<const restab::LookField*> layoutFields(const LookLayoutDef& layout);
// False when the look has no written layout.
bool lookRecordDefined(const LookClassDef& look);

// Finds the level and tag of a property name within a chain; null when the
// chain has no such property.
const TagDef* findTagInChain(const ComponentClassDef& cls, const std::string& name,
                             const LevelDef** level = nullptr);
// Any class whose chain reads a property of that name (for error messages).
const ComponentClassDef* findClassWithTag(const std::string& name, const TagDef** tag = nullptr);

// Key names of key actions and shortcuts: the file's key word for a name,
// and the name of a key word (empty when it has none).
bool keyCodeFromName(const std::string& name, uint32_t& code);
std::string keyCodeName(uint32_t code);

// Checks the tables' own consistency (rising ranges, unique names per chain,
// look layouts that match their classes and that the compiler can write).
// Returns an empty string when they are sound.
std::string checkTables();
// The look part of checkTables.
std::string checkLookTables();

}  // namespace rescomp
