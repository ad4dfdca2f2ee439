#include "widgets/StdReaderMenu.h"

#include "base/TRef.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ui/TResourceFileReader.h"
#include "widgets/TMenu.h"
#include "widgets/WidgetLevels.h"

namespace {

constexpr const restab::Level& kLevel = restab::kMenuLevel;

// The normal background of the menu whose item table was read last; never
// cleared, as sub-menus made later by the same pages take it too.
TRef& sharedBackground() {
  static TRef slot;
  return slot;
}

// The sub-menu of the first item with the id, depth first; null when no item
// in the tree has it.
TMenu* findSubMenuOf(TMenu* menu, int id) {
  for (int i = 0; i < menu->getItemCount(); ++i) {
    if (menu->getItemId(i) == id) {
      TMenu* sub = menu->getOrCreateSubMenu(i);
      auto* background = sharedBackground().as<TBackground>();
      if (sub && background) sub->setBackgroundForState(background, TComponent::BG_NORMAL);
      return sub;
    }
    if (TMenu* sub = menu->getSubMenu(i)) {
      if (TMenu* found = findSubMenuOf(sub, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

StdReaderMenu::StdReaderMenu() = default;
StdReaderMenu::~StdReaderMenu() = default;

TBackground* StdReaderMenu::getSharedBackground() { return sharedBackground().as<TBackground>(); }

TMenu* StdReaderMenu::findTarget(TMenu* menu, int parentId) {
  if (parentId <= 0) return menu;
  TMenu* found = findSubMenuOf(menu, parentId);
  return found ? found : menu;
}

TComponent* StdReaderMenu::createComponent(TResourceFileReader* reader) {
  auto* menu = new TMenu();
  if (!menu) return nullptr;
  TComponent* read = readProperties(reader, menu);
  if (!read) delete menu;  // never held: no reference to give back
  return read;
}

TComponent* StdReaderMenu::readProperties(TResourceFileReader* reader, TComponent* component) {
  if (!StdReaderDialog::readProperties(reader, component)) return nullptr;
  auto* menu = dynamic_cast<TMenu*>(component);
  if (!menu) return component;
  menu->setFitToItems(hasFlag(kLevel.flag("fitToItems")));
  int tag = 0;
  while (nextTag(reader, kLevel.rangeEnd, tag)) {
    switch (tag) {
      case kLevel.tag("rightSide"): {
        const int side = reader->readU8();
        if (!reader->hasFailed()) menu->setRightSide(side);
        break;
      }
      case kLevel.tag("items"): {
        sharedBackground() = menu->getBackgroundForState(TComponent::BG_AUTO);
        const int n = reader->readU8();
        for (int i = 0; i < n && !reader->hasFailed(); ++i) {
          const int parentId = static_cast<int>(reader->readU32());
          const int id = static_cast<int>(reader->readU32());
          TString text;
          reader->readStringRef(text);
          const bool enabled = reader->readU8() != 0;
          const bool hasShortcut = reader->readBool();
          TRef image(reader->readImageRef());
          const int key = static_cast<int>(reader->readU32());
          if (reader->hasFailed()) break;
          TMenu* target = findTarget(menu, parentId);
          if (!target->addTextItem(text, id, enabled)) continue;
          if (hasShortcut) target->setItemShortcut(target->getItemCount() - 1, key, image.as<TImage>());
        }
        break;
      }
      default: break;  // an unknown tag carries no value
    }
  }
  return component;
}
