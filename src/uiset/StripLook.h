#pragma once
// What the check-box and radio-button looks share: an image label whose image
// is one cell of a two-cell strip (off | on), one strip per state (normal,
// focused, disabled). Before the image label's layout and paint the look
// gives the component the strips and picks the cell of its state. Each look
// keeps its own class record and property ids; this level has no record.
#include "base/TRef.h"
#include "uiset/YuxsUiImageLabel.h"

class YuxsUiStripLook : public YuxsUiImageLabel {
 public:
  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  // 1 outside (0, 0, width, height) of the component, 0 inside.
  int contains(TComponent* component, const CZimPoint& point) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

 protected:
  // The three strips are the look's properties firstId to firstId + 2.
  explicit YuxsUiStripLook(int firstId) : m_firstId(firstId) {}
  // The component's state: 1 on, 0 off, -1 for a component of another class.
  virtual int stateOf(TComponent* component) = 0;
  // Reads the image-label record, then the strips by the class's layout.
  int readStrips(TObject* stream, const restab::LookLayout& layout);

 private:
  void applyStrips(TComponent* component);

  int m_firstId;
  TRef m_normalImage;
  TRef m_focusedImage;
  TRef m_disabledImage;
};
