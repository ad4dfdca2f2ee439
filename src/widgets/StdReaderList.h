#pragma once
// Reads list records: the scroll-pane level, then the list level (selection
// mode, digit focus only, page length and one item template per child);
// each child record becomes an item of the list, dressed by its template.
#include <vector>

#include "base/TRef.h"
#include "widgets/StdReaderScrollPane.h"

class StdReaderList : public StdReaderScrollPane {
 public:
  StdReaderList();
  ~StdReaderList() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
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
