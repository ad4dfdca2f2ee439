#pragma once
// Cube turn: the second component's image and the target's are two faces
// of a cube that turns by a quarter.
#include <vector>

#include "ui/TAnimation.h"

class TTransition;

class TAnimationKind7 : public TAnimation {
 public:
  enum : int { PARAM_SECOND = 6000 };
  TAnimationKind7(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  ~TAnimationKind7() override;
  bool setParameter(const TAnimationParam& parameter) override;
  bool attach(CZimGraphics* screen) override;
  void hideTarget(bool visible) override;
  void restoreTarget() override;

 protected:
  // Needs the second component at the target's size; makes the work frame.
  bool onStart() override;
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  TComponent* second() const;
  TRef m_second;
  TRef m_secondSnapshot;
  uint8_t m_secondVisible = 1;
  int m_direction = 1;
  TTransition* m_faces = nullptr;  // composes the two images
  std::vector<uint16_t> m_work;
};
