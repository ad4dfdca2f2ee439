#pragma once
// Stretch: the target's image grows from (or shrinks to) its horizontal
// centre line over a second component's image or the background.
#include "ui/TAnimation.h"

class TAnimationKind5 : public TAnimation {
 public:
  enum : int { PARAM_SECOND = 5000, PARAM_SHRINK = 5001 };
  TAnimationKind5(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool setParameter(const TAnimationParam& parameter) override;
  bool attach(CZimGraphics* screen) override;
  void drawFinal(CZimGraphics* screen, bool selfPresent) override;
  void hideTarget(bool visible) override;
  void restoreTarget() override;

 protected:
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  TComponent* second() const;
  TRef m_second;
  TRef m_secondSnapshot;
  int m_shrink = 0;
  uint8_t m_secondVisible = 1;
};
