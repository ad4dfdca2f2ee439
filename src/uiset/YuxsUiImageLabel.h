#pragma once
// The look of image labels: a label with an image beside its text, framed
// by insets, with three state backgrounds. Buttons, check boxes, radio
// buttons, titles and spins derive from it.
#include "uiset/YuxsUiLabel.h"

class TImageLabel;

class YuxsUiImageLabel : public YuxsUiLabel {
  QEV_CLASS(YuxsUiImageLabel, YuxsUiLabel, kindOf::base | kindOf::chain);

 public:
  YuxsUiImageLabel();
  ~YuxsUiImageLabel() override;

  TBackground* getBackground(TComponent* component) override;
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;

  const TRectangle& getInsets() const { return m_insets; }
  const TRectangle& getImageMargins() const { return m_imageMargins; }
  void storeField(const restab::LookField& field, lookrecord::Value& value);
  // Drops the three state backgrounds (a look that draws its image alone).
  void clearStateBackgrounds() {
    m_disabledBackground = TRef();
    m_normalBackground = TRef();
    m_focusedBackground = TRef();
  }

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiImageLabel>> members();
  TRectangle m_insets;
  TBackground* stateBackground(TComponent* component) const;
  TRef m_disabledBackground;
  TRef m_normalBackground;
  TRef m_focusedBackground;
  TRectangle m_imageMargins{0, 10, 0, 0};
};
