#pragma once
// Elastic push: the push of kind 4 with a movement that accelerates,
// overshoots its place and comes back.
#include "ui/TAnimationKind4.h"

class TAnimationKind9 : public TAnimationKind4 {
 public:
  enum : int { PARAM_STEP = 7000, PARAM_GROWTH = 7001, PARAM_OVERSHOOT = 7002 };
  TAnimationKind9(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool setParameter(const TAnimationParam& parameter) override;
  int getPosition() const { return m_position; }

 protected:
  bool onStart() override;
  bool advance() override;
  void getOffset(const TRectangle& bounds, int& dx, int& dy) const override;

 private:
  int m_step = 10;
  float m_growth = 1.0f;
  float m_overshoot = 0.0f;
  int m_distance = 0;
  int m_position = 0;
  int m_advance = 10;
  int m_limit = 0;
  int m_phase = 1;
};
