#pragma once
// The base of the program's application object. It owns the window stack
// (member 0), receives every event from the window procedure and hands it to
// the stack, answers paint and activation requests, and ends the program
// when its last window closes.
#include "base/TEvent.h"
#include "base/TObject.h"
#include "base/TRectangle.h"
#include "base/TRef.h"
#include "base/TString.h"

class TWindowStack;

class TApplication : public TObject {
 public:
  // Window messages that the window procedure does not handle itself reach
  // processEvent as events of this type or-ed with the message number, so
  // that none of them passes for a key, touch, media or component event.
  static constexpr int kForwardedMessageType = 0x10000;

  TApplication();
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Paints the stack's dirty rectangle; true when something was painted.
  virtual bool repaint();
  virtual bool paintRect(const TRectangle& rect);
  // The whole screen is repainted after activation.
  virtual void onActivate(int x, int y);
  virtual void onDeactivate(int x, int y);
  // Makes this the platform layer's current application / clears it.
  virtual void start();
  virtual void stop();
  // Member 0 is the window stack.
  virtual TObject* getMember(int index);
  virtual void quitIfNoWindows();
  // Key, touch, media and component events go to the window stack; other
  // types answer false.
  virtual bool processEvent(TEvent& event);
  virtual void setQuitOnEmpty(bool quit);
  virtual bool isQuitOnEmpty();
  // Ends the program: the main window is destroyed.
  virtual void terminate();

  static bool isTouchMode();
  static TString getAppName();
  // The screen's rotation (the graphics layer's).
  static void setRotateGraphics(bool rotate, bool copy);
  static bool isRotatedGraphics();

  TWindowStack* getWindowStack();

 private:
  TRef m_members[1];
};
