/*
 * Reads a list in two phases that share the member template vector. The property phase applies
 * list settings and stores item templates; the child phase, which must come later, takes the
 * templates over and turns child records into items. Template and child are matched by their
 * position in the record. A failed property phase empties the vector and returns null, upon which
 * creation deletes the list.
 */
#include "widgets/StdReaderList.h"

#include <utility>

#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TList.h"
#include "widgets/WidgetLevels.h"

namespace {
constexpr const restab::Level& kLevel = restab::kListLevel;
constexpr int kFlagItemsPerPage = kLevel.flag("itemsPerPageEnabled");
}  // namespace

StdReaderList::StdReaderList() = default;
StdReaderList::~StdReaderList() = default;

TComponent* StdReaderList::createComponent(TResourceFileReader* reader) {
  auto* list = new TList();
  TComponent* read = readProperties(reader, list);
  if (!read) delete list;  // never held: no reference to give back
  return read;
}

TComponent* StdReaderList::readProperties(TResourceFileReader* reader, TComponent* component) {
  // Drops templates left from an earlier record, as one reader object may read several.
  m_templates.clear();
  if (!StdReaderScrollPane::readProperties(reader, component)) return nullptr;
  auto* list = dynamic_cast<TList*>(component);
  // Unlike the label readers, this goes on without a TList: the loop below still reads the values,
  // so the stream moves past them, and just the setters are skipped.
  if (list) {
    list->setOption13(hasFlag(kFlagItemsPerPage));
    list->setPaged(hasFlag(kLevel.flag("paged")));
    list->setDigitJump(hasFlag(kLevel.flag("digitJump")));
    list->setMultiDigit(hasFlag(kLevel.flag("multiDigit")));
  }
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("selectionMode"): {
        const int mode = reader->readU8();
        if (list && !reader->hasFailed()) list->setSelectionMode(mode);
        break;
      }
      case kLevel.tag("digitFocusOnly"): {
        const bool on = reader->readU8() != 0;
        if (list && !reader->hasFailed()) list->setDigitFocusOnly(on);
        break;
      }
      case kLevel.tag("templates"): {
        const int n = reader->readU8();
        m_templates.clear();
        // Stops at the first failed entry; the partial vector is then emptied below, so templates
        // are kept as a full set or not at all.
        for (int i = 0; i < n && !reader->hasFailed(); ++i) {
          ItemTemplate t;
          t.selected = reader->readBool();
          t.hasShortcut = reader->readBool();
          t.shortcutImage = reader->readImageRef();
          t.shortcutKey = reader->readU32();
          t.image = reader->readImageRef();
          m_templates.push_back(std::move(t));
        }
        if (reader->hasFailed()) m_templates.clear();
        break;
      }
      case kLevel.tag("itemsPerPage"): {
        const int per = reader->readI16();
        // The length counts just when its flag is set too; otherwise the value is read and
        // dropped.
        if (list && hasFlag(kFlagItemsPerPage) && !reader->hasFailed()) list->setItemsPerPage(per);
        break;
      }
      default:
        break;
    }
  }
  if (reader->hasFailed()) {
    m_templates.clear();
    return nullptr;
  }
  return component;
}

bool StdReaderList::readChildren(TResourceFileReader* reader, TComponent* component, int count) {
  // Taken out first: a list among the children reads templates of its own.
  std::vector<ItemTemplate> templates = std::move(m_templates);
  m_templates.clear();
  auto* list = dynamic_cast<TList*>(component);
  if (!list) return StdReaderScrollPane::readChildren(reader, component, count);
  for (int i = 0; i < count; ++i) {
    TComponent* child = reader->readComponentRecord();
    if (!child) {
      // A record read past (its type has no reader) leaves the rest readable.
      if (reader->wasRecordSkipped()) continue;
      return false;
    }
    // Children beyond the last template get none and become plain items.
    const ItemTemplate* t = i < static_cast<int>(templates.size()) ? &templates[static_cast<size_t>(i)] : nullptr;
    TRef hold(child);
    // Taken before the add, so it is the new item's index. It can differ from i: in an empty list,
    // if the second of three records is skipped, the third child uses template 2 but becomes item
    // 1.
    const int index = list->getItemCount();
    // The item takes its id and enabled state from the child; a refused add ends the reading with
    // failure.
    if (!list->addItem(child, nullptr, static_cast<int>(child->getId()), child->isEnabled())) return false;
    if (!t) continue;
    // The item holds its image: the template's reference goes when reading ends.
    if (t->image) list->setHeldItemData(index, t->image.get());
    if (t->hasShortcut)
      list->setItemShortcut(index, static_cast<int>(t->shortcutKey), t->shortcutImage.as<TImage>());
    if (t->selected) list->select(index);
  }
  return true;
}
