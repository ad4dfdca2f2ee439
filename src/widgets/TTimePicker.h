#pragma once
// A dialog for a time of day in 12-hour form: an AM/PM field, two hour
// digits and two minute digits with up and down arrows, and the buttons
// "확인" and "취소". Left and right move between the five fields, up and
// down change the selected one; a drag on the fields steps them too. OK
// sends event 160 and Cancel 161, and the picker closes. The look draws the
// fields from the picker's state and tells which part a touch falls on.
#include <cstdint>

#include "base/TClassDecl.h"
#include "base/TRef.h"
#include "widgets/TDialog.h"

class TButton;

class TTimePicker : public TDialog {
  QEV_CLASS(TTimePicker, TDialog, kindOf::base | kindOf::chain);

 public:
  enum : int { kOkEvent = 160, kCancelEvent = 161 };
  enum Field : int { FIELD_AMPM = 0, FIELD_HOUR_TENS, FIELD_HOUR_ONES, FIELD_MINUTE_TENS, FIELD_MINUTE_ONES };
  // What the look's hit test answers for a point.
  enum Part : int {
    PART_UP = 1,
    PART_DOWN = 2,
    PART_DRAG_AREA = 3,
    PART_FIRST_FIELD = 4,  // to 8, one per field
    PART_OK = 9,
    PART_CANCEL = 10,
  };
  static constexpr int kFieldCount = 5;
  static constexpr int kZoomFrames = 20;
  static constexpr int kDragStepMs = 10;
  static constexpr int kDragSampleMs = 100;

  TTimePicker();
  ~TTimePicker() override;

  int getSelectedField() const { return m_selectedField; }
  int getHour() const { return m_hour; }
  int getMinute() const { return m_minute; }
  bool isPm() const { return m_pm != 0; }
  // Sets the time (hour 0-23, minute 0-59; others are refused).
  bool setTime(int hour, int minute);
  int getHour12() const;
  bool isUpPressed() const { return m_upPressed != 0; }
  bool isDownPressed() const { return m_downPressed != 0; }
  int getDragDistance() const { return m_dragDistance; }
  void stepUp(int field);
  void stepDown(int field);
  TButton* getOkButton();
  TButton* getCancelButton();

  bool processKeyEvent(TEvent& event) override;
  bool processTouchEvent(TEvent& event) override;
  void show(TWindowStack* stack, bool animate) override;
  void onTimer(void* userData) override;

 private:
  void normalize();
  void finish(int code);
  bool buttonPressed(TButton* button);
  void clearPressed(TButton* button);

  uint8_t m_upPressed = 0;
  uint8_t m_downPressed = 0;
  int m_pm = 0;
  int m_hour = 12;
  int m_minute = 0;
  uint8_t m_dragging = 0;
  int m_dragDistance = 0;
  int64_t m_sampleTime = 0;
  CZimPoint m_samplePoint;
  TRef m_stepTimer;
  int m_selectedField = FIELD_AMPM;
  TRef m_okButton;
  TRef m_cancelButton;
};
