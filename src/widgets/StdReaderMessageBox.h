#pragma once
// Reads the message-box level of component records (tags 50000 to 50007).
// The texts, image and placement are applied after the loop, so that the
// button texts survive a type change that rebuilds the buttons.
#include "widgets/StdReaderDialog.h"

class StdReaderMessageBox : public StdReaderDialog {
 public:
  StdReaderMessageBox();
  ~StdReaderMessageBox() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
