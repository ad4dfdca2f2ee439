#pragma once
// The look of sub-title containers: only their background, by the window
// family's rule.
#include "base/TClassDecl.h"
#include "ui/TComponentUi.h"
#include "uiset/LookRecord.h"

class YuxsUiSubTitle : public TComponentUi {
  QEV_CLASS(YuxsUiSubTitle, TComponentUi, kindOf::base | kindOf::chain);

 public:
  TBackground* getBackground(TComponent* component) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiSubTitle>> members();
  TRef m_background;
};
