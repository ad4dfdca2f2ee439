#pragma once
// Dialog zoom: the zoom of kind 0 for a dialog window coming up over the
// window below it, which it paints (dimmed when the dialog dims) as the
// background itself.
#include "ui/TAnimationKind0.h"

class TWindow;

class TAnimationKind8 : public TAnimationKind0 {
 public:
  TAnimationKind8(TAnimationManager* manager, TComponent* target, bool removeWhenDone);
  bool attach(CZimGraphics* screen) override;
  void drawFinal(CZimGraphics* screen, bool selfPresent) override;

 protected:
  bool onStart() override;
  void draw(CZimGraphics* screen, bool selfPresent) override;

 private:
  TWindow* dialogWindow() const;
  // Set when this zoom painted the window below as its background.
  bool m_paintedBelow = false;
};
