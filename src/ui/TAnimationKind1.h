#pragma once
// Flip: the image of a second component of the same size turns away like a
// card and the target's image turns into view, about the vertical (or the
// horizontal) centre line.
#include <vector>

#include "ui/TAnimation.h"

class TTransition;

class TAnimationKind1 : public TAnimation {
 public:
  enum : int { PARAM_SECOND = 2000 };
  TAnimationKind1(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  ~TAnimationKind1() override;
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
  int m_horizontal = 1;
  int m_vertical = 0;
  TTransition* m_faces = nullptr;  // composes the two images
  std::vector<uint16_t> m_work;
};
