#pragma once
// An integer value within a minimum and a maximum; every change of the value
// is reported as component event 32. The look draws the filled part. Used on
// its own, in message boxes and in the soft-key pane, and as the base of the
// slider.
#include <cstdint>

#include "base/TClassDecl.h"
#include "ui/TComponent.h"

class TProgressBar : public TComponent {
  QEV_CLASS(TProgressBar, TComponent, kindOf::root | kindOf::chain);

 public:
  static constexpr int kValueChangedEvent = 32;

  TProgressBar();
  // An empty range (maximum <= minimum) falls back to 0..100.
  TProgressBar(int maximum, int minimum, int value);
  ~TProgressBar() override;

  virtual int getMaximum();
  // Refused when an explicit range would become empty; no event, no repaint.
  virtual bool setMaximum(int maximum);
  virtual int getMinimum();
  virtual bool setMinimum(int minimum);
  virtual int getValue();
  // A value outside the range is refused; a change repaints and sends event 32.
  virtual bool setValue(int value);
  virtual void setOption0(bool on);
  virtual bool isOption0();

 private:
  struct Record;
  Record* m_barRecord;
};
