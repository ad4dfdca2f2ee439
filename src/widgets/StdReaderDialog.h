#pragma once
// Reads the dialog level of component records: timeout, auto-close, centring,
// sizing to content, dimming, closing on an outside touch and the value
// (tags 21000 to 21006).
#include "widgets/StdReaderFrame.h"

class StdReaderDialog : public StdReaderFrame {
 public:
  StdReaderDialog();
  ~StdReaderDialog() override;

  static const TClass s_class;
  static TObject* create(const TClass* record, void* argument);
  const TClass* getClass() const override;

  TComponent* createComponent(TResourceFileReader* reader) override;
  bool isKindOf(const TClass* classRecord) override;
  TComponent* readProperties(TResourceFileReader* reader, TComponent* component) override;
};
