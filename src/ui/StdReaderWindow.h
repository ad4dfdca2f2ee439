#pragma once
// The window level of component records: the soft-key pane and task-bar
// switches, the transition (tags 2000 to 2004) and the children, which go
// into the window's client container.
#include "ui/TContainerReader.h"

class StdReaderWindow : public TContainerReader {
 public:
  StdReaderWindow();
  ~StdReaderWindow() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
  bool readChildren(TResourceFileReader* reader, TComponent* component, int count) override;
};
