#include "widgets/StdReaderList.h"

#include <utility>

#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TList.h"

namespace {
constexpr int kListLevelEnd = 13999;
constexpr int kTagSelectionMode = 13000;
constexpr int kTagDigitFocusOnly = 13001;
constexpr int kTagTemplates = 13002;
constexpr int kTagItemsPerPage = 13003;
constexpr int kFlagOption13 = 24;
constexpr int kFlagPaged = 25;
constexpr int kFlagDigitJump = 26;
constexpr int kFlagMultiDigit = 27;
}  // namespace

const TClass StdReaderList::s_class = {"StdReaderList", &StdReaderList::create};

TObject* StdReaderList::create(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return new StdReaderList();
}

const TClass* StdReaderList::getClass() const { return &s_class; }

StdReaderList::StdReaderList() = default;
StdReaderList::~StdReaderList() = default;

bool StdReaderList::isKindOf(const TClass* classRecord) {
  return classRecord == &StdReaderScrollPane::s_class || StdReaderScrollPane::isKindOf(classRecord);
}

TComponent* StdReaderList::createComponent(TResourceFileReader* reader) {
  auto* list = new TList();
  TComponent* read = readProperties(reader, list);
  if (!read) delete list;  // never held: no reference to give back
  return read;
}

TComponent* StdReaderList::readProperties(TResourceFileReader* reader, TComponent* component) {
  m_templates.clear();
  if (!StdReaderScrollPane::readProperties(reader, component)) return nullptr;
  auto* list = dynamic_cast<TList*>(component);
  if (list) {
    list->setOption13(hasFlag(kFlagOption13));
    list->setPaged(hasFlag(kFlagPaged));
    list->setDigitJump(hasFlag(kFlagDigitJump));
    list->setMultiDigit(hasFlag(kFlagMultiDigit));
  }
  int tag = 0;
  while (nextTag(reader, kListLevelEnd, tag)) {
    switch (tag) {
      case kTagSelectionMode: {
        const int mode = reader->readU8();
        if (list && !reader->hasFailed()) list->setSelectionMode(mode);
        break;
      }
      case kTagDigitFocusOnly: {
        const bool on = reader->readU8() != 0;
        if (list && !reader->hasFailed()) list->setDigitFocusOnly(on);
        break;
      }
      case kTagTemplates: {
        const int n = reader->readU8();
        m_templates.clear();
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
      case kTagItemsPerPage: {
        const int per = reader->readI16();
        if (list && hasFlag(kFlagOption13) && !reader->hasFailed()) list->setItemsPerPage(per);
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
    if (!child) return false;
    const ItemTemplate* t = i < static_cast<int>(templates.size()) ? &templates[static_cast<size_t>(i)] : nullptr;
    TRef hold(child);
    const int index = list->getItemCount();
    if (!list->addItem(child, t ? t->image.get() : nullptr, static_cast<int>(child->getId()), child->isEnabled()))
      return false;
    if (!t) continue;
    if (t->hasShortcut)
      list->setItemShortcut(index, static_cast<int>(t->shortcutKey), t->shortcutImage.as<TImage>());
    if (t->selected) list->select(index);
  }
  return true;
}
