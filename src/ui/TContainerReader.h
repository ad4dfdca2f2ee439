#pragma once
// The container level of component records (ui/ComponentLevels.h): wrap
// focus, flow placement and select-to-container flags, the layout mode,
// backgrounds by state, and the child records.
#include "ui/TComponentReader.h"

class TContainerReader : public TComponentReader {
  QEV_CLASS(TContainerReader, TComponentReader, kindOf::self | kindOf::chain);

 public:
  TContainerReader();
  ~TContainerReader() override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
  bool readChildren(TResourceFileReader* reader, TComponent* component, int count) override;

 protected:
  // Adds each child read to the container; stops at the first record that
  // yields none.
  bool readChildrenInto(TResourceFileReader* reader, TContainer* container, int count);
};
