#pragma once
// Reads list records: the scroll-pane level, then the list level (selection
// mode, digit focus only, page length and one item template per child);
// each child record becomes an item of the list, dressed by its template.
#include <vector>

#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "widgets/StdReaderScrollPane.h"

class StdReaderList : public StdReaderScrollPane {
  QEV_CLASS(StdReaderList, StdReaderScrollPane, kindOf::base | kindOf::chain);

 public:
  StdReaderList();
  ~StdReaderList() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
  bool readChildren(TResourceFileReader* reader, TComponent* component, int count) override;

  // One item template: selection, shortcut and item image of child i.
  struct ItemTemplate {
    bool selected = false;
    bool hasShortcut = false;
    TRef shortcutImage;
    uint32_t shortcutKey = 0;
    TRef image;
  };

 private:
  std::vector<ItemTemplate> m_templates;
};
