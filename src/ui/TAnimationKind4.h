#pragma once
// Push: the target slides in from one side and pushes the image of a second
// component of the same size out the other.
#include "ui/TAnimationKind2.h"

class TAnimationKind4 : public TAnimationKind2 {
 public:
  enum : int { PARAM_SECOND = 4000 };
  TAnimationKind4(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool setParameter(const TAnimationParam& parameter) override;
  bool attach(CZimGraphics* screen) override;
  void hideTarget(bool visible) override;
  void restoreTarget() override;
  TComponent* getSecond() const;

 protected:
  // Exactly one direction must be given.
  bool onStart() override;
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  TRef m_second;
  TRef m_secondSnapshot;
  uint8_t m_secondVisible = 1;
};
