#pragma once
// The look of sliders: the progress-bar look with a thumb centred on the
// end of the fill. It places the slider's knob from its value and tells the
// slider which part lies under the pen.
#include "uiset/YuxsUiProgressBar.h"

class YuxsUiSlider : public YuxsUiProgressBar {
  QEV_CLASS(YuxsUiSlider, YuxsUiProgressBar, kindOf::base | kindOf::chain);

 public:
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  // 2 on the thumb, 3 on the bar, 1 outside the slider, 0 elsewhere on it.
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  TRectangle getFillRect(TComponent* component, const TRectangle& bar) override;
  TRectangle getThumbRect(TComponent* component, const TRectangle& bar, const TRectangle& fill);

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiSlider>> members();
  TRef m_thumb;
};
