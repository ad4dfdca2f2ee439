#pragma once
// Vanish: the target's image zooms out and fades away, and its area then
// shows the background. The target stays hidden until the animation goes.
#include "ui/TAnimation.h"

class TAnimationKind11 : public TAnimation {
 public:
  TAnimationKind11(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  ~TAnimationKind11() override;
  bool attach(CZimGraphics* screen) override;
  void drawFinal(CZimGraphics* screen, bool selfPresent) override;

 protected:
  // Counts down from the frame count.
  bool advance() override;
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  uint8_t m_visibleWhenMade;
  uint8_t m_hidden = 0;
};
