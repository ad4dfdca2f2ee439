/*
 * Keeps a fixed array of registered tables and finds the creator for a type id by searching them
 * in slot order, so the first match hides later ones. The array does not own the tables; a table's
 * destructor empties its slot, so no dangling pointer remains.
 */
#include "ui/TComponentReaderCreatorTable.h"

#include "platform/ZimPlatform.h"
#include "ui/TZimFramework.h"

namespace {

TComponentReaderCreatorTable* g_tables[TComponentReaderCreatorTable::kSlots] = {};
int g_count = 0;

}  // namespace

// The pairs are not copied and must outlive the table. Null pairs force the count to 0, which
// keeps lookup from reading them.
TComponentReaderCreatorTable::TComponentReaderCreatorTable(const Pair* pairs, int count, int packageId)
    : m_count(pairs ? count : 0), m_packageId(packageId), m_pairs(pairs) {}

TComponentReaderCreatorTable::~TComponentReaderCreatorTable() {
  // Only this table's own slot is emptied, whatever other table shares its
  // package id.
  for (auto*& slot : g_tables) {
    if (slot == this) {
      slot = nullptr;
      --g_count;
    }
  }
}

bool TComponentReaderCreatorTable::registerTable(TComponentReaderCreatorTable* table) {
  if (g_count >= kSlots) {
    TZIM_debugLog("%s", "CRCTable array is full!!!");
    ZIMPL_debugShowAssertMessage("CRCTable array is full!!!");
    return false;
  }
  if (table == nullptr) return false;
  for (auto*& slot : g_tables) {
    // Freed slots are reused, so search order can differ from registration order.
    if (slot == nullptr) {
      slot = table;
      ++g_count;
      return true;
    }
  }
  return false;
}

bool TComponentReaderCreatorTable::unregister(int packageId) {
  if (packageId < 0) return false;
  for (auto*& slot : g_tables) {
    // One call removes only the first table with this id.
    if (slot != nullptr && slot->m_packageId == packageId) {
      slot = nullptr;
      --g_count;
      return true;
    }
  }
  return false;
}

TComponentReaderCreatorTable::Creator TComponentReaderCreatorTable::lookup(int typeId) {
  if (typeId < 0) return nullptr;
  for (auto* table : g_tables) {
    if (table == nullptr) continue;
    for (int i = 0; i < table->m_count; ++i) {
      if (table->m_pairs[i].typeId == typeId) return table->m_pairs[i].creator;
    }
  }
  return nullptr;
}

int TComponentReaderCreatorTable::getRegisteredCount() { return g_count; }
