#pragma once
// The stack of shown windows, bottom to top, between the window procedure and
// the components. It collects the dirty rectangle that components report and
// paints it after each event. (Window routing and painting build on this.)
#include "base/ITimer.h"
#include "base/TEvent.h"
#include "base/TObjectVector.h"
#include "base/TRectangle.h"

class TApplication;
struct TWindowStackRecord;

class TWindowStack : public TObjectVector, public ITimer {
 public:
  explicit TWindowStack(int surfaceIndex = 0);
  ~TWindowStack() override;
  TWindowStack(const TWindowStack&) = delete;
  TWindowStack& operator=(const TWindowStack&) = delete;

  void setApplication(TApplication* application);
  bool canCloseLastWindow() const;
  // The screen rectangle of the stack's surface.
  void getScreenRect(TRectangle& out) const;

  // The dirty rectangle: the union of the areas waiting for repaint, in
  // screen coordinates; (-1, -1, -1, -1) when nothing waits.
  void addDirtyRect(const TRectangle& rect);
  void getDirtyRect(TRectangle& out) const;
  void markAllDirty();
  void clearDirtyRect();

  // Routes one event; false when nothing took it.
  virtual bool processEvent(TEvent& event);
  // Paints a screen area; false when nothing was painted.
  virtual bool paint(const TRectangle& rect, bool present, bool throttle);
  // Paints the dirty rectangle and clears it.
  virtual bool refresh(bool present, bool throttle);

  void onTimer(void* userData) override;

 private:
  TWindowStackRecord* m_record;
};
