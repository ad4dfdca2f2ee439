#pragma once
// The look of spin boxes: the shown item's text between a previous arrow on
// the left and a next arrow on the right, inside the image-label insets; a
// pressed arrow shows its pressed image, a spin that cannot be used its
// disabled pair. Its hit test names the arrow under the pen (2 previous,
// 3 next, 1 outside the spin, 0 elsewhere).
#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "uiset/YuxsUiImageLabel.h"

class TImage;

class YuxsUiSpin : public YuxsUiImageLabel {
  QEV_CLASS(YuxsUiSpin, YuxsUiImageLabel, kindOf::base | kindOf::chain);

 public:
  enum Part { PART_NONE = 0, PART_OUTSIDE = 1, PART_PREVIOUS = 2, PART_NEXT = 3 };

  int layout(TComponent* component) override;
  bool paint(TComponent* component, CZimGraphics* graphics) override;
  int contains(TComponent* component, const CZimPoint& point) override;
  int readSkin(TObject* stream) override;
  int clone(TComponentUi* target) override;
  bool initProperties() override;
  void storeField(const restab::LookField& field, lookrecord::Value& value);

  // The arrows the spin is drawn with in its current state (either may be
  // null when the skin gives none).
  void chooseArrows(TComponent* spin, TImage*& previous, TImage*& next) const;
  // Where the arrows are drawn in a spin of those bounds.
  CZimPoint previousArrowAt(const TRectangle& bounds, TImage* previous) const;
  CZimPoint nextArrowAt(const TRectangle& bounds, TImage* previous, TImage* next) const;

 private:
  // The members filled from the look record, bound to their fields.
  static std::span<const lookrecord::Member<YuxsUiSpin>> members();
  int arrowWidth(const TRef& image) const;

  TRef m_previousArrow;          // 29000
  TRef m_nextArrow;              // 29001
  TRef m_extraImage;             // 29002
  TRef m_extraImage2;            // 29003
  TRef m_previousArrowPressed;   // 29004
  TRef m_nextArrowPressed;       // 29005
  int m_textMargin = 0;          // 29006
  TRef m_previousArrowDisabled;  // 29007
  TRef m_nextArrowDisabled;      // 29008
};
