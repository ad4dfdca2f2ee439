/*
 * Maps a component class to one shared look object, made on first demand. registerUi stores an
 * entry per class in an integer-keyed table; getComponentUi finds it, instantiates the look class,
 * lets the process-wide skin reader fill the look, and keeps the result in the entry. The skin
 * reader and the set's resource reader have to be in place before that first lookup, since a look
 * made without them stays cached until its class is registered again.
 */
#include "ui/TUiSet.h"

#include <cstdint>

#include "base/TIntHash.h"
#include "ui/TComponentUi.h"

namespace {

TUiSet::SkinReader g_skinReader = nullptr;

// One class's entry. Entries are keyed by the low bits of the class record's
// address; records whose low bits meet share a key and are chained.
class TUiSetEntry : public TObject {
 public:
  const TClass* componentClass = nullptr;
  const TClass* lookClass = nullptr;
  int lookResourceId = 0;
  TRef look;
  TRef next;
};

// Folds the upper half of a 64-bit address into the lower by XOR: 0x100000010 gives 0x11, the key
// that address 0x11 also gets. The address is widened before the shift because shifting a 32-bit
// value by 32 is undefined.
int keyOf(const TClass* record) {
  auto address = reinterpret_cast<uintptr_t>(record);
  return static_cast<int>(static_cast<uint32_t>(address ^ (static_cast<uint64_t>(address) >> 32)));
}

}  // namespace

struct TUiSet::Record {
  TRef entries;
  TString name;
  TRef reader;

  // The key only picks a chain; the class pointer itself decides the match, so two classes that
  // share a key stay apart.
  TUiSetEntry* find(const TClass* componentClass) const {
    auto* table = entries.as<TIntHash>();
    TRef head;
    if (componentClass == nullptr || table == nullptr || !table->get(keyOf(componentClass), head)) return nullptr;
    for (auto* e = head.as<TUiSetEntry>(); e != nullptr; e = e->next.as<TUiSetEntry>()) {
      if (e->componentClass == componentClass) return e;
    }
    return nullptr;
  }
};

TUiSet::TUiSet(const TString& name) : m_record(new Record()) { m_record->name = name; }

TUiSet::~TUiSet() { delete m_record; }

const TString& TUiSet::getName() const { return m_record->name; }

TObject* TUiSet::getResourceReader() const { return m_record->reader.get(); }

void TUiSet::setResourceReader(TObject* reader) { m_record->reader = reader; }

void TUiSet::registerUi(const TClass* componentClass, const TClass* lookClass, bool eager, int lookResourceId) {
  if (componentClass == nullptr) return;
  if (!m_record->entries) m_record->entries = new TIntHash();
  auto* table = m_record->entries.as<TIntHash>();
  if (table == nullptr) return;
  TUiSetEntry* entry = m_record->find(componentClass);
  if (entry == nullptr) {
    entry = new TUiSetEntry();
    if (entry == nullptr) return;
    TRef keep(entry);
    TRef head;
    table->get(keyOf(componentClass), head);
    // The new entry goes in front and then replaces the head under the same key: with A stored and
    // B colliding, the chain becomes B, then A. Without this link A would be lost.
    entry->next = head;
    entry->componentClass = componentClass;
    table->put(keyOf(componentClass), entry);
  }
  entry->lookClass = lookClass;
  entry->lookResourceId = lookResourceId;
  // Dropping the cached look makes the next lookup build one from the new class and resource id.
  entry->look.release();
  // Comes last because getComponentUi looks the entry up again and reads the fields set above.
  if (eager) getComponentUi(componentClass);
}

TComponentUi* TUiSet::getComponentUi(const TClass* componentClass) {
  TUiSetEntry* entry = m_record->find(componentClass);
  if (entry == nullptr) return nullptr;
  if (!entry->look) {
    TComponentUi* look = newComponentUi(componentClass);
    if (look == nullptr) return nullptr;
    TRef keep(look);
    if (entry->lookResourceId != 0 && g_skinReader != nullptr && m_record->reader) {
      // A record that fails to read leaves nothing of itself: the look keeps
      // its class's defaults.
      if (!g_skinReader(m_record->reader.get(), entry->lookResourceId, true, look)) {
        // A fresh instance is needed because the failed read may have filled part of the first
        // one.
        look = newComponentUi(componentClass);
        if (look == nullptr) return nullptr;
        keep = look;
      }
    }
    // Cached only on success, so a look class that gave no instance is tried again at the next
    // call.
    entry->look = look;
  }
  return entry->look.as<TComponentUi>();
}

const TClass* TUiSet::getLookClass(const TClass* componentClass) const {
  TUiSetEntry* entry = m_record->find(componentClass);
  return entry ? entry->lookClass : nullptr;
}

int TUiSet::getLookResourceId(const TClass* componentClass) const {
  TUiSetEntry* entry = m_record->find(componentClass);
  return entry ? entry->lookResourceId : 0;
}

TComponentUi* TUiSet::newComponentUi(const TClass* componentClass) {
  TUiSetEntry* entry = m_record->find(componentClass);
  if (entry == nullptr) return nullptr;
  // The cast is unchecked: the registered look class must derive from TComponentUi.
  return static_cast<TComponentUi*>(TClass::newInstance(entry->lookClass, nullptr));
}

void TUiSet::setSkinReader(SkinReader reader) { g_skinReader = reader; }
