#pragma once
// The component animations of one window: their list, the timer that steps
// them all and the background image (the window painted without the
// animated components) that they draw over. While one runs the window
// stack holds back its repaints and, when the manager blocks input, input.
#include <cstdint>

#include "base/ITimer.h"
#include "base/TObject.h"
#include "base/TRef.h"
#include "ui/IAnimationManager.h"

class CZimGraphics;
class TAnimation;
class TComponent;
class TObjectVector;
class TTimer;
class TWindow;
class TWindowStack;

class TAnimationManager : public TObject, public ITimer, public IAnimationManager {
 public:
  enum : int { KIND_COUNT = 12 };

  TAnimationManager(TWindow* window, TWindowStack* stack);
  ~TAnimationManager() override;

  // Makes windows create their animation manager through this class.
  static void install();

  // A new animation of kind 0-11 in the list (not yet running); null for
  // another kind or without a target.
  virtual TAnimation* createAnimation(int kind, TComponent* target, bool removeWhenDone);
  virtual void setSelfPresenting(bool selfPresenting);
  bool isSelfPresenting() const { return m_selfPresenting != 0; }
  virtual void setBlocksInput(bool blocks);
  bool blocksInput() override;
  int countActive() override;

  // Called by an animation's start: attaches it and arms the timer.
  bool registerAnimation(TAnimation* animation);
  // Drops an idle animation from the list.
  bool removeAnimation(TAnimation* animation);
  int getAnimationCount() const;
  TAnimation* getAnimationAt(int index) const;

  void onTimer(void* userData) override;

  TWindow* getWindow() const { return m_window; }
  TWindowStack* getWindowStack() const { return m_stack; }
  int getTickPeriod() const { return m_tickPeriod; }
  bool isBackgroundPrepared() const { return m_backgroundPrepared != 0; }
  void setBackgroundPrepared(bool prepared) { m_backgroundPrepared = prepared ? 1 : 0; }

  // The background image shared by all managers, at the screen's size: made
  // on the first call, and again when the screen turns or changes size.
  static CZimGraphics* getOffscreenGraphics();
  // The background of this run (painted now when it is not yet): what lies
  // under the animated components, so that a snapshot taken over it carries
  // nothing of what the screen showed there before. Null when this
  // manager's window is not the top window, whose picture it would be.
  CZimGraphics* getBackgroundUnderTargets();

 private:
  void paintBackground();
  void endAllUndrawn();

  TRef m_animations;
  TWindow* m_window;
  TWindowStack* m_stack;
  TTimer* m_timer;
  int m_tickPeriod = 1;
  uint8_t m_selfPresenting = 1;
  uint8_t m_blocksInput = 1;
  uint8_t m_backgroundPrepared = 0;
};
