#pragma once
// A package of component-reader creators by component type id, and the
// framework-wide registry of 20 such tables that the resource file reader
// asks for the creator of a type id.
#include <cstdint>

class TComponentReader;

class TComponentReaderCreatorTable {
 public:
  using Creator = TComponentReader* (*)();
  struct Pair {
    int typeId;
    Creator creator;
  };
  static constexpr int kSlots = 20;

  // pairs must outlive the table (tables are static data).
  TComponentReaderCreatorTable(const Pair* pairs, int count, int packageId);
  // Unregisters its package id.
  virtual ~TComponentReaderCreatorTable();
  TComponentReaderCreatorTable(const TComponentReaderCreatorTable&) = delete;
  TComponentReaderCreatorTable& operator=(const TComponentReaderCreatorTable&) = delete;

  int getPackageId() const { return m_packageId; }
  void setPackageId(int packageId) { m_packageId = packageId; }
  int getCount() const { return m_count; }
  const Pair* getPairs() const { return m_pairs; }

  // Into the first empty slot; false for null or a full registry (logged).
  static bool registerTable(TComponentReaderCreatorTable* table);
  // Empties the first slot whose table has the package id.
  static bool unregister(int packageId);
  // The creator of the first pair with the type id, tables in slot order.
  static Creator lookup(int typeId);
  static int getRegisteredCount();

 private:
  int m_count;
  int m_packageId;
  const Pair* m_pairs;
};
