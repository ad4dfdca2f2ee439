#pragma once
// Base of the component animation kinds: a target component, its snapshot
// (the target painted offscreen), a frame counter, the kind's parameters and
// the callback told when the animation starts and ends. Each kind decides how
// its frame advances and how a frame is composed from the manager's
// background image and the snapshots.
#include <cstdint>

#include "base/IObject.h"
#include "base/TObject.h"
#include "base/TRectangle.h"
#include "base/TRef.h"

class CZimGraphics;
class TAnimationManager;
class TAnimationParam;
class TComponent;

class TAnimation : public TObject {
 public:
  enum : int { STATE_IDLE = 0, STATE_RUNNING = 1 };
  enum : int { PARAM_FRAME_COUNT = 0 };

  TAnimation(TAnimationManager* manager, TComponent* target, bool removeWhenDone, int frameCount);
  ~TAnimation() override;

  // Starts the animation: false when the kind refuses its parameters, the
  // target has no snapshot or the animation is not in its manager's list.
  virtual bool start(void* argument, void* secondArgument);
  virtual bool setParameter(const TAnimationParam& parameter);
  virtual void setCallback(IAnimationCallback* callback);
  virtual void setLimitRect(const TRectangle& rect);
  virtual bool attach(CZimGraphics* screen);
  virtual bool finish();
  virtual bool step();
  virtual void drawFrame(CZimGraphics* screen, bool selfPresent);
  virtual void drawFinal(CZimGraphics* screen, bool selfPresent);
  // Hides (false) or shows the target and any second component for the
  // background paint; restoreTarget puts their visibility back.
  virtual void hideTarget(bool visible);
  virtual void restoreTarget();

  int getState() const { return m_state; }
  int getFrame() const { return m_frame; }
  int getFrameCount() const { return m_frameCount; }
  bool isRemoveWhenDone() const { return m_removeWhenDone != 0; }
  TComponent* getTarget() const;
  TAnimationManager* getManager() const { return m_manager; }
  // The target's bounds at its position on the screen.
  void getTargetBounds(TRectangle& out) const;
  // Called by a manager that goes away.
  void forgetManager() { m_manager = nullptr; }

  // A pixel plane: a graphics' buffer and its size.
  struct Plane {
    uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool valid() const { return pixels && width > 0 && height > 0; }
  };
  static Plane planeOf(CZimGraphics* graphics);
  // An offscreen image of a component painted in place over the pixels of
  // `under` (a screen-sized picture) beneath it, or over black; null when no
  // part of it is on the screen. The caller holds the reference it gets.
  static CZimGraphics* takeSnapshot(TComponent* component, CZimGraphics* under, bool overBlack);

 protected:
  virtual bool onStart() { return true; }
  // Moves to the next frame; false when the animation has ended.
  virtual bool advance();
  virtual void draw(CZimGraphics* screen, bool selfPresent);

  // Frame share f = frame / count.
  float fraction() const;
  CZimGraphics* getSnapshot() const;
  void setSnapshot(CZimGraphics* snapshot);
  const TRectangle& getLimitRect() const { return m_limit; }
  bool isFirstDraw() const { return m_drawnFrames == 0; }
  void setFrame(int frame) { m_frame = frame; }
  void setFrameCount(int count) { m_frameCount = count; }

  // The picture a snapshot is taken over: the manager's background (the
  // window without the animated components) when it has one for this
  // target, else the screen.
  CZimGraphics* pictureUnder(CZimGraphics* screen) const;
  // The background image copied over a screen rectangle.
  void restoreBackground(CZimGraphics* screen, const TRectangle& rect);
  // The image drawn with its top-left at (x, y), only inside clip.
  static void drawImage(CZimGraphics* screen, CZimGraphics* image, int x, int y, const TRectangle& clip);
  // The image's source part scaled into dest (nearest pixel, 16.16 steps),
  // only inside clip, blended in 32 levels (32: opaque).
  static void drawScaled(const Plane& dst, const Plane& src, const TRectangle& source, const TRectangle& dest,
                         const TRectangle& clip, int alpha32 = 32);
  static void presentIf(CZimGraphics* screen, const TRectangle& rect, bool selfPresent);
  // Blends one pixel in 32 levels, the channels in one 32-bit operation.
  static uint16_t blend(uint16_t over, uint16_t under, int alpha32);

 private:
  friend class TAnimationManager;
  TRef m_snapshot;
  TRef m_target;
  // A target that is the manager's own window is not held: the window holds
  // the manager, which holds the animation.
  TComponent* m_ownWindow = nullptr;
  TAnimationManager* m_manager;
  int m_state = STATE_IDLE;
  int m_frameCount;
  int m_frame = 0;
  uint8_t m_removeWhenDone;
  IAnimationCallback* m_callback = nullptr;
  void* m_argument = nullptr;
  uint8_t m_targetWasVisible = 1;
  uint8_t m_savedVisible = 1;
  TRectangle m_limit;
  int m_drawnFrames = 0;
};
