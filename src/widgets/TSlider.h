#pragma once
// A progress bar whose value the user sets with the stylus: pressing the
// track or dragging the knob. Events 9 and 10 mark the start and the end of
// a stylus gesture; event 32 reports each change of the value.
#include "base/TClassDecl.h"
#include "widgets/TProgressBar.h"

class TSlider : public TProgressBar {
  QEV_CLASS(TSlider, TProgressBar, kindOf::base | kindOf::chain);

 public:
  // Parts of the look's hit test.
  enum Part { PART_INSIDE = 0, PART_OUTSIDE = 1, PART_KNOB = 2, PART_TRACK = 3 };
  static constexpr int kGestureStartEvent = 9;
  static constexpr int kGestureEndEvent = 10;

  TSlider();
  ~TSlider() override;

  // After any call the knob follows the value again.
  bool setValue(int value) override;
  bool processTouchEvent(TEvent& event) override;
  bool setFocus(bool focused, const TEvent* event = nullptr) override;

  virtual int getKnobPosition();
  // x of the knob's centre; unless the knob follows the value, the value is
  // computed from it and the knob stays where it was put.
  virtual void setKnobPosition(int x);
  virtual bool isKnobFollowingValue();
  virtual void setKnobFollowingValue(bool follows);

 private:
  struct Record;
  Record* m_sliderRecord;
};
