#pragma once
// The container level of component records: wrap focus, flow placement and
// select-to-container flags, the layout mode (tag 1000), backgrounds by state
// (tag 1001), and the child records.
#include "ui/TComponentReader.h"

class TContainerReader : public TComponentReader {
 public:
  TContainerReader();
  ~TContainerReader() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
  bool readChildren(TResourceFileReader* reader, TComponent* component, int count) override;

 protected:
  // Adds each child read to the container; stops at the first record that
  // yields none.
  bool readChildrenInto(TResourceFileReader* reader, TContainer* container, int count);
};
