#pragma once
// A label that also shows an image: one for the focused (pressed) look and
// one for the normal look, on a side of the text given by the placement
// code (side * 100 + text alignment). An animated focused image plays while
// the label has focus. The base of buttons, check boxes, radio buttons,
// spin boxes and titles.
#include <cstdint>

#include "base/CZimPoint.h"
#include "base/TClassDecl.h"
#include "base/TRectangle.h"
#include "widgets/TLabel.h"

class TImage;

class TImageLabel : public TLabel {
  QEV_CLASS(TImageLabel, TLabel, kindOf::base | kindOf::chain);

 public:
  // Image sides of the placement code.
  enum ImageSide { SIDE_LEFT = 1, SIDE_RIGHT = 4, SIDE_ABOVE = 8, SIDE_BELOW = 32 };
  static constexpr int kDefaultPlacement = 416;

  TImageLabel();
  explicit TImageLabel(const TString& text);
  explicit TImageLabel(TImage* image);
  ~TImageLabel() override;

  bool setFocus(bool focused, const TEvent* event = nullptr) override;
  bool doLayout() override;
  // An image or background animation's frame: true keeps it running.
  bool onAnimationStep(void* animation) override;

  // A null image empties the slot.
  void setImage(TImage* image, bool focused, bool animated);
  TImage* getImage(bool focused) const;
  // The image for the label's state, or the other one when that slot is empty.
  TImage* getCurrentImage();
  void setImagePlacement(int code);
  int getImagePlacement() const;
  void setImageOffset(const CZimPoint& offset);
  CZimPoint getImageOffset() const;
  void setImageRect(int x, int y, int width, int height);
  TRectangle getImageRect() const;
  void setAnimating(bool animating);
  bool isAnimating() const;
  bool isAnimated() const;

 private:
  struct Record;
  void init();
  Record* m_record;
};
