#pragma once
// Slide in: the target's image moves into place from one side.
#include "ui/TAnimation.h"

class TAnimationKind2 : public TAnimation {
 public:
  enum : int { PARAM_HORIZONTAL = 3000, PARAM_VERTICAL = 3001 };
  TAnimationKind2(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool setParameter(const TAnimationParam& parameter) override;
  int getHorizontal() const { return m_horizontal; }
  int getVertical() const { return m_vertical; }

 protected:
  void draw(CZimGraphics* screen, bool selfPresent) override;
  // How far the image still is from its place at the current frame.
  virtual void getOffset(const TRectangle& bounds, int& dx, int& dy) const;

 private:
  int m_horizontal = 0;
  int m_vertical = 0;
};
