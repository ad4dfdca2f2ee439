#pragma once
// Base of the turns between two faces: the target and a second component of
// the same size. It takes the second component's image at attach, hides and
// shows it with the target, and composes every frame in a work buffer of the
// target's size that is then copied to the screen. A kind names its
// parameter ids and draws the turn itself.
#include <vector>

#include "ui/TAnimation.h"

class TTransition;

class TTwoFaceAnimation : public TAnimation {
 public:
  TTwoFaceAnimation(TAnimationManager* manager, TComponent* target, bool removeWhenDone, int secondId,
                    int minimumFrames);
  ~TTwoFaceAnimation() override;
  bool setParameter(const TAnimationParam& parameter) override;
  bool attach(CZimGraphics* screen) override;
  void hideTarget(bool visible) override;
  void restoreTarget() override;

 protected:
  // Needs the second component at the target's size; makes the work frame.
  bool onStart() override;
  void draw(CZimGraphics* screen, bool selfPresent) override;

  // Takes a direction (-1 or 1) under a parameter id; false for an id that
  // is not one of the kind's directions.
  virtual bool setDirection(int id, int value) = 0;
  // Composes the frame from the second component's face (from) and the
  // target's (to), all three planes of the target's size.
  virtual void drawTurn(const Plane& work, const Plane& from, const Plane& to, int frame, int count) = 0;
  // The frame of a screen transition effect between the two faces.
  void renderEffect(const Plane& work, const Plane& from, const Plane& to, int effect, int frame, int count);

 private:
  TComponent* second() const;
  int m_secondId;
  int m_minimumFrames;
  TRef m_second;
  TRef m_secondSnapshot;
  uint8_t m_secondVisible = 1;
  TTransition* m_faces = nullptr;  // composes the two images
  std::vector<uint16_t> m_work;
};
