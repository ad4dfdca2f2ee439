#pragma once
// Zoom: the target's image grows from its centre (or shrinks into it).
#include "ui/TAnimation.h"

class TAnimationKind0 : public TAnimation {
 public:
  enum : int { PARAM_ZOOM_IN = 1000 };
  TAnimationKind0(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool setParameter(const TAnimationParam& parameter) override;
  bool isZoomIn() const { return m_zoomIn != 0; }

 protected:
  bool onStart() override;
  // The frame follows a scale multiplied by 1.8 per step.
  bool advance() override;
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  float m_scale = 1.0f;
  int m_zoomIn = 1;
};
