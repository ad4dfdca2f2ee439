#pragma once
// A UI module: a creator table with its package id, kept in a framework-wide
// table of 20 modules from which a module removes itself when destroyed.
#include "ui/TComponentReaderCreatorTable.h"

class TUiModuleInitializer {
 public:
  static constexpr int kSlots = 20;

  TUiModuleInitializer(const TComponentReaderCreatorTable::Pair* pairs, int count, int packageId);
  // Removes its package id from the module table; its creator table then
  // leaves the reader registry.
  virtual ~TUiModuleInitializer();
  TUiModuleInitializer(const TUiModuleInitializer&) = delete;
  TUiModuleInitializer& operator=(const TUiModuleInitializer&) = delete;

  int getPackageId() const { return m_packageId; }
  TComponentReaderCreatorTable& getCreatorTable() { return m_table; }

  // Into the first empty slot; false for null or a full table (logged).
  static bool add(TUiModuleInitializer* module);
  // Empties the first slot whose module has the package id; a missing one is
  // logged.
  static bool remove(int packageId);
  static int getModuleCount();

 private:
  TComponentReaderCreatorTable m_table;
  int m_packageId;
};
