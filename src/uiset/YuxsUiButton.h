#pragma once
// The look of buttons: an image label whose text may carry a shadow, red
// while the button shows focus, navy otherwise.
#include "uiset/YuxsUiImageLabel.h"

class YuxsUiButton : public YuxsUiImageLabel {
  QEV_CLASS(YuxsUiButton, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiButton>> members();
  bool m_textShadow = false;
};
