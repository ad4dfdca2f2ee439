#pragma once
// A title: an image label whose image answers a tap. Pressing the image
// sends event 9, releasing it on the image event 32 and then 10; a touch
// that leaves the image sends 10 alone. Its look says where the image is.
#include "base/TClassDecl.h"
#include "widgets/TImageLabel.h"

class TTitle : public TImageLabel {
  QEV_CLASS(TTitle, TImageLabel, kindOf::base | kindOf::chain);

 public:
  // Events of the title image.
  enum : int { kPressedEvent = 9, kReleasedEvent = 10, kTappedEvent = 32 };

  TTitle();
  ~TTitle() override;

  bool processTouchEvent(TEvent& event) override;
  bool isPressed() const { return m_pressed != 0; }

 private:
  uint8_t m_pressed = 0;
};
